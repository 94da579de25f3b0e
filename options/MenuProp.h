// The options page Menu: the favorites menu and bars.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CMenuProp : public CSAPrefsSubDlg
{
public:
    CMenuProp() : CSAPrefsSubDlg(IDD_MENU_PROP, nullptr) {}

    int m_bSingleMenu = 0;     // 1075
    int m_bShowHiddenFav = 0;  // 1117
    int m_bFavShowUrl = 0;     // 1144
    int m_bCompactFavBar = 0;  // 1143
    int m_nMenuSize = 0;       // 1074
    // Shown but not kept: the favorites menus have no such entries.
    int m_bAddUrlHere = 0;     // 1172
    int m_bOpenAllUrl = 0;     // 1116

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
