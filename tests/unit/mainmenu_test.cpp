// The main menu (menu 127) and the main window's keys (accelerators 127) as the built program
// carries them: the popups at the positions other code opens them by, each command once in
// its popup with its text, keys that match the texts shown, and a handler behind every item
// and key (an item without one would be shown disabled).
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "view/PlenqExplorerView.h"
#include "res/session_res.h"
#include "TestSupport.h"

namespace {

const int kMainMenu = 127;
// The Window popup, and its copy at the end of View.
const std::vector<int> kWindowPopup = {6};
const std::vector<int> kViewWindowCopy = {2, 21};

struct MenuEntry
{
    std::vector<int> path;  // positions from the top, this item's own last
    UINT id;                // 0 for a popup
    std::string text;
    bool popup;
};

void ReadEntries(HMENU menu, std::vector<int>& path, std::vector<MenuEntry>& out)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = text;
        mii.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, (UINT)i, TRUE, &mii) || (mii.fType & MFT_SEPARATOR)) continue;
        path.push_back(i);
        out.push_back({path, mii.hSubMenu ? 0u : mii.wID, text, mii.hSubMenu != nullptr});
        if (mii.hSubMenu) ReadEntries(mii.hSubMenu, path, out);
        path.pop_back();
    }
}

// A key as menu texts write it after the tab: "Ctrl+Shift+P", "Alt+D", "F11".
std::string KeyText(const ACCEL& a)
{
    std::string text;
    if (a.fVirt & FCONTROL) text += "Ctrl+";
    if (a.fVirt & FSHIFT) text += "Shift+";
    if (a.fVirt & FALT) text += "Alt+";
    if (a.key >= VK_F1 && a.key <= VK_F24) return text + "F" + std::to_string(a.key - VK_F1 + 1);
    if (a.key == VK_UP) return text + "Up";
    if (a.key == VK_DOWN) return text + "Down";
    if (a.key == VK_ESCAPE) return text + "Esc";
    return text + (char)a.key;
}

std::string PathText(const std::vector<int>& path)
{
    std::string text;
    for (int p : path) text += "(" + std::to_string(p) + ")";
    return text;
}

BOOL CALLBACK CollectMenuName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list)
{
    if (IS_INTRESOURCE(name)) ((std::vector<WORD>*)list)->push_back((WORD)(UINT_PTR)name);
    return TRUE;
}

class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HMODULE program = plenqtest::ProgramResources();
        ASSERT_NE(nullptr, program) << "the built program (PLENQ_DIST) is needed";
        m_menu = LoadMenuA(program, MAKEINTRESOURCEA(kMainMenu));
        ASSERT_NE(nullptr, m_menu);
        HACCEL table = LoadAcceleratorsA(program, MAKEINTRESOURCEA(kMainMenu));
        ASSERT_NE(nullptr, table);
        m_keys.resize((size_t)CopyAcceleratorTableA(table, nullptr, 0));
        CopyAcceleratorTableA(table, m_keys.data(), (int)m_keys.size());
        std::vector<int> path;
        ReadEntries(m_menu, path, m_entries);
        // The View menu's copy of the Window popup is checked against the popup by itself;
        // the other cases see every command where it stands first.
        auto inCopy = [](const MenuEntry& e) {
            return e.path.size() > kViewWindowCopy.size() &&
                   std::equal(kViewWindowCopy.begin(), kViewWindowCopy.end(), e.path.begin());
        };
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), inCopy), m_entries.end());
    }
    void TearDown() override
    {
        if (m_menu) DestroyMenu(m_menu);
    }

    // The entries of every menu resource of the program.
    void ReadEveryMenu(std::vector<MenuEntry>& all) const
    {
        HMODULE program = plenqtest::ProgramResources();
        std::vector<WORD> menus;
        EnumResourceNamesA(program, (LPCSTR)RT_MENU, CollectMenuName, (LONG_PTR)&menus);
        ASSERT_GE(menus.size(), 7u);
        for (WORD name : menus) {
            HMENU menu = LoadMenuA(program, MAKEINTRESOURCEA(name));
            ASSERT_NE(nullptr, menu) << name;
            std::vector<int> path;
            ReadEntries(menu, path, all);
            DestroyMenu(menu);
        }
    }
    bool InMenuOrKeyed(const std::vector<MenuEntry>& all, UINT id) const
    {
        return std::any_of(all.begin(), all.end(), [&](const MenuEntry& e) { return !e.popup && e.id == id; }) ||
               std::any_of(m_keys.begin(), m_keys.end(), [&](const ACCEL& a) { return a.cmd == id; });
    }

    std::vector<const MenuEntry*> Commands(UINT id) const
    {
        std::vector<const MenuEntry*> found;
        for (const MenuEntry& e : m_entries)
            if (!e.popup && e.id == id) found.push_back(&e);
        return found;
    }
    const MenuEntry* Popup(const std::vector<int>& path) const
    {
        for (const MenuEntry& e : m_entries)
            if (e.popup && e.path == path) return &e;
        return nullptr;
    }

    HMENU m_menu = nullptr;
    std::vector<ACCEL> m_keys;
    std::vector<MenuEntry> m_entries;
};

// File, View, Tools and Skins open from the address bar's buttons by position; Favorites and
// Groups are filled by position; the Skins popup is filled before it opens.
TEST_F(MainMenuTest, PopupsStandAtTheirPositions)
{
    struct Case
    {
        std::vector<int> path;
        const char* text;
    };
    const Case cases[] = {
        {{0}, "文件(&F)"},   {{1}, "编辑(&E)"},   {{2}, "视图(&V)"},
        {{3}, "收藏夹(&A)"}, {{4}, "群组(&G)"},   {{5}, "工具(&T)"},
        {{6}, "窗口(&W)"},   {{7}, "帮助(&H)"},   {{8}, "皮肤"},
        {{0, 0}, "新建(&N)\tCtrl+N"}, {{2, 0}, "工具栏(&T)"}, {{2, 8}, "撤销关闭(&U)"},
        {{5, 9}, "广告过滤(&F)"}, {{5, 15}, "搜索引擎(&E)"}, {{5, 16}, "代理(&P)"}, {{5, 20}, "一键通(&K)"},
        {{2, 3}, "文字大小(&X)"}, {{2, 4}, "编码(&D)"}, {{2, 4, 9}, "&More"},
        {{2, 1}, "浏览器栏(&E)"}, {{0, 7}, "保存(&S)"}, {{0, 11}, "关闭所有... &A"},
        {{5, 0}, "自动滚屏(&S)"}, {{5, 3}, "背景色(&B)"}, {{5, 4}, "下载控制(&D)"},
        {kViewWindowCopy, "窗口(&W)"},
    };
    EXPECT_EQ(9, GetMenuItemCount(m_menu));
    for (int i = 0; i < GetMenuItemCount(m_menu); ++i) EXPECT_NE(nullptr, GetSubMenu(m_menu, i)) << i;
    for (const Case& c : cases) {
        const MenuEntry* popup = Popup(c.path);
        ASSERT_NE(nullptr, popup) << PathText(c.path);
        EXPECT_EQ(c.text, popup->text) << PathText(c.path);
    }
    // The Skins popup holds no command of its own (its items come from the skin folders).
    for (const MenuEntry& e : m_entries) {
        if (e.path.size() == 1) continue;
        EXPECT_NE(8, e.path[0]) << e.id << " " << e.text;
    }
}

// The open tabs follow the Window popup's nine fixed items, 33120 among them, whose update
// lists them. View ends with the same popup, so that the list opens from the address bar's
// buttons while the menu bar stays hidden.
TEST_F(MainMenuTest, TheWindowPopupHoldsNineFixedItemsAndViewRepeatsIt)
{
    HMENU window = GetSubMenu(m_menu, kWindowPopup[0]);
    HMENU view = GetSubMenu(m_menu, kViewWindowCopy[0]);
    ASSERT_TRUE(window && view);
    EXPECT_EQ(kViewWindowCopy[1] + 1, GetMenuItemCount(view)) << "the copy is View's last item";
    HMENU copy = GetSubMenu(view, kViewWindowCopy[1]);
    ASSERT_NE(nullptr, copy);
    ASSERT_EQ(9, GetMenuItemCount(window)) << "the list starts at item 9";
    EXPECT_EQ((UINT)ID_PAGE_MANAGER_TABS, GetMenuItemID(window, 7));
    ASSERT_EQ(GetMenuItemCount(window), GetMenuItemCount(copy));
    for (int i = 0; i < GetMenuItemCount(window); ++i) {
        char a[256] = "", b[256] = "";
        GetMenuStringA(window, (UINT)i, a, sizeof a, MF_BYPOSITION);
        GetMenuStringA(copy, (UINT)i, b, sizeof b, MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(window, i), GetMenuItemID(copy, i)) << i;
        EXPECT_EQ(GetMenuState(window, (UINT)i, MF_BYPOSITION), GetMenuState(copy, (UINT)i, MF_BYPOSITION)) << i;
        EXPECT_STREQ(a, b) << i;
    }
}

TEST_F(MainMenuTest, EachCommandOnceInItsPopupWithItsText)
{
    struct Case
    {
        UINT id;
        std::vector<int> popup;
        const char* text;
    };
    const Case cases[] = {
        {32773, {0, 0}, "当前页(&P)\tCtrl+Shift+P"},
        {32772, {0, 0}, "空白页(&B)\tF1"},
        {32852, {0, 0}, "主页(&H)\tCtrl+Shift+H"},
        {32873, {0, 0}, "从剪贴板(&C)\tCtrl+Shift+N"},
        {32891, {0}, "新 &Plenq浏览器"},
        {32892, {0}, "打开(&&O)...\tCtrl+O"},
        {32776, {0}, "&C关闭\tF4"},
        {32775, {0}, "全部关闭\tCtrl+Shift+W"},
        {32780, {0}, "离线工作&W\tAlt+O"},
        {57665, {0}, "退出(&X)"},
        {32798, {0}, "Save &HTML...\tCtrl+H"},
        {33247, {0}, "&I导入/导出..."},
        {33022, {0}, "属性&R..."},
        {33259, {2, 0}, "&Menu Bar\tCtrl+F11"},
        {32958, {2, 0}, "&Search Bar"},
        {32866, {2, 0}, "&Links Bar"},
        {32953, {2, 0}, "&Favorites Bar"},
        {32959, {2, 0}, "&External Toolbar"},
        {59393, {2, 0}, "&Status Bar"},
        {33041, {2, 0}, "Lock Tool&bars"},
        {32893, {2, 0}, "Toolbar Text Label"},
        {33031, {2, 0}, "Enable Previous"},
        {33032, {2, 0}, "Enable Next"},
        {33033, {2, 0}, "Enable Close All"},
        {33034, {2, 0}, "Enable Minimize"},
        {33035, {2, 0}, "Enable Restore"},
        {33036, {2, 0}, "Enable Close"},
        {33258, {2, 1}, "收藏夹(&F)"},
        {32842, {2, 1}, "&History"},
        {32964, {2, 1}, "F&older"},
        {32969, {2, 1}, "&Resource"},
        {32845, {2}, "全屏(&F)\tF11"},
        {33109, {2}, "页面管理器...\tCtrl+M"},
        {32782, {2, 3}, "最大"},
        {32783, {2, 3}, "大"},
        {32784, {2, 3}, "中等"},
        {32785, {2, 3}, "小"},
        {32786, {2, 3}, "最小"},
        {33130, {2, 3}, "变大\tCtrl+Up"},
        {33131, {2, 3}, "缩小\tCtrl+Down"},
        {33021, {2, 4}, "自动选择"},
        {32836, {2, 4}, "Western European"},
        {32837, {2, 4}, "Chinese Simplified(GB2312)"},
        {32838, {2, 4}, "Chinese Traditional(Big5)"},
        {32839, {2, 4}, "Japanese(Shift-JIS)"},
        {33001, {2, 4}, "Japanese(EUC)"},
        {33002, {2, 4}, "Japanese(Auto Select)"},
        {33091, {2, 4}, "Chinese Simplified(HZ)"},
        {33062, {2, 4, 9}, "Korean (Auto Select) "},
        {33063, {2, 4, 9}, "Korean (EUC)"},
        {33064, {2, 4, 9}, "Korean (ISO)"},
        {33065, {2, 4, 9}, "Central European (DOS)"},
        {33066, {2, 4, 9}, "Cyrillic Alphabet (DOS)"},
        {33067, {2, 4, 9}, "Western Alphabet"},
        {33068, {2, 4, 9}, "Western Alphabet (ISO)"},
        {33069, {2, 4, 9}, "Central European Alphabet (ISO)"},
        {33070, {2, 4, 9}, "Latin 3 Alphabet (ISO)"},
        {33071, {2, 4, 9}, "Baltic Alphabet (ISO) "},
        {33072, {2, 4, 9}, "Cyrillic Alphabet (ISO)"},
        {33073, {2, 4, 9}, "Arabic Alphabet (ISO)"},
        {33074, {2, 4, 9}, "Greek Alphabet (ISO)"},
        {33075, {2, 4, 9}, "Hebrew Alphabet (ISO)"},
        {33076, {2, 4, 9}, "Cyrillic Alphabet (KOI8-R)"},
        {33077, {2, 4, 9}, "Universal Alphabet"},
        {33078, {2, 4, 9}, "Universal Alphabet (Big-Endian)"},
        {33079, {2, 4, 9}, "Universal Alphabet (UTF-7)"},
        {33080, {2, 4, 9}, "Universal Alphabet (UTF-8)"},
        {33081, {2, 4, 9}, "Central European Alphabet (Windows)"},
        {33082, {2, 4, 9}, "Cyrillic Alphabet (Windows)"},
        {33083, {2, 4, 9}, "Greek Alphabet (Windows)"},
        {33084, {2, 4, 9}, "Turkish Alphabet"},
        {33085, {2, 4, 9}, "Hebrew Alphabet (Windows)"},
        {33086, {2, 4, 9}, "Arabic Alphabet (Windows)"},
        {33087, {2, 4, 9}, "Baltic Alphabet (Windows)"},
        {33088, {2, 4, 9}, "Vietnamese Alphabet (Windows)"},
        {33089, {2, 4, 9}, "Thai (Windows)"},
        {33090, {2, 4, 9}, "User Defined"},
        {33138, {2, 8}, "设置已关闭页面..."},
        {32975, {2, 8}, "&Undo Recently Close\tAlt+Z"},
        {32801, {3}, "添加到收藏夹(&A)...\tCtrl+D"},
        {32802, {3}, "整理收藏夹(&O)..."},
        {33248, {3}, "重置收藏夹顺序(&R)"},
        {32821, {5}, "E-Mail"},
        {32822, {5}, "Address Book"},
        {33012, {5}, "Synchronize..."},
        {32903, {5}, "Enable URL Alias"},
        {32904, {5}, "Set URL Alias..."},
        {32818, {5, 9}, "Add to Popup Filter...\tCtrl+Q"},
        {32820, {5, 9}, "Enable Filter &Popup Ad Window\tAlt+P"},
        {33038, {5, 9}, "Enable Filter Ad &Content"},
        {33242, {5, 9}, "Enable Filter &Dialog Ad Window"},
        {33240, {5, 9}, "Enable Filter Fl&ying Ad\tAlt+Y"},
        {32905, {5, 20}, "Enable Quick Key"},
        {32906, {5, 20}, "Set Quick Key..."},
        {32828, {5, 16}, "Enable Proxy Server"},
        {32829, {5, 16}, "设置代理..."},
        {33195, {5, 16}, "Import Proxy..."},
        {33196, {5, 16}, "Export Proxy..."},
        {33059, {5, 16}, "使用IE代理"},
        {32830, {5, 16}, "Enable Web Proxy"},
        {61206, {2}, "Mouse Drag Page"},
        {61207, {2}, "Mouse Gesture"},
        {32787, {2}, "后退(&B)\tAlt+Left"},
        {32788, {2}, "前进(&F)\tAlt+Right"},
        {32779, {2}, "&Refresh\tF5"},
        {32789, {2}, "&Home Page"},
        {33011, {5, 15}, "Set Search Engine..."},
        {33228, {5, 15}, "Not Save Keyword"},
        {32874, {0, 11}, "全部关闭(保留当前页)(&K)\tCtrl+K"},
        {33218, {0, 11}, "全部关闭(右边标签=>)"},
        {33217, {0, 11}, "全部关闭(左边标签<=)"},
        {33219, {0, 11}, "全部关闭(未标记的)"},
        {33216, {0, 11}, "全部关闭(相似标题)..."},
        {33215, {0, 11}, "全部关闭(相似地址)..."},
        {57635, {1}, "剪切(&T)\tCtrl+X"},
        {57634, {1}, "复制(&C)\tCtrl+C"},
        {57637, {1}, "粘贴(&P)\tCtrl+V"},
        {32960, {1}, "编辑(&D)"},
        {57642, {1}, "全部选中(&A)\tCtrl+A"},
        {57636, {1}, "查找(&F)...\tCtrl+F"},
        {32974, {5, 0}, "Auto Scroll Current Window"},
        {33043, {5, 0}, "Auto Scroll All Windows"},
        {32970, {5, 0}, "Auto Scroll After Downloading"},
        {32971, {5, 0}, "Slow"},
        {32972, {5, 0}, "Medium"},
        {32973, {5, 0}, "Fast"},
        {33037, {5, 0}, "Use Mouse to Control Speed"},
        {33053, {5, 0}, "Auto Scroll Once One Line"},
        {33054, {5, 0}, "Auto Scroll Once 1/4 Page"},
        {33055, {5, 0}, "Auto Scroll Once 1/2 Page"},
        {33056, {5, 0}, "Auto Scroll Once One Page"},
        {32992, {5, 3}, "Set Background Color..."},
        {32991, {5, 3}, "Show Background Color for &Current Window"},
        {33010, {5, 3}, "Show Background Color for All Windows"},
        {33020, {5, 3}, "Auto Show Background Color"},
        {32808, {5, 4}, "Show &Images"},
        {32809, {5, 4}, "Play &Videos"},
        {32810, {5, 4}, "Play &Sounds"},
        {32812, {5, 4}, "Enable Sc&ripts"},
        {32832, {5, 4}, "Enable &Java"},
        {32833, {5, 4}, "Enable Active&X"},
        {32963, {6}, "隐藏/显示Plenq浏览器"},
        {32962, {6}, "停止打开窗口"},
        {32934, {6}, "上一窗口\tF2"},
        {32935, {6}, "下一窗口\tF3"},
        {32876, {6}, "全部刷新\tShift+F5"},
        {32879, {6}, "全部停止\tShift+Esc"},
        {33120, {6}, "当前访问...\tAlt+W"},
        {32853, {7}, "Plenq浏览器帮助 (&H)"},
        {57664, {7}, "关于 Plenq浏览器(&A)..."},
    };
    for (const Case& c : cases) {
        std::vector<const MenuEntry*> found = Commands(c.id);
        ASSERT_EQ(1u, found.size()) << c.id;
        std::vector<int> popup(found[0]->path.begin(), found[0]->path.end() - 1);
        EXPECT_EQ(PathText(c.popup), PathText(popup)) << c.id;
        EXPECT_EQ(c.text, found[0]->text) << c.id;
    }
    // No command stands twice anywhere but Set Groups, in the Groups and the View menu, and
    // the saved-form cleaning, among the form commands and in the cleaning submenu.
    for (const MenuEntry& e : m_entries) {
        if (e.popup) continue;
        EXPECT_EQ(e.id == 32977 || e.id == 33026 ? 2u : 1u, Commands(e.id).size()) << e.id;
    }
}

TEST_F(MainMenuTest, KeysAreTheOnesTheTextsShow)
{
    struct Key
    {
        const char* text;
        UINT id;
    };
    const Key expected[] = {
        {"F1", 32772},           {"F2", 32913},           {"F3", 32914},           {"F4", 32915},
        {"F5", 32916},           {"F6", 32917},           {"F7", 32918},           {"F8", 32919},
        {"F9", 32920},           {"F10", 32921},          {"F11", 32922},          {"F12", 32923},
        {"Ctrl+N", 32980},       {"Ctrl+O", 32892},       {"Ctrl+Shift+P", 32773}, {"Ctrl+Shift+H", 32852},
        {"Ctrl+Shift+N", 32873}, {"Ctrl+Shift+W", 32775}, {"Alt+D", 32849},        {"Alt+O", 32780},
        {"Alt+Z", 32975},        {"Ctrl+M", 33109},
        {"Ctrl+Q", 32818},       {"Alt+P", 32820},        {"Alt+Y", 33240},        {"Ctrl+D", 32801},
        {"Ctrl+F11", 33259},
        // Saving.
        {"Ctrl+S", 32777},       {"Ctrl+E", 32987},       {"Ctrl+B", 33028},       {"Alt+U", 33206},
        // The tab keys.
        {"Alt+X", 33008},        {"Alt+M", 33136},        {"Ctrl+K", 32874},
        {"Alt+Up", 32934},       {"Alt+Down", 32935},     {"Ctrl+1", 32939},
        {"Ctrl+2", 32940},       {"Ctrl+3", 32941},       {"Ctrl+4", 32942},       {"Ctrl+5", 32943},
        {"Ctrl+6", 32944},       {"Ctrl+7", 32945},       {"Ctrl+8", 32946},       {"Ctrl+9", 32947},
        {"Ctrl+0", 32948},       {"Alt+W", 33120},        {"Shift+F5", 32876},     {"Shift+Esc", 32879},
        // The page keys.
        {"Ctrl+F5", 33157},      {"Esc", 32778},          {"Ctrl+Up", 33130},      {"Ctrl+Down", 33131},
        {"Ctrl+L", 33113},       {"Ctrl+I", 33221},       {"Ctrl+P", 57607},       {"Ctrl+Shift+T", 33047},
        {"Ctrl+Shift+L", 33122}, {"Ctrl+Shift+U", 33125}, {"Ctrl+Shift+R", 33124},
        // The form filler, the collector and the link list.
        {"Alt+Q", 33015},        {"Alt+1", 33013},        {"Alt+2", 33014},        {"Ctrl+G", 33016},
        {"Alt+L", 33019},
        // The external tools: running the marked tools.
        {"Alt+R", 33205},
    };
    std::vector<std::string> want, have;
    for (const Key& k : expected) want.push_back(k.text + std::string(" ") + std::to_string(k.id));
    for (const ACCEL& a : m_keys) {
        EXPECT_TRUE(a.fVirt & FVIRTKEY) << KeyText(a);
        have.push_back(KeyText(a) + " " + std::to_string(a.cmd));
    }
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    EXPECT_EQ(want, have);

    // F2 to F12 are the quick keys; without a page of their own F4 closes the tab and F11
    // switches full screen, so the items of those commands show them.
    // F2 and F3 switch to the previous and the next tab, which Alt+Up and Alt+Down do as well:
    // the Window items show the quick keys.
    const std::map<UINT, UINT> quickKeyActions = {
        {32913, 32934}, {32914, 32935}, {32915, 32776}, {32916, 32779}, {32922, 32845}};
    // A key whose command is in the menu is the one its item shows after the tab. Ctrl+N is
    // shown on the New popup; Alt+D acts on the address box and the quick keys have no item.
    for (const ACCEL& a : m_keys) {
        std::vector<const MenuEntry*> items = Commands(a.cmd);
        if (a.cmd >= 32913 && a.cmd <= 32923) {
            EXPECT_TRUE(items.empty()) << a.cmd;
            continue;
        }
        if (a.cmd == 32980) {
            ASSERT_NE(nullptr, Popup({0, 0}));
            EXPECT_EQ("Ctrl+N", Popup({0, 0})->text.substr(Popup({0, 0})->text.find('\t') + 1));
            EXPECT_TRUE(items.empty());
            continue;
        }
        // The tab keys act without an item of the main menu, but Ctrl+K among the closing
        // commands and the switching, refreshing, stopping and open-pages keys in Window.
        bool tabKey = (a.cmd >= 32939 && a.cmd <= 32948) || a.cmd == 33008 || a.cmd == 33136;
        // So do the page keys but text size's, whose items are in the View menu.
        bool pageKey = a.cmd == 33157 || a.cmd == 32778 || a.cmd == 33113 || a.cmd == 33221 ||
                       a.cmd == 57607 || a.cmd == 33047 || a.cmd == 33122 || a.cmd == 33125 || a.cmd == 33124;
        // The collector's and the link list's keys act without an item of the main menu.
        // The marked tools run by Alt+R while their item shows Ctrl+R, and the auto-run item
        // shows Alt+R: the items keep their texts.
        if (a.cmd == 33205) {
            ASSERT_EQ(1u, items.size());
            EXPECT_EQ("Ctrl+R", items[0]->text.substr(items[0]->text.find('\t') + 1));
            continue;
        }
        if (a.cmd == 32934 || a.cmd == 32935) {
            ASSERT_EQ(1u, items.size()) << a.cmd;
            EXPECT_EQ(a.cmd == 32934 ? "F2" : "F3", items[0]->text.substr(items[0]->text.find('\t') + 1));
            continue;
        }
        if (a.cmd == 32849 || a.cmd == 33016 || a.cmd == 33019 || tabKey || pageKey) {
            EXPECT_TRUE(items.empty()) << a.cmd;
            continue;
        }
        ASSERT_EQ(1u, items.size()) << KeyText(a) << " " << a.cmd;
        size_t tab = items[0]->text.find('\t');
        ASSERT_NE(std::string::npos, tab) << a.cmd;
        EXPECT_EQ(KeyText(a), items[0]->text.substr(tab + 1)) << a.cmd;
    }
    // And every key an item shows is bound to its command, but the edit keys, which the
    // page takes itself (and the address and search boxes theirs), and Back and Forward, whose
    // Alt+Left and Alt+Right the page takes itself as well.
    const std::vector<UINT> pageEditKeys = {57634, 57635, 57636, 57637, 57642, 32787, 32788};
    for (const MenuEntry& e : m_entries) {
        size_t tab = e.text.find('\t');
        // Save HTML keeps the text it is given, though no key of the main window runs it.
        if (e.popup || tab == std::string::npos || e.id == 33205 || e.id == 33156 || e.id == 32798) continue;
        if (std::find(pageEditKeys.begin(), pageEditKeys.end(), e.id) != pageEditKeys.end()) {
            EXPECT_TRUE(std::none_of(m_keys.begin(), m_keys.end(), [&](const ACCEL& a) { return a.cmd == e.id; }))
                << e.id << ": the main window's keys would take it from the boxes";
            continue;
        }
        bool bound = std::any_of(m_keys.begin(), m_keys.end(), [&](const ACCEL& a) {
            auto action = quickKeyActions.find(a.cmd);
            UINT runs = action == quickKeyActions.end() ? a.cmd : action->second;
            return runs == e.id && KeyText(a) == e.text.substr(tab + 1);
        });
        EXPECT_TRUE(bound) << e.id << " " << e.text;
    }
}

// The frame's command routing (features, the frame, the application) answers for every item
// and key, or the tab's view does, to which the frame offers a command first; the probe only
// asks, nothing runs. The page's own commands are only those of the view's table.
TEST_F(MainMenuTest, EveryItemAndKeyReachesAHandler)
{
    CMainFrame frame;
    CPlenqExplorerView* view = new CPlenqExplorerView;
    std::vector<UINT> ids;
    for (const MenuEntry& e : m_entries)
        if (!e.popup) ids.push_back(e.id);
    for (const ACCEL& a : m_keys) ids.push_back(a.cmd);
    ASSERT_FALSE(ids.empty());
    const std::vector<UINT> viewCommands = {57634, 57635, 57636, 57637, 57642, 32808, 32809, 32810,
                                            32812, 32832, 32833, 32970, 32974, 32830, 32798, 33022, 33247,
                                            32787, 32788};
    for (UINT id : ids) {
        LRESULT result = 0;
        bool ofTheView = std::find(viewCommands.begin(), viewCommands.end(), id) != viewCommands.end();
        CCmdTarget& target = ofTheView ? (CCmdTarget&)*view : (CCmdTarget&)frame;
        EXPECT_TRUE(target.OnCmdMsg(id, CN_COMMAND, AFX_CMD_PROBE, &result)) << id;
    }
    delete view;
}

// Every page command and drag command that has a menu text can be reached: the ones the main
// menu must hold (the gesture and mouse option pages offer only its commands, and a command in
// no menu could be neither clicked nor chosen there) stand in it, and the others stand in some
// menu of the program or have a key. A command left out fails by its id.
TEST_F(MainMenuTest, EveryPageAndDragCommandWithAMenuTextIsReached)
{
    const UINT inMainMenu[] = {
        // Text size, encodings, view source, up, forbid auto navigate.
        32782, 32783, 32784, 32785, 32786, 33130, 33131, 33021, 32836, 32837, 32838, 32839, 33001, 33002,
        33062, 33063, 33064, 33065, 33066, 33067, 33068, 33069, 33070, 33071, 33072, 33073, 33074, 33075,
        33076, 33077, 33078, 33079, 33080, 33081, 33082, 33083, 33084, 33085, 33086, 33087, 33088, 33089,
        33090, 33091, 32794, 60000, 33231,
        // Edit, background colour, automatic scrolling, the scrolling keys.
        32960, 32992, 32991, 33010, 33020, 32971, 32972, 32973, 33037, 33043, 33053, 33054, 33055, 33056,
        33211, 33212, 33213, 33214, 33234, 33233,
        // The download switches.
        33146, 33147, 33241,
        // Opening the tab in Internet Explorer and the link under the cursor.
        33140, 33225, 33226, 33227,
        // Refresh, which a default gesture runs.
        32779,
    };
    // Tab-menu twins, keyed commands, the rebar menu's and the drag menus' commands.
    const UINT elsewhere[] = {
        33157, 32778, 32950, 32951, 33006, 33007, 33232, 33047, 33122, 33125, 33124, 32796, 32952,
        57607, 33160, 33182, 33245, 33181, 33183, 33187, 33237, 33184, 33185, 33203, 33229, 33186, 33170,
        33175, 33188, 33189, 33190, 33180, 33179,
    };
    for (UINT id : inMainMenu) EXPECT_EQ(1u, Commands(id).size()) << id << " is not in the main menu";
    std::vector<MenuEntry> all;
    ASSERT_NO_FATAL_FAILURE(ReadEveryMenu(all));
    for (UINT id : elsewhere) EXPECT_TRUE(InMenuOrKeyed(all, id)) << id << " is in no menu and has no key";
}

// The same for the commands with a menu text of the bars, the frame's own commands, the tabs,
// saving and sending, the favorites, the side bar, groups, undo close, proxies, the form
// filler, the external tools, the collector, the link list, cleaning and automatic saving.
// Back and Forward are the address bar's buttons, and the view's Auto Save, sorted save and
// automatic refresh are reached through the frame's and the tab menu's twins (33028, 33206,
// 33006, 33007); those are left out here.
TEST_F(MainMenuTest, EveryOtherCommandWithAMenuTextIsReached)
{
    const UINT inMainMenu[] = {
        // The bars, with the switches of the system buttons.
        33259, 59393, 33041, 32893, 33031, 33032, 33033, 33034, 33035, 33036, 32958, 32866, 32953, 32959,
        32842, 33258, 32964, 32969, 32845,
        // The frame's own commands and the new-tab commands.
        32780, 32821, 32822, 32853, 33012, 32891, 32963, 32852, 32892, 32776, 32772, 32773, 32873, 32775,
        // The page's edit and download commands, its web proxy, properties and import/export.
        57634, 57635, 57637, 57642, 57636, 32808, 32809, 32810, 32812, 32832, 32833, 32830, 33022, 33247,
        // The tab commands.
        32874, 33217, 33218, 33219, 33215, 33216, 33109, 33138, 32962,
        // Saving: save as, HTML, whole content, picture, automatic saves.
        32777, 32798, 32987, 33256, 33028, 33123, 33206,
        // Aliases, quick keys, filters; back and forward, which default gestures run; home page.
        32903, 32904, 32905, 32906, 32818, 32820, 33038, 33242, 33240, 32787, 32788, 32789,
        // Favorites, groups, undo close.
        32801, 32802, 33248, 32977, 33023, 32975, 33139,
        // Proxies, form filler, external tools, cleaning, language.
        32828, 32829, 33059, 33195, 33196, 33015, 33013, 33014, 33128, 33026, 32843, 33205, 33156, 32826,
        32824, 32825, 33018, 33060, 32827, 33209,
    };
    // The rebar, strip and tab menus' commands, the keyed tab commands, the drag menus' and the
    // favorites tree's commands, the collector and the link list.
    const UINT elsewhere[] = {
        33106, 32778, 57607, 32774, 57606, 33151, 33152, 33153, 33154, 33155, 32815, 33008, 33135, 33136,
        33134, 32955, 33220, 32930, 33238, 33210, 32934, 32935, 32876, 32879, 33029, 33030, 32816, 33163,
        32986, 32988, 32865, 33191, 33257, 32890, 32859, 32909, 32924, 32860, 32989, 32861, 32858, 32867,
        32957, 32981, 33061, 33230, 33016, 33193, 33192, 33019,
    };
    for (UINT id : inMainMenu) EXPECT_FALSE(Commands(id).empty()) << id << " is not in the main menu";
    std::vector<MenuEntry> all;
    ASSERT_NO_FATAL_FAILURE(ReadEveryMenu(all));
    for (UINT id : elsewhere) EXPECT_TRUE(InMenuOrKeyed(all, id)) << id << " is in no menu and has no key";
}

// The search strip's buttons show the tips of their commands: Find and Highlight as they are
// given, Match Case and Match Whole Word a tip of their own.
TEST_F(MainMenuTest, SearchStripButtonsHaveTheirTips)
{
    struct Case
    {
        UINT id;
        const char* tip;
    };
    const Case cases[] = {
        {33112, "\nFind in Page ( F6/F7 ) ( Ctrl/Shift+Enter )"},
        {33113, "\n高亮 ( Ctrl+Shift+Enter )"},
        {33148, "\n区分大小写"},
        {33149, "\n全字匹配"},
        {60000, "\n向上"},
    };
    HMODULE program = plenqtest::ProgramResources();
    for (const Case& c : cases) {
        char text[256] = "";
        ASSERT_GT(LoadStringA(program, c.id, text, sizeof text), 0) << c.id;
        EXPECT_EQ(c.tip, std::string(text)) << c.id;
    }
}

// Exit closes the main window the way its own close button does.
LRESULT CALLBACK RecordClose(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        SetPropA(wnd, "closed", (HANDLE)1);
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

TEST(MainMenuExit, ExitSendsCloseToTheMainWindow)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordClose;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PlenqExitTarget";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    CWnd main;
    main.Attach(window);
    CWnd* oldMain = theApp.m_pMainWnd;

    LRESULT result = 0;
    theApp.m_pMainWnd = nullptr;
    EXPECT_TRUE(theApp.OnCmdMsg(57665, CN_COMMAND, nullptr, &result));  // no window: nothing
    theApp.m_pMainWnd = &main;
    EXPECT_TRUE(theApp.OnCmdMsg(57665, CN_COMMAND, nullptr, &result));
    EXPECT_NE(nullptr, GetPropA(window, "closed"));

    theApp.m_pMainWnd = oldMain;
    main.Detach();
    RemovePropA(window, "closed");
    DestroyWindow(window);
}

}  // namespace
