// The options page Confirm.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CConfirmProp : public CSAPrefsSubDlg
{
public:
    CConfirmProp() : CSAPrefsSubDlg(IDD_CONFIRM_PROP, nullptr) {}
};
