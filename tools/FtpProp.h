// The options page FTP links.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CFtpProp : public CSAPrefsSubDlg
{
public:
    CFtpProp() : CSAPrefsSubDlg(IDD_FTP_PROP, nullptr) {}
};
