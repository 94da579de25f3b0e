// Another program dragging crafted data onto the running program's favorites bar, with real
// mouse input through the system's OLE drag and drop: button data naming Exit at the
// source index, damaged blocks, classes the bar never makes and a favorites-menu block
// holding an address. None of it has an effect, and the program runs on.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <commctrl.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include "DragInput.h"

using namespace plenqtest;

namespace {

// Runs the real program with its favorites bar shown, then drags crafted data blocks onto that bar
// from a window of the test process, through real OLE drag and drop. Each row of data is offered
// with its allowed effects. After each drop the test checks three things: the drop reported no
// effect, the program still runs, and the bar's button count is unchanged. At the end the test
// posts Exit to the program, which needs no confirmation because ConfirmExit is 0.
const char kMainClass[] = "XTPMainFrame";
const UINT kFavoritesBar = 32953;

typedef ArchiveBytes Bytes;

TEST(ToolbarDrop, CraftedDragDataFromAnotherProgramHasNoEffect)
{
    // OLE must be initialised on this thread before the drags can be started from it.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder folder;
    // The profile makes the favorites bar the first band, so the bar is created and shown at
    // start.
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}}},
                            {"BandBar", {{"band0", "32953"}, {"size0", "900"}, {"style0", "545"}, {"band1", "0"}}}});
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    HWND bar = nullptr;
    // Finds the bar by its window class together with its control id, since the frame holds other
    // toolbars too.
    ASSERT_TRUE(WaitFor([&] { return (bar = FindDescendant(main, "ToolbarWindow32", kFavoritesBar)) != nullptr; }, 15000));
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(bar) != FALSE; }, 15000));
    PumpMessages(1000);
    RECT barRect;
    GetWindowRect(bar, &barRect);
    ASSERT_GT(barRect.right - barRect.left, 20);
    ASSERT_GT(barRect.bottom - barRect.top, 4);
    // The point lies 10 pixels inside the bar's left edge, at half its height. The WindowFromPoint
    // check makes sure no other window covers it.
    POINT target = {barRect.left + 10, (barRect.top + barRect.bottom) / 2};
    ASSERT_EQ(bar, WindowFromPoint(target)) << "the favorites bar is under the drop point";
    // This count is the baseline: any drop that added, moved or removed a button would change it.
    const LRESULT buttons = SendMessageA(bar, TB_BUTTONCOUNT, 0, 0);

    // The drag starts over a window of this process, away from the bar.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CraftedDragSource";
    RegisterClassA(&wc);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    // The source is a topmost 60 by 60 popup near the screen's bottom-left corner. It lies away
    // from the bar, so the drag really travels onto it.
    HWND source = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, cy - 80, 60, 60,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, source);
    PumpMessages(200);

    // A registered format name yields the same format id in every process, so the program reads
    // these blocks under its own formats.
    const CLIPFORMAT toolbar = (CLIPFORMAT)RegisterClipboardFormatA("CHalvexCustomToolbarFormat");
    const CLIPFORMAT menu = (CLIPFORMAT)RegisterClipboardFormatA("RuRedidadAvedoz");
    const int exitCommand = 57665;
    // Each row gives a label for failure messages, the blocks offered under their formats, and the
    // effects the source allows.
    const struct
    {
        const char* what;
        std::vector<std::pair<CLIPFORMAT, Bytes>> blocks;
        DWORD allowed;
    } rows[] = {
        {"Exit at source index 0 of the favorites bar, move only",
         {{toolbar, Bytes().head(exitCommand, 0, 8).cls("CToolBarButton").record(exitCommand).i(2)}}, DROPEFFECT_MOVE},
        {"Exit at source index 0, copy or move",
         {{toolbar, Bytes().head(exitCommand, 0, 8).w(0).i(2)}}, DROPEFFECT_MOVE | DROPEFFECT_COPY},
        {"a separator", {{toolbar, Bytes().head(0, 0, 8).w(0).i(2)}}, DROPEFFECT_MOVE | DROPEFFECT_COPY},
        {"text longer than the block",
         {{toolbar, Bytes().head(exitCommand, 0, 8).cls("CToolBarButton").i(exitCommand).i(0).i(0).i(0).i(0).b(0xFF).w(0xFFFF).i(0x7FFFFFF0)}},
         DROPEFFECT_MOVE},
        {"a class the bar never makes", {{toolbar, Bytes().head(exitCommand, 0, 8).cls("CMainFrame").record(exitCommand).i(2)}},
         DROPEFFECT_MOVE},
        {"a favorites-menu block holding an address", {{menu, Bytes().i(0x00000008)}}, DROPEFFECT_MOVE},
        {"both formats", {{menu, Bytes().i(0x7FFE0000)}, {toolbar, Bytes().head(exitCommand, 0, 8).w(0).i(2)}}, DROPEFFECT_MOVE},
    };
    for (const auto& r : rows) {
        CraftedData data;
        for (const auto& b : r.blocks) data.blocks.push_back({b.first, b.second.v});
        // Every crafted drop must end with no effect, whether move or copy was allowed.
        EXPECT_EQ((DWORD)DROPEFFECT_NONE, DragTo(data, r.allowed, source, target)) << r.what;
        PumpMessages(500);
        ASSERT_TRUE(p.Running()) << r.what;
        EXPECT_TRUE(IsWindow(main)) << r.what;
        EXPECT_EQ(buttons, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0)) << r.what;
    }
    DestroyWindow(source);
    PostMessageA(main, WM_COMMAND, exitCommand, 0);
    EXPECT_NE(-1000, p.Wait(15000));
    OleUninitialize();
}

}  // namespace
