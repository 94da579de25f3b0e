// The options page General.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CGeneralProp : public CSAPrefsSubDlg
{
public:
    CGeneralProp() : CSAPrefsSubDlg(IDD_GENERAL_PROP, nullptr) {}
};
