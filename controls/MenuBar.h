// The menu bar: a toolbar whose buttons are the top-level entries of a menu. A click on a
// button opens its popup; while a popup is open, Left and Right and the mouse move between
// the popups as on a system menu bar. The main window creates it hidden and keeps it hidden;
// it still holds the main menu and is told of every menu selection.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"
#include "controls/OwnerDrawMenu.h"

class CMenuBar : public CToolBar
{
    DECLARE_MESSAGE_MAP()
public:
    // Every construction gives the menus tracked afterwards ten mouse moves or clicks that
    // never switch menus.
    CMenuBar();

    // Loads a menu resource of the program and makes its top-level entries the buttons.
    BOOL LoadMenu(UINT id);
    // Makes the top-level entries of menu the buttons; returns the menu held before. The bar
    // holds the handle only: whoever loaded the menu destroys it.
    HMENU BuildButtons(HMENU menu);
    HMENU GetMenu() const { return m_hMenu; }
    int GetButtonCountOfMenu() const { return m_nButtonCount; }

    // Opens the popup at position and, while another one is asked for when it closes, that
    // one; returns when no popup is open any more.
    void TrackMenu(int position);
    // Closes the open popup and opens the one at index next (nothing when it is open).
    void SwitchToMenu(int index);
    // WM_MENUSELECT of the main window: the item at position of popup (-1 for a command
    // item or none) was selected.
    void OnMenuSelect(HMENU popup, int position);
    // A message of the menu loop while a popup is open; TRUE swallows it.
    virtual BOOL OnMenuMessage(MSG* msg);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDown(UINT flags, POINT pt);
    afx_msg void OnMouseMove(UINT flags, POINT pt);
    afx_msg LRESULT OnNcHitTestMsg(WPARAM, LPARAM);
    // Buttons carry their position as command id; those of the menu stay enabled.
    afx_msg void OnUpdateMenuButton(CCmdUI* ui);

    // The state of the bar: idle, button mode (a hot button) or a popup open.
    enum { kIdle = 0, kButtonMode = 1, kMenuOpen = 2 };

    HMENU m_hMenu = nullptr;
    int m_nButtonCount = 0;
    COwnerDrawMenu m_popup;      // the open popup, attached while it is tracked
    CImageList m_imgNormal;      // created empty, destroyed with the bar
    CImageList m_imgHot;
    CMenu m_menuEmpty;
    CStringArray m_buttonTexts;  // index: the toolbar's string index
    int m_nCurrentMenu = -1;     // the open popup's position
    int m_nNextMenu = -1;        // the popup to open when the current one has closed
    BOOL m_bRightSwitch = FALSE; // Right moves to the next popup (no submenu selected)
    BOOL m_bLeftSwitch = FALSE;  // Left moves to the previous popup (the top popup shown)
    BOOL m_bEscape = FALSE;      // the popup was left with Esc
    POINT m_ptLastMouse = {-1, -1};
    int m_nState = kIdle;

private:
    // The button index under a point in screen coordinates, or -1.
    int ButtonAtScreenPoint(POINT screen) const;
};

// The message filter of the menu loop while a menu bar's popup is open.
LRESULT CALLBACK MenuBarMessageFilter(int code, WPARAM wParam, LPARAM lParam);
