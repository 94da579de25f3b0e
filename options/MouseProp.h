// The options page Mouse drag: the drag action of an image, a link or selected text in each
// of four directions (the index of the action in its list), and the Shift+Click switch.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CMouseProp : public CSAPrefsSubDlg
{
public:
    CMouseProp() : CSAPrefsSubDlg(IDD_MOUSE_PROP, nullptr) {}

    int m_nImgUp = 0, m_nImgDown = 0, m_nImgLeft = 0, m_nImgRight = 0;
    int m_nTextUp = 0, m_nTextDown = 0, m_nTextLeft = 0, m_nTextRight = 0;
    int m_nLinkUp = 0, m_nLinkDown = 0, m_nLinkLeft = 0, m_nLinkRight = 0;
    int m_bSimuDragLink = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
