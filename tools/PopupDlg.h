// The options page Popup filter.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CPopupDlg : public CSAPrefsSubDlg
{
public:
    CPopupDlg() : CSAPrefsSubDlg(IDD_POPUP_FILTER, nullptr) {}
};
