/*
 * Exchanges the Window page's settings with its controls: drop-down choices as indexes, numbers as
 * text and switches as check boxes. Before initialization the spin buttons get their ranges. After
 * it, when a language file is loaded, the page is translated and filled again.
 */
#include "options/WindowProp.h"
#include "common/Language.h"
#include <commctrl.h>

namespace {

// One spin button and the range its arrows step through.
struct SpinRange
{
    int spin, low, high;
};
// Only the two transparencies are also checked by the exchange; the interval and the window count
// are bounded by their spins' arrows alone.
const SpinRange kSpins[] = {
    {IDC_WINDOW_INTERVAL_SPIN, 0, 3600},
    {IDC_WINDOW_MAX_WINS_SPIN, 1, 10000},
    {IDC_WINDOW_COLLECTOR_SPIN, kMinTransparency, kMaxTransparency},
    {IDC_WINDOW_MONITOR_SPIN, kMinTransparency, kMaxTransparency},
};

}  // namespace

void CWindowProp::DoDataExchange(CDataExchange* dx)
{
    // The stored value is the zero-based position of the chosen item in the drop-down list.
    DDX_CBIndex(dx, IDC_WINDOW_NEW_WINDOW, m_nNewWindow);
    DDX_Text(dx, IDC_WINDOW_INTERVAL, m_nInterval);
    DDX_Text(dx, IDC_WINDOW_MAX_WINS, m_nMaxWins);
    DDX_CBIndex(dx, IDC_WINDOW_CLOSE_SEQUENCE, m_nCloseSequence);
    DDX_Check(dx, IDC_WINDOW_OPEN_FOLDER_OUT, m_bOpenFolderOut);
    DDX_Check(dx, IDC_WINDOW_ACTIVE_NEW, m_bActiveNew);
    DDX_CBIndex(dx, IDC_WINDOW_NEW_SEQUENCE, m_nNewSequence);
    DDX_Text(dx, IDC_WINDOW_COLLECTOR_TRANS, m_nCollectorTrans);
    // When the page is saved, a transparency outside 5 to 255 stops the exchange and the check
    // shows its message.
    DDV_MinMaxInt(dx, m_nCollectorTrans, kMinTransparency, kMaxTransparency);
    DDX_Text(dx, IDC_WINDOW_MONITOR_TRANS, m_nMonitorTrans);
    DDV_MinMaxInt(dx, m_nMonitorTrans, kMinTransparency, kMaxTransparency);
    DDX_Check(dx, IDC_WINDOW_ADDRESS_IN_NEW, m_bAddressInNewWindow);
    DDX_Check(dx, IDC_WINDOW_FAV_IN_NEW, m_bFavInNewWindow);
    DDX_Check(dx, IDC_WINDOW_HIS_IN_NEW, m_bHisInNewWindow);
    DDX_Check(dx, IDC_WINDOW_LINK_IN_NEW, m_bLinkInNewWindow);
    DDX_Check(dx, IDC_WINDOW_FILE_IN_NEW, m_bFileInNewWindow);
    DDX_Check(dx, IDC_WINDOW_HOME_IN_NEW, m_bHomeInNewWindow);
    DDX_Check(dx, IDC_WINDOW_ACTIVE_FILE_NEW, m_bActiveFileNew);
    DDX_Check(dx, IDC_WINDOW_AUTO_REFRESH_ACTIVE, m_bAutoRefreshActive);
    DDX_Check(dx, IDC_WINDOW_KEEP_ONE_PAGE, m_bKeepOnePage);
    DDX_Check(dx, IDC_WINDOW_BLANK_MONITOR_CLIP, m_bBlankMonitorClip);
    DDX_Check(dx, IDC_WINDOW_ACTIVE_NEW_ADDRESS, m_bActiveNewAddress);
    DDX_Check(dx, IDC_WINDOW_USE_TARGET_FRAME, m_bUseTargetFrameName);
    DDX_Check(dx, IDC_WINDOW_RELOAD_IMAGE, m_bReloadUnShownImage);
}

BOOL CWindowProp::OnInitDialog()
{
    // The spins get their ranges before the exchange puts the numbers into their boxes.
    for (const SpinRange& s : kSpins)
        if (HWND spin = ::GetDlgItem(m_hWnd, s.spin)) ::SendMessageA(spin, UDM_SETRANGE32, (WPARAM)s.low, (LPARAM)s.high);
    CSAPrefsSubDlg::OnInitDialog();
    // A language file may give the drop-down lists other items: the choices are put again.
    if (g_bLangLoaded) {
        TranslateDialog(this, "DialogWindowProp");
        UpdateData(FALSE);
    }
    return TRUE;
}
