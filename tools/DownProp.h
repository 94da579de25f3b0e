// The options page Download.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CDownProp : public CSAPrefsSubDlg
{
public:
    CDownProp() : CSAPrefsSubDlg(IDD_DOWN_PROP, nullptr) {}
};
