// Another program dragging data onto the page of the running program (the fake browser
// control registers the program's page drop target on its page window), with real mouse
// input through the system's OLE drag and drop: an address opens in a new tab, a word is
// searched from the search box, foreign favorites data opens nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const int kSearchBoxId = 59395;

std::vector<BYTE> TextBytes(const char* text) { return std::vector<BYTE>(text, text + strlen(text) + 1); }

std::string Sorted(std::vector<std::string> pages)
{
    std::sort(pages.begin(), pages.end());
    std::string all;
    for (const std::string& p : pages) all += (all.empty() ? "" : " ") + p;
    return all;
}

TEST(PageDrop, DataDraggedFromAnotherProgramOntoThePage)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"ConfirmExit", "0"}}}});
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "http://first.test/", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitFor([&] { return TabPages(main).size() == 1; }, 15000));
    HWND tab = ActiveMdiChild(main);
    std::vector<HWND> controls = FakeBrowserDriver::FindBelow(tab);
    ASSERT_FALSE(controls.empty());
    FakeBrowserDriver page(controls[0]);
    EXPECT_EQ(L"host", page.Get("droptarget")) << "the program's target is on the page window";
    HWND server = FindDescendant(controls[0], "Internet Explorer_Server");
    ASSERT_NE(nullptr, server);
    PumpMessages(500);
    RECT r;
    GetWindowRect(server, &r);
    POINT target = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_EQ(server, WindowFromPoint(target)) << "the page is under the drop point";

    // The drag starts over a window of this process, away from the page.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PageDragSource";
    RegisterClassA(&wc);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    HWND source = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, cy - 80, 60, 60,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, source);
    PumpMessages(200);

    const CLIPFORMAT favorites = (CLIPFORMAT)RegisterClipboardFormatA("RuRedidadAvedoz");
    const DWORD any = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    struct Row
    {
        const char* what;
        std::vector<std::pair<CLIPFORMAT, std::vector<BYTE>>> blocks;
        const char* pages;   // all pages afterwards, sorted
        const char* search;  // the search box's text afterwards (null: not looked at)
    } rows[] = {
        {"an address", {{CF_TEXT, TextBytes("http://dropped.test/")}}, "http://dropped.test/ http://first.test/", nullptr},
        {"a favorites-menu block of another program",
         {{favorites, std::vector<BYTE>{0x08, 0, 0, 0, 0x10, 0, 0, 0}}},
         "http://dropped.test/ http://first.test/", nullptr},
        {"a word", {{CF_TEXT, TextBytes("hello")}},
         "http://dropped.test/ http://first.test/ http://www.baidu.com/s?wd=hello", "hello"},
    };
    for (const Row& row : rows) {
        CraftedData data;
        data.blocks = row.blocks;
        DragTo(data, any, source, target);
        EXPECT_TRUE(WaitFor([&] { return Sorted(TabPages(main)) == row.pages; }, 5000))
            << row.what << ": " << Sorted(TabPages(main));
        ASSERT_TRUE(p.Running()) << row.what;
        if (!row.search) continue;
        HWND search = FindDescendant(main, "ComboBoxEx32", kSearchBoxId);
        ASSERT_NE(nullptr, search);
        EXPECT_EQ(row.search, WindowText((HWND)SendMessageA(search, CBEM_GETEDITCONTROL, 0, 0))) << row.what;
    }
    EXPECT_EQ(0, page.GetInt("pagedrops")) << "the page itself took nothing";
    DestroyWindow(source);
    PostMessageA(main, WM_COMMAND, 57665, 0);
    EXPECT_NE(-1000, p.Wait(15000));
    OleUninitialize();
}

}  // namespace
