// The options page Window.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CWindowProp : public CSAPrefsSubDlg
{
public:
    CWindowProp() : CSAPrefsSubDlg(IDD_WINDOW_PROP, nullptr) {}
};
