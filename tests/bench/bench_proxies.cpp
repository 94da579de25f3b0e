// Proxy lists benchmark, in-process, best of five runs each:
// - CProxyList::Load of 10,000 entries beside one ReadFile of the file split into lines (goal
//   at most 10x);
// - CProxyList::Save beside one WriteFile and FlushFileBuffers of the same bytes (10x);
// - the import of 10,000 lines into that category (file write excluded) beside
//   CStdioFile::ReadString of them (10x);
// - BuildProxyServerMenu beside 512 bare AppendMenuA (3x).
#include "TestSupport.h"
#include "NullSeam.h"
#include "proxy/Proxies.h"
#include "controls/OwnerDrawMenu.h"
#include "proxy/ProxyList.h"
#include "common/Options.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace plenqtest;

namespace {

// Sets both the number of proxy entries saved and loaded and the number of lines imported; the
// exit code requires both the loaded count and the imported count to equal it.
const int kEntries = 10000;
const int kRuns = 5;

// Runs f kRuns times and keeps the shortest elapsed time in ms. Variables the lambdas capture by
// reference keep their values across runs, so each lambda overwrites its result (lines, readLines,
// imported, menuItems) rather than adding to it.
template <class F>
double Best(F f)
{
    double best = 1e30;
    for (int r = 0; r < kRuns; ++r) {
        double t0 = NowMs();
        f();
        best = std::min(best, NowMs() - t0);
    }
    return best;
}

// These match the signatures of the InternetSetOption and InternetQueryOption calls and are
// assigned to CProxies' option pointers before the menu is built: setting reports success and does
// nothing, and querying always returns FALSE without touching its buffer.
BOOL WINAPI NoSet(HINTERNET, DWORD, LPVOID, DWORD) { return TRUE; }
BOOL WINAPI NoQuery(HINTERNET, DWORD, LPVOID, LPDWORD) { return FALSE; }

// Host for CProxies with no frame window, an empty user folder, no active view and settings calls
// that do nothing. Only the owner-draw menu helpers do real work, so the menu benchmark times item
// creation as the program does it.
class BenchHost : public plenqtest::CNullSeam<IProxyHost>
{
public:
    CFrameOptions options;
    CWnd* GetFrameWnd() override { return nullptr; }
    CFrameOptions& FrameOptions() override { return options; }
    CString GetUserFolder() override { return ""; }
    CPlenqExplorerView* GetActivePageView() override { return nullptr; }
    void GetTabWebProxy(CPlenqExplorerView*, int& on, CString& t) override { on = 0; t.Empty(); }
    void SetTabWebProxy(CPlenqExplorerView*, int, const CString&) override {}
    void ReloadThroughWebProxy(CPlenqExplorerView*) override {}
    void RunAddressEnter() override {}
    UINT GetLastDropDownButton() override { return 0; }
    // The items as the program makes them: owner-drawn, one record each.
    void AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text) override
    {
        // The record is heap-allocated and its pointer is passed as the owner-draw item data. If
        // AppendMenu fails it is deleted here; otherwise FreeOwnerDrawMenuItems frees it after
        // each menu run.
        auto* item = new COwnerDrawMenuItem;
        SetOwnerDrawItemText(text, item);
        item->m_nID = (UINT)id;
        if (!menu->AppendMenu(flags | MF_OWNERDRAW, id, (const char*)item)) delete item;
    }
    void AppendOwnerDrawSeparator(CMenu* menu) override { menu->AppendMenu(MF_SEPARATOR, 0, (const char*)nullptr); }
    void CutMenuText(CString& text) override
    {
        // For example, a 45-character text becomes its first 40 characters plus "...", 43 in all;
        // a text of 40 characters or fewer is left as it is.
        if (text.GetLength() > 40) text = text.Left(40) + "...";
    }
    void SetCmdUICheck(CCmdUI*, int) override {}
    void SaveSettings() override {}
};

}  // namespace

int main()
{
    TempFolder folder("plenq_benchproxies");
    const std::string path = folder / "Proxy.ini";

    CProxyList list;
    CProxyCategory* servers = list.AddCategory("代理服务器", 0, 0, "<local>");
    for (int i = 0; i < kEntries; ++i)
        servers->AddEntry(("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                           std::to_string(i % 256) + ":8080").c_str(),
                          ("代理 " + std::to_string(i)).c_str(), i % 6);
    list.AddMissingBuiltIns();
    // If the save fails, the run stops with exit code 1 before any timing, since every later step
    // reads this file.
    if (!list.Save(path.c_str())) {
        printf("bench_proxies: cannot write %s\n", path.c_str());
        return 1;
    }
    // The bytes Save produced are reused by the write baseline, so both sides write the same
    // amount.
    std::string text = ReadFileText(path);

    // Load beside one read split into lines.
    size_t lines = 0;
    double readBase = Best([&] {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // The buffer is sized from GetFileSize. Bytes after the last '\n' are never added to
        // split, so lines counts only newline-terminated lines.
        std::vector<char> data(GetFileSize(f, nullptr));
        DWORD got = 0;
        ReadFile(f, data.data(), (DWORD)data.size(), &got, nullptr);
        CloseHandle(f);
        std::vector<std::string> split;
        size_t start = 0;
        for (size_t i = 0; i < got; ++i)
            if (data[i] == '\n') {
                split.emplace_back(data.data() + start, i - start);
                start = i + 1;
            }
        lines = split.size();
    });
    CProxyList loaded;
    double load = Best([&] { loaded.Load(path.c_str(), "<local>"); });
    // Read after the last of the five loads into the same object. A missing plain category yields
    // 0, which makes the exit code 1.
    int loadedEntries = loaded.FindPlainCategory() ? loaded.FindPlainCategory()->GetCount() : 0;

    // Save beside one write and flush of the same bytes.
    const std::string plain = folder / "plain.ini";
    double writeBase = Best([&] {
        HANDLE f = CreateFileA(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD done = 0;
        WriteFile(f, text.data(), (DWORD)text.size(), &done, nullptr);
        FlushFileBuffers(f);
        CloseHandle(f);
    });
    // Save rewrites the original path, while the baseline writes plain.ini.
    double save = Best([&] { list.Save(path.c_str()); });

    // The import of 10,000 lines beside reading them line by line.
    const std::string input = folder / "import.txt";
    std::string importText;
    for (int i = 0; i < kEntries; ++i)
        importText += "10.2." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256) + ":3128@HTTP$1#imported " +
                      std::to_string(i) + "\r\n";
    WriteFileText(input, importText);
    int readLines = 0;
    double stdioBase = Best([&] {
        CStdioFile f;
        if (!f.Open(input.c_str(), CFile::modeRead | CFile::typeText)) return;
        CString line;
        readLines = 0;
        while (f.ReadString(line)) ++readLines;
    });
    int imported = 0;
    double import = Best([&] {
        // Each run copies into a fresh category, so every import starts from the same 10,000
        // entries. imported is the growth over the source count.
        CProxyCategory target;
        target.CopyFrom(*servers);
        CProxies::ImportFile(target, input.c_str(), FALSE);
        imported = target.GetCount() - servers->GetCount();
    });
    // The copy into the target is not the import's: measured alone and taken off.
    double copyOnly = Best([&] {
        CProxyCategory target;
        target.CopyFrom(*servers);
    });
    import = std::max(0.0, import - copyOnly);

    // The proxy-server menu of 512 items beside 512 bare AppendMenuA.
    CProxies::s_pfnSetOption = NoSet;
    CProxies::s_pfnQueryOption = NoQuery;
    BenchHost host;
    CProxies proxies(host);
    CProxyCategory* menuServers = proxies.List().AddCategory("Servers", 0, 0, "<local>");
    for (int i = 0; i < 512; ++i) menuServers->AddEntry(("10.3.0." + std::to_string(i) + ":80").c_str(), ("Server " + std::to_string(i)).c_str(), 3);
    double menuBase = Best([&] {
        HMENU menu = CreatePopupMenu();
        // The baseline uses plain string items with ids 25600 + i, with no owner-draw records.
        for (int i = 0; i < 512; ++i) AppendMenuA(menu, MF_STRING, 25600 + i, "Server");
        DestroyMenu(menu);
    });
    int menuItems = 0;
    double menu = Best([&] {
        CMenu popup;
        popup.CreatePopupMenu();
        proxies.BuildProxyServerMenu(&popup);
        // The item count is read before the owner-draw records are freed and the menu is
        // destroyed.
        menuItems = GetMenuItemCount(popup.m_hMenu);
        FreeOwnerDrawMenuItems(popup.m_hMenu, 0);
        popup.DestroyMenu();
    });

    printf("bench_proxies (%d entries, %zu lines)\n", kEntries, lines);
    printf("  ReadFile split into lines:                %8.1f ms\n", readBase);
    printf("  CProxyList::Load:                         %8.1f ms  %5.2fx  (%d entries)  goal <= 10x\n", load,
           load / readBase, loadedEntries);
    printf("  WriteFile + FlushFileBuffers:             %8.1f ms\n", writeBase);
    printf("  CProxyList::Save:                         %8.1f ms  %5.2fx  goal <= 10x\n", save, save / writeBase);
    printf("  CStdioFile::ReadString of %d lines:    %8.1f ms\n", readLines, stdioBase);
    printf("  import of those lines:                    %8.1f ms  %5.2fx  (%d new)  goal <= 10x\n", import,
           import / stdioBase, imported);
    printf("  512 bare AppendMenuA:                     %8.1f ms\n", menuBase);
    printf("  BuildProxyServerMenu:                     %8.1f ms  %5.2fx  (%d items)  goal <= 3x\n", menu,
           menu / menuBase, menuItems);
    // Only the entry counts decide the exit code; the ratios against the goals are printed and
    // never checked.
    return loadedEntries == kEntries && imported == kEntries ? 0 : 1;
}
