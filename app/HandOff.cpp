// The receiving side of the address hand-over from a second start.
#include "frame/MainFrame.h"
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"

// Reads the address that a second start left in the shared mapping named "PLENQSHARE", brings this
// window forward, and opens the address in a new, active tab. A failure to create or map the
// memory is reported in a message box. Any exception ends the handler quietly, and it always
// returns 0.
LRESULT CMainFrame::OnUrlHandOff(WPARAM, LPARAM)
{
    try {
        CString address;
        HANDLE map = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, HANDOFF_SIZE,
                                          "PLENQSHARE");
        if (!map) {
            ShowMessageBox("Fail to create share memory!", MB_OK);
            return 0;
        }
        const char* view = (const char*)::MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, HANDOFF_SIZE);
        if (!view) {
            ::CloseHandle(map);
            ShowMessageBox("MapViewOfFile Fail", MB_OK);
            return 0;
        }
        // At most 2559 bytes, always terminated, whatever the sender wrote.
        address = CString(view, (int)strnlen(view, HANDOFF_SIZE - 1));
        ::UnmapViewOfFile(view);
        ::CloseHandle(map);

        // A visible window only comes to the front; a hidden one is brought back the way the boss
        // key brings it.
        if (IsWindowVisible()) ::SetForegroundWindow(m_hWnd);
        else ShowFromBossKey();

        OpenTabRequest req;
        req.nOpenMode = 1;
        req.nViewMode = 2;
        req.strText = NormalizeStartAddress(address);
        req.bActivate = TRUE;
        OpenUrlInNewTab(req);
    } catch (...) {
    }
    return 0;
}

