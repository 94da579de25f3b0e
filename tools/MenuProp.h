// The options page Menu.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CMenuProp : public CSAPrefsSubDlg
{
public:
    CMenuProp() : CSAPrefsSubDlg(IDD_MENU_PROP, nullptr) {}
};
