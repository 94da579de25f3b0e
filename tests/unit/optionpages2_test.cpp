// The Save, Download, FTP and Other option pages: the download-control rule, the choice of a
// download manager, the hot-key modifiers, one row per control (changed then OK writes
// exactly its keys and registry values), and the pages through their windows in the options
// dialog of the running program.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/Registry.h"
#include "common/Utils.h"
#include "frame/MainFrame.h"
#include "options/OptionPages.h"
#include "options/OptionsDlg.h"
#include "pagetools/PageTools.h"
#include "LanguageFile.h"
#include "TestSupport.h"
#include "AppFolders.h"
#include <memory>
#include "OptionsScript.h"

namespace {

const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kFlashKey[] =
    "Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
// Message that switches the options dialog to another page; Show passes the page number as its
// wParam, and the FTP test checks that m_nCurPage follows it.
const UINT kShowPage = 0x8064;

// ---- Pure rules ------------------------------------------------------------------------------

TEST(DownloadControlTest, TheSixSwitchesBuildTheFlagsFromNothing)
{
    // Build the flags from the switches and check them: images, sounds and videos add 0x10, 0x20
    // and 0x40 when on, while script, Java and ActiveX add 0x80, 0x100 and 0x200 when off. All six
    // on gives 0x70, and all six zero gives 0x380.
    DownloadSwitches all;
    all.images = all.sounds = all.videos = all.script = all.java = all.activex = 1;
    EXPECT_EQ(0x70u, DownloadControlOf(all));
    EXPECT_EQ(0x380u, DownloadControlOf(DownloadSwitches()));
    DownloadSwitches noScript = all;
    noScript.script = 0;
    EXPECT_EQ(0xF0u, DownloadControlOf(noScript));
    DownloadSwitches noJava = all;
    noJava.java = 0;
    EXPECT_EQ(0x170u, DownloadControlOf(noJava));
    DownloadSwitches noActiveX = all;
    noActiveX.activex = 0;
    EXPECT_EQ(0x270u, DownloadControlOf(noActiveX));

    // Each bit shows in its own box; bits outside the six are not kept.
    for (UINT flags : {0x10u, 0x20u, 0x40u, 0x80u, 0x100u, 0x200u, 0x3F0u, 0u})
        EXPECT_EQ(flags, DownloadControlOf(DownloadSwitchesOf(flags))) << flags;
    // 0x40000 and 0x1000 lie outside the six bits and are dropped. 0x90 is kept, because it is
    // images on (0x10) plus scripts off (0x80).
    EXPECT_EQ(0x90u, DownloadControlOf(DownloadSwitchesOf(0x40000u | 0x1000u | 0x90u)));
    // 0x10|0x380 reads as images on, with scripts, Java and ActiveX off; sounds has no bit set, so
    // it reads as off.
    DownloadSwitches images = DownloadSwitchesOf(0x10 | 0x380);
    EXPECT_EQ(1, images.images);
    EXPECT_EQ(0, images.sounds);
    EXPECT_EQ(0, images.script);
}

TEST(DownloadManagerTest, AManagerWithoutAScriptCannotBeChosen)
{
    // Each case gives the stored manager index and its stored script, then the index and script
    // that ChooseDownloadManager should pick.
    struct Case
    {
        int index;
        const char* stored;
        int chosen;
        const char* script;
    };
    // An empty script falls back to index 0 with no script. Index 0 keeps no script even when one
    // is stored. Each literal backslash-n in a stored script becomes CR LF.
    const Case cases[] = {
        {2, "", 0, ""},
        {2, "x();\\ny()", 2, "x();\r\ny()"},
        {0, "x()", 0, ""},
        {1, "a\\nb\\nc", 1, "a\r\nb\r\nc"},
        // A double-byte character whose second byte is a backslash is no "\n".
        {1, "\x81\x5Cn", 1, "\x81\x5Cn"},
    };
    for (const Case& c : cases) {
        DownloadManagerChoice choice = ChooseDownloadManager(c.index, c.stored);
        EXPECT_EQ(c.chosen, choice.index) << c.stored;
        EXPECT_EQ(c.script, choice.script.str()) << c.stored;
    }
}

TEST(HotKeyModifiersTest, AltAndShiftSwapAndOnlyThreeBitsConvert)
{
    // Each pair is RegisterHotKey modifiers, then hot key control flags. MOD_ALT (1) and
    // HOTKEYF_ALT (4) swap with MOD_SHIFT (4) and HOTKEYF_SHIFT (1), while Control is 2 in both.
    // For example, Alt+Shift is 5 on one side and 5 on the other, and Ctrl+Shift is 6 against 3.
    const std::pair<UINT, WORD> pairs[] = {{1, 4}, {2, 2}, {5, 5}, {6, 3}, {4, 1}, {3, 6}, {7, 7}, {0, 0}};
    for (auto p : pairs) {
        EXPECT_EQ(p.second, HotKeyFlagsOfModifiers(p.first)) << p.first;
        EXPECT_EQ(p.first, ModifiersOfHotKeyFlags(p.second)) << p.second;
    }
    // HOTKEYF_EXT and MOD_WIN have no counterpart on the other side, so they convert to nothing,
    // while the other bits alongside them still convert.
    EXPECT_EQ(0u, ModifiersOfHotKeyFlags(HOTKEYF_EXT));
    EXPECT_EQ((UINT)MOD_CONTROL, ModifiersOfHotKeyFlags(HOTKEYF_EXT | HOTKEYF_CONTROL));
    EXPECT_EQ(0, HotKeyFlagsOfModifiers(MOD_WIN));
}

// ---- OK over every control ---------------------------------------------------------------------

class LastPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders guard is set up before the first frame, so MakeFrame can point the program
        // folders at its temporary folder through it.
        m_folders.reset(new plenqtest::AppFoldersGuard);
        MakeFrame();
    }
    void TearDown() override
    {
        // The frame is destroyed first, while the folder and profile it was given still exist; the
        // folder itself goes last.
        m_frame.reset();
        m_folders.reset();
        m_folder.reset();
        XTPSkinManager()->RemoveAllSkins();
    }

    // A fresh program folder with its save folders, an empty profile and a frame without a
    // window; the system browser plays animations and runs Flash.
    void MakeFrame()
    {
        // The old frame goes before its folder is replaced, so it never outlives the folder it
        // points at.
        m_frame.reset();
        m_folder.reset(new plenqtest::TempFolder("plenq_pages2"));
        m_profile = *m_folder / "PlenqExplorer.ini";
        plenqtest::AppFoldersGuard::PointAt(m_folder->Path(), m_profile);
        m_frame.reset(new CMainFrame);
        m_frame->m_strAppPath = m_folder->Path().c_str();
        m_frame->Skins().m_strSystemThemeFolder = (*m_folder / "Themes\\").c_str();
        // 0x70 means all six download switches are on, so an unchanged Download page writes no
        // DefaultProperty on OK (see the "unchanged" row).
        m_frame->FrameOptions().m_dwDefaultProperty = 0x70;
        // Animations and Flash start switched on in the registry, so a row writes these values
        // only when it turns a switch off.
        WriteRegString(HKEY_CURRENT_USER, kIeMain, "Play_Animations", "yes");
        WriteRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags", 0);
    }

    // Runs one OK: fill the pages from the frame, apply the optional change, then apply the pages
    // back. It returns every entry in the profile afterwards, so an entry already in the file
    // before OK also appears.
    std::set<std::string> WrittenAfterOk(const std::function<void(COptionPages&)>& change)
    {
        COptionPages pages;
        FillOptionPages(pages, *m_frame);
        if (change) change(pages);
        ApplyOptionPages(pages, *m_frame);
        std::set<std::string> written;
        // Entries under settings/ whose name holds "/skin" are left out; the comparison covers the
        // 9 characters of "settings/".
        for (const std::string& e : plenqtest::ProfileEntries(m_profile))
            if (e.compare(0, 9, "settings/") != 0 || e.find("/skin") == std::string::npos) written.insert(e);
        return written;
    }
    std::string Profile(const char* section, const char* key, const std::string& file = "")
    {
        char value[1024] = "";
        GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, (file.empty() ? m_profile : file).c_str());
        return value;
    }

    std::unique_ptr<plenqtest::TempFolder> m_folder;
    std::string m_profile;
    std::unique_ptr<plenqtest::AppFoldersGuard> m_folders;
    std::unique_ptr<CMainFrame> m_frame;
    // Member initialisers run before SetUp, so these two guards are built before MakeFrame first
    // writes the two registry values.
    plenqtest::RegValueGuard m_animations{HKEY_CURRENT_USER, kIeMain, "Play_Animations"};
    plenqtest::RegValueGuard m_flash{HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags"};
};

struct ControlRow
{
    // Label printed with each failed check. "1068o" keeps the Other page's control apart from the
    // Save page's 1068.
    const char* control;
    std::function<void(COptionPages&)> change;
    std::vector<std::string> written;  // "section/key=value"; {F} stands for the program folder
    const char* animations;            // "Play_Animations" afterwards
    DWORD flash;                       // "Compatibility Flags" afterwards
};

// Each row changes one page field, or none, on a fresh frame and profile. It then checks the exact
// set of profile entries after OK and the two registry values. A DefaultProperty value is 0x70
// with one switch flipped: images off clears 0x10 and gives 96, and Java off adds 0x100 and gives
// 368.
TEST_F(LastPagesTest, EachControlChangedWritesExactlyItsKeysAndRegistryValues)
{
    std::vector<ControlRow> rows = {
        {"unchanged", nullptr, {}, "yes", 0},
        // Download
        {"1057", [](COptionPages& p) { p.down.m_switches.images = 0; }, {"settings/DefaultProperty=96"}, "yes", 0},
        {"1058", [](COptionPages& p) { p.down.m_switches.sounds = 0; }, {"settings/DefaultProperty=48"}, "yes", 0},
        {"1059", [](COptionPages& p) { p.down.m_switches.videos = 0; }, {"settings/DefaultProperty=80"}, "yes", 0},
        {"1060", [](COptionPages& p) { p.down.m_switches.script = 0; }, {"settings/DefaultProperty=240"}, "yes", 0},
        {"1061", [](COptionPages& p) { p.down.m_switches.java = 0; }, {"settings/DefaultProperty=368"}, "yes", 0},
        {"1062", [](COptionPages& p) { p.down.m_switches.activex = 0; }, {"settings/DefaultProperty=624"}, "yes", 0},
        {"1168", [](COptionPages& p) { p.down.m_bAnimations = 0; }, {}, "no", 0},
        {"1170", [](COptionPages& p) { p.down.m_bFlash = 0; }, {}, "yes", 1024},
        {"1215", [](COptionPages& p) { p.down.m_nDownAll = 2; }, {"settings/DownAll=2"}, "yes", 0},
        // FTP
        {"1279-1281", [](COptionPages& p) { p.ftp.m_nFtpOpenType = 2; }, {"ftpopen/FtpOpenType=2"}, "yes", 0},
        {"1337", [](COptionPages& p) { p.ftp.m_strFtpExePath = "C:\\ftp\\ftp.exe"; },
         {"ftpopen/FtpExePath=C:\\ftp\\ftp.exe"}, "yes", 0},
        // Save
        {"1067", [](COptionPages& p) { p.save.m_strDefaultDir = ".\\s"; }, {"settings/DefaultDir=.\\s\\"}, "yes", 0},
        {"1068", [](COptionPages& p) { p.save.m_strDefaultDirSort = "C:\\sorted"; },
         {"settings/DefaultDirSort=C:\\sorted\\"}, "yes", 0},
        {"1169", [](COptionPages& p) { p.save.m_strImagePath = ""; }, {"settings/ImagePath=.\\"}, "yes", 0},
        {"1175", [](COptionPages& p) { p.save.m_nAutoSave = 5; }, {"settings/AutoSave=5"}, "yes", 0},
        {"1176", [](COptionPages& p) { p.save.m_bCateWithSite = 0; }, {"settings/CateWithSite=0"}, "yes", 0},
        {"1177", [](COptionPages& p) { p.save.m_bImgCateWithSite = 0; }, {"settings/ImgCateWithSite=0"}, "yes", 0},
        {"1178", [](COptionPages& p) { p.save.m_bNameByTitle = 0; }, {"settings/NameByTitle=0"}, "yes", 0},
        {"1179", [](COptionPages& p) { p.save.m_bSavePageByDate = 1; }, {"settings/SavePageByDate=1"}, "yes", 0},
        {"1180", [](COptionPages& p) { p.save.m_bShowSortSaveDlg = 0; }, {}, "yes", 0},
        // Other
        {"1073", [](COptionPages& p) { p.other.m_strCE1 = "ftp://"; }, {"domains/CE1=ftp://"}, "yes", 0},
        {"1068o", [](COptionPages& p) { p.other.m_strCE2 = ".org"; }, {"domains/CE2=.org"}, "yes", 0},
        {"1071", [](COptionPages& p) { p.other.m_strSE1 = "s."; }, {"domains/SE1=s."}, "yes", 0},
        {"1072", [](COptionPages& p) { p.other.m_strSE2 = ".cn"; }, {"domains/SE2=.cn"}, "yes", 0},
        {"1069", [](COptionPages& p) { p.other.m_strCSE1 = "c."; }, {"domains/CSE1=c."}, "yes", 0},
        {"1070", [](COptionPages& p) { p.other.m_strCSE2 = ".net"; }, {"domains/CSE2=.net"}, "yes", 0},
        {"1242-1243", [](COptionPages& p) { p.other.m_nMenuStyle = 1; }, {"settings/MenuStyle=1"}, "yes", 0},
        {"1076", [](COptionPages& p) { p.other.m_bShowTrayIcon = 1; }, {"settings/ShowTrayIcon=1"}, "yes", 0},
        {"1222", [](COptionPages& p) { p.other.m_bMinimizeToTray = 1; }, {"settings/MinimizeToTray=1"}, "yes", 0},
        {"1223", [](COptionPages& p) { p.other.m_bCloseToTray = 1; }, {"settings/CloseToTray=1"}, "yes", 0},
        {"1224", [](COptionPages& p) { p.other.m_bCloseAllWhenCloseToTray = 1; },
         {"settings/CloseAllWhenCloseToTray=1"}, "yes", 0},
    };
    // MakeFrame for each row gives a new folder and an empty profile, so one row's writes cannot
    // show up in the next row's set.
    for (const ControlRow& row : rows) {
        MakeFrame();
        std::set<std::string> written = WrittenAfterOk(row.change);
        std::set<std::string> expected(row.written.begin(), row.written.end());
        EXPECT_EQ(expected, written) << row.control;
        EXPECT_STREQ(row.animations, ReadRegString(HKEY_CURRENT_USER, kIeMain, "Play_Animations")) << row.control;
        EXPECT_EQ(row.flash, ReadRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags")) << row.control;
    }
}

TEST_F(LastPagesTest, OkStoresWhatTheRowsSayAndTurnsTheRegistrySwitchesBack)
{
    // Path() ends in a backslash, so "s\\" appended to it is the same folder that ".\\s" names
    // relative to the program.
    const std::string F = m_folder->Path();
    WrittenAfterOk([](COptionPages& p) {
        p.save.m_strDefaultDir = ".\\s";
        p.save.m_bShowSortSaveDlg = 0;
        p.down.m_switches = DownloadSwitches();
        p.other.m_bShowTrayIcon = 1;
    });
    // The relative default folder is stored with a trailing backslash in the frame options. The
    // program's save path is that folder resolved against the program folder.
    EXPECT_EQ(F + "s\\", theApp.m_strSavePath.str());
    EXPECT_EQ(".\\s\\", m_frame->FrameOptions().m_strDefaultDir.str());
    // The sort-save dialog switch changes only the frame options. Its row in the table above
    // writes no profile entry.
    EXPECT_EQ(0, m_frame->FrameOptions().m_bShowSortSaveDlg);
    EXPECT_EQ(0x380u, m_frame->FrameOptions().m_dwDefaultProperty);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bShowTrayIcon);

    // A stored folder is shown as stored; the same folder typed again changes nothing.
    MakeFrame();
    const std::string G = m_folder->Path();
    // Written before filling the pages, so the Save page reads the sort folder from the profile
    // rather than from the frame.
    WritePrivateProfileStringA("Settings", "DefaultDirSort", ".\\My Html Sort", m_profile.c_str());
    {
        COptionPages pages;
        FillOptionPages(pages, *m_frame);
        EXPECT_EQ(".\\My Html Sort", pages.save.m_strDefaultDirSort.str());
        // With no DefaultDir in the profile, the page shows the program folder's "My Html\\".
        EXPECT_EQ(G + "My Html\\", pages.save.m_strDefaultDir.str());
    }
    // OK with nothing changed leaves only the entry that was already there, with its value as
    // stored.
    EXPECT_EQ(std::set<std::string>{"settings/DefaultDirSort=.\\My Html Sort"}, WrittenAfterOk(nullptr));

    // Animations and Flash back on.
    MakeFrame();
    // Both switches start off in the registry, so the page shows them cleared, and OK with them
    // set turns both values back on.
    WriteRegString(HKEY_CURRENT_USER, kIeMain, "Play_Animations", "no");
    WriteRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags", 1024);
    WrittenAfterOk([](COptionPages& p) {
        EXPECT_EQ(0, p.down.m_bAnimations);
        EXPECT_EQ(0, p.down.m_bFlash);
        p.down.m_bAnimations = 1;
        p.down.m_bFlash = 1;
    });
    EXPECT_STREQ("yes", ReadRegString(HKEY_CURRENT_USER, kIeMain, "Play_Animations"));
    EXPECT_EQ(0u, ReadRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags"));
}

// ---- The pages through their windows -----------------------------------------------------------

std::vector<std::string> g_messages;
// The reply the hooked message box gives. Tests set IDNO or IDYES to answer a question and return
// it to IDOK afterwards.
int g_answer = IDOK;
// Message box hook: it records each text in g_messages instead of showing a window, and returns
// g_answer as the user's choice.
int RecordMessageBox(HWND, const char* text, const char*, UINT)
{
    g_messages.push_back(text ? text : "");
    return g_answer;
}

// Forwards to the frame's host, and counts the default-browser button instead of asking.
class CountingHost : public IOtherPageHost
{
public:
    explicit CountingHost(std::unique_ptr<IOtherPageHost> real) : m_real(std::move(real)) {}
    BOOL RegisterBossKey(UINT modifiers, UINT key) override { return m_real->RegisterBossKey(modifiers, key); }
    void SaveBossKey(int modifiers, int key) override { m_real->SaveBossKey(modifiers, key); }
    // Counts the calls instead of passing them on, so the default-browser button never reaches the
    // real host.
    void RegisterFileTypes() override { ++registrations; }
    int registrations = 0;

private:
    std::unique_ptr<IOtherPageHost> m_real;
};

class LastPageWindowsTest : public LastPagesTest
{
protected:
    void SetUp() override
    {
        LastPagesTest::SetUp();
        // The options dialog needs the tree view and hot key control classes registered before it
        // is created.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES | ICC_HOTKEY_CLASS};
        InitCommonControlsEx(&icc);
        g_messages.clear();
        g_answer = IDOK;
        AfxSetMessageBoxHook(RecordMessageBox);
        // Without the built program's resources the dialogs cannot load, so the fatal assertion
        // stops the test here.
        ASSERT_NE(nullptr, plenqtest::ProgramResources()) << "the built program (PLENQ_DIST) is needed";
        AfxSetResourceHandle(plenqtest::ProgramResources());
    }
    void TearDown() override
    {
        // Releases hot key id 0 of the calling thread, so a key held under that id does not
        // outlast the test.
        UnregisterHotKey(nullptr, 0);
        AfxSetResourceHandle(nullptr);
        AfxSetMessageBoxHook(nullptr);
        // Reset so that the next test's dialog does not start from a page remembered from this
        // one.
        LastOptionsPage = 0;
        LastPagesTest::TearDown();
    }
    // Opens the options dialog on a page and runs the script on it.
    void Run(int page, std::function<void(COptionsDlg&)> script)
    {
        plenqtest::RunOptions(*m_frame, page, std::move(script));
    }
    static void Show(COptionsDlg& dlg, int page) { dlg.SendMessage(kShowPage, page); }
    // Looks up the page's window first, so the page must already have been created, either as the
    // opening page or through Show.
    static HWND Item(COptionsDlg& dlg, int page, int id) { return GetDlgItem(dlg.GetPageEntry(page)->pPage->m_hWnd, id); }
    // BM_CLICK goes through the button's normal click handling, so the page reacts as it would to
    // the mouse.
    static void Click(COptionsDlg& dlg, int page, int id) { SendMessageA(Item(dlg, page, id), BM_CLICK, 0, 0); }
    static bool Checked(COptionsDlg& dlg, int page, int id)
    {
        return SendMessageA(Item(dlg, page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static std::string ComboItems(HWND combo)
    {
        std::string all;
        int n = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
        // Joins the items with "|" to give one string that a test can compare in a single check.
        for (int i = 0; i < n; ++i) all += (i ? "|" : "") + plenqtest::ComboItemText(combo, i);
        return all;
    }
    std::string DownManagerIni() { return m_folder->Path() + "DownManager.ini"; }
};

// Sets up DownManager.ini in the program folder. Beta has an empty script, Gamma's script holds a
// literal backslash-n, and entry 4 is missing before Hidden.
TEST_F(LastPageWindowsTest, TheDownloadPageChoosesAManagerAndWritesDownManagerIni)
{
    plenqtest::WriteFileText(DownManagerIni(), "[DownManager]\r\nN1=Alpha\r\nS1=a()\r\nN2=Beta\r\nS2=\r\n"
                                               "N3=Gamma\r\nS3=x();\\ny()\r\nN5=Hidden\r\nS5=h()\r\n");
    // 0xF0 is 0x70 plus 0x80, the scripts-off bit.
    m_frame->FrameOptions().m_dwDefaultProperty = 0xF0;  // everything but scripts
    m_frame->PageTools().Downloads().Manager().index = 1;
    m_frame->PageTools().Downloads().Manager().script = "a()";
    Run(9, [&](COptionsDlg& dlg) {
        HWND list = Item(dlg, 9, IDC_DOWN_MANAGER);
        // Hidden, listed after the gap at 4, is not offered, and Beta is listed even though it has
        // no script.
        EXPECT_EQ("None|Alpha|Beta|Gamma", ComboItems(list));
        EXPECT_EQ(1, SendMessageA(list, CB_GETCURSEL, 0, 0));
        EXPECT_EQ("None|My Computer Page|My Computer Page and Intranet Page", ComboItems(Item(dlg, 9, IDC_DOWN_ALL)));
        // No MonitorFileType is stored, so the page shows this default list.
        EXPECT_EQ(".ZIP;.RAR;.EXE", plenqtest::WindowText(Item(dlg, 9, IDC_DOWN_MONITOR_TYPES)));
        for (int id : {IDC_DOWN_IMAGES, IDC_DOWN_SOUNDS, IDC_DOWN_VIDEOS, IDC_DOWN_JAVA, IDC_DOWN_ACTIVEX})
            EXPECT_TRUE(Checked(dlg, 9, id)) << id;
        EXPECT_FALSE(Checked(dlg, 9, IDC_DOWN_SCRIPT));
        EXPECT_TRUE(Checked(dlg, 9, IDC_DOWN_ANIMATIONS));
        EXPECT_TRUE(Checked(dlg, 9, IDC_DOWN_FLASH));
        // Beta has no script: it cannot be chosen.
        SendMessageA(list, CB_SETCURSEL, 2, 0);
        SetWindowTextA(Item(dlg, 9, IDC_DOWN_MONITOR_TYPES), ".zip;.7z");
        // Script is already unchecked, so clicking these five leaves every box clear, which gives
        // 0x380 (896). Clicking Flash turns it off, which sets 1024.
        for (int id : {IDC_DOWN_IMAGES, IDC_DOWN_SOUNDS, IDC_DOWN_VIDEOS, IDC_DOWN_JAVA, IDC_DOWN_ACTIVEX})
            Click(dlg, 9, id);
        Click(dlg, 9, IDC_DOWN_FLASH);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(0, m_frame->PageTools().Downloads().Manager().index);
    EXPECT_EQ("", m_frame->PageTools().Downloads().Manager().script.str());
    EXPECT_EQ("0", Profile("DownManager", "ManagerIndex", DownManagerIni()));
    // The typed list is stored in upper case, both in the frame and in DownManager.ini.
    EXPECT_EQ(".ZIP;.7Z", m_frame->PageTools().Downloads().Manager().watchedTypes.str());
    EXPECT_EQ(".ZIP;.7Z", Profile("DownManager", "MonitorFileType", DownManagerIni()));
    EXPECT_EQ("896", Profile("Settings", "DefaultProperty")) << "nothing checked: 0x380";
    EXPECT_EQ(1024u, ReadRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags"));

    // Gamma's script takes CR LF for its "\n"; Cancel afterwards changes nothing.
    Run(9, [&](COptionsDlg& dlg) {
        // The dialog opens on index 0, the choice stored by the previous OK.
        EXPECT_EQ(0, SendMessageA(Item(dlg, 9, IDC_DOWN_MANAGER), CB_GETCURSEL, 0, 0));
        SendMessageA(Item(dlg, 9, IDC_DOWN_MANAGER), CB_SETCURSEL, 3, 0);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(3, m_frame->PageTools().Downloads().Manager().index);
    EXPECT_EQ("x();\r\ny()", m_frame->PageTools().Downloads().Manager().script.str());
    EXPECT_EQ("3", Profile("DownManager", "ManagerIndex", DownManagerIni()));
    // Cancel leaves both the manager index and the watched types as the previous OK stored them.
    Run(9, [&](COptionsDlg& dlg) {
        SendMessageA(Item(dlg, 9, IDC_DOWN_MANAGER), CB_SETCURSEL, 1, 0);
        SetWindowTextA(Item(dlg, 9, IDC_DOWN_MONITOR_TYPES), ".exe");
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(3, m_frame->PageTools().Downloads().Manager().index);
    EXPECT_EQ("3", Profile("DownManager", "ManagerIndex", DownManagerIni()));
    EXPECT_EQ(".ZIP;.7Z", Profile("DownManager", "MonitorFileType", DownManagerIni()));
}

TEST_F(LastPageWindowsTest, TheFtpAndSavePagesEnableBrowseAndConfirm)
{
    // FtpOpenType 1 starts the FTP page in the mode with the client path and browse button
    // disabled; AutoSave 3 selects the fourth save type.
    m_frame->FrameOptions().m_nFtpOpenType = 1;
    m_frame->FrameOptions().m_nAutoSave = 3;
    // Static because the replacement functions below are captureless lambdas converted to function
    // pointers, which can reach a static but cannot capture a local.
    static std::string picked;
    picked = m_folder->Path() + "Picked";
    // Saved here so that the real file chooser can be put back after the dialog closes.
    auto chooseFile = CFtpProp::s_pfnChooseFile;
    CFtpProp::s_pfnChooseFile = [](HWND, CString& path) -> BOOL {
        path = "C:\\ftp\\client.exe";
        return TRUE;
    };
    CSaveProp::s_pfnBrowseForFolder = [](HWND, CString& path) -> BOOL {
        path = picked.c_str();
        return TRUE;
    };
    Run(9, [&](COptionsDlg& dlg) {
        Show(dlg, 10);
        EXPECT_EQ(10, dlg.m_nCurPage);
        EXPECT_FALSE(IsWindowEnabled(Item(dlg, 10, IDC_FTP_CLIENT_PATH)));
        EXPECT_FALSE(IsWindowEnabled(Item(dlg, 10, IDC_FTP_BROWSE)));
        // Choosing the client enables its path and browse button; choosing the browser disables
        // them again.
        Click(dlg, 10, IDC_FTP_IN_CLIENT);
        EXPECT_TRUE(IsWindowEnabled(Item(dlg, 10, IDC_FTP_CLIENT_PATH)));
        EXPECT_TRUE(IsWindowEnabled(Item(dlg, 10, IDC_FTP_BROWSE)));
        Click(dlg, 10, IDC_FTP_IN_BROWSER);
        EXPECT_FALSE(IsWindowEnabled(Item(dlg, 10, IDC_FTP_CLIENT_PATH)));
        Click(dlg, 10, IDC_FTP_IN_CLIENT);
        // The stubbed chooser fills the path without opening a window.
        Click(dlg, 10, IDC_FTP_BROWSE);
        EXPECT_EQ("C:\\ftp\\client.exe", plenqtest::WindowText(Item(dlg, 10, IDC_FTP_CLIENT_PATH)));

        Show(dlg, 8);
        HWND type = Item(dlg, 8, IDC_SAVE_TYPE);
        EXPECT_EQ("Whole Web Page(.htm, .html)|Whole Web Page(.mht)|Original Page HTML|Save Whole Content|"
                  "Web Page HTML|Text File(.txt)",
                  ComboItems(type));
        EXPECT_EQ(3, SendMessageA(type, CB_GETCURSEL, 0, 0));
        // The fresh program folder's "My Pictures\\" is what the Save page shows when no ImagePath
        // is stored.
        EXPECT_EQ(m_folder->Path() + "My Pictures\\", plenqtest::WindowText(Item(dlg, 8, IDC_SAVE_IMAGE_DIR)));
        Click(dlg, 8, IDC_SAVE_IMAGE_BROWSE);
        EXPECT_EQ(picked, plenqtest::WindowText(Item(dlg, 8, IDC_SAVE_IMAGE_DIR)));
        SendMessageA(type, CB_SETCURSEL, 1, 0);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    CFtpProp::s_pfnChooseFile = chooseFile;
    CSaveProp::s_pfnBrowseForFolder = BrowseForFolder;
    // Choosing the client mode is stored as 2.
    EXPECT_EQ("2", Profile("FtpOpen", "FtpOpenType"));
    EXPECT_EQ("C:\\ftp\\client.exe", Profile("FtpOpen", "FtpExePath"));
    // The picked folder gains a trailing backslash both in the profile and in the application's
    // image path.
    EXPECT_EQ(picked + "\\", Profile("Settings", "ImagePath"));
    EXPECT_EQ(picked + "\\", theApp.m_strImagePath.str());
    EXPECT_EQ("1", Profile("Settings", "AutoSave"));
    // The default folder was not touched, so OK writes no DefaultDir.
    EXPECT_EQ("<none>", Profile("Settings", "DefaultDir"));
}

TEST_F(LastPageWindowsTest, TheOtherPageSetsTheHotKeyAtOnceAndMirrorsTheTraySwitches)
{
    // Another window holds Ctrl+Alt+F11.
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Id 7 on another window holds Ctrl+Alt+F11, so the page's attempt to take that key must fail.
    ASSERT_TRUE(RegisterHotKey(other, 7, MOD_CONTROL | MOD_ALT, VK_F11));
    CountingHost* host = nullptr;
    Run(15, [&](COptionsDlg& dlg) {
        auto* page = dynamic_cast<COtherProp*>(dlg.GetPageEntry(15)->pPage);
        ASSERT_TRUE(page && page->m_hWnd);
        // The host is moved into the counter, and the page owns it from here on, so the raw
        // pointer stays valid only while the dialog lives.
        host = new CountingHost(std::move(page->m_pHost));
        page->m_pHost.reset(host);
        HWND hotKey = Item(dlg, 15, IDC_OTHER_HOTKEY);
        // A fresh profile: Ctrl with the key 192.
        EXPECT_EQ(MAKEWORD(192, HOTKEYF_CONTROL), LOWORD(SendMessageA(hotKey, HKM_GETHOTKEY, 0, 0)));

        // Alt+Shift in the control's flags becomes MOD_ALT|MOD_SHIFT, which is 5, and VK_F12 is
        // 123. Set applies the key at once, without OK, as the profile and the refused
        // registration show.
        SendMessageA(hotKey, HKM_SETHOTKEY, MAKEWORD(VK_F12, HOTKEYF_ALT | HOTKEYF_SHIFT), 0);
        Click(dlg, 15, IDC_OTHER_HOTKEY_SET);
        EXPECT_EQ("5", Profile("Settings", "ShowHideModifiers"));
        EXPECT_EQ("123", Profile("Settings", "ShowHideKey"));
        EXPECT_FALSE(RegisterHotKey(other, 8, MOD_ALT | MOD_SHIFT, VK_F12)) << "the frame holds it";

        // A key another program holds is refused and the previous one registered again.
        SendMessageA(hotKey, HKM_SETHOTKEY, MAKEWORD(VK_F11, HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
        Click(dlg, 15, IDC_OTHER_HOTKEY_SET);
        EXPECT_EQ("5", Profile("Settings", "ShowHideModifiers"));
        EXPECT_FALSE(RegisterHotKey(other, 8, MOD_ALT | MOD_SHIFT, VK_F12)) << "the previous key is back";
        EXPECT_EQ(5, m_frame->FrameOptions().m_nShowHideModifiers);

        // No empty hot key without Yes.
        SendMessageA(hotKey, HKM_SETHOTKEY, 0, 0);
        g_answer = IDNO;
        Click(dlg, 15, IDC_OTHER_HOTKEY_SET);
        EXPECT_EQ(MAKEWORD(VK_F12, HOTKEYF_ALT | HOTKEYF_SHIFT), LOWORD(SendMessageA(hotKey, HKM_GETHOTKEY, 0, 0)));
        EXPECT_EQ("123", Profile("Settings", "ShowHideKey"));
        SendMessageA(hotKey, HKM_SETHOTKEY, 0, 0);
        g_answer = IDYES;
        Click(dlg, 15, IDC_OTHER_HOTKEY_SET);
        EXPECT_EQ("0", Profile("Settings", "ShowHideModifiers"));
        EXPECT_EQ("0", Profile("Settings", "ShowHideKey"));
        EXPECT_TRUE(RegisterHotKey(other, 8, MOD_ALT | MOD_SHIFT, VK_F12)) << "the frame let it go";
        g_answer = IDOK;

        // The default-browser button goes through the host's RegisterFileTypes, which the counter
        // records without acting.
        Click(dlg, 15, IDC_OTHER_SET_DEFAULT);
        EXPECT_EQ(1, host->registrations);

        // The tray icon's switch takes the two tray behaviours with it.
        Click(dlg, 15, IDC_OTHER_SHOW_TRAY);
        for (int id : {IDC_OTHER_SHOW_TRAY, IDC_OTHER_MINIMIZE_TO_TRAY, IDC_OTHER_CLOSE_TO_TRAY})
            EXPECT_TRUE(Checked(dlg, 15, id)) << id;
        EXPECT_FALSE(Checked(dlg, 15, IDC_OTHER_CLOSE_ALL_TO_TRAY));
        Click(dlg, 15, IDC_OTHER_MENU_OFFICE);
        SetWindowTextA(Item(dlg, 15, IDC_OTHER_SE2), ".org");
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    // Four boxes in order: the success notice, the taken key, and the two empty-key questions (No,
    // then Yes).
    ASSERT_EQ(4u, g_messages.size());
    CString ok, taken, ask;
    LoadLangString(ok, IDS_HOTKEY_SET_OK);
    LoadLangString(taken, IDS_HOTKEY_TAKEN);
    LoadLangString(ask, IDS_HOTKEY_ASK_NULL);
    EXPECT_EQ(ok.str(), g_messages[0]);
    EXPECT_EQ(taken.str(), g_messages[1]);
    EXPECT_EQ(ask.str(), g_messages[2]);
    EXPECT_EQ(ask.str(), g_messages[3]);
    EXPECT_EQ("1", Profile("Settings", "ShowTrayIcon"));
    EXPECT_EQ("1", Profile("Settings", "MinimizeToTray"));
    EXPECT_EQ("1", Profile("Settings", "CloseToTray"));
    // Fields left unchanged write nothing, so their keys are still missing after OK.
    EXPECT_EQ("<none>", Profile("Settings", "CloseAllWhenCloseToTray"));
    EXPECT_EQ("1", Profile("Settings", "MenuStyle"));
    EXPECT_EQ(".org", Profile("Domains", "SE2"));
    EXPECT_EQ("<none>", Profile("Domains", "CE1"));
    UnregisterHotKey(other, 7);
    UnregisterHotKey(other, 8);
    DestroyWindow(other);
}

TEST_F(LastPageWindowsTest, ThePagesTakeTheirTextsFromTheLanguageFile)
{
    // Each section is named after one page's dialog and maps control ids to texts. The StringTable
    // entry replaces the manager list's first item.
    plenqtest::LanguageFileLoaded language("pages2",
        "[DialogSaveProp]\r\n1411=Save here:\r\n\r\n[DialogDownProp]\r\n1057=Pictures\r\n\r\n"
        "[DialogFtpProp]\r\n1281=Client\r\n\r\n[DialogOtherProp]\r\n1284=Apply\r\n\r\n"
        "[StringTable]\r\n61348=(none)\r\n");
    Run(8, [&](COptionsDlg& dlg) {
        EXPECT_EQ("Save here:", plenqtest::WindowText(Item(dlg, 8, IDC_SAVE_DIR_LABEL)));
        Show(dlg, 9);
        EXPECT_EQ("Pictures", plenqtest::WindowText(Item(dlg, 9, IDC_DOWN_IMAGES)));
        // Only one item is listed, because the fresh folder has no DownManager.ini.
        EXPECT_EQ("(none)", ComboItems(Item(dlg, 9, IDC_DOWN_MANAGER)));
        Show(dlg, 10);
        EXPECT_EQ("Client", plenqtest::WindowText(Item(dlg, 10, IDC_FTP_IN_CLIENT)));
        Show(dlg, 15);
        EXPECT_EQ("Apply", plenqtest::WindowText(Item(dlg, 15, IDC_OTHER_HOTKEY_SET)));
        // Cancel closes the dialog without applying the pages, so nothing is written.
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

}  // namespace
