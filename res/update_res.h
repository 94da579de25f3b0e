// Resource ids of the online update (update/).
#pragma once

// The update question.
#define IDD_UPDATE                      3110
#define IDC_UPDATE_TEXT                 3111

// Question 760: make the program the default browser.
#define IDS_SET_DEFAULT_BROWSER         760
