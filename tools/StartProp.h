// The options page Start/Close.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CStartProp : public CSAPrefsSubDlg
{
public:
    CStartProp() : CSAPrefsSubDlg(IDD_START_PROP, nullptr) {}
};
