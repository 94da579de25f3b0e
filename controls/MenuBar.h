// The menu bar: a toolbar whose buttons are the top-level entries of a menu. The main
// window creates it hidden and keeps it hidden; it still holds the main menu.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"

class CMenuBar : public CToolBar
{
    DECLARE_MESSAGE_MAP()
public:
    // Loads a menu resource of the program and makes its top-level entries the buttons.
    BOOL LoadMenu(UINT id);
    // Makes the top-level entries of menu the buttons; returns the menu held before. The bar
    // holds the handle only: whoever loaded the menu destroys it.
    HMENU BuildButtons(HMENU menu);
    HMENU GetMenu() const { return m_hMenu; }
    int GetButtonCountOfMenu() const { return m_nButtonCount; }

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    // Buttons carry their position as command id; those of the menu stay enabled.
    afx_msg void OnUpdateMenuButton(CCmdUI* ui);

    HMENU m_hMenu = nullptr;
    int m_nButtonCount = 0;
    CStringArray m_buttonTexts;  // index: the toolbar's string index
};
