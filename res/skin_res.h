// Resource ids of the skins and themes (options/ThemeDlg.cpp).
#pragma once

// The options page "颜色主题方案".
#define IDD_THEME                       105
#define IDC_THEME_LIST                  1000
#define IDC_THEME_LOCAL                 1019
#define IDC_THEME_SYSTEM                1021
#define IDC_THEME_SCHEME                1022
#define IDC_THEME_SIZE                  1023
