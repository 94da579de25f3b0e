// The commands that open the options dialog: the options command builds the seventeen pages
// on its own stack, fills them, runs the dialog from the page shown last and, after OK,
// writes and applies what changed (options/OptionPages.cpp); two further commands open it at
// a chosen page.
#include "options/OptionsCommands.h"
#include "common/Language.h"
#include "options/OptionsDlg.h"
#include "options/OptionPages.h"
#include "res/resource.h"
#include <memory>
#include "res/frame_res.h"
#include "common/Guard.h"

namespace {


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

void COptionsCommands::OnOptions()
{
    if (g_pOpenOptionsDlg) {
        if (g_pOpenOptionsDlg->m_hWnd) ::SetForegroundWindow(g_pOpenOptionsDlg->m_hWnd);
        return;
    }
    try {
        COptionPages pages;
        std::unique_ptr<ITypedRecords> records = m_host.MakeTypedRecords();
        pages.deleteRecords.m_pRecords = records.get();
        COptionsDlg dlg(nullptr);

        struct PageRow
        {
            CSAPrefsSubDlg* page;
            UINT captionId;
            CSAPrefsSubDlg* parent;
        };
        const PageRow rows[] = {
            {&pages.general, IDS_OPTIONS_GENERAL, nullptr},
            {&pages.confirm, IDS_OPTIONS_CONFIRM, &pages.general},
            {&pages.start, IDS_OPTIONS_START, &pages.general},
            {&pages.deleteRecords, IDS_OPTIONS_DELETE, &pages.general},
            {&pages.window, IDS_OPTIONS_WINDOW, nullptr},
            {&pages.menu, IDS_OPTIONS_MENU, &pages.window},
            {&pages.statusBar, IDS_OPTIONS_STATUSBAR, &pages.window},
            {&pages.collector, IDS_OPTIONS_COLLECTOR, &pages.window},
            {&pages.save, IDS_INPUT_SAVE, nullptr},
            {&pages.down, IDS_OPTIONS_DOWNLOAD, nullptr},
            {&pages.ftp, IDS_OPTIONS_FTP, &pages.down},
            {&pages.gesture, IDS_OPTIONS_GESTURE, nullptr},
            {&pages.mouse, IDS_OPTIONS_MOUSE_DRAG, &pages.gesture},
            {&pages.popup, IDS_OPTIONS_POPUP_FILTER, nullptr},
            {&pages.urlFilter, IDS_OPTIONS_URL_FILTER, &pages.popup},
            {&pages.other, IDS_OPTIONS_OTHER, nullptr},
        };
        for (const PageRow& row : rows) {
            CString caption;
            LoadLangString(caption, row.captionId);
            dlg.AddPage(*row.page, caption, row.parent);
        }
        FillOptionPages(pages, m_frame, m_host);
        dlg.AddPage(pages.theme, kThemePageCaption, nullptr);

        dlg.m_nStartPage = LastOptionsPage;
        AppliedTheme before = CurrentTheme();
        g_pOpenOptionsDlg = &dlg;
        INT_PTR result = dlg.DoModal();
        g_pOpenOptionsDlg = nullptr;
        // The theme page may have applied a theme of its own while it was shown.
        AppliedTheme shown = CurrentTheme();
        if (result == IDOK) {
            ApplyOptionPages(pages, m_frame, m_host);
            // The General page may have given another skin folder.
            m_host.ReloadSkinImages();
        } else {
            m_host.FindAndLoadSkin();
            // A configured theme that cannot be loaded leaves the preview in place: go back to
            // what was applied before the dialog.
            if (CurrentTheme() != before) {
                if (before.file.IsEmpty()) XTPSkinManager()->RemoveAllSkins();
                else XTPSkinManager()->LoadSkin(before.file, before.ini);
            }
        }
        if (CurrentTheme() != shown) m_host.RefreshAfterThemeChange();
        LastOptionsPage = dlg.m_nCurPage;
    } catch (...) {
        ReportCurrentException("COptionsCommands::OnOptions");
        g_pOpenOptionsDlg = nullptr;
    }
}

void COptionsCommands::OnAdFilterSettings()
{
    if (LastOptionsPage != kPopupFilterPage && LastOptionsPage != kContentFilterPage)
        LastOptionsPage = kPopupFilterPage;
    OnOptions();
}

void COptionsCommands::OnClearRecordsSettings()
{
    LastOptionsPage = kDeleteRecordsPage;
    OnOptions();
}

BEGIN_MESSAGE_MAP(COptionsCommands, CCmdTarget)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_AD_FILTER_SETTINGS, OnAdFilterSettings)
    ON_COMMAND(ID_CLEAR_RECORDS_SETTINGS, OnClearRecordsSettings)
END_MESSAGE_MAP()
