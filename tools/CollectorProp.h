// The options page Collector.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CCollectorProp : public CSAPrefsSubDlg
{
public:
    CCollectorProp() : CSAPrefsSubDlg(IDD_COLLECTOR_PROP, nullptr) {}
};
