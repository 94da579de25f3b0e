// The drop-down lists of the Back, Forward and Up buttons, and opening local folders.
#include "view/PageCommands.h"
#include "common/FrameSeam.h"
#include "common/Options.h"
#include "view/OpenTabRequest.h"
#include "common/ShellStart.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "view/PageDocument.h"
#include "common/Utils.h"
#include "common/RunState.h"
#include <tlogstg.h>
#include "res/frame_res.h"
#include "res/pagecmds_res.h"

namespace {

// Up lists at most ten ancestors; the view's own history lists at most nine entries.
const int kUpEntries = 10;
const int kFallbackItems = 9;

// The addresses of the last Up drop-down; entries past the count are not offered.
CString g_upList[kUpEntries];
// Each BuildUpMenu resets the count, so an id past the newest list finds no address.
int g_nUpCount = 0;

CString WideText(const wchar_t* text)
{
    if (!text || !*text) return CString();
    // The first call gets the size, ending zero included; 1 or less means there is nothing to
    // convert.
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return CString();
    CString out;
    char* buffer = out.GetBuffer(n);
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, n, nullptr, nullptr);
    out.ReleaseBuffer();
    return out;
}

// The part of an address after its last backslash and its last "/".
CString LastPart(const CString& address)
{
    int cut = -1;
    const char* p = address;
    // Stepping by character length keeps a trail byte equal to "\" or "/" from counting as a
    // separator.
    for (int i = 0; p[i];) {
        int n = CharLen(p + i);
        if (n == 1 && (p[i] == '\\' || p[i] == '/')) cut = i;
        i += n;
    }
    // With no separator, cut stays -1 and the whole address is returned.
    return address.Mid(cut + 1);
}

}  // namespace

BOOL IsShellFolderAddress(const CString& address)
{
    // A last part with a "." that does not end in "." names a file.
    CString last = LastPart(address);
    // "C:\dir\file.txt" is rejected here; "C:\dir" and "C:\dir." go on to the prefix checks.
    if (last.Find('.') >= 0 && last.Right(1) != ".") return FALSE;
    CString lower(address);
    lower.MakeLower();
    if (lower.Left(5) == "file:" || address.Left(2) == "\\\\" || lower.Left(6) == "shell:") return TRUE;
    // A drive counts only as "C:" alone or followed by a slash or backslash; "C:x" does not.
    return address.GetLength() >= 2 && address[1] == ':' &&
           (address.GetLength() == 2 || address[2] == '/' || address[2] == '\\');
}

BOOL CPageCommands::OpenLocalFolder(const CString& address)
{
    if (!IsShellFolderAddress(address)) return FALSE;
    // TRUE is returned once the shell is asked to open the folder, whatever it does with it.
    FrameShellExecute(m_frame.GetFrameWnd()->GetSafeHwnd(), "open", address, nullptr, nullptr, SW_SHOW);
    return TRUE;
}

void CPageCommands::BuildUpMenu(CMenu* menu)
{
    g_nUpCount = 0;
    CPlenqExplorerView* view = GetActivePageView();
    if (!menu || !view || view->m_strUrl == "about:blank") return;
    CString address = view->m_strUrl;
    // Parents are taken until GetParentUrl returns its input or ten are listed. Each item's id
    // offset from ID_UP_MENU_FIRST is its slot in g_upList.
    while (g_nUpCount < kUpEntries) {
        CString parent = GetParentUrl(address);
        if (parent == address) break;
        g_upList[g_nUpCount] = parent;
        m_frame.AppendOwnerDrawItem(menu, MF_STRING, ID_UP_MENU_FIRST + g_nUpCount, parent);
        ++g_nUpCount;
        address = parent;
    }
}

CString CPageCommands::GetUpListAddress(UINT id)
{
    // An id below ID_UP_MENU_FIRST gives a negative entry and an empty address.
    const int entry = (int)id - (int)ID_UP_MENU_FIRST;
    return entry >= 0 && entry < g_nUpCount ? g_upList[entry] : CString();
}

void CPageCommands::OnUpMenuItem(UINT id)
{
    CString address = GetUpListAddress(id);
    if (address.IsEmpty()) return;
    // With this option on, a folder address opens in the shell instead of the tab.
    if (Options().m_bOpenFolderOut && OpenLocalFolder(address)) return;
    // With Ctrl held down, the address opens in a new tab that is not activated.
    if (GetKeyState(VK_CONTROL) < 0) {
        OpenTabRequest request;
        request.strText = address;
        request.bActivate = FALSE;
        m_frame.OpenUrlInNewTab(request);
    } else if (CPlenqExplorerView* view = GetActivePageView()) {
        view->Navigate(address);
    }
}

void CPageCommands::ShowTravelLogMenu(CMenu* menu, UINT buttonId, CChildFrame* frame)
{
    CPlenqExplorerView* view = frame ? frame->m_pView : nullptr;
    if (!menu || !view) return;
    // Only this button id lists the back entries; any other id lists the forward ones.
    const BOOL back = buttonId == 32787;
    UINT id = ID_TRAVEL_FIRST;
    if (view->m_pTravelLog) {
        IEnumTravelLogEntry* entries = nullptr;
        TLENUMF which = back ? TLEF_RELATIVE_BACK : TLEF_RELATIVE_FORE;
        // If enumeration fails, the menu stays empty, and the view's own history is not used
        // either.
        if (FAILED(view->m_pTravelLog->EnumEntries(which, &entries)) || !entries) return;
        ITravelLogEntry* entry = nullptr;
        ULONG fetched = 0;
        // Items stop at ID_TRAVEL_LAST or when the log has no more entries.
        while (id <= ID_TRAVEL_LAST && entries->Next(1, &entry, &fetched) == S_OK && fetched == 1 && entry) {
            LPWSTR title = nullptr, url = nullptr;
            entry->GetTitle(&title);
            entry->GetURL(&url);
            m_frame.AppendOwnerDrawItemEx(menu, MF_STRING, id++, WideText(title), WideText(url));
            CoTaskMemFree(title);
            CoTaskMemFree(url);
            entry->Release();
            entry = nullptr;
        }
        entries->Release();
        return;
    }
    // The view's own history: the nearest pages first, at most nine.
    const int step = back ? -1 : 1;
    // The walk starts next to m_nHistoryPos and moves away from it in the chosen direction, ending
    // at either end of the history or after nine items.
    for (int i = view->m_nHistoryPos + step; i >= 0 && i < view->m_nHistoryCount &&
                                             id < ID_TRAVEL_FIRST + kFallbackItems;
         i += step) {
        // An item shows the page title, or its address when there is no title, or nothing when
        // neither is stored.
        CString text = i < view->m_historyTitles.GetSize() ? view->m_historyTitles[i] : CString();
        if (text.IsEmpty() && i < view->m_historyUrls.GetSize()) text = view->m_historyUrls[i];
        m_frame.AppendOwnerDrawItem(menu, MF_STRING, id++, text);
    }
}
