// The main window's rebar: one band per bar, each band identified by its bar's command id.
// A band that is cut off shows a chevron; pushing it lists the band's hidden buttons in an
// owner-drawn popup whose commands go to the main window.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"

class CChevBar : public CReBar
{
    DECLARE_MESSAGE_MAP()
public:
    using CReBar::Create;
    // style: window styles plus CBRS_* bar styles (the bar keeps only the latter as its bar
    // style); the frame's rebar id 59396 also hides the bar in place.
    BOOL Create(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id);

    // RBN_CHEVRONPUSHED: the popup of the pushed band's hidden buttons (links bar 32866,
    // favorites bar 32953, external-tools bar 32959; other bands list nothing).
    afx_msg void OnChevronPushed(NMHDR* nm, LRESULT* result);
    // The client area within the bar's borders, 4 pixels wider to the right while the bar is
    // docked at the top: the right edge of the last band lies outside the window.
    afx_msg LRESULT OnNcCalcSizeMsg(WPARAM wParam, LPARAM lParam);

    // A new popup menu copied from source: owner-drawn items get copies of their records
    // (owner string included) whose last owner integer is sourceMark (0 in submenus), plain
    // items their text, state and submenu. The caller releases and destroys it.
    static HMENU CloneOwnerDrawMenu(HMENU source, int sourceMark);
};

// Sizes a band's toolbar to its buttons and gives its ideal width: the right end of its last
// button, 2 without buttons.
int AutoSizeToolBar(HWND toolbar);
