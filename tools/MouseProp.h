// The options page Mouse drag actions.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CMouseProp : public CSAPrefsSubDlg
{
public:
    CMouseProp() : CSAPrefsSubDlg(IDD_MOUSE_PROP, nullptr) {}
};
