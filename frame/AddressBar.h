// The address toolbar: navigation buttons around the address box, with the search box as a
// second combo box of the same bar.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"
#include "common/Skin.h"

// The address box (later with its own edit and site-icon cache).
class CAddressComboBox : public CComboBoxEx
{
};

class CAddressBar : public CToolBar
{
    DECLARE_MESSAGE_MAP()
public:
    // Creates the address box (59393) and the search box (59395) as children of the bar and
    // loads the pictures. FALSE when a box cannot be created.
    BOOL CreateCombos();
    // The 17 slots: buttons, separators and the separator that holds the address box.
    void SetupButtons();
    // The button pictures (24 x 24: normal, disabled, hot) and the address box's icons.
    void LoadImages();

    afx_msg void OnSize(UINT type, int cx, int cy);

    CAddressComboBox m_wndAddress;  // control id 59393
    CComboBoxEx m_wndSearch;        // control id 59395
    CAddressBarImages m_images;

    static const UINT kAddressId = 59393;  // the address box
    static const UINT kSearchId = 59395;   // the search box
    static const int kAddressSlot = 12;    // the separator that holds the address box
};
