// The options page Delete records (typed addresses and search keywords).
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CDeleteProp : public CSAPrefsSubDlg
{
public:
    CDeleteProp() : CSAPrefsSubDlg(IDD_DELETE_PROP, nullptr) {}
};
