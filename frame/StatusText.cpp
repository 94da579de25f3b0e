// Status texts: any feature (and any thread) hands the frame a text for status pane 0. A short
// text starts the countdown that hides the status bar again; a longer one shows the bar.
#include "frame/MainFrame.h"
#include "common/BarIds.h"
#include "frame/Messages.h"
#include "common/Language.h"
#include "common/PostedRecords.h"
#include "res/resource.h"
#include <cstring>
#include <new>
#include "common/Guard.h"

namespace {

// The copies on their way to the frame: only a pointer found here is shown and freed.
CPostedRecords g_copies;

}  // namespace

bool TakeStatusTextCopy(const char* copy)
{
    return g_copies.Take(copy);
}

void CMainFrame::PostStatusText(const char* text)
{
    if (!text) text = "";
    size_t length = strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy) return;
    memset(copy, 0, length + 1);
    memcpy(copy, text, length);
    // The copy travels with the message; when it cannot be posted it is freed here.
    HWND frame = m_hWnd;
    try {
        g_copies.Add(copy);
    } catch (...) {
        ReportCurrentException("CMainFrame::PostStatusText");
        delete[] copy;
        return;
    }
    if (!frame || !::PostMessageA(frame, WM_FRAME_INTERNAL, IM_STATUS_TEXT, (LPARAM)copy)) {
        if (TakeStatusTextCopy(copy)) delete[] copy;
    }
}

void CMainFrame::ShowStatusText(const char* text)
{
    if (!text) text = "";
    HWND bar = m_wndStatusBar.GetSafeHwnd();
    if (IsSpoofedStatusText(text)) {
        // Shown with the warning; the bar's visibility and countdown stay as they are.
        CString warning;
        LoadLangString(warning, IDS_SPOOFING_URL);
        if (bar) m_wndStatusBar.SetPaneText(0, CString(text) + " [" + warning + "]");
        return;
    }
    if ((int)strlen(text) <= kShortStatusText) {
        SetTimer(kStatusHideStartTimer, kStatusHideDelay);
    } else if (bar && !m_wndStatusBar.IsVisible()) {
        SendMessage(WM_COMMAND, kStatusBarId, (LPARAM)bar);
    }
    if (bar) m_wndStatusBar.SetPaneText(0, text);
}
