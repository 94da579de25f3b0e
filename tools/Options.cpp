// The commands that open the options dialog: the options command builds the seventeen pages
// on its own stack, runs the dialog from the page shown last, and takes the theme page's
// choice afterwards; two further commands open it at a chosen page.
#include "frame/MainFrame.h"
#include "common/Language.h"
#include "tools/OptionsDlg.h"
#include "tools/GeneralProp.h"
#include "tools/ConfirmProp.h"
#include "tools/StartProp.h"
#include "tools/DeleteProp.h"
#include "tools/ThemeDlg.h"
#include "tools/WindowProp.h"
#include "tools/MenuProp.h"
#include "tools/StatusBarProp.h"
#include "tools/CollectorProp.h"
#include "tools/SaveProp.h"
#include "tools/DownProp.h"
#include "tools/FtpProp.h"
#include "tools/GestureProp.h"
#include "tools/MouseProp.h"
#include "tools/PopupDlg.h"
#include "tools/UrlFilterProp.h"
#include "tools/OtherProp.h"
#include "res/resource.h"

namespace {

const UINT kOptionsCommand = 32807;
const UINT kAdFilterSettingsCommand = 32819;
const UINT kClearRecordsSettingsCommand = 33194;

const int kPopupFilterPage = 13;
const int kContentFilterPage = 14;
const int kDeleteRecordsPage = 3;

// The caption of the theme page, never translated.
const char kThemePageCaption[] = "颜色主题方案";

// The theme file and colour scheme applied now (both empty without one).
struct AppliedTheme
{
    CString file, ini;
    bool operator==(const AppliedTheme& o) const { return file == o.file && ini == o.ini; }
    bool operator!=(const AppliedTheme& o) const { return !(*this == o); }
};

AppliedTheme CurrentTheme()
{
    return {XTPSkinManager()->m_strSkinFile, XTPSkinManager()->m_strIniFile};
}

// The options dialog of this thread while it runs: a second opening only brings it forward.
COptionsDlg* g_pOpenOptionsDlg = nullptr;

}  // namespace

void CMainFrame::OnOptions()
{
    if (g_pOpenOptionsDlg) {
        if (g_pOpenOptionsDlg->m_hWnd) ::SetForegroundWindow(g_pOpenOptionsDlg->m_hWnd);
        return;
    }
    try {
        CGeneralProp general;
        CConfirmProp confirm;
        CStartProp start;
        CDeleteProp deleteRecords;
        CThemeDlg theme;
        CWindowProp window;
        CMenuProp menu;
        CStatusBarProp statusBar;
        CCollectorProp collector;
        CSaveProp save;
        CDownProp down;
        CFtpProp ftp;
        CGestureProp gesture;
        CMouseProp mouse;
        CPopupDlg popup;
        CUrlFilterProp urlFilter;
        COtherProp other;
        COptionsDlg dlg(nullptr);

        struct PageRow
        {
            CSAPrefsSubDlg* page;
            UINT captionId;
            CSAPrefsSubDlg* parent;
        };
        const PageRow rows[] = {
            {&general, IDS_OPTIONS_GENERAL, nullptr},
            {&confirm, IDS_OPTIONS_CONFIRM, &general},
            {&start, IDS_OPTIONS_START, &general},
            {&deleteRecords, IDS_OPTIONS_DELETE, &general},
            {&window, IDS_OPTIONS_WINDOW, nullptr},
            {&menu, IDS_OPTIONS_MENU, &window},
            {&statusBar, IDS_OPTIONS_STATUSBAR, &window},
            {&collector, IDS_OPTIONS_COLLECTOR, &window},
            {&save, IDS_INPUT_SAVE, nullptr},
            {&down, IDS_OPTIONS_DOWNLOAD, nullptr},
            {&ftp, IDS_OPTIONS_FTP, &down},
            {&gesture, IDS_OPTIONS_GESTURE, nullptr},
            {&mouse, IDS_OPTIONS_MOUSE_DRAG, &gesture},
            {&popup, IDS_OPTIONS_POPUP_FILTER, nullptr},
            {&urlFilter, IDS_OPTIONS_URL_FILTER, &popup},
            {&other, IDS_OPTIONS_OTHER, nullptr},
        };
        for (const PageRow& row : rows) {
            CString caption;
            LoadLangString(caption, row.captionId);
            dlg.AddPage(*row.page, caption, row.parent);
        }
        theme.m_strSkinFile = m_strSkinFile;
        theme.m_strSkinIni = m_strSkinIni;
        theme.m_nLocalSkins = m_bLocalSkins;
        theme.m_strFontSize = m_strSkinFontSize;
        dlg.AddPage(theme, kThemePageCaption, nullptr);

        dlg.m_nStartPage = LastOptionsPage;
        AppliedTheme before = CurrentTheme();
        g_pOpenOptionsDlg = &dlg;
        INT_PTR result = dlg.DoModal();
        g_pOpenOptionsDlg = nullptr;
        // The theme page may have applied a theme of its own while it was shown.
        AppliedTheme shown = CurrentTheme();
        if (result == IDOK) {
            m_strSkinFile = theme.m_strSkinFile;
            m_strSkinIni = theme.m_strSkinIni;
            m_strSkinFontSize = theme.m_strFontSize;
            m_bLocalSkins = theme.m_nLocalSkins;
            WriteThemeSettings();
            FindAndLoadSkin();
        } else {
            FindAndLoadSkin();
            // A configured theme that cannot be loaded leaves the preview in place: go back to
            // what was applied before the dialog.
            if (CurrentTheme() != before) {
                if (before.file.IsEmpty()) XTPSkinManager()->RemoveAllSkins();
                else XTPSkinManager()->LoadSkin(before.file, before.ini);
            }
        }
        if (CurrentTheme() != shown) RefreshAfterThemeChange();
        LastOptionsPage = dlg.m_nCurPage;
    } catch (...) {
        g_pOpenOptionsDlg = nullptr;
    }
}

void CMainFrame::OnAdFilterSettings()
{
    if (LastOptionsPage != kPopupFilterPage && LastOptionsPage != kContentFilterPage)
        LastOptionsPage = kPopupFilterPage;
    OnOptions();
}

void CMainFrame::OnClearRecordsSettings()
{
    LastOptionsPage = kDeleteRecordsPage;
    OnOptions();
}

BOOL CMainFrame::HandleOptionsCommand(UINT id, int code, void* extra, LRESULT* result)
{
    if (code != CN_COMMAND) return FALSE;
    if (id != kOptionsCommand && id != kAdFilterSettingsCommand && id != kClearRecordsSettingsCommand) return FALSE;
    if (extra == AFX_CMD_PROBE) return TRUE;
    if (id == kOptionsCommand) OnOptions();
    else if (id == kAdFilterSettingsCommand) OnAdFilterSettings();
    else OnClearRecordsSettings();
    return TRUE;
}
