/*
 * Reads the program's windows from outside their process: it finds descendants by class and
 * control id, and reads tab, list-view, toolbar and tree items by placing the message's record and
 * text buffer in the owner's memory, sending the message and reading the result back. A null
 * window or a failed step gives an empty result, -1, null or an empty rectangle. The MDI readers
 * pair each child frame with the fake browser control below it, whose "url" names the page shown.
 */
#include "TabReader.h"
#include "RemoteBuffer.h"
#include "FakeBrowser.h"
#include <commctrl.h>

namespace plenqtest {

namespace {

// The tab strip's control id, the one TabsOnlyFrame gives its strip.
const int kTabStripId = 59394;
const int kTextChars = 512;

struct Search
{
    const char* className;
    int id;
    HWND found;
};

BOOL CALLBACK FindChild(HWND h, LPARAM param)
{
    Search* s = (Search*)param;
    char name[64] = "";
    GetClassNameA(h, name, sizeof name);
    // Class names compare without case; a negative id matches any control id, and the first match
    // stops the walk.
    if (lstrcmpiA(name, s->className) == 0 && (s->id < 0 || GetDlgCtrlID(h) == s->id)) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindDescendant(HWND parent, const char* className, int id)
{
    Search s = {className, id, nullptr};
    // EnumChildWindows walks every descendant, not only direct children; a null parent gives null.
    if (parent) EnumChildWindows(parent, FindChild, (LPARAM)&s);
    return s.found;
}

HWND FindTabStrip(HWND mainWindow)
{
    return FindDescendant(mainWindow, WC_TABCONTROLA, kTabStripId);
}

std::vector<TabItem> ReadTabItems(HWND strip)
{
    std::vector<TabItem> items;
    if (!strip) return items;
    DWORD pid = 0;
    GetWindowThreadProcessId(strip, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return items;
    // One block in the program's process: the item record followed by its text buffer.
    const size_t size = sizeof(TCITEMW) + kTextChars * sizeof(WCHAR);
    BYTE* remote = (BYTE*)VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote) {
        int count = (int)SendMessageW(strip, TCM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            TCITEMW item = {};
            item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
            item.pszText = (LPWSTR)(remote + sizeof(TCITEMW));
            item.cchTextMax = kTextChars;
            WCHAR text[kTextChars] = L"";
            // The one zero character written into the text buffer leaves the text empty when the
            // control writes none; any failed step drops all items read so far, so the result is
            // all or nothing.
            if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr) ||
                !WriteProcessMemory(process, remote + sizeof(TCITEMW), text, sizeof(WCHAR), nullptr) ||
                !SendMessageW(strip, TCM_GETITEMW, (WPARAM)i, (LPARAM)remote) ||
                !ReadProcessMemory(process, remote, &item, sizeof item, nullptr)) {
                items.clear();
                break;
            }
            // The control may point the text at its own copy instead of the buffer given.
            if (!ReadProcessMemory(process, item.pszText, text, sizeof text - sizeof(WCHAR), nullptr))
                ReadProcessMemory(process, remote + sizeof(TCITEMW), text, sizeof text - sizeof(WCHAR), nullptr);
            text[kTextChars - 1] = 0;
            char ansi[kTextChars * 2] = "";
            // Twice the wide length leaves room for double-byte ANSI characters; one byte is held
            // back for the terminator.
            WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi - 1, nullptr, nullptr);
            TabItem out;
            out.text = ansi;
            out.image = item.iImage;
            out.param = item.lParam;
            items.push_back(out);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return items;
}

std::vector<std::string> TabTexts(HWND strip)
{
    std::vector<std::string> texts;
    for (const TabItem& item : ReadTabItems(strip)) texts.push_back(item.text);
    return texts;
}

std::vector<std::string> ListColumnTexts(HWND list, int column)
{
    std::vector<std::string> texts;
    DWORD pid = 0;
    if (!list || !GetWindowThreadProcessId(list, &pid)) return texts;
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return texts;
    // The item record followed by its text buffer, in the program's process.
    const size_t size = sizeof(LVITEMW) + kTextChars * sizeof(WCHAR);
    BYTE* remote = (BYTE*)VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote) {
        int count = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            LVITEMW item = {};
            item.iSubItem = column;
            item.pszText = (LPWSTR)(remote + sizeof(LVITEMW));
            item.cchTextMax = kTextChars;
            WCHAR text[kTextChars] = L"";
            // A failed write stops the loop but keeps the texts read so far, unlike ReadTabItems.
            if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr)) break;
            int length = (int)SendMessageW(list, LVM_GETITEMTEXTW, (WPARAM)i, (LPARAM)remote);
            // The message returns the text's length in characters, so only that much is read back
            // from the buffer.
            if (length > 0) ReadProcessMemory(process, remote + sizeof(LVITEMW), text, length * sizeof(WCHAR), nullptr);
            // Terminates at that length; a length outside 0..511 gives empty text, and 5 ends the
            // text at text[5].
            text[length >= 0 && length < kTextChars ? length : 0] = 0;
            char ansi[kTextChars * 2] = "";
            WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi - 1, nullptr, nullptr);
            texts.push_back(ansi);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return texts;
}

std::vector<bool> ListChecks(HWND list)
{
    std::vector<bool> checks;
    int count = list ? (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : 0;
    for (int i = 0; i < count; ++i)
        checks.push_back(((SendMessageW(list, LVM_GETITEMSTATE, (WPARAM)i, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1);
    return checks;
}

int TabCount(HWND strip)
{
    return strip ? (int)SendMessageW(strip, TCM_GETITEMCOUNT, 0, 0) : 0;
}

int TabSelection(HWND strip)
{
    // A null strip gives -1, the value the control returns when no tab is selected.
    return strip ? (int)SendMessageW(strip, TCM_GETCURSEL, 0, 0) : -1;
}

HWND FindMdiClient(HWND mainWindow)
{
    return FindDescendant(mainWindow, "MDIClient", -1);
}

std::vector<HWND> MdiChildren(HWND mainWindow, bool visibleOnly)
{
    std::vector<HWND> children;
    HWND client = FindMdiClient(mainWindow);
    for (HWND h = client ? GetWindow(client, GW_CHILD) : nullptr; h; h = GetWindow(h, GW_HWNDNEXT))
        if (!visibleOnly || IsWindowVisible(h)) children.push_back(h);
    return children;
}

HWND ActiveMdiChild(HWND mainWindow)
{
    HWND client = FindMdiClient(mainWindow);
    return client ? (HWND)SendMessageW(client, WM_MDIGETACTIVE, 0, 0) : nullptr;
}

std::string TabPage(HWND frame)
{
    // The first fake browser control below the frame names the page; a frame without one gives an
    // empty string.
    std::vector<HWND> controls = frame ? FakeBrowserDriver::FindBelow(frame) : std::vector<HWND>();
    if (controls.empty()) return "";
    std::wstring url = FakeBrowserDriver(controls[0]).Get("url");
    std::vector<char> text(url.size() * 2 + 2, 0);
    WideCharToMultiByte(CP_ACP, 0, url.c_str(), -1, text.data(), (int)text.size() - 1, nullptr, nullptr);
    return text.data();
}

HWND ShownTabControl(HWND mainWindow, const std::string& page, DWORD waitMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND frame = ActiveMdiChild(mainWindow);
        std::vector<HWND> found = frame ? FakeBrowserDriver::FindBelow(frame) : std::vector<HWND>();
        if (!found.empty() && TabPage(frame) == page) return found[0];
        // Unsigned tick arithmetic keeps the elapsed time right across a counter wrap; the check
        // follows one look, so a wait of 0 still looks once.
        if (GetTickCount() - start >= waitMs) return nullptr;
        Sleep(20);
    }
}

std::vector<std::string> TabPages(HWND mainWindow)
{
    std::vector<std::string> pages;
    // One entry per visible MDI child in z-order, empty where the frame holds no fake control.
    for (HWND frame : MdiChildren(mainWindow, true)) pages.push_back(TabPage(frame));
    return pages;
}

bool RemoteItemRect(HWND window, UINT message, int index, RECT& r)
{
    r = RECT{};
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid)) return false;
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return false;
    bool ok;
    {
        // The buffer is scoped so it is freed while the process handle is still open, as its
        // destructor needs it.
        RemoteBuffer remote(process, sizeof r);
        ok = remote.Remote() && SendMessageA(window, message, (WPARAM)index, (LPARAM)remote.Remote()) &&
             remote.Read(&r, sizeof r);
    }
    CloseHandle(process);
    if (!ok) r = RECT{};
    return ok;
}

RECT ToolbarItemRect(HWND toolbar, int index)
{
    RECT r;
    RemoteItemRect(toolbar, TB_GETITEMRECT, index, r);
    return r;
}

bool TabItemCentre(HWND strip, int index, POINT& screen)
{
    RECT r;
    if (!RemoteItemRect(strip, TCM_GETITEMRECT, index, r)) return false;
    // The centre in client coordinates, so an item at 10,0 to 110,30 gives 60,15, then turned into
    // screen coordinates.
    screen = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return ClientToScreen(strip, &screen) != FALSE;
}

}  // namespace plenqtest

std::vector<std::string> plenqtest::RemoteTreeTexts(HWND tree, const std::vector<HTREEITEM>& items)
{
    std::vector<std::string> texts;
    DWORD pid = 0;
    GetWindowThreadProcessId(tree, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return texts;
    {
        // One block holds the item record and a 261-byte text buffer; the same block is reused for
        // every item.
        RemoteBuffer buffer(process, sizeof(TVITEMA) + 261);
        char* remoteText = (char*)buffer.Remote() + sizeof(TVITEMA);
        for (HTREEITEM i : items) {
            TVITEMA item = {};
            item.mask = TVIF_TEXT | TVIF_HANDLE;
            item.hItem = i;
            item.pszText = remoteText;
            item.cchTextMax = 260;
            // The whole block is read back, record then text, so the text starts sizeof(TVITEMA)
            // bytes in.
            char text[261 + sizeof(TVITEMA)] = "";
            // A missing buffer or a failed step ends the list there, keeping the texts read so
            // far.
            if (!buffer.Remote() || !buffer.Write(&item, sizeof item) ||
                !SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)buffer.Remote()) || !buffer.Read(text, sizeof text))
                break;
            texts.push_back(text + sizeof(TVITEMA));
        }
    }
    CloseHandle(process);
    return texts;
}
