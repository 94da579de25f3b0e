// The right button as the pages share it: the state that a page's mouse handling keeps and the
// gesture part reads, and the two things a page asks the gesture part to do. The gesture part
// carries both; the view host hands it to the views.
#pragma once
#include "platform/Afx.h"

struct CRightButtonState
{
    int m_bGestureStarted = 0;  // a right press started gesture tracking
    int m_bGestureRelease = 0;  // a rocker or wheel action used the right button: its release is no gesture
    POINT m_ptPress = {0, 0};   // page point of the last mouse press in a page
    POINT m_ptLink = {0, 0};    // page point of the link of the last link command
};

class IRightButton
{
public:
    // The state the pages share.
    virtual CRightButtonState& State() = 0;
    // The command of a gesture's letters; 0 when none has them.
    virtual int GestureCommand(const char* letters) = 0;
    // Clicks the link at a page point of the active tab's page, with link-open flags mode; the
    // point becomes the link point.
    virtual void ClickLinkAt(POINT page, int mode) = 0;

protected:
    ~IRightButton() = default;
};
