// The options dialog in the running program: command 32807 opens it, a page chosen in the
// tree is where the next opening starts after Escape, and the theme page's choice is written
// at OK and taken back at Cancel. The dialog is driven from outside with window messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <map>
#include <string>
#include <vector>
#include "TestSupport.h"
#include "TreeItems.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kOptionsCommand = 32807;
const int kTreeId = 1323;
const int kSchemeCombo = 1022;
const UINT kReBarId = 59396;
const DWORD kWait = 10000;

struct FindDialog
{
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindOptionsWindow(HWND h, LPARAM data)
{
    FindDialog* f = (FindDialog*)data;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != f->pid || !IsWindowVisible(h) || ClassName(h) != "#32770" || !GetDlgItem(h, kTreeId)) return TRUE;
    f->found = h;
    return FALSE;
}

// The program's options dialog, or null.
HWND OptionsDialog(DWORD pid)
{
    FindDialog f = {pid, nullptr};
    EnumWindows(FindOptionsWindow, (LPARAM)&f);
    return f.found;
}



// The page windows the dialog has created (child dialogs), and the visible one.
std::vector<HWND> Pages(HWND dlg)
{
    std::vector<HWND> pages;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (ClassName(c) == "#32770") pages.push_back(c);
    return pages;
}

HWND VisiblePage(HWND dlg)
{
    for (HWND p : Pages(dlg))
        if (IsWindowVisible(p)) return p;
    return nullptr;
}

class OptionsInProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string fixtures = UnixToWindowsPath(PLENQ_THEME_FIXTURES) + "\\";
        ASSERT_TRUE(CopyFileA((fixtures + "Office2007.cjstyles").c_str(), (m_folder.Path() + "Office2007.cjstyles").c_str(), FALSE));
        PrepareProfile(m_folder, {{"settings",
                                   {{"skinRCFileName", "Office2007.cjstyles"},
                                    {"skinRCIniName", "NormalBlue.ini"},
                                    {"skinRCFontSize", "NormalSize"},
                                    {"skinLocalSkins", "0"}}}});
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), "", m_folder.Path()))
            << "error " << GetLastError() << ", the program copied: " << FileExists(m_folder.Exe());
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        m_rebar = GetDlgItem(m_main, (int)kReBarId);
        ASSERT_NE(nullptr, m_rebar);
        m_profile = m_folder.UserFile("PlenqExplorer.ini");
    }

    // Opens the dialog with the options command; null when it does not come up.
    HWND Open()
    {
        PostMessageA(m_main, WM_COMMAND, kOptionsCommand, 0);
        HWND dlg = nullptr;
        WaitFor([&] { return (dlg = OptionsDialog(m_process.Id())) != nullptr && VisiblePage(dlg); }, kWait);
        return dlg;
    }
    bool Closed(HWND dlg)
    {
        return WaitFor([&] { return !IsWindow(dlg); }, kWait);
    }
    // Chooses page index in the tree and waits until it is shown.
    bool Choose(HWND dlg, int index)
    {
        HWND tree = GetDlgItem(dlg, kTreeId);
        std::vector<HTREEITEM> items = VisibleTreeItems(tree);
        if ((size_t)index >= items.size()) return false;
        HWND before = VisiblePage(dlg);
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)items[(size_t)index]);
        return WaitFor([&] { HWND p = VisiblePage(dlg); return p && p != before; }, kWait);
    }
    // Picks a colour scheme on the theme page, as a choice in its drop-down list does.
    void PickScheme(HWND page, int index)
    {
        HWND combo = GetDlgItem(page, kSchemeCombo);
        ASSERT_NE(nullptr, combo);
        ASSERT_EQ(2, (int)SendMessageA(combo, CB_GETCOUNT, 0, 0));
        SendMessageA(combo, CB_SETCURSEL, (WPARAM)index, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(kSchemeCombo, CBN_SELCHANGE), (LPARAM)combo);
    }
    // Returns once the program's window thread takes messages again: the command that ran
    // the dialog has returned.
    void Settle()
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_BLOCK, kWait, &ignored);
    }
    COLORREF Face() { return (COLORREF)SendMessageA(m_rebar, RB_GETBKCOLOR, 0, 0); }
    void ForgetThemeKeys() { WritePrivateProfileStringA("settings", nullptr, nullptr, m_profile.c_str()); }
    std::string Profile(const char* key) { return IniRead(m_profile, "settings", key); }

    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
    HWND m_rebar = nullptr;
    std::string m_profile;
};

TEST_F(OptionsInProgram, EscapeClosesAndTheNextOpeningShowsTheSamePage)
{
    HWND dlg = Open();
    ASSERT_NE(nullptr, dlg);
    HWND tree = GetDlgItem(dlg, kTreeId);
    EXPECT_EQ(17u, VisibleTreeItems(tree).size());
    EXPECT_EQ(0, TreeSelectionIndex(tree)) << "the first opening shows the first page";
    EXPECT_FALSE(IsWindowEnabled(m_main)) << "the dialog is modal";

    ASSERT_TRUE(Choose(dlg, 6));
    EXPECT_EQ(2u, Pages(dlg).size());
    PostMessageA(tree, WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(Closed(dlg));
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(m_main) != FALSE; }, kWait));

    dlg = Open();
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(6, TreeSelectionIndex(GetDlgItem(dlg, kTreeId)));
    EXPECT_EQ(1u, Pages(dlg).size()) << "only the page shown has a window";
    PostMessageA(GetDlgItem(dlg, kTreeId), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(Closed(dlg));
}

TEST_F(OptionsInProgram, ThemeChosenOnThePageIsWrittenAtOkAndTakenBackAtCancel)
{
    ASSERT_EQ(RGB(200, 220, 255), Face()) << "the configured NormalBlue scheme";
    ForgetThemeKeys();

    // OK: the chosen scheme stays applied and the four keys are written.
    HWND dlg = Open();
    ASSERT_NE(nullptr, dlg);
    ASSERT_TRUE(Choose(dlg, 16));
    PickScheme(VisiblePage(dlg), 1);  // Black
    EXPECT_TRUE(WaitFor([&] { return Face() == RGB(40, 40, 40); }, kWait)) << "a preview";
    EXPECT_EQ("", Profile("skinRCIniName")) << "nothing is written before OK";
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
    ASSERT_TRUE(Closed(dlg));
    Settle();
    EXPECT_EQ("0", Profile("skinLocalSkins"));
    EXPECT_EQ("NormalBlack.ini", Profile("skinRCIniName"));
    EXPECT_EQ("Office2007.cjstyles", Profile("skinRCFileName"));
    EXPECT_EQ("NormalSize", Profile("skinRCFontSize"));
    EXPECT_EQ(RGB(40, 40, 40), Face());

    // Cancel: nothing is written and the configured scheme comes back.
    ForgetThemeKeys();
    dlg = Open();
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(16, TreeSelectionIndex(GetDlgItem(dlg, kTreeId)));
    PickScheme(VisiblePage(dlg), 0);  // Blue
    EXPECT_TRUE(WaitFor([&] { return Face() == RGB(200, 220, 255); }, kWait)) << "a preview";
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
    ASSERT_TRUE(Closed(dlg));
    Settle();
    EXPECT_EQ(RGB(40, 40, 40), Face()) << "the configured scheme again";
    EXPECT_EQ("", Profile("skinRCIniName"));
    EXPECT_EQ("", Profile("skinRCFileName"));
    EXPECT_EQ("", Profile("skinLocalSkins"));
}

// Every "section/key=value" of the profile (section names in lower case).
std::map<std::string, std::string> ProfileEntries(const std::string& profile)
{
    std::map<std::string, std::string> entries;
    std::vector<char> names(65536);
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), (DWORD)names.size(), profile.c_str());
    for (const char* s = names.data(); s < names.data() + n && *s; s += strlen(s) + 1) {
        std::vector<char> body(65536);
        DWORD m = GetPrivateProfileSectionA(s, body.data(), (DWORD)body.size(), profile.c_str());
        std::string section = s;
        for (char& c : section) c = (char)tolower((unsigned char)c);
        for (const char* line = body.data(); line < body.data() + m && *line; line += strlen(line) + 1) {
            std::string entry = line;
            size_t eq = entry.find('=');
            entries[section + "/" + entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
        }
    }
    return entries;
}

// The keys whose value differs between two snapshots, with the new value.
std::map<std::string, std::string> Changed(const std::map<std::string, std::string>& before,
                                           const std::map<std::string, std::string>& after)
{
    std::map<std::string, std::string> changed;
    for (const auto& e : after) {
        auto it = before.find(e.first);
        if (it == before.end() || it->second != e.second) changed[e.first] = e.second;
    }
    for (const auto& e : before)
        if (!after.count(e.first)) changed[e.first] = "<deleted>";
    return changed;
}

TEST_F(OptionsInProgram, PagesWriteOnlyWhatChangedAndTheProgramKeepsIt)
{
    // OK without a change writes only the theme values.
    Settle();
    std::map<std::string, std::string> before = ProfileEntries(m_profile);
    HWND dlg = Open();
    ASSERT_NE(nullptr, dlg);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
    ASSERT_TRUE(Closed(dlg));
    Settle();
    std::map<std::string, std::string> after = ProfileEntries(m_profile);
    std::map<std::string, std::string> changed = Changed(before, after);
    for (const auto& e : changed) EXPECT_EQ(0u, e.first.find("settings/skin")) << e.first << "=" << e.second;

    // The General page's script-error switch and two values of the Window page.
    dlg = Open();
    ASSERT_NE(nullptr, dlg);
    HWND general = VisiblePage(dlg);  // the first page, shown last
    ASSERT_NE(nullptr, GetDlgItem(general, 1079));
    int silent = (int)SendMessageA(GetDlgItem(general, 1079), BM_GETCHECK, 0, 0);
    SendMessageA(GetDlgItem(general, 1079), BM_CLICK, 0, 0);
    ASSERT_TRUE(Choose(dlg, 4));
    HWND window = VisiblePage(dlg);
    HWND newWindow = GetDlgItem(window, 1104);
    ASSERT_EQ(11, (int)SendMessageA(newWindow, CB_GETCOUNT, 0, 0)) << "the template's list data";
    SetWindowTextA(GetDlgItem(window, 1249), "90");
    SendMessageA(GetDlgItem(window, 1155), CB_SETCURSEL, 0, 0);
    before = ProfileEntries(m_profile);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
    ASSERT_TRUE(Closed(dlg));
    Settle();
    changed = Changed(before, ProfileEntries(m_profile));
    EXPECT_EQ(silent ? "0" : "1", changed["settings/Silent"]);
    EXPECT_EQ("90", changed["settings/MonitorTrans"]);
    EXPECT_EQ("0", changed["settings/CloseSequence"]);
    for (const auto& e : changed)
        EXPECT_TRUE(e.first == "settings/Silent" || e.first == "settings/MonitorTrans" ||
                    e.first == "settings/CloseSequence" || e.first.find("settings/skin") == 0)
            << e.first << "=" << e.second;

    // The running program holds the new values: the next opening shows them.
    dlg = Open();
    ASSERT_NE(nullptr, dlg);
    window = VisiblePage(dlg);
    EXPECT_EQ("90", WindowText(GetDlgItem(window, 1249)));
    EXPECT_EQ(0, (int)SendMessageA(GetDlgItem(window, 1155), CB_GETCURSEL, 0, 0));
    ASSERT_TRUE(Choose(dlg, 0));
    EXPECT_EQ(silent ? 0 : 1, (int)SendMessageA(GetDlgItem(VisiblePage(dlg), 1079), BM_GETCHECK, 0, 0));
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
    EXPECT_TRUE(Closed(dlg));
}

}  // namespace
