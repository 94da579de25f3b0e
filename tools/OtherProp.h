// The options page Other.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class COtherProp : public CSAPrefsSubDlg
{
public:
    COtherProp() : CSAPrefsSubDlg(IDD_OTHER_PROP, nullptr) {}
};
