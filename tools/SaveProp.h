// The options page Save.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CSaveProp : public CSAPrefsSubDlg
{
public:
    CSaveProp() : CSAPrefsSubDlg(IDD_SAVE_PROP, nullptr) {}
};
