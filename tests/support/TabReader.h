// Reads the tab strip and the tab windows of a running program from outside (another process):
// the strip's items are copied through memory allocated in the program's process.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

namespace plenqtest {

struct TabItem
{
    std::string text;  // the item's text (ANSI)
    int image = -1;
    LPARAM param = 0;  // the item's parameter: the tab's frame object in the program
};

// The first descendant of a window with the class name (any letter case) and, unless id is
// negative, the control id; null when there is none.
HWND FindDescendant(HWND parent, const char* className, int id = -1);
// The tab strip (control id 59394) among the descendants of the main window, or null.
HWND FindTabStrip(HWND mainWindow);
// Every item of the strip, in order; empty when the strip cannot be read.
std::vector<TabItem> ReadTabItems(HWND strip);
// The texts of the items, in order.
std::vector<std::string> TabTexts(HWND strip);
int TabCount(HWND strip);
int TabSelection(HWND strip);

// The texts of one column of a report-view list of another process, row by row, and which
// rows are checked (lists with check boxes).
std::vector<std::string> ListColumnTexts(HWND list, int column);
std::vector<bool> ListChecks(HWND list);

// The texts of the given items of a tree of another process, in the given order (the list
// stops at the first item that cannot be read).
std::vector<std::string> RemoteTreeTexts(HWND tree, const std::vector<HTREEITEM>& items);

// The rectangle an item-rectangle message (TB_GETITEMRECT, TCM_GETITEMRECT ...) gives for item
// index of a window of another process; false (and an empty rectangle) when it cannot be read.
bool RemoteItemRect(HWND window, UINT message, int index, RECT& r);
// The rectangle of button index of a toolbar of another process (empty when it cannot be read).
RECT ToolbarItemRect(HWND toolbar, int index);

// The MDI client of a main window, and its child windows (the tabs' frames, shown and
// hidden), in z order.
HWND FindMdiClient(HWND mainWindow);
std::vector<HWND> MdiChildren(HWND mainWindow, bool visibleOnly);
// The active MDI child of the main window (the tab shown), or null.
HWND ActiveMdiChild(HWND mainWindow);

// The page that a tab's frame shows: the address of the fake browser control inside it (""
// without one; see FakeBrowser.h).
std::string TabPage(HWND frame);
// The fake control of the active tab once it shows the page (waiting at most waitMs); null when
// it does not by then.
HWND ShownTabControl(HWND mainWindow, const std::string& page, DWORD waitMs);
// The pages of the shown tabs (spares in the pool are hidden and not counted), in z order.
std::vector<std::string> TabPages(HWND mainWindow);

// The screen point at the middle of tab item index of a strip of another process; false when
// the item's rectangle cannot be read.
bool TabItemCentre(HWND strip, int index, POINT& screen);
}  // namespace plenqtest
