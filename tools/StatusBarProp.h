// The options page Status bar.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CStatusBarProp : public CSAPrefsSubDlg
{
public:
    CStatusBarProp() : CSAPrefsSubDlg(IDD_STATUSBAR_PROP, nullptr) {}
};
