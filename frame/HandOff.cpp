// The start address, and its hand-over between a second start and the instance already running:
// the sender writes the address into the shared memory "PLENQSHARE" while it holds the mutex
// "PlenqExplorerMutex" and sends WM_URL_HANDOFF; the running frame reads it inside that send.
#include "frame/HandOff.h"
#include "frame/MainFrame.h"
#include "common/Language.h"
#include "common/Utils.h"

namespace {

const char kHandOffMemory[] = "PLENQSHARE";
const char kHandOffMutex[] = "PlenqExplorerMutex";

}  // namespace

CString NormalizeStartAddress(const CString& address)
{
    CString a = address;
    if (EndsWithNoCase(a, ".url")) a = ReadInternetShortcutUrl(a);
    if (a.GetLength() > 11) {
        a.MakeLower();
        static const char* const prefixes[] = {"zelvo:/url/", "zelvo://url/", "zelvo:"};
        for (const char* p : prefixes) {
            int n = (int)strlen(p);
            if (a.Left(n) == p) {
                a = a.Mid(n);
                break;
            }
        }
    }
    return a;
}

void SendAddressToWindow(HWND window, const CString& address)
{
    // The mutex is held from before the block is written until the receiver has returned,
    // so several second starts at once never overwrite each other's address.
    HANDLE mutex = ::CreateMutexA(nullptr, TRUE, kHandOffMutex);
    bool ownedAtCreation = mutex && ::GetLastError() != ERROR_ALREADY_EXISTS;
    if (mutex) ::WaitForSingleObject(mutex, INFINITE);
    HANDLE map = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, HANDOFF_SIZE, kHandOffMemory);
    if (!map) {
        ShowMessageBox("App:Fail to create share memory!", MB_OK);
    } else {
        char* view = (char*)::MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, HANDOFF_SIZE);
        if (!view) {
            ShowMessageBox("App:MapViewOfFile Fail", MB_OK);
        } else {
            // At most 2559 bytes and the zero, never half of a double-byte character.
            int length = address.GetLength();
            if (length > HANDOFF_SIZE - 1) length = IsCharBoundary(address, HANDOFF_SIZE - 1) ? HANDOFF_SIZE - 1
                                                                                             : HANDOFF_SIZE - 2;
            memcpy(view, address.GetString(), (size_t)length);
            view[length] = '\0';
            if (window) ::SendMessageA(window, WM_URL_HANDOFF, 0, 0);
            ::UnmapViewOfFile(view);
        }
        ::CloseHandle(map);
    }
    if (mutex) {
        ::ReleaseMutex(mutex);
        if (ownedAtCreation) ::ReleaseMutex(mutex);  // owned twice: at creation and by the wait
        ::CloseHandle(mutex);
    }
}

BOOL ReadHandedOverAddress(CString& address)
{
    address.Empty();
    HANDLE map = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, HANDOFF_SIZE, kHandOffMemory);
    if (!map) {
        ShowMessageBox("Fail to create share memory!", MB_OK);
        return FALSE;
    }
    const char* view = (const char*)::MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, HANDOFF_SIZE);
    if (!view) {
        ::CloseHandle(map);
        ShowMessageBox("MapViewOfFile Fail", MB_OK);
        return FALSE;
    }
    // At most 2559 bytes, always terminated, whatever the sender wrote.
    address = CString(view, (int)strnlen(view, HANDOFF_SIZE - 1));
    ::UnmapViewOfFile(view);
    ::CloseHandle(map);
    return TRUE;
}

LRESULT CMainFrame::OnUrlHandOff(WPARAM, LPARAM)
{
    CString address;
    if (!ReadHandedOverAddress(address)) return 0;

    if (IsWindowVisible() && !IsIconic()) {
        ::SetForegroundWindow(m_hWnd);
    } else {
        // Bringing the window back asks for a protected tab's password: the sender does
        // not wait for that answer.
        CString password;
        if (m_showHideHost.GetProtectedTabPassword(password) && ::InSendMessage()) ::ReplyMessage(0);
        OnHotKey(0, 0, 0);
    }

    OpenTabRequest req;
    req.nOpenMode = kOpenTabAndShow;
    req.nViewMode = kViewAddress;
    req.strText = NormalizeStartAddress(address);
    req.bActivate = TRUE;
    // The tab opens behind what is already posted: a hand-over that arrives while the
    // start's first page is still on its way would otherwise get that page in its tab.
    if (!PostToUiThread([this, req] { OpenUrlInNewTab(req); })) OpenUrlInNewTab(req);
    return 0;
}
