// The options page Content filter.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CUrlFilterProp : public CSAPrefsSubDlg
{
public:
    CUrlFilterProp() : CSAPrefsSubDlg(IDD_URL_FILTER_PROP, nullptr) {}
};
