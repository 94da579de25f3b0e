// Skins and themes: the skin bitmaps with the "default" skin as fallback (on the shipped skin
// folders), the image lists made from them, the "Themes.ini" reader, theme files opened as
// data only, the Skins menu and its commands, loading the configured theme, and the theme
// page. Every test works in a program folder and a Windows theme folder of its own, filled
// with copies of the theme files built in tests/themefixture.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <gdiplus.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "common/Skin.h"
#include "options/ThemeDlg.h"
#include "controls/OwnerDrawMenu.h"
#include "frame/MainFrame.h"
#include "frame/CommandRoute.h"
#include "res/frame_res.h"
#include "res/skin_res.h"
#include "address/SearchEngineList.h"
#include "address/SearchStrip.h"
#include "TestSupport.h"
#include "ColourSkin.h"

namespace {

// The build-time fixture folder in Windows form; callers append a file name straight to it, so it
// must end in a separator, while SkinDataFolder is joined with a leading "\\" or handed whole to
// CopyTree.
std::string FixtureFolder() { return plenqtest::UnixToWindowsPath(PLENQ_THEME_FIXTURES); }
std::string SkinDataFolder() { return plenqtest::UnixToWindowsPath(PLENQ_SKIN_DATA); }

// Copies one fixture into folder, optionally renamed to asName, and returns true only if the copy
// succeeds.
bool CopyFixture(const char* name, const std::string& folder, const char* asName = nullptr)
{
    // Creates only the last level of folder and ignores failure, so it works when the folder
    // already exists; its parent must exist, as m_program and m_themes do.
    CreateDirectoryA(folder.c_str(), nullptr);
    // The FALSE argument lets a copy overwrite an earlier one, so the same fixture can be copied
    // under many names or copied again.
    return CopyFileA((FixtureFolder() + name).c_str(), (folder + (asName ? asName : name)).c_str(), FALSE) != 0;
}

// A theme entry flattened to three strings so EXPECT_EQ can compare vectors of them and print a
// readable difference through operator<<.
struct Entry
{
    std::string ini, scheme, size;
    bool operator==(const Entry& o) const { return ini == o.ini && scheme == o.scheme && size == o.size; }
};

std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << e.ini << ", " << e.scheme << ", " << e.size << "}";
}

// Keeps the order of record.m_entries, so a comparison against an expected vector also checks that
// entries come out in the order the text gives them.
std::vector<Entry> Entries(const CThemeRecord& record)
{
    std::vector<Entry> out;
    for (const auto& e : record.m_entries) out.push_back({e->m_strIniName.str(), e->m_strScheme.str(), e->m_strSize.str()});
    return out;
}

// The record of an owner-drawn item at a position, or null.
const COwnerDrawMenuItem* ItemRecord(HMENU menu, int position)
{
    // Zeroed so fields outside fMask stay empty, and cbSize is set because GetMenuItemInfo rejects
    // a structure without it.
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    // Separators, plain string items such as "stale item", bad positions and failed lookups all
    // give null instead of a pointer.
    if (!GetMenuItemInfoA(menu, (UINT)position, TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW)) return nullptr;
    // For owner-drawn items the menu code keeps its item record in dwItemData, so the pointer
    // stays valid until FreeOwnerDrawMenuItems releases the records.
    return reinterpret_cast<const COwnerDrawMenuItem*>(mii.dwItemData);
}

// Plain items and owner-drawn items without text both read as "", so the popup title of a
// non-owner-drawn entry is empty.
std::string ItemText(HMENU menu, int position)
{
    const COwnerDrawMenuItem* item = ItemRecord(menu, position);
    return item && item->m_pszText ? item->m_pszText : "";
}

// One popup of the Skins menu as the user sees it.
struct SkinsPopup
{
    // The submenu's items, ids and checked flags are parallel: index k in each describes the
    // submenu item at position k.
    std::string title;
    std::vector<std::string> items;
    std::vector<UINT> ids;
    std::vector<bool> checked;
};

// The Skins menu: the popups before the separator and those after it.
struct SkinsMenu
{
    // Every popup is sorted by whether a separator came before it; separators counts them, and the
    // Skins menu is expected to have exactly one.
    std::vector<SkinsPopup> program, system;
    int separators = 0;
};

// Walks the top-level items once: a separator only bumps the count, and each other item becomes a
// SkinsPopup titled by its owner-drawn text.
SkinsMenu ReadSkinsMenu(HMENU menu)
{
    SkinsMenu out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        // The return value is ignored; a failed lookup leaves mii zeroed, so the item reads as a
        // popup with no title and no submenu.
        GetMenuItemInfoA(menu, (UINT)i, TRUE, &mii);
        if (mii.fType & MFT_SEPARATOR) {
            ++out.separators;
            continue;
        }
        SkinsPopup popup;
        popup.title = ItemText(menu, i);
        // The hSubMenu test in the loop condition lets an item without a submenu produce a popup
        // with empty vectors instead of calling GetMenuItemCount on null.
        for (int k = 0; mii.hSubMenu && k < GetMenuItemCount(mii.hSubMenu); ++k) {
            popup.items.push_back(ItemText(mii.hSubMenu, k));
            popup.ids.push_back(GetMenuItemID(mii.hSubMenu, k));
            // GetMenuState by position returns the item's flags; only the MF_CHECKED bit is kept,
            // so the checked vector shows which entry the menu marks as configured.
            popup.checked.push_back((GetMenuState(mii.hSubMenu, (UINT)k, MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        (out.separators ? out.system : out.program).push_back(popup);
    }
    // Popups before the first separator land in program and every later one in system, because the
    // ternary above tests the running count.
    return out;
}

// Returns the first popup whose title matches exactly, or null; the pointer aims into the vector
// and is valid only while that vector lives.
const SkinsPopup* FindPopup(const std::vector<SkinsPopup>& popups, const std::string& title)
{
    for (const auto& p : popups)
        if (p.title == title) return &p;
    return nullptr;
}

// The bits of a bitmap loaded from a file, for comparing pictures.
std::string BitmapBits(HBITMAP bitmap)
{
    // GetObject returns the full DIBSECTION size only for a DIB section, so a device-dependent
    // bitmap, a null handle or a section without bits gives "".
    DIBSECTION ds = {};
    if (!bitmap || GetObjectA(bitmap, sizeof ds, &ds) != sizeof ds || !ds.dsBm.bmBits) return "";
    // Copies stride times height bytes; a 176 x 16 strip at 24 bits per pixel, for example, has
    // 528-byte rows and gives 8448 bytes.
    return std::string((const char*)ds.dsBm.bmBits, (size_t)ds.dsBm.bmWidthBytes * ds.dsBm.bmHeight);
}

std::string FileBitmapBits(const std::string& path)
{
    // LR_CREATEDIBSECTION makes the file load as a DIB section, which BitmapBits needs; a missing
    // or unreadable file gives null and so "".
    HBITMAP b = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    std::string bits = BitmapBits(b);
    // The string already holds its own copy of the bits, so the bitmap is freed at once.
    if (b) DeleteObject(b);
    return bits;
}

// A 16 x 16 icon file: a blue square with a transparent border.
bool WriteIconFile(const std::string& path)
{
    // The icon is built byte by byte in memory and written in one go.
    std::string data;
    // Appends the value's bytes in host order; the ICO fields are little-endian, as the Windows
    // host is.
    auto put16 = [&](WORD v) { data.append((const char*)&v, 2); };
    auto put32 = [&](DWORD v) { data.append((const char*)&v, 4); };
    // Header 40 bytes, colour data 16 x 16 x 4 = 1024 bytes and AND mask 16 rows of 4 bytes = 64
    // bytes: 1128 in all.
    const DWORD imageSize = 40 + 16 * 16 * 4 + 16 * 4;
    // Reserved 0, resource type 1 for an icon, and one image.
    put16(0); put16(1); put16(1);                            // ICONDIR
    // Width 16, height 16, no palette colours, reserved byte.
    data += (char)16; data += (char)16; data += (char)0; data += (char)0;
    // One plane, 32 bits per pixel, the image size, and the image's offset 6 + 16 = 22, just past
    // the 6-byte directory and its one 16-byte entry.
    put16(1); put16(32); put32(imageSize); put32(6 + 16);    // ICONDIRENTRY
    // The height is given as 32 because an icon image's header counts the colour rows and the mask
    // rows together.
    put32(40); put32(16); put32(32); put16(1); put16(32);    // BITMAPINFOHEADER
    // Compression, image size, both resolutions, colours used and colours important, all zero.
    put32(0); put32(0); put32(0); put32(0); put32(0); put32(0);
    // Pixels with x and y from 2 to 13 get a colour value and the two-pixel border gets 0; the
    // picture is symmetric, so the bottom-up row order of the format makes no difference.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) put32(x > 1 && x < 14 && y > 1 && y < 14 ? 0xFF2050C0 : 0);
    // Each mask row is 16 bits padded to 4 bytes; all zero, so transparency comes from the colour
    // data's alpha instead of the mask.
    for (int y = 0; y < 16; ++y) put32(0);                   // AND mask: all from the colour
    return plenqtest::WriteFileText(path, data);
}

// Draws an image of a list on white and reads one pixel: white means transparent there.
COLORREF DrawnPixel(const CImageList& list, int image, int x, int y)
{
    // The screen DC only sets the format of the canvas; it is released at the end.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // 32 x 32 holds both the 16- and the 24-pixel images the tests draw.
    HBITMAP canvas = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all = {0, 0, 32, 32};
    // A white background means any pixel the image leaves transparent reads back as RGB(255, 255,
    // 255).
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // ILD_TRANSPARENT draws through the list's mask, so masked pixels such as a skin's magenta
    // keep the white underneath.
    ImageList_Draw(list.m_hImageList, image, dc, 0, 0, ILD_TRANSPARENT);
    COLORREF c = GetPixel(dc, x, y);
    // The original bitmap is selected back before the canvas is deleted, because a bitmap still
    // selected into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return c;
}

// Each test gets its own program folder, theme folder and profile under the temp folder, and a
// main frame without a window whose paths point there; the app-wide paths are saved and put back.
class SkinTest : public ::testing::Test
{
protected:
    // The folder names end in a backslash because every later path is formed by appending a name
    // straight to them.
    void SetUp() override
    {
        char tmp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, tmp);
        char name[64];
        // Process id plus a counter gives each test a folder of its own, even when several test
        // processes run at once.
        sprintf(name, "plenq_skin_%lu_%d\\", GetCurrentProcessId(), ++s_counter);
        m_dir = std::string(tmp) + name;
        // Clears any tree left by an earlier process that had the same id before the root folder
        // is created.
        plenqtest::DeleteTree(m_dir);
        // Only the root is asserted; the sub-folders below are created in an existing, empty root.
        ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), nullptr));
        m_program = m_dir + "program\\";
        m_themes = m_dir + "Themes\\";
        CreateDirectoryA(m_program.c_str(), nullptr);
        CreateDirectoryA(m_themes.c_str(), nullptr);
        m_ini = m_dir + "PlenqExplorer.ini";

        // m_pszProfileName may be null; "" then stands for no profile when it is restored.
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldAppPath = theApp.m_strAppPath;
        m_oldSkinPath = theApp.m_strSkinPath;
        // The profile now lives in the test folder, so Profile() reads exactly what the code under
        // test writes.
        theApp.SetProfilePath(m_ini.c_str());
        theApp.m_strAppPath = m_program.c_str();
        // Skin pictures are looked up under program\skin\, which InstallShippedSkins fills.
        theApp.m_strSkinPath = (m_program + "skin\\").c_str();

        // A new frame per test, never created as a window; its members hold the image lists and
        // options the tests inspect.
        m_frame.reset(new CMainFrame);
        m_frame->m_strAppPath = m_program.c_str();
        // Points the Windows theme folder at the test's own folder so the real one is never
        // walked; one test empties it to see the default.
        m_frame->Skins().m_strSystemThemeFolder = m_themes.c_str();
        // The skin manager is shared across tests, so any theme left loaded by an earlier test is
        // dropped first.
        XTPSkinManager()->RemoveAllSkins();
    }

    void TearDown() override
    {
        // The frame goes first, then the loaded skins, then the saved globals, and the folder last
        // once nothing refers to it.
        m_frame.reset();
        XTPSkinManager()->RemoveAllSkins();
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strAppPath = m_oldAppPath;
        theApp.m_strSkinPath = m_oldSkinPath;
        plenqtest::DeleteTree(m_dir);
    }

    // The shipped skin folders as the program's skin folder.
    void InstallShippedSkins() { ASSERT_TRUE(plenqtest::CopyTree(SkinDataFolder(), m_program + "skin\\")); }

    // Office2007 (2 entries) in the program folder, Vista (1 entry) in a sub-folder of it,
    // files that are no themes beside them, and Vista in a sub-folder of the theme folder.
    void InstallThemes()
    {
        // Office2007 sits at the top of the program folder and Vista one level down, so the Skins
        // menu shows two program popups.
        ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program));
        ASSERT_TRUE(CopyFixture("Vista.msstyles", m_program + "themes\\"));
        // NoMark and NoIndex fail ReadThemeFile, so neither adds a popup.
        ASSERT_TRUE(CopyFixture("NoMark.cjstyles", m_program));
        ASSERT_TRUE(CopyFixture("NoIndex.cjstyles", m_program));
        // A text file that merely looks like Themes.ini is not a theme file, so it also adds
        // nothing.
        ASSERT_TRUE(plenqtest::WriteFileText(m_program + "Broken.cjstyles", "[File.X]\r\nColorSchemes=A\r\nSizes=B\r\n"));
        // The only theme file of the Windows theme folder, one level down: the one popup after the
        // separator and the fourth menu id.
        ASSERT_TRUE(CopyFixture("Vista.msstyles", m_themes + "Luna\\"));
    }

    // Reads a key of the test profile's settings section; an absent key reads as "", which several
    // tests use to show that nothing was written.
    std::string Profile(const char* key) { return plenqtest::IniRead(m_ini, "settings", key); }

    std::string m_dir, m_program, m_themes, m_ini;
    std::string m_oldProfile;
    CString m_oldAppPath, m_oldSkinPath;
    std::unique_ptr<CMainFrame> m_frame;
    static int s_counter;
};
// Counts SetUp calls across the whole run, so folder names never repeat inside one process.
int SkinTest::s_counter = 0;

// ---- "Themes.ini" and theme files ----------------------------------------------------------

TEST(ThemesIni, EntriesFromText)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<Entry> expected;
    };
    // The cases pin down the reader's rules: a section named File, with or without a separator,
    // starts an entry named after the rest plus ".ini"; both ColorSchemes and Sizes are needed in
    // any order, key case and with surrounding blanks; only the first pair in a section counts; a
    // new section ends it; keys match by prefix; a line starting with "=" is skipped; and an empty
    // value counts as none.
    const Case cases[] = {
        {"two sections", "[File.NormalBlue]\r\nColorSchemes=Blue\r\nSizes=NormalSize\r\n[File.NormalBlack]\r\nColorSchemes=Black\r\nSizes=NormalSize\r\n",
         {{"NormalBlue.ini", "Blue", "NormalSize"}, {"NormalBlack.ini", "Black", "NormalSize"}}},
        {"scheme without size", "[File.LargeBlue]\nColorSchemes=Blue\n", {}},
        {"size first, keys in any case", "  [FILE.Big]\n  SIZES =Large\n\tcolorschemes=  Silver\n", {{"Big.ini", "Silver", "Large"}}},
        {"comments and blank lines", "; a comment\n\n[File.A]\n; ColorSchemes=No\nColorSchemes=Yes\n\nSizes=S\n", {{"A.ini", "Yes", "S"}}},
        {"another section ends the entry", "[File.A]\nColorSchemes=Blue\n[Other]\nSizes=Large\n", {}},
        {"keys outside a file section", "ColorSchemes=Blue\nSizes=Large\n[Schemes]\nColorSchemes=A\nSizes=B\n", {}},
        {"one entry per section", "[File.A]\nColorSchemes=One\nSizes=S\nColorSchemes=Two\nSizes=T\n", {{"A.ini", "One", "S"}}},
        {"'=' must follow the first character", "[File.A]\n=ColorSchemes=X\nColorSchemes=Blue\n=Sizes\nSizes=S\n", {{"A.ini", "Blue", "S"}}},
        {"empty value is no value", "[File.A]\nColorSchemes=\nSizes=S\nColorSchemes=Blue\n", {{"A.ini", "Blue", "S"}}},
        {"key prefixes count", "[File.A]\nColorSchemesName=Blue\nSizesList=S\n", {{"A.ini", "Blue", "S"}}},
        {"separator and name", "[file_Royale Noir]\nColorSchemes=Noir\nSizes=Normal\n", {{"Royale Noir.ini", "Noir", "Normal"}}},
        {"no name", "[file]\nColorSchemes=A\nSizes=B\n", {{".ini", "A", "B"}}},
        {"last line without line end", "[File.A]\nColorSchemes=Blue\nSizes=Last", {{"A.ini", "Blue", "Last"}}},
        {"double-byte names", "[File.蓝色]\nColorSchemes=蓝色\nSizes=标准\n", {{"蓝色.ini", "蓝色", "标准"}}},
        {"empty text", "", {}},
    };
    // A fresh record per case, so entries from one text never carry over into the next.
    for (const Case& c : cases) {
        CThemeRecord record;
        // "no name" shows an empty name still forms an entry, ".ini", while "empty text" gives
        // none.
        ParseThemesIni(c.text, record);
        EXPECT_EQ(c.expected, Entries(record)) << c.name;
        // Every entry points back to the record that owns it, which the menu and the page use to
        // find the file of an entry.
        for (const auto& e : record.m_entries) EXPECT_EQ(&record, e->m_pRecord) << c.name;
    }
}

TEST(ThemesIni, ThemeFileNames)
{
    struct Case
    {
        const char* name;
        BOOL theme;
    };
    // The suffix decides, case-insensitively: ".cjstyles" or ".msstyles" at the very end, even
    // with nothing before it; without the dot, with a letter short or followed by more text, it is
    // no theme.
    const Case cases[] = {
        {"Office2007.cjstyles", TRUE}, {"LUNA.MSSTYLES", TRUE}, {"a.MsStyles", TRUE}, {".msstyles", TRUE},
        {"msstyles", FALSE},           {"x.cjstyle", FALSE},    {"x.msstyles.bak", FALSE}, {"x.ini", FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.theme, IsThemeFileName(c.name)) << c.name;
}

TEST_F(SkinTest, ThemeFilesAreReadOnlyWhenTheyCarryTheMarkAndTheIndex)
{
    ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program));
    ASSERT_TRUE(CopyFixture("Vista.msstyles", m_program));
    ASSERT_TRUE(CopyFixture("NoMark.cjstyles", m_program));
    ASSERT_TRUE(CopyFixture("NoIndex.cjstyles", m_program));
    ASSERT_TRUE(CopyFixture("Wide.msstyles", m_program));
    // A text file with a well-formed body but no mark and no index is rejected like the fixtures
    // that lack one of them.
    ASSERT_TRUE(plenqtest::WriteFileText(m_program + "Text.cjstyles", "[File.A]\r\nColorSchemes=A\r\nSizes=B\r\n"));
    struct Case
    {
        const char* file;
        BOOL theme;
        std::vector<Entry> entries;
    };
    // Wide.msstyles carries its Themes.ini as UTF-16 and still yields its entry; a file that does
    // not exist simply fails.
    const Case cases[] = {
        {"Office2007.cjstyles", TRUE, {{"NormalBlue.ini", "Blue", "NormalSize"}, {"NormalBlack.ini", "Black", "NormalSize"}}},
        {"Vista.msstyles", TRUE, {{"NormalSilver.ini", "Silver", "LargeSize"}}},
        {"Wide.msstyles", TRUE, {{"Blue.ini", "蓝色", "NormalSize"}}},  // UTF-16 text
        {"NoMark.cjstyles", FALSE, {}},
        {"NoIndex.cjstyles", FALSE, {}},
        {"Text.cjstyles", FALSE, {}},
        {"Missing.cjstyles", FALSE, {}},
    };
    for (const Case& c : cases) {
        CThemeRecord record;
        std::string path = m_program + c.file;
        EXPECT_EQ(c.theme, ReadThemeFile(path.c_str(), record)) << c.file;
        // Entries are compared only on success; after a failure their content is not pinned down.
        if (c.theme) {
            EXPECT_EQ(c.entries, Entries(record)) << c.file;
        }
        // The path and file name are stored even when reading fails, including for a file that
        // does not exist.
        EXPECT_EQ(path, record.m_strPath.str());
        EXPECT_EQ(c.file, record.GetFileName().str());
    }
}

TEST_F(SkinTest, ResourceReaderOpensThemeFilesAsDataAndReadsLines)
{
    ASSERT_TRUE(CopyFixture("Vista.msstyles", m_program));
    std::string path = m_program + "Vista.msstyles";
    CXTPSkinManagerResourceFile file;
    // Opens the theme file and the named text resource inside it in one call; it fails if either
    // is missing.
    ASSERT_TRUE(file.Open(path.c_str(), "Themes.ini"));
    // A module opened as a data file has its low handle bit set: it is not mapped to run.
    EXPECT_NE(0u, (ULONG_PTR)file.GetModuleHandle() & 1);
    // The handle opened as data is enough to test for the theme mark.
    EXPECT_TRUE(XTPHasThemeMark(file.GetModuleHandle()));
    EXPECT_EQ(path, file.GetResourcePath().str());
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line.str());
    EXPECT_EQ((std::vector<std::string>{"[File.NormalSilver]", "ColorSchemes=Silver", "Sizes=LargeSize"}), lines);
    file.Close();
    // Close drops the module handle, after which reading fails at once.
    EXPECT_EQ(nullptr, file.GetModuleHandle());
    EXPECT_FALSE(file.ReadString(line));

    // A name that is not among the file's resources fails and leaves no module open.
    EXPECT_FALSE(file.Open(path.c_str(), "Other.ini"));
    EXPECT_EQ(nullptr, file.GetModuleHandle());
    // A missing file and a null path both fail without throwing.
    EXPECT_FALSE(file.Open((m_program + "none.msstyles").c_str(), "Themes.ini"));
    EXPECT_FALSE(file.Open(nullptr, "Themes.ini"));
}

TEST_F(SkinTest, CodeInThemeFilesNeverRuns)
{
    char tmp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, tmp);
    // The fixture's code creates this marker file when it runs, so its presence is the only sign
    // that code from a theme file ran.
    std::string marker = std::string(tmp) + "plenq_theme_code_ran.txt";
    // Removed first so a marker left by an earlier run cannot fail the check.
    DeleteFileA(marker.c_str());
    ASSERT_TRUE(CopyFixture("RunsCode.cjstyles", m_program));
    std::string path = m_program + "RunsCode.cjstyles";

    // Everything that touches theme files: reading, the menu, its command, the configured
    // theme, the skin manager.
    CThemeRecord record;
    EXPECT_TRUE(ReadThemeFile(path.c_str(), record));
    CMenu menu;
    menu.CreatePopupMenu();
    m_frame->Skins().FillSkinsMenu(menu);
    // RunsCode.cjstyles is the only theme file in the program folder, so the first Skins id picks
    // it, as the next line checks.
    m_frame->Skins().OnSkinCommand(ID_SKIN_FIRST);
    EXPECT_EQ(path, XTPSkinManager()->m_strSkinFile.str());
    m_frame->Skins().FindAndLoadSkin();
    // Loading succeeds, so the file is a full theme with a NormalSilver.ini entry, not just a
    // carrier of code.
    EXPECT_TRUE(XTPSkinManager()->LoadSkin(path.c_str(), "NormalSilver.ini"));
    // Releases the owner-drawn item records the fill made.
    FreeOwnerDrawMenuItems(menu, 0);
    EXPECT_FALSE(plenqtest::FileExists(marker)) << "a theme file's code ran";

    // The file does run when loaded as a program module: the check above can fail.
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(nullptr, module);
    FreeLibrary(module);
    EXPECT_TRUE(plenqtest::FileExists(marker));
    DeleteFileA(marker.c_str());
}

TEST_F(SkinTest, SkinManagerAppliesSchemesOfThemeFilesOnly)
{
    ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program));
    ASSERT_TRUE(CopyFixture("NoMark.cjstyles", m_program));
    std::string office = m_program + "Office2007.cjstyles";
    CXTPSkinManager* skins = XTPSkinManager();
    // The paint manager whose colours follow each applied scheme and fall back to system colours
    // when skins are removed.
    CXTPPaintManager* paint = XTPCreatePaintManager();

    ASSERT_TRUE(skins->LoadSkin(office.c_str(), "NormalBlue.ini"));
    EXPECT_EQ(office, skins->m_strSkinFile.str());
    EXPECT_EQ("NormalBlue.ini", skins->m_strIniFile.str());
    EXPECT_EQ(RGB(200, 220, 255), paint->m_clrFace);
    EXPECT_EQ(RGB(0, 0, 64), paint->m_clrText);
    // The section name matches in any case, and a missing key returns the default passed in.
    EXPECT_EQ(RGB(50, 100, 200), skins->GetColor("colors", "HIGHLIGHT", 0));
    EXPECT_EQ(RGB(1, 2, 3), skins->GetColor("Colors", "Missing", RGB(1, 2, 3)));

    // Failures leave the applied scheme as it is.
    struct Case
    {
        std::string file;
        const char* ini;
    };
    // An INI the file lacks, a file without the mark, and a file that does not exist.
    const Case failures[] = {
        {office, "NoSuch.ini"}, {m_program + "NoMark.cjstyles", "NormalBlue.ini"}, {m_program + "none.cjstyles", "NormalBlue.ini"},
    };
    for (const Case& c : failures) {
        EXPECT_FALSE(skins->LoadSkin(c.file.c_str(), c.ini)) << c.file << " " << c.ini;
        // After each failure the manager still names Office2007 and NormalBlue.ini, so a failed
        // load never half-replaces the applied scheme.
        EXPECT_EQ(office, skins->m_strSkinFile.str());
        EXPECT_EQ("NormalBlue.ini", skins->m_strIniFile.str());
    }

    // A scheme kept as UTF-16 text with its byte-order mark.
    ASSERT_TRUE(CopyFixture("Wide.msstyles", m_program));
    // The scheme text is UTF-16 with a byte-order mark and is still read, giving its face colour
    // RGB(1, 2, 3).
    ASSERT_TRUE(skins->LoadSkin((m_program + "Wide.msstyles").c_str(), "Blue.ini"));
    EXPECT_EQ(RGB(1, 2, 3), paint->m_clrFace);

    // With all skins removed no skin is loaded and the face colour returns to the system button
    // face.
    skins->RemoveAllSkins();
    EXPECT_FALSE(skins->IsSkinLoaded());
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), paint->m_clrFace);
}

// ---- Skin bitmaps on the shipped skin folders ----------------------------------------------

TEST_F(SkinTest, BitmapsComeFromTheChosenSkinElseFromDefault)
{
    InstallShippedSkins();
    const std::string skin = m_program + "skin\\";
    struct Case
    {
        const char* skinName;
        const char* file;
        const char* from;  // the skin folder the picture must come from; null = none
    };
    // "green" has its own TaskBar and MainTool24 only; its other pictures, every picture of an
    // unknown skin, come from "default"; a picture no folder holds and an empty name give null.
    const Case cases[] = {
        {"green", "TaskBar.bmp", "green"},         {"green", "MainTool24.bmp", "green"},
        {"green", "FavBar.bmp", "default"},        {"green", "MainTool24dis.bmp", "default"},
        {"green", "StatusTool.bmp", "default"},    {"default", "TaskBar.bmp", "default"},
        {"nosuchskin", "MainMenu.bmp", "default"}, {"green", "NoSuchPicture.bmp", nullptr},
        {"default", "", nullptr},
    };
    for (const Case& c : cases) {
        // The skin name is taken from the frame options at each call, so changing it between calls
        // is enough.
        m_frame->FrameOptions().m_strSkinName = c.skinName;
        HBITMAP bitmap = m_frame->LoadSkinBitmap(c.file);
        if (!c.from) {
            EXPECT_EQ(nullptr, bitmap) << c.skinName << " " << c.file;
            continue;
        }
        ASSERT_NE(nullptr, bitmap) << c.skinName << " " << c.file;
        DIBSECTION ds = {};
        // The result must be a DIB section, else BitmapBits would read nothing and the comparison
        // would pass on two empty strings.
        EXPECT_EQ((int)sizeof ds, GetObjectA(bitmap, sizeof ds, &ds)) << "a DIB section";
        // Byte-equal to the file of the expected folder, which tells a picture from "green" apart
        // from one from "default".
        EXPECT_EQ(FileBitmapBits(skin + c.from + "\\" + c.file), BitmapBits(bitmap)) << c.skinName << " " << c.file;
        // The caller owns the returned bitmap.
        DeleteObject(bitmap);
    }
    // The two skins really differ where "green" has its own picture.
    EXPECT_NE(FileBitmapBits(skin + "green\\TaskBar.bmp"), FileBitmapBits(skin + "default\\TaskBar.bmp"));
}

TEST(ShippedSkins, DefaultSkinHoldsEveryPictureAtItsSize)
{
    // The bitmaps are strips of square pictures; the tab strip's PNG pictures are drawn at
    // the sizes the strip gives them (the three tab pictures share one size: the selected
    // tab's size is the source rectangle of all three).
    struct Case
    {
        const char* file;
        int width, height;  // width 0: any
    };
    // Each strip is one row of square pictures, so width is count times size: TaskBar at 16 x 11 =
    // 176 holds 11 pictures, StatusTool at 12 x 9 = 108 holds 9.
    const Case cases[] = {
        {"TaskBar.bmp", 16 * 11, 16},       {"FavBar.bmp", 16 * 7, 16},          {"MainTool16.bmp", 16 * 16, 16},
        {"MainMenu.bmp", 16 * 56, 16},      {"MainTool24.bmp", 24 * 12, 24},     {"MainTool24dis.bmp", 24 * 12, 24},
        {"MainTool24hot.bmp", 24 * 12, 24}, {"StatusTool.bmp", 12 * 9, 12},
        {"Plenq.png", 64, 24},              {"tabback.png", 0, 0},
        {"TABBUT.png", 120, 26},            {"TABBUThov.png", 120, 26},          {"TABBUTsel.png", 120, 26},
        {"tclosebut.png", 16, 16},          {"tclosebutdis.png", 16, 16},
        {"25292.png", 28, 18},              {"25293.png", 28, 18},
        {"10582.png", 26, 18},              {"10581.png", 26, 18},
        {"10579.png", 25, 18},              {"10578.png", 25, 18},               {"10574.png", 25, 18},
        {"10576.png", 25, 18},              {"10568.png", 43, 18},               {"10569.png", 43, 18},
    };
    // GDI+ must be started before any Gdiplus::Bitmap is made.
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&token, &input, nullptr));
    for (const Case& c : cases) {
        std::string path = SkinDataFolder() + "\\default\\" + c.file;
        // Widens byte by byte, which keeps the ASCII path of the data folder as it is.
        std::wstring wide(path.begin(), path.end());
        int width = 0, height = 0;
        {
            // The bitmap lives in its own block so it is destroyed before GdiplusShutdown.
            Gdiplus::Bitmap picture(wide.c_str());
            ASSERT_EQ(Gdiplus::Ok, picture.GetLastStatus()) << c.file;
            width = (int)picture.GetWidth();
            height = (int)picture.GetHeight();
        }
        if (c.width) {
            EXPECT_EQ(c.width, width) << c.file;
            EXPECT_EQ(c.height, height) << c.file;
        } else {
            // tabback.png only has to load with a positive area; any size is accepted.
            EXPECT_GT(width * height, 0) << c.file;
        }
    }
    Gdiplus::GdiplusShutdown(token);
}

TEST_F(SkinTest, SkinNameFallsBackToDefaultWithoutItsFolder)
{
    InstallShippedSkins();
    struct Case
    {
        const char* stored;  // null = no key
        const char* expected;
    };
    // No key and a name without a folder both end as "default"; a name whose folder exists is
    // kept.
    const Case cases[] = {{nullptr, "default"}, {"green", "green"}, {"default", "default"}, {"nosuchskin", "default"}};
    for (const Case& c : cases) {
        // The Case comment has null stand for no key; the section is written as "Settings" and
        // read back as "settings", the same section in an INI file.
        theApp.WriteProfileString("Settings", "SkinName", c.stored);
        // Overwritten first, so the check shows ReadSkinName set the name itself instead of
        // leaving an old value.
        m_frame->FrameOptions().m_strSkinName = "something else";
        m_frame->Skins().ReadSkinName();
        EXPECT_EQ(c.expected, m_frame->FrameOptions().m_strSkinName.str()) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(SkinTest, ImageListsHaveTheirSizesCountsAndMagentaMask)
{
    InstallShippedSkins();
    m_frame->FrameOptions().m_strSkinName = "green";
    // Null window: the tab lists are loaded without being handed to any tab strip.
    m_frame->Skins().LoadTabImages(nullptr);
    m_frame->Skins().LoadMenuImages();
    CAddressBarImages bar;
    // With no windows and no tool icon list, the function loads no external icons and returns 0.
    EXPECT_EQ(0, LoadAddressBarImages(m_frame->Skins(), bar, nullptr, nullptr, nullptr, nullptr));
    CImageList status;
    ASSERT_TRUE(m_frame->Skins().CreateSkinImageList(status, 12, 8, "StatusTool.bmp"));

    struct Case
    {
        const char* name;
        const CImageList* list;
        int size;
        int count;  // the pictures in the shipped bitmaps
    };
    // Counts follow the strips: menu has 16 + 56 = 72, MainTool16 then MainMenu; buttons hold
    // MainTool24's 288 / 24 = 12; the status list holds StatusTool's 9.
    const Case cases[] = {
        {"tab strip", &m_frame->Skins().m_imgTabStrip, 16, 11}, {"tab icons", &m_frame->Skins().m_imgTabIcons, 16, 11},
        {"favorites", &m_frame->Skins().m_imgFavIcons, 16, 7},  {"menu", &m_frame->Skins().m_imgMenu, 16, 16 + 56},
        {"address box", &bar.m_imgAddress, 16, 7},      {"buttons", &bar.m_imgButtons, 24, 12},
        {"disabled buttons", &bar.m_imgDisabled, 24, 12}, {"hot buttons", &bar.m_imgHot, 24, 12},
        {"status bar", &status, 12, 9},
    };
    for (const Case& c : cases) {
        int cx = 0, cy = 0;
        // Both sides must equal the list's size, so a strip loaded at the wrong size shows here as
        // well as in the count.
        ASSERT_TRUE(c.list->GetIconSize(cx, cy)) << c.name;
        EXPECT_EQ(c.size, cx) << c.name;
        EXPECT_EQ(c.size, cy) << c.name;
        EXPECT_EQ(c.count, c.list->GetImageCount()) << c.name;
        // Every shipped picture has magenta in its top-left corner: drawn, it shows through.
        EXPECT_EQ(RGB(255, 255, 255), DrawnPixel(*c.list, 0, 0, 0)) << c.name;
        // The centre is not white, so the picture is really there and not fully masked.
        EXPECT_NE(RGB(255, 255, 255), DrawnPixel(*c.list, 0, c.size / 2, c.size / 2)) << c.name;
    }
}

TEST_F(SkinTest, MissingBitmapsGiveEmptyImageLists)
{
    // The skin folders exist but hold no pictures.
    CreateDirectoryA((m_program + "skin\\").c_str(), nullptr);
    CreateDirectoryA((m_program + "skin\\default\\").c_str(), nullptr);
    m_frame->Skins().LoadTabImages(nullptr);
    m_frame->Skins().LoadMenuImages();
    for (const CImageList* list : {&m_frame->Skins().m_imgTabStrip, &m_frame->Skins().m_imgTabIcons, &m_frame->Skins().m_imgFavIcons, &m_frame->Skins().m_imgMenu}) {
        // Every list is still created, only empty, so code that adds icons later always has a list
        // to add them to.
        EXPECT_NE(nullptr, list->m_hImageList);
        EXPECT_EQ(0, list->GetImageCount());
    }
}

TEST_F(SkinTest, ReloadedPicturesComeFromTheSkinFolderInUseIntoTheSameLists)
{
    // Three skin folders: one green, one blue, one without pictures.
    const COLORREF green = RGB(0, 160, 0), blue = RGB(0, 0, 160), white = RGB(255, 255, 255);
    // Each colour skin is a folder of pictures of one colour with a magenta corner, as the checks
    // at pixel 8, 8 and 0, 0 below show.
    ASSERT_TRUE(plenqtest::WriteColourSkin(m_program + "skinA\\", green));
    ASSERT_TRUE(plenqtest::WriteColourSkin(m_program + "skinB\\", blue));
    CreateDirectoryA((m_program + "empty\\").c_str(), nullptr);
    // The site icon is written and loaded once and added to each list below, standing for icons
    // added after the skin's own pictures.
    ASSERT_TRUE(WriteIconFile(m_dir + "site.ico"));
    HICON site = (HICON)LoadImageA(nullptr, (m_dir + "site.ico").c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE);
    ASSERT_NE(nullptr, site);

    // The first skin folder in use is skinA.
    theApp.m_strSkinPath = (m_program + "skinA\\").c_str();
    CSkins& skins = m_frame->Skins();
    skins.LoadTabImages(nullptr);
    skins.LoadMenuImages();
    // The address bar loads its own lists, which ReloadSkinImages must also reach.
    m_frame->m_wndAddressBar.LoadImages();
    CAddressBarImages& bar = m_frame->m_wndAddressBar.m_images;
    struct Case
    {
        const char* name;
        CImageList* list;
        int skinImages;
        HIMAGELIST handle;
        int added;       // an icon added after the skin's pictures (a site icon, a tool's icon)
        COLORREF addedColour;
    };
    // handle, added and addedColour start at zero and are filled in by the first loop.
    Case cases[] = {
        {"tab strip", &skins.m_imgTabStrip, 11},   {"tab icons", &skins.m_imgTabIcons, 11},
        {"favorites", &skins.m_imgFavIcons, 7},    {"menu", &skins.m_imgMenu, 16 + 56},
        {"address box", &bar.m_imgAddress, 7},
    };
    for (Case& c : cases) {
        ASSERT_EQ(c.skinImages, c.list->GetImageCount()) << c.name;
        EXPECT_EQ(green, DrawnPixel(*c.list, 0, 8, 8)) << c.name;
        // The handle is kept to prove a reload changes the pictures in place rather than making
        // new lists.
        c.handle = c.list->m_hImageList;
        // Add appends, so its index equals the number of skin pictures, e.g. 11 for the tab strip.
        c.added = c.list->Add(site);
        ASSERT_EQ(c.skinImages, c.added) << c.name;
        c.addedColour = DrawnPixel(*c.list, c.added, 8, 8);
        // The added icon must draw something at its centre, or the later comparison of its colour
        // would prove nothing.
        ASSERT_NE(white, c.addedColour) << c.name;
    }
    // The lists keep their own copy of the icon's image, so the icon itself can go now.
    DestroyIcon(site);

    // The pictures of the skin folder in use replace those of the folder before, in the lists
    // the windows and menus hold; the added icons keep their places.
    theApp.m_strSkinPath = (m_program + "skinB\\").c_str();
    // Switches every list to skinB in place: same handles, same counts, skin places now blue,
    // added icons kept behind them.
    skins.ReloadSkinImages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.handle, c.list->m_hImageList);
        EXPECT_EQ(c.skinImages + 1, c.list->GetImageCount());
        EXPECT_EQ(blue, DrawnPixel(*c.list, 0, 8, 8));
        // The last skin place is blue too, so all skin pictures were replaced, not just the first.
        EXPECT_EQ(blue, DrawnPixel(*c.list, c.skinImages - 1, 8, 8));
        EXPECT_EQ(white, DrawnPixel(*c.list, 0, 0, 0)) << "magenta stays transparent";
        EXPECT_EQ(c.addedColour, DrawnPixel(*c.list, c.added, 8, 8));
    }
    // The button lists had no icon added, so only their first picture is checked.
    EXPECT_EQ(blue, DrawnPixel(bar.m_imgButtons, 0, 12, 12));
    EXPECT_EQ(blue, DrawnPixel(bar.m_imgHot, 0, 12, 12));

    // A skin without pictures leaves the skin's places empty, the added icons still behind them.
    theApp.m_strSkinPath = (m_program + "empty\\").c_str();
    // A folder without pictures leaves the skin places drawing as white while the count stays the
    // same, so added icons keep their indices.
    skins.ReloadSkinImages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.handle, c.list->m_hImageList);
        ASSERT_EQ(c.skinImages + 1, c.list->GetImageCount());
        EXPECT_EQ(white, DrawnPixel(*c.list, 0, 8, 8));
        EXPECT_EQ(c.addedColour, DrawnPixel(*c.list, c.added, 8, 8));
    }
    // The button list, which held only skin pictures, ends with none.
    EXPECT_EQ(0, bar.m_imgButtons.GetImageCount());
}

// Windows for the address bar's pictures and the tab strip: children of a hidden window.
class SkinWindowTest : public SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // Registers the ComboBoxEx, toolbar, tab and rebar classes that Child creates.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_USEREX_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_COOL_CLASSES};
        InitCommonControlsEx(&icc);
        // A hidden top-level window to parent the test's child controls; it is never shown.
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_parent);
    }
    void TearDown() override
    {
        // Destroying the parent also destroys every child made by Child, before the base TearDown
        // runs.
        if (m_parent) DestroyWindow(m_parent);
        SkinTest::TearDown();
    }
    HWND Child(const char* cls, DWORD style)
    {
        // A 200 x 200 child of the hidden parent; null if the class is not registered.
        return CreateWindowExA(0, cls, "", WS_CHILD | style, 0, 0, 200, 200, m_parent, nullptr, nullptr, nullptr);
    }
    HWND m_parent = nullptr;
};

TEST_F(SkinWindowTest, AddressBarGetsItsPicturesAndTheExternalToolIcons)
{
    InstallShippedSkins();
    HWND address = Child(WC_COMBOBOXEXA, CBS_DROPDOWN);
    HWND search = Child(WC_COMBOBOXEXA, CBS_DROPDOWN);
    HWND bar = Child(TOOLBARCLASSNAMEA, 0);
    ASSERT_TRUE(address && search && bar);
    // Sets the no-edit-image styles on the address box so the check below can see them cleared.
    SendMessageA(address, CBEM_SETEXTENDEDSTYLE, 0, CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT);

    ASSERT_TRUE(WriteIconFile(m_program + "tool.ico"));
    ASSERT_TRUE(WriteIconFile(m_dir + "elsewhere.ico"));
    ASSERT_TRUE(plenqtest::WriteFileText(m_program + "notanicon.ico", "text"));
    CStringArray icons;
    struct Case
    {
        std::string path;
        bool loads;
    };
    // A relative path from the program folder, an absolute path and an empty path count as
    // loading; a missing file and a non-icon are rejected.
    const Case tools[] = {
        {".\\tool.ico", true},        {m_dir + "elsewhere.ico", true}, {"", true},
        {".\\missing.ico", false},     {m_program + "notanicon.ico", false},
    };
    for (const Case& t : tools) icons.Add(t.path.c_str());

    CAddressBarImages images;
    // Two icons load, the two real files, so the empty path keeps its string without adding a
    // picture.
    EXPECT_EQ(2, LoadAddressBarImages(m_frame->Skins(), images, address, search, bar, &icons));
    for (int i = 0; i < (int)(sizeof tools / sizeof tools[0]); ++i)
        EXPECT_EQ(tools[i].loads ? tools[i].path : std::string(), icons[i].str()) << tools[i].path;
    // The two tool icons are appended after the 12 skin buttons; the disabled list holds only the
    // skin's 12.
    EXPECT_EQ(12 + 2, images.m_imgButtons.GetImageCount());
    EXPECT_EQ(12, images.m_imgDisabled.GetImageCount());

    const DWORD both = CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT;
    // The address box gets its picture list and loses both styles; the search box keeps them and
    // gets no list.
    EXPECT_EQ(0u, (DWORD)SendMessageA(address, CBEM_GETEXTENDEDSTYLE, 0, 0) & both);
    EXPECT_EQ(both, (DWORD)SendMessageA(search, CBEM_GETEXTENDEDSTYLE, 0, 0) & both);
    EXPECT_EQ(images.m_imgAddress.m_hImageList, (HIMAGELIST)SendMessageA(address, CBEM_GETIMAGELIST, 0, 0));
    EXPECT_EQ(nullptr, (HIMAGELIST)SendMessageA(search, CBEM_GETIMAGELIST, 0, 0));
    EXPECT_EQ(images.m_imgButtons.m_hImageList, (HIMAGELIST)SendMessageA(bar, TB_GETIMAGELIST, 0, 0));
    EXPECT_EQ(images.m_imgDisabled.m_hImageList, (HIMAGELIST)SendMessageA(bar, TB_GETDISABLEDIMAGELIST, 0, 0));
    EXPECT_EQ(images.m_imgHot.m_hImageList, (HIMAGELIST)SendMessageA(bar, TB_GETHOTIMAGELIST, 0, 0));
}

// Every pixel of an image drawn on white.
std::vector<COLORREF> DrawnImage(HIMAGELIST list, int image)
{
    // The wrapper borrows the handle only so DrawnPixel can draw from it.
    CImageList wrapper;
    wrapper.m_hImageList = list;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(DrawnPixel(wrapper, image, x, y));
    // Cleared before the wrapper is destroyed, since a CImageList destroys the list it still
    // holds.
    wrapper.m_hImageList = nullptr;
    return pixels;
}

TEST_F(SkinWindowTest, SearchStripShowsItsThreeToolPicturesThenTheEngineIcons)
{
    ASSERT_TRUE(WriteIconFile(m_program + "engine.ico"));
    CSearchEngineList engines;
    SearchEngineEntry entry;
    entry.strName = "engine";
    // A relative path, resolved against the program folder given to LoadImages.
    entry.strIcon = ".\\engine.ico";
    engines.Append(entry);
    // Run once with the shipped skin and once with no skin folder at all.
    for (bool shipped : {true, false}) {
        SCOPED_TRACE(shipped ? "shipped skin" : "no tool bitmap");
        // Clears the skin folder each round, so the second round really has no tool bitmap.
        plenqtest::DeleteTree(m_program + "skin\\");
        if (shipped) InstallShippedSkins();
        CSearchStrip strip;
        ASSERT_TRUE(strip.Create(m_parent, m_parent));
        strip.LoadImages(*m_frame, m_frame->m_strAppPath, engines);
        HIMAGELIST shown = (HIMAGELIST)SendMessageA(strip.GetSafeHwnd(), TB_GETIMAGELIST, 0, 0);
        ASSERT_NE(nullptr, shown);
        // Six pictures in fixed order; the engine icon is always at index 3.
        ASSERT_EQ(6, ImageList_GetImageCount(shown)) << "search, highlight, find, the engine, then match case and whole word";
        // Match case and whole word must differ in both rounds, even with no tool bitmap.
        EXPECT_NE(DrawnImage(shown, 4), DrawnImage(shown, 5));
        CImageList icon;
        // The reference list matches the strip's 16 x 16 size, so the engine icon drawn in either
        // should give the same pixels.
        ASSERT_TRUE(icon.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1));
        HICON engineIcon = (HICON)LoadImageA(nullptr, (m_program + "engine.ico").c_str(), IMAGE_ICON, 16, 16,
                                             LR_LOADFROMFILE);
        ImageList_AddIcon(icon.m_hImageList, engineIcon);
        DestroyIcon(engineIcon);
        // The engine's icon lands at index 3 unchanged.
        EXPECT_EQ(DrawnImage(icon.m_hImageList, 0), DrawnImage(shown, 3));
        // Only with the shipped skin are the first three pictures compared with the tool bitmap.
        if (!shipped) continue;
        // Search, highlight and find are pictures 12, 8 and 9 of the skin's 16 x 16 tool bitmap.
        CImageList tools;
        ASSERT_TRUE(m_frame->Skins().CreateSkinImageList(tools, 16, 16, "MainTool16.bmp"));
        const int from[] = {12, 8, 9};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(DrawnImage(tools.m_hImageList, from[k]), DrawnImage(shown, k)) << k;
        // Search and highlight must also differ from each other, not just match their sources.
        EXPECT_NE(DrawnImage(shown, 0), DrawnImage(shown, 1));
    }
}

TEST_F(SkinWindowTest, TabStripGetsTheTabIcons)
{
    InstallShippedSkins();
    HWND strip = Child(WC_TABCONTROLA, 0);
    ASSERT_NE(nullptr, strip);
    // Given a window, LoadTabImages also hands it the tab strip list.
    m_frame->Skins().LoadTabImages(strip);
    EXPECT_EQ(m_frame->Skins().m_imgTabStrip.m_hImageList, (HIMAGELIST)SendMessageA(strip, TCM_GETIMAGELIST, 0, 0));
    // The strip's list and the icon list are separate lists.
    EXPECT_NE(m_frame->Skins().m_imgTabStrip.m_hImageList, m_frame->Skins().m_imgTabIcons.m_hImageList);
}

TEST_F(SkinWindowTest, RebarTakesTheAppliedThemeColours)
{
    ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program));
    // Vista sits directly in the Windows theme folder, so the program folder's two Office2007
    // entries take ID_SKIN_FIRST and ID_SKIN_FIRST + 1 and Vista takes ID_SKIN_FIRST + 2.
    ASSERT_TRUE(CopyFixture("Vista.msstyles", m_themes));
    HWND rebar = Child(REBARCLASSNAMEA, 0);
    ASSERT_NE(nullptr, rebar);
    // Attached so ApplyThemeColors reaches this rebar through the frame.
    ASSERT_TRUE(m_frame->m_wndReBar.Attach(rebar));
    // Without a theme the rebar keeps the colours it starts with.
    const COLORREF plainFace = (COLORREF)SendMessageA(rebar, RB_GETBKCOLOR, 0, 0);
    const COLORREF plainText = (COLORREF)SendMessageA(rebar, RB_GETTEXTCOLOR, 0, 0);
    struct Step
    {
        const char* name;
        std::function<void()> act;
        COLORREF face, text;
    };
    // The steps run in order, each starting from the state the one before left; only the last
    // removes the skins.
    const Step steps[] = {
        {"configured theme at start", [&] {
             m_frame->FrameOptions().m_strSkinFile = "Office2007.cjstyles";
             m_frame->FrameOptions().m_strSkinIni = "NormalBlack.ini";
             m_frame->FrameOptions().m_strSkinFontSize = "NormalSize";
             m_frame->Skins().FindAndLoadSkin();
         }, RGB(40, 40, 40), RGB(230, 230, 230)},
        {"Skins menu", [&] { m_frame->Skins().OnSkinCommand(ID_SKIN_FIRST); }, RGB(200, 220, 255), RGB(0, 0, 64)},
        {"entry of the Windows theme folder", [&] { m_frame->Skins().OnSkinCommand(ID_SKIN_FIRST + 2); }, RGB(210, 210, 215), RGB(20, 20, 20)},
        {"skins removed", [&] {
             XTPSkinManager()->RemoveAllSkins();
             m_frame->Skins().ApplyThemeColors();
         }, plainFace, plainText},
    };
    // A band that exists before any theme is recoloured with the rebar.
    REBARBANDINFOA band = {};
    // REBARBANDINFOA_V6_SIZE is the size used for both the insert and the reads below.
    band.cbSize = REBARBANDINFOA_V6_SIZE;
    // An empty band at the end, inserted before any theme, to show bands that already exist are
    // recoloured.
    ASSERT_TRUE(SendMessageA(rebar, RB_INSERTBANDA, (WPARAM)-1, (LPARAM)&band));
    band.fMask = RBBIM_COLORS;
    ASSERT_TRUE(SendMessageA(rebar, RB_GETBANDINFOA, 0, (LPARAM)&band));
    // The band's first colours, expected back once the skins are gone.
    const COLORREF plainBandFace = band.clrBack, plainBandText = band.clrFore;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(step.face, (COLORREF)SendMessageA(rebar, RB_GETBKCOLOR, 0, 0)) << step.name;
        EXPECT_EQ(step.text, (COLORREF)SendMessageA(rebar, RB_GETTEXTCOLOR, 0, 0)) << step.name;
        band.fMask = RBBIM_COLORS;
        ASSERT_TRUE(SendMessageA(rebar, RB_GETBANDINFOA, 0, (LPARAM)&band));
        // A face equal to the plain one marks the removal step; every other step expects the band
        // to carry the theme's colours.
        if (step.face == plainFace) {
            // Back to the defaults ("default" may read back as the system colour it means).
            EXPECT_EQ(plainBandFace, band.clrBack) << step.name;
            EXPECT_TRUE(band.clrFore == plainBandText || band.clrFore == CLR_DEFAULT) << step.name;
        } else {
            EXPECT_EQ(step.face, band.clrBack) << step.name;
            EXPECT_EQ(step.text, band.clrFore) << step.name;
        }
    }
    // Detached so the frame does not own the rebar; it goes with its parent in TearDown.
    m_frame->m_wndReBar.Detach();
}

// What a menu button opened: the popup's menu and its window's rectangle.
struct OpenedPopup
{
    // Global because the timer callback has no other way to hand back what it saw.
    HMENU menu = nullptr;
    RECT rect = {};
};
OpenedPopup g_openedPopup;

// Runs from the menu's own message loop while OnMenuButton waits; it records the open popup and
// closes it so the call returns.
void CALLBACK CloseOpenedPopup(HWND, UINT, UINT_PTR, DWORD)
{
    // "#32768" is the window class of a popup menu; MN_GETHMENU yields the menu it shows.
    if (HWND popup = FindWindowA("#32768", nullptr)) {
        g_openedPopup.menu = (HMENU)SendMessageA(popup, MN_GETHMENU, 0, 0);
        GetWindowRect(popup, &g_openedPopup.rect);
    }
    // Called even when no popup was found, so a missed popup cannot keep the menu loop running.
    EndMenu();
}

TEST_F(SkinWindowTest, MenuButtonsOpenTheirPopupWithItsBottomAtTheAddressBars)
{
    // Fills the folders so the Skins popup has entries to show once filled.
    InstallThemes();
    // The program's own main menu (menu 127 of the built program).
    HMODULE program = plenqtest::ProgramResources();
    ASSERT_NE(nullptr, program) << "the built program (PLENQ_DIST) is needed";
    CMenu* main = &m_frame->m_mainMenu;
    // The program's own main menu, so the positions match the real popups.
    ASSERT_TRUE(main->Attach(LoadMenuA(program, MAKEINTRESOURCEA(127))));
    // The address bar lies at 700 to 740 on the screen, low enough for the tallest popup
    // (Tools) above it. (The popup's x is the cursor's, which other programs on the test
    // display may move: not checked.)
    HWND bar = CreateWindowExA(0, "STATIC", "", WS_POPUP, 100, 700, 400, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, bar);
    // The frame takes the hidden parent's handle so OnMenuButton has a window to open popups from.
    ASSERT_TRUE(m_frame->Attach(m_parent));
    // The address bar is a popup at y 700 with height 40, so its bottom is at 740.
    ASSERT_TRUE(m_frame->m_wndAddressBar.Attach(bar));
    struct Case
    {
        UINT id;
        int position;
    };
    // Each button's popup position in the main menu; Skins is at kSkinsMenuPosition.
    const Case cases[] = {{ID_ADDRBAR_FILE_MENU, 0}, {ID_ADDRBAR_VIEW_MENU, 2}, {ID_ADDRBAR_TOOLS_MENU, 5},
                          {ID_ADDRBAR_SKINS_MENU, kSkinsMenuPosition}};
    // A thread timer with no window; the menu loop dispatches it every 50 ms.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseOpenedPopup);
    for (const Case& c : cases) {
        // Reset so a button that opens no popup leaves a null menu and fails the check.
        g_openedPopup = OpenedPopup();
        m_frame->Skins().OnMenuButton(c.id);
        EXPECT_EQ(GetSubMenu(*main, c.position), g_openedPopup.menu) << c.id;
        // The popup opens with its bottom at 740, the address bar's bottom.
        EXPECT_EQ(740, g_openedPopup.rect.bottom) << c.id;
    }
    // Stopped before later code runs any message loop.
    KillTimer(nullptr, timer);
    // The Skins popup was filled before it opened.
    EXPECT_EQ(2u, ReadSkinsMenu(GetSubMenu(*main, kSkinsMenuPosition)).program.size());

    // Detached before the bar is destroyed; the frame must not outlive its borrowed handles.
    m_frame->m_wndAddressBar.Detach();
    m_frame->Detach();
    DestroyWindow(bar);
}

// ---- The Skins menu and its commands -------------------------------------------------------

TEST_F(SkinTest, SkinsMenuListsTheThemeEntriesOfBothFolders)
{
    InstallThemes();
    // The configured entry is Office2007's Black, so only that item is checked.
    m_frame->FrameOptions().m_strSkinFile = "Office2007.cjstyles";
    m_frame->FrameOptions().m_strSkinIni = "NormalBlack.ini";
    m_frame->FrameOptions().m_strSkinFontSize = "NormalSize";
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // A stale item that the fill must remove.
    menu.AppendMenu(MF_STRING, 1, "stale item");

    // Filling twice checks that a second fill replaces the first rather than appending to it.
    for (int fill = 0; fill < 2; ++fill) {  // a second fill replaces the first
        m_frame->Skins().FillSkinsMenu(menu);
        SkinsMenu m = ReadSkinsMenu(menu);
        EXPECT_EQ(1, m.separators);
        ASSERT_EQ(2u, m.program.size());
        ASSERT_EQ(1u, m.system.size());

        const SkinsPopup* office = FindPopup(m.program, "Office2007");
        const SkinsPopup* vista = FindPopup(m.program, "Vista");
        ASSERT_TRUE(office && vista);
        // Each item shows its scheme and size as "scheme(size)", in Themes.ini order.
        EXPECT_EQ((std::vector<std::string>{"Blue(NormalSize)", "Black(NormalSize)"}), office->items);
        EXPECT_EQ((std::vector<bool>{false, true}), office->checked);
        EXPECT_EQ((std::vector<std::string>{"Silver(LargeSize)"}), vista->items);
        EXPECT_EQ((std::vector<bool>{false}), vista->checked);
        EXPECT_EQ("Vista", m.system[0].title);
        EXPECT_EQ((std::vector<std::string>{"Silver(LargeSize)"}), m.system[0].items);

        // The program folder's three entries take 32256 to 32258 in walk order; the Windows
        // theme folder's first entry has the fourth id.
        std::set<UINT> programIds;
        // Collected as a set because which program popup comes first follows the folder walk.
        for (const SkinsPopup& p : m.program) programIds.insert(p.ids.begin(), p.ids.end());
        EXPECT_EQ((std::set<UINT>{32256, 32257, 32258}), programIds);
        EXPECT_EQ((std::vector<UINT>{32259}), m.system[0].ids);
        // One file's entries take consecutive ids.
        EXPECT_EQ(office->ids[0] + 1, office->ids[1]);
    }
    FreeOwnerDrawMenuItems(menu, 0);
}

TEST_F(SkinTest, SkinsMenuChecksTheEntryOfTheConfiguredFileIniAndSize)
{
    // Sizes.cjstyles holds Blue in NormalSize and LargeSize and Black in NormalSize.
    ASSERT_TRUE(CopyFixture("Sizes.cjstyles", m_program));
    struct Case
    {
        const char* file;
        const char* ini;
        const char* size;
        std::vector<bool> checked;
    };
    // File names match in any case; the INI and the size must both match, so an empty size checks
    // nothing here, and another file checks nothing.
    const Case cases[] = {
        {"Sizes.cjstyles", "LargeBlue.ini", "LargeSize", {false, true, false}},
        {"SIZES.CJSTYLES", "NormalBlack.ini", "NormalSize", {false, false, true}},
        {"Sizes.cjstyles", "NormalBlue.ini", "LargeSize", {false, false, false}},  // other size
        {"Sizes.cjstyles", "NormalBlue.ini", "", {false, false, false}},
        {"Other.cjstyles", "NormalBlue.ini", "NormalSize", {false, false, false}},
    };
    for (const Case& c : cases) {
        m_frame->FrameOptions().m_strSkinFile = c.file;
        m_frame->FrameOptions().m_strSkinIni = c.ini;
        m_frame->FrameOptions().m_strSkinFontSize = c.size;
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        m_frame->Skins().FillSkinsMenu(menu);
        SkinsMenu m = ReadSkinsMenu(menu);
        // Records are freed right after reading, before any assertion can end the test.
        FreeOwnerDrawMenuItems(menu, 0);
        ASSERT_EQ(1u, m.program.size());
        EXPECT_EQ("Sizes", m.program[0].title);
        EXPECT_EQ((std::vector<std::string>{"Blue(NormalSize)", "Blue(LargeSize)", "Black(NormalSize)"}), m.program[0].items);
        EXPECT_EQ(c.checked, m.program[0].checked) << c.file << " " << c.ini << " " << c.size;
    }
}

TEST_F(SkinTest, SkinsCommandsApplyTheEntryTheMenuShows)
{
    InstallThemes();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    m_frame->Skins().FillSkinsMenu(menu);
    SkinsMenu m = ReadSkinsMenu(menu);
    FreeOwnerDrawMenuItems(menu, 0);

    struct Expected
    {
        UINT id;
        std::string path, file, ini, size;
        int location;
    };
    std::vector<Expected> expected;
    // Expectations follow the menu as read, since which popup and which ids come first depend on
    // the walk.
    for (const SkinsPopup& p : m.program) {
        bool office = p.title == "Office2007";
        std::string path = office ? m_program + "Office2007.cjstyles" : m_program + "themes\\Vista.msstyles";
        for (size_t k = 0; k < p.ids.size(); ++k) {
            // Office2007's entries are Blue then Black, in Themes.ini order; Vista has only
            // Silver.
            const char* ini = office ? (k == 0 ? "NormalBlue.ini" : "NormalBlack.ini") : "NormalSilver.ini";
            expected.push_back({p.ids[k], path, office ? "Office2007.cjstyles" : "Vista.msstyles", ini,
                                office ? "NormalSize" : "LargeSize", 0});
        }
    }
    // The Windows theme folder's entry takes the fourth id and location 1.
    expected.push_back({32259, m_themes + "Luna\\Vista.msstyles", "Vista.msstyles", "NormalSilver.ini", "LargeSize", 1});
    ASSERT_EQ(4u, expected.size());

    for (const Expected& e : expected) {
        // Removing skins first shows each command loads its entry itself.
        XTPSkinManager()->RemoveAllSkins();
        m_frame->Skins().OnSkinCommand(e.id);
        EXPECT_EQ(e.path, XTPSkinManager()->m_strSkinFile.str()) << e.id;
        EXPECT_EQ(e.ini, XTPSkinManager()->m_strIniFile.str()) << e.id;
        EXPECT_EQ(e.file, m_frame->FrameOptions().m_strSkinFile.str()) << e.id;
        EXPECT_EQ(e.ini, m_frame->FrameOptions().m_strSkinIni.str()) << e.id;
        EXPECT_EQ(e.size, m_frame->FrameOptions().m_strSkinFontSize.str()) << e.id;
        // Location 0 stands for the program folder and 1 for the Windows theme folder.
        EXPECT_EQ(e.location, m_frame->FrameOptions().m_bLocalSkins) << e.id;
        // Written to the profile at once.
        EXPECT_EQ(e.file, Profile("skinRCFileName")) << e.id;
        EXPECT_EQ(e.ini, Profile("skinRCIniName")) << e.id;
        EXPECT_EQ(e.size, Profile("skinRCFontSize")) << e.id;
        EXPECT_EQ(std::to_string(e.location), Profile("skinLocalSkins")) << e.id;
    }
    // The theme's colours reach the paint manager.
    ASSERT_NE(nullptr, XTPPaintManager());
    // The last command applied Vista, whose face colour reaches the paint manager.
    EXPECT_EQ(RGB(210, 210, 215), XTPPaintManager()->m_clrFace);
}

TEST_F(SkinTest, SkinsCommandPastTheEntriesOnlyWritesTheKeys)
{
    InstallThemes();
    m_frame->FrameOptions().m_strSkinFile = "Office2007.cjstyles";
    m_frame->FrameOptions().m_strSkinIni = "NormalBlue.ini";
    m_frame->FrameOptions().m_strSkinFontSize = "NormalSize";
    m_frame->FrameOptions().m_bLocalSkins = 0;
    // An id past the four entries the folders give but still among the Skins ids.
    m_frame->Skins().OnSkinCommand(32300);
    // No entry, so nothing loads and the INI stays; the location becomes 1 and the keys are still
    // written.
    EXPECT_FALSE(XTPSkinManager()->IsSkinLoaded());
    EXPECT_EQ("NormalBlue.ini", m_frame->FrameOptions().m_strSkinIni.str());
    EXPECT_EQ(1, m_frame->FrameOptions().m_bLocalSkins);
    EXPECT_EQ("Office2007.cjstyles", Profile("skinRCFileName"));
    EXPECT_EQ("1", Profile("skinLocalSkins"));
}

TEST_F(SkinTest, SkinsMenuNeverGoesPastItsLastId)
{
    // 130 theme files of two entries each: 260 entries for 256 ids.
    for (int i = 0; i < 130; ++i) {
        char name[32];
        sprintf(name, "T%03d.cjstyles", i);
        ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program, name));
    }
    ASSERT_TRUE(CopyFixture("Vista.msstyles", m_themes));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    m_frame->Skins().FillSkinsMenu(menu);
    SkinsMenu m = ReadSkinsMenu(menu);
    FreeOwnerDrawMenuItems(menu, 0);

    std::set<UINT> ids;
    for (const SkinsPopup& p : m.program) ids.insert(p.ids.begin(), p.ids.end());
    // Exactly 256 ids, from ID_SKIN_FIRST to ID_SKIN_LAST with none past them.
    EXPECT_EQ(256u, ids.size());
    EXPECT_EQ(ID_SKIN_FIRST, *ids.begin());
    EXPECT_EQ(ID_SKIN_LAST, *ids.rbegin());
    // The Windows folder's entry comes after the program folder's 260, so it gets no id and no
    // popup.
    EXPECT_TRUE(m.system.empty());
    // 256 ids over two entries per file: 128 popups, so the last two files are left out whole.
    EXPECT_EQ(128u, m.program.size());

    // The last id is the second entry of the 128th file, NormalBlack.ini, in the program folder.
    m_frame->Skins().OnSkinCommand(ID_SKIN_LAST);
    EXPECT_EQ("NormalBlack.ini", m_frame->FrameOptions().m_strSkinIni.str());
    EXPECT_EQ(0, m_frame->FrameOptions().m_bLocalSkins);
}

TEST_F(SkinTest, SkinsButtonRefillsThePopupAtPositionEight)
{
    InstallThemes();
    CMenu* main = &m_frame->m_mainMenu;
    ASSERT_TRUE(main->CreateMenu());
    // Nine popups, each with one item, so position 8 exists.
    for (int i = 0; i < 9; ++i) {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 100 + i, "item");
        main->AppendMenu(MF_POPUP, (UINT_PTR)popup, "popup");
    }
    HMENU skins = GetSubMenu(*main, kSkinsMenuPosition);

    // A File button leaves the Skins popup with its one item.
    m_frame->Skins().OnMenuButton(ID_ADDRBAR_FILE_MENU);
    EXPECT_EQ(1, GetMenuItemCount(skins));
    // The Skins button fills its popup before showing it, one separator between the folders.
    m_frame->Skins().OnMenuButton(ID_ADDRBAR_SKINS_MENU);
    SkinsMenu m = ReadSkinsMenu(skins);
    EXPECT_EQ(1, m.separators);
    EXPECT_EQ(2u, m.program.size());
    EXPECT_EQ(1u, m.system.size());
    // Other popups are left as they were.
    EXPECT_EQ(1, GetMenuItemCount(GetSubMenu(*main, 0)));
}

TEST_F(SkinTest, OnlyTheSkinsCommandsAreDispatchedHere)
{
    InstallThemes();
    struct Case
    {
        UINT id;
        BOOL handled;
    };
    // Each handled range is checked at both ends and one past each end.
    const Case cases[] = {{65000, TRUE}, {65003, TRUE}, {32256, TRUE}, {32511, TRUE},
                          {64999, FALSE}, {65004, FALSE}, {32255, FALSE}, {32512, FALSE}};
    for (const Case& c : cases) {
        // The profile is deleted per case, so an empty key proves this case wrote nothing.
        DeleteFileA(m_ini.c_str());
        LRESULT r = 0;
        // Dispatches through the Skins object's own message map.
        EXPECT_EQ(c.handled, AfxDispatchCommand(&m_frame->Skins(), m_frame->Skins().GetMessageMap(), c.id, CN_COMMAND, nullptr, &r)) << c.id;
        // A Skins command always writes the theme keys; nothing else does.
        EXPECT_EQ(c.handled && c.id <= ID_SKIN_LAST, !Profile("skinLocalSkins").empty()) << c.id;
    }
}

// ---- Loading the configured theme ----------------------------------------------------------

TEST_F(SkinTest, ConfiguredThemeIsFoundWhereTheLocationSays)
{
    ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program));
    ASSERT_TRUE(CopyFixture("Vista.msstyles", m_program + "sub\\"));
    ASSERT_TRUE(CopyFixture("Vista.msstyles", m_themes + "Luna\\"));
    ASSERT_TRUE(CopyFixture("NoMark.cjstyles", m_themes));
    struct Case
    {
        const char* name;
        int location;
        const char* file;
        const char* ini;
        const char* size;
        std::string loaded;  // empty: nothing loaded
    };
    // FindAndLoadSkin walks the program folder's top level only but the Windows folder with
    // sub-folders; file names match in any case, INI names exactly, an empty size matches any, and
    // an unknown location or empty file name loads nothing.
    const Case cases[] = {
        {"program folder", 0, "Office2007.cjstyles", "NormalBlack.ini", "NormalSize", m_program + "Office2007.cjstyles"},
        {"file name in any case", 0, "office2007.CJSTYLES", "NormalBlue.ini", "NormalSize", m_program + "Office2007.cjstyles"},
        {"any size", 0, "Office2007.cjstyles", "NormalBlue.ini", "", m_program + "Office2007.cjstyles"},
        {"other size", 0, "Office2007.cjstyles", "NormalBlue.ini", "LargeSize", ""},
        {"other INI", 0, "Office2007.cjstyles", "LargeBlue.ini", "NormalSize", ""},
        {"INI names match exactly", 0, "Office2007.cjstyles", "normalblue.ini", "NormalSize", ""},
        {"sub-folder of the program folder", 0, "Vista.msstyles", "NormalSilver.ini", "LargeSize", ""},
        {"Windows theme folder, with sub-folders", 1, "Vista.msstyles", "NormalSilver.ini", "LargeSize", m_themes + "Luna\\Vista.msstyles"},
        {"not in the Windows theme folder", 1, "Office2007.cjstyles", "NormalBlue.ini", "NormalSize", ""},
        {"no theme file", 1, "NoMark.cjstyles", "NormalBlue.ini", "", ""},
        {"unknown location", 2, "Office2007.cjstyles", "NormalBlue.ini", "NormalSize", ""},
        {"no file name", 0, "", "NormalBlue.ini", "", ""},
    };
    for (const Case& c : cases) {
        // A failed load would leave an earlier theme in place, so each case starts with none.
        XTPSkinManager()->RemoveAllSkins();
        m_frame->FrameOptions().m_bLocalSkins = c.location;
        m_frame->FrameOptions().m_strSkinFile = c.file;
        m_frame->FrameOptions().m_strSkinIni = c.ini;
        m_frame->FrameOptions().m_strSkinFontSize = c.size;
        m_frame->Skins().FindAndLoadSkin();
        // With nothing loaded the manager's file name is "".
        EXPECT_EQ(c.loaded, XTPSkinManager()->m_strSkinFile.str()) << c.name;
        if (!c.loaded.empty()) {
            EXPECT_EQ(c.ini, XTPSkinManager()->m_strIniFile.str()) << c.name;
        }
    }
}

TEST_F(SkinTest, WindowsThemeFolderIsUnderTheWindowsFolder)
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    // The Windows theme folder is the Windows folder plus Resources\Themes\.
    EXPECT_EQ(std::string(windows) + "\\Resources\\Themes\\", GetWindowsThemeFolder().str());
    // Empty, the override gives way to the Windows folder itself.
    m_frame->Skins().m_strSystemThemeFolder.Empty();
    EXPECT_EQ(GetWindowsThemeFolder().str(), m_frame->Skins().GetSystemThemeFolder().str());
    // The program theme folder is the frame's m_strAppPath, set in SetUp.
    EXPECT_EQ(m_program, m_frame->Skins().GetProgramThemeFolder().str());
}

// ---- The theme page ------------------------------------------------------------------------

class ThemePageTest : public SkinWindowTest
{
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        // The program folder holds Office2007 and Vista, a file that is no theme and Deep one
        // level down; the Windows folder holds Luna and Royale, both one level down.
        ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program));
        ASSERT_TRUE(CopyFixture("Vista.msstyles", m_program));
        ASSERT_TRUE(CopyFixture("NoMark.cjstyles", m_program));
        ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_program + "sub\\", "Deep.cjstyles"));
        ASSERT_TRUE(CopyFixture("Vista.msstyles", m_themes + "Luna\\", "Luna.msstyles"));
        ASSERT_TRUE(CopyFixture("Office2007.cjstyles", m_themes + "Luna\\", "Royale.cjstyles"));
        // Create needs a CWnd parent; this wrapper borrows the hidden window's handle.
        m_parentWnd.Attach(m_parent);
    }
    void TearDown() override
    {
        // The page is destroyed before its parent, and the wrapper gives the handle back before
        // the base TearDown destroys it.
        if (m_page.m_hWnd) m_page.DestroyWindow();
        m_parentWnd.Detach();
        SkinWindowTest::TearDown();
    }

    bool Open(int location, const char* file, const char* ini, const char* size)
    {
        // The fields are set before Create, which builds the list and combos from them.
        m_page.m_pSkins = &m_frame->Skins();
        m_page.m_nLocalSkins = location;
        m_page.m_strSkinFile = file;
        m_page.m_strSkinIni = ini;
        m_page.m_strFontSize = size;
        return m_page.Create(IDD_THEME, &m_parentWnd) != FALSE;
    }

    std::vector<std::string> ListItems()
    {
        std::vector<std::string> out;
        for (int i = 0; i < m_page.m_listThemes.GetCount(); ++i) {
            CString s;
            m_page.m_listThemes.GetText(i, s);
            out.push_back(s.str());
        }
        return out;
    }
    static std::vector<std::string> ComboItems(CComboBox& combo)
    {
        std::vector<std::string> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString s;
            combo.GetLBText(i, s);
            out.push_back(s.str());
        }
        return out;
    }
    static std::string Selected(CComboBox& combo)
    {
        CString s;
        // A combo with no selection reads as "".
        if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), s);
        return s.str();
    }
    std::string SelectedFile()
    {
        CString s;
        if (m_page.m_listThemes.GetCurSel() >= 0) m_page.m_listThemes.GetText(m_page.m_listThemes.GetCurSel(), s);
        return s.str();
    }
    void Notify(int id, int code)
    {
        // Sends the WM_COMMAND a control sends its parent: id and code in wParam, the control's
        // handle in lParam.
        SendMessageA(m_page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(m_page.m_hWnd, id));
    }

    CWnd m_parentWnd;
    CThemeDlg m_page;
};

TEST_F(ThemePageTest, ProgramFolderListsItsOwnThemeFilesAndTheConfiguredChoice)
{
    ASSERT_TRUE(Open(0, "Office2007.cjstyles", "NormalBlack.ini", "NormalSize"));
    std::vector<std::string> files = ListItems();
    // Sorted because the list follows the folder walk; NoMark and Deep are not listed.
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"Office2007.cjstyles", "Vista.msstyles"}), files);
    EXPECT_EQ("Office2007.cjstyles", SelectedFile());
    // Schemes come in Themes.ini order; the configured INI's scheme and size are selected.
    EXPECT_EQ((std::vector<std::string>{"Blue", "Black"}), ComboItems(m_page.m_comboSchemes));
    EXPECT_EQ("Black", Selected(m_page.m_comboSchemes));
    EXPECT_EQ((std::vector<std::string>{"NormalSize"}), ComboItems(m_page.m_comboSizes));
    EXPECT_EQ("NormalSize", Selected(m_page.m_comboSizes));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_page.m_hWnd, IDC_THEME_LOCAL));
    // Opening the page applies nothing.
    EXPECT_FALSE(XTPSkinManager()->IsSkinLoaded()) << "opening the page applies nothing";
}

TEST_F(ThemePageTest, ProgramFolderWithoutTheConfiguredFileSelectsNothing)
{
    // The file is missing: the list is filled, nothing is selected and both combos are empty.
    ASSERT_TRUE(Open(0, "Missing.cjstyles", "NormalBlue.ini", "NormalSize"));
    EXPECT_EQ(2u, ListItems().size());
    EXPECT_EQ(-1, m_page.m_listThemes.GetCurSel());
    EXPECT_EQ(0, m_page.m_comboSchemes.GetCount());
    EXPECT_EQ(0, m_page.m_comboSizes.GetCount());
}

TEST_F(ThemePageTest, WindowsThemeFolderSelectsTheFirstFileWhenTheConfiguredOneIsMissing)
{
    // Office2007 is not in the Windows folder, so the first file is selected.
    ASSERT_TRUE(Open(1, "Office2007.cjstyles", "NormalBlue.ini", "NormalSize"));
    std::vector<std::string> files = ListItems();
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ(0, m_page.m_listThemes.GetCurSel());
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_page.m_hWnd, IDC_THEME_SYSTEM));
    std::vector<std::string> schemes = ComboItems(m_page.m_comboSchemes);
    // Which file is first follows the walk, so the expected schemes follow whichever it is.
    std::vector<std::string> expected = files[0] == "Luna.msstyles" ? std::vector<std::string>{"Silver"}
                                                                    : std::vector<std::string>{"Blue", "Black"};
    EXPECT_EQ(expected, schemes);
    EXPECT_EQ(0, m_page.m_comboSchemes.GetCurSel());
    EXPECT_EQ(0, m_page.m_comboSizes.GetCurSel());
}

TEST_F(ThemePageTest, ClickingTheOtherLocationReloadsTheList)
{
    // Royale is only in the Windows folder, so the program folder view selects nothing.
    ASSERT_TRUE(Open(0, "Royale.cjstyles", "NormalBlue.ini", "NormalSize"));
    EXPECT_EQ(-1, m_page.m_listThemes.GetCurSel());
    // The radio button is checked first, as a click would, before the page is told.
    CheckRadioButton(m_page.m_hWnd, IDC_THEME_LOCAL, IDC_THEME_SYSTEM, IDC_THEME_SYSTEM);
    Notify(IDC_THEME_SYSTEM, BN_CLICKED);
    EXPECT_EQ(1, m_page.m_nLocalSkins);
    std::vector<std::string> files = ListItems();
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"Luna.msstyles", "Royale.cjstyles"}), files);
    // After the switch the configured Royale is found and selected, with NormalBlue.ini's scheme.
    EXPECT_EQ("Royale.cjstyles", SelectedFile());
    EXPECT_EQ("Blue", Selected(m_page.m_comboSchemes));
}

TEST_F(ThemePageTest, ChoosingASchemePreviewsItWithoutWritingTheProfile)
{
    ASSERT_TRUE(Open(0, "Office2007.cjstyles", "NormalBlack.ini", "NormalSize"));
    // Index 0 is Blue, in Themes.ini order.
    m_page.m_comboSchemes.SetCurSel(0);  // Blue
    Notify(IDC_THEME_SCHEME, CBN_SELCHANGE);
    EXPECT_EQ(m_program + "Office2007.cjstyles", XTPSkinManager()->m_strSkinFile.str());
    EXPECT_EQ("NormalBlue.ini", XTPSkinManager()->m_strIniFile.str());
    EXPECT_EQ("NormalBlue.ini", m_page.m_strSkinIni.str());
    EXPECT_EQ("Office2007.cjstyles", m_page.m_strSkinFile.str());
    EXPECT_EQ("NormalSize", m_page.m_strFontSize.str());
    // The scheme is applied and kept by the page, but nothing is written to the profile.
    EXPECT_EQ("", Profile("skinRCIniName"));
    ASSERT_NE(nullptr, XTPPaintManager());
    EXPECT_EQ(RGB(200, 220, 255), XTPPaintManager()->m_clrFace);
}

TEST_F(ThemePageTest, ChoosingAnotherFileKeepsItAndAppliesItsFirstScheme)
{
    ASSERT_TRUE(Open(0, "Office2007.cjstyles", "NormalBlack.ini", "NormalSize"));
    int vista = m_page.m_listThemes.FindStringExact(-1, "Vista.msstyles");
    ASSERT_GE(vista, 0);
    m_page.m_listThemes.SetCurSel(vista);
    Notify(IDC_THEME_LIST, LBN_SELCHANGE);
    // m_nKeepIndex holds the list index chosen.
    EXPECT_EQ(vista, m_page.m_nKeepIndex);
    EXPECT_EQ("Vista.msstyles", SelectedFile());
    EXPECT_EQ((std::vector<std::string>{"Silver"}), ComboItems(m_page.m_comboSchemes));
    EXPECT_EQ((std::vector<std::string>{"LargeSize"}), ComboItems(m_page.m_comboSizes));
    EXPECT_EQ(m_program + "Vista.msstyles", XTPSkinManager()->m_strSkinFile.str());
    EXPECT_EQ("Vista.msstyles", m_page.m_strSkinFile.str());
    // Another file applies its first scheme and its size.
    EXPECT_EQ("NormalSilver.ini", m_page.m_strSkinIni.str());
    EXPECT_EQ("LargeSize", m_page.m_strFontSize.str());
}

TEST_F(ThemePageTest, SizeAndSchemeChoicesFindTheirEntry)
{
    ASSERT_TRUE(CopyFixture("Sizes.cjstyles", m_program));
    ASSERT_TRUE(Open(0, "Sizes.cjstyles", "LargeBlue.ini", "LargeSize"));
    EXPECT_EQ("Sizes.cjstyles", SelectedFile());
    // Each scheme and size once; the scheme of the configured INI is selected, the sizes
    // start at their first.
    EXPECT_EQ((std::vector<std::string>{"Blue", "Black"}), ComboItems(m_page.m_comboSchemes));
    EXPECT_EQ("Blue", Selected(m_page.m_comboSchemes));
    EXPECT_EQ((std::vector<std::string>{"NormalSize", "LargeSize"}), ComboItems(m_page.m_comboSizes));
    EXPECT_EQ("NormalSize", Selected(m_page.m_comboSizes));

    struct Step
    {
        int control;
        const char* choice;
        const char* applied;  // the INI applied afterwards (unchanged when no entry matches)
    };
    // Large with Blue is LargeBlue; Black has no Large entry, so the INI stays; Normal with Black
    // is NormalBlack; then Blue is NormalBlue.
    const Step steps[] = {
        {IDC_THEME_SIZE, "LargeSize", "LargeBlue.ini"},
        {IDC_THEME_SCHEME, "Black", "LargeBlue.ini"},  // no Black in LargeSize
        {IDC_THEME_SIZE, "NormalSize", "NormalBlack.ini"},
        {IDC_THEME_SCHEME, "Blue", "NormalBlue.ini"},
    };
    for (const Step& step : steps) {
        CComboBox& combo = step.control == IDC_THEME_SIZE ? m_page.m_comboSizes : m_page.m_comboSchemes;
        // SelectString searches from the start and returns -1 if no item begins with the text.
        ASSERT_GE(combo.SelectString(-1, step.choice), 0) << step.choice;
        Notify(step.control, CBN_SELCHANGE);
        EXPECT_EQ(m_program + "Sizes.cjstyles", XTPSkinManager()->m_strSkinFile.str()) << step.choice;
        EXPECT_EQ(step.applied, XTPSkinManager()->m_strIniFile.str()) << step.choice;
        EXPECT_EQ(step.applied, m_page.m_strSkinIni.str()) << step.choice;
    }
    // The size chosen last is kept, even though the first step chose LargeSize.
    EXPECT_EQ("NormalSize", m_page.m_strFontSize.str());
}

TEST_F(ThemePageTest, ClosingThePageEmptiesItsLists)
{
    ASSERT_TRUE(Open(0, "Office2007.cjstyles", "NormalBlue.ini", "NormalSize"));
    // Kept as a raw handle because the wrapper's handle is cleared when the page is destroyed.
    HWND list = m_page.m_listThemes.m_hWnd;
    ASSERT_EQ(2, (int)SendMessageA(list, LB_GETCOUNT, 0, 0));
    m_page.DestroyWindow();
    // The list is destroyed with the page, and the page's handle is cleared.
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(nullptr, m_page.m_hWnd);
}

}  // namespace
