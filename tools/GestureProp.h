// The options page Mouse gestures.
// Filled in by the option pages: until then the page shows nothing and changes nothing.
#pragma once
#include "tools/SAPrefsSubDlg.h"
#include "res/tools_res.h"

class CGestureProp : public CSAPrefsSubDlg
{
public:
    CGestureProp() : CSAPrefsSubDlg(IDD_GESTURE_PROP, nullptr) {}
};
