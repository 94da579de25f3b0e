// Another program dragging text onto the running program's tab strip and address bar with real
// mouse input through the system's OLE drag and drop: an address dropped on a tab opens in
// that tab, one dropped beside the tabs in a new tab, a script text is refused, a word is
// searched; a word dropped on the search button fills the search box and searches, a linked
// shortcut gives its name.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <commctrl.h>
#include <shlobj.h>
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
const int kAddressBar = 32958;
const int kSearchBox = 59395;
const int kSearchStrip = 59392;

void AddText(CraftedData& data, const char* text)
{
    data.blocks.push_back({CF_TEXT, std::vector<BYTE>(text, text + strlen(text) + 1)});
}

bool HasPage(HWND main, const std::string& part)
{
    for (const std::string& page : TabPages(main))
        if (page.find(part) != std::string::npos) return true;
    return false;
}

TEST(Drops, TextDroppedOnTheTabStripAndTheAddressBarFromAnotherProgram)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"OpenFolderOut", "0"}}}});
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    HWND strip = nullptr, bar = nullptr, searchStrip = nullptr, searchBox = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (strip = FindTabStrip(main)) != nullptr && TabCount(strip) >= 1; }, 15000));
    ASSERT_TRUE(WaitFor([&] {
        bar = FindDescendant(main, "ToolbarWindow32", kAddressBar);
        searchStrip = bar ? FindDescendant(bar, "ToolbarWindow32", kSearchStrip) : nullptr;
        searchBox = bar ? FindDescendant(bar, "ComboBoxEx32", kSearchBox) : nullptr;
        return searchStrip && searchBox && IsWindowVisible(searchStrip);
    }, 15000));
    HWND searchEdit = FindDescendant(searchBox, "Edit");
    ASSERT_NE(nullptr, searchEdit);
    PumpMessages(1500);  // the deferred start registers the strip's target

    HWND source = CreateDragSourceWindow();
    ASSERT_NE(nullptr, source);
    PumpMessages(200);

    // An address on the first tab opens there.
    POINT tab;
    ASSERT_TRUE(TabItemCentre(strip, 0, tab));
    const int tabs = TabCount(strip);
    {
        CraftedData data;
        AddText(data, "http://ontab.test/");
        EXPECT_EQ((DWORD)DROPEFFECT_COPY, DragTo(data, DROPEFFECT_COPY | DROPEFFECT_MOVE, source, tab));
        EXPECT_TRUE(WaitFor([&] { return HasPage(main, "http://ontab.test/"); }, 5000));
        EXPECT_EQ(tabs, TabCount(strip));
    }
    // A script text is refused and changes nothing.
    {
        CraftedData data;
        AddText(data, "javascript:alert(1)");
        EXPECT_EQ((DWORD)DROPEFFECT_NONE, DragTo(data, DROPEFFECT_COPY, source, tab));
        PumpMessages(500);
        EXPECT_EQ(tabs, TabCount(strip));
        EXPECT_TRUE(HasPage(main, "http://ontab.test/"));
    }
    // An address beside the tabs opens in a new tab.
    {
        RECT stripRect, last;
        GetClientRect(strip, &stripRect);
        ASSERT_TRUE(RemoteItemRect(strip, TCM_GETITEMRECT, tabs - 1, last));
        ASSERT_LT(last.right + 20, stripRect.right);
        POINT beside = {(last.right + stripRect.right) / 2, (last.top + last.bottom) / 2};
        ClientToScreen(strip, &beside);
        ASSERT_EQ(strip, WindowFromPoint(beside));
        CraftedData data;
        AddText(data, "www.beside.test");
        EXPECT_EQ((DWORD)DROPEFFECT_COPY, DragTo(data, DROPEFFECT_COPY, source, beside));
        EXPECT_TRUE(WaitFor([&] { return TabCount(strip) == tabs + 1; }, 5000));
        EXPECT_TRUE(WaitFor([&] { return HasPage(main, "beside.test"); }, 5000));
    }
    // A text that is no address, dropped on a tab, is opened as the text drag action "Open"
    // opens it: a word is searched in a new tab, and the tab's page stays.
    {
        const int before = TabCount(strip);
        CraftedData data;
        AddText(data, "hello");
        EXPECT_EQ((DWORD)DROPEFFECT_COPY, DragTo(data, DROPEFFECT_COPY, source, tab));
        EXPECT_TRUE(WaitFor([&] { return TabCount(strip) == before + 1 && HasPage(main, "wd=hello"); }, 5000));
        EXPECT_TRUE(HasPage(main, "http://ontab.test/"));
    }
    // A word on the search button goes into the search box and is searched in a new tab.
    RECT slot = ToolbarItemRect(searchStrip, 1);
    POINT button = {(slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2};
    ClientToScreen(searchStrip, &button);
    ASSERT_EQ(searchStrip, WindowFromPoint(button));
    {
        const int before = TabCount(strip);
        CraftedData data;
        AddText(data, "apple");
        EXPECT_NE((DWORD)DROPEFFECT_NONE, DragTo(data, DROPEFFECT_COPY, source, button));
        EXPECT_TRUE(WaitFor([&] { return WindowText(searchEdit) == "apple"; }, 5000));
        EXPECT_TRUE(WaitFor([&] { return TabCount(strip) == before + 1 && HasPage(main, "wd=apple"); }, 5000));
    }
    // A linked shortcut gives the search box its name without ".url".
    {
        CraftedData data;
        AddText(data, "http://news.test/");
        std::vector<BYTE> group(sizeof(FILEGROUPDESCRIPTORA), 0);
        ((FILEGROUPDESCRIPTORA*)group.data())->cItems = 1;
        strcpy(((FILEGROUPDESCRIPTORA*)group.data())->fgd[0].cFileName, "pear.url");
        data.blocks.push_back({(CLIPFORMAT)RegisterClipboardFormatA(CFSTR_FILEDESCRIPTORA), group});
        EXPECT_NE((DWORD)DROPEFFECT_NONE, DragTo(data, DROPEFFECT_LINK, source, button));
        EXPECT_TRUE(WaitFor([&] { return WindowText(searchEdit) == "pear"; }, 5000));
        EXPECT_TRUE(WaitFor([&] { return HasPage(main, "wd=pear"); }, 5000));
    }
    ASSERT_TRUE(p.Running());
    DestroyWindow(source);
    PostMessageA(main, WM_COMMAND, 57665, 0);
    EXPECT_NE(-1000, p.Wait(15000));
    OleUninitialize();
}

}  // namespace
