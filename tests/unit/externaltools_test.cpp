// The external tools: plug-in description files, command preparation, "$current_url",
// section ExUtils and the plug-in scan on real files; running, starting and closing entries
// through a host of the test's own (real processes: the recorder beside the tests); the Set
// External Toolbar dialog driven by control messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include <algorithm>
#include "TestSupport.h"
#include "NullSeam.h"
#include "ScriptedDialog.h"
#include "exttools/ExternalTools.h"
#include "exttools/ExternalToolsDlg.h"
#include "address/AddressBar.h"
#include "common/Options.h"
#include "controls/OwnerDrawMenu.h"

using namespace plenqtest;

namespace {

// Writes a plugin description under root\folder, made of a [General] header followed by the given
// keys, and returns the file's full path. CreateDirectoryA's result is ignored, so a folder that
// already exists is reused, as the bad-name loop below does with folder d.
std::string Plugin(const TempFolder& root, const std::string& folder, const std::string& general,
                   const std::string& fileName = "plugin.ini")
{
    CreateDirectoryA((root.Path() + folder).c_str(), nullptr);
    std::string path = root.Path() + folder + "\\" + fileName;
    WriteFileText(path, "[General]\r\n" + general);
    return path;
}

// Reads a CString through its const char* conversion, so these tests assume the narrow-character
// build. Comparisons go through std::string so gtest prints readable failures.
std::string Str(const CString& s) { return std::string((const char*)s); }

// Returns the test executable's folder with its trailing backslash, e.g. C:\build\tests.exe gives
// C:\build\. With no backslash, rfind gives npos, npos + 1 wraps to 0 and the result is empty.
std::string SelfFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self = path;
    return self.substr(0, self.rfind('\\') + 1);
}

// ---- plugin.ini --------------------------------------------------------------------------------

TEST(PluginFiles, TypeByFileNameTypeAndModuleType)
{
    TempFolder root("plenq_plugins");
    // Each case gets its own folder, p0, p1 and so on, so the differing file names never sit side
    // by side. The cases expect Script to give 1 and EXE to give 2, with case ignored and
    // m2plugin_button counted as a button. A TOOL type, a DLL module, a missing Type or a file not
    // named plugin.ini gives 0.
    struct Case
    {
        const char* file;
        const char* general;
        int type;
    } cases[] = {
        {"plugin.ini", "Type=button\r\nModuleType=Script\r\n", 1},
        {"plugin.ini", "Type=BUTTON\r\nModuleType=EXE\r\n", 2},
        {"plugin.ini", "Type=m2plugin_button\r\nModuleType=exe\r\n", 2},
        {"Plugin.INI", "Type=BUTTON\r\nModuleType=SCRIPT\r\n", 1},
        {"plugin.ini", "Type=TOOL\r\nModuleType=EXE\r\n", 0},
        {"plugin.ini", "Type=BUTTON\r\nModuleType=DLL\r\n", 0},
        {"plugin.ini", "ModuleType=EXE\r\n", 0},
        {"other.ini", "Type=BUTTON\r\nModuleType=EXE\r\n", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = Plugin(root, "p" + std::to_string(n++), c.general, c.file);
        EXPECT_EQ(c.type, GetPluginType(path.c_str())) << c.file << " " << c.general;
    }
    // A path whose folder does not exist also gives 0.
    EXPECT_EQ(0, GetPluginType((root.Path() + "missing\\plugin.ini").c_str()));
}

TEST(PluginFiles, IconPathsAndTargetsStayInsideThePluginFolder)
{
    TempFolder root("plenq_plugins");
    const std::string folder = root.Path() + "a\\";
    // HotIcon wins over Icon when both are present. Every relative name is joined to the folder
    // holding plugin.ini, so FileName=run.exe in folder a yields root\a\run.exe.
    std::string both = Plugin(root, "a", "HotIcon=hot.ico\r\nIcon=icon.ico\r\nFileName=run.exe\r\nName=A\r\n");
    EXPECT_EQ(folder + "hot.ico", Str(GetPluginIconPath(both.c_str())));
    EXPECT_EQ(folder + "hot.ico", Str(GetPluginIconFile(both.c_str())));
    EXPECT_EQ(folder + "run.exe", Str(GetPluginTargetFile(both.c_str())));
    EXPECT_EQ("A", Str(GetPluginName(both.c_str())));
    // With only Icon, the icon path uses it. With neither (folder c), the icon and the target are
    // empty strings.
    std::string iconOnly = Plugin(root, "b", "Icon=icon.ico\r\n");
    EXPECT_EQ(root.Path() + "b\\icon.ico", Str(GetPluginIconPath(iconOnly.c_str())));
    std::string none = Plugin(root, "c", "Name=C\r\n");
    EXPECT_EQ("", Str(GetPluginIconPath(none.c_str())));
    EXPECT_EQ("", Str(GetPluginTargetFile(none.c_str())));

    // Names that leave the folder give nothing to run and no icon.
    for (const char* bad : {"..\\x.exe", "sub\\..\\..\\x.exe", "C:\\x.exe", "\\x.exe", "/x.exe", "c:x.exe", "a/../../x.exe"}) {
        // Folder d serves every bad name: parent steps, drive-absolute, root-relative,
        // forward-slash and drive-relative forms must all come back empty from both the target and
        // the icon lookups.
        std::string path = Plugin(root, "d", std::string("FileName=") + bad + "\r\nIcon=" + bad + "\r\n");
        EXPECT_EQ("", Str(GetPluginTargetFile(path.c_str()))) << bad;
        EXPECT_EQ("", Str(GetPluginIconFile(path.c_str()))) << bad;
    }
    // Names that stay inside the folder are joined as written. A subfolder passes, and .\i.ico
    // keeps its dot segment rather than being normalised.
    std::string sub = Plugin(root, "e", "FileName=bin\\x.exe\r\nIcon=.\\i.ico\r\n");
    EXPECT_EQ(root.Path() + "e\\bin\\x.exe", Str(GetPluginTargetFile(sub.c_str())));
    EXPECT_EQ(root.Path() + "e\\.\\i.ico", Str(GetPluginIconFile(sub.c_str())));
}

// ---- Commands ----------------------------------------------------------------------------------

TEST(ToolCommands, PreparationRemovesQuotesExpandsAndRootsDotBackslash)
{
    // The expected value for the %WINDIR% case is read from the same environment, so the case
    // holds wherever Windows is installed.
    char windir[MAX_PATH] = "";
    GetEnvironmentVariableA("WINDIR", windir, MAX_PATH);
    struct Case
    {
        std::string command, prepared;
    } cases[] = {
        {"\"C:\\a b\\x.exe\"", "C:\\a b\\x.exe"},
        {"\"C:\\x.exe", "C:\\x.exe"},
        {"C:\\x.exe\"", "C:\\x.exe"},
        {"\"%WINDIR%\\notepad.exe\"", std::string(windir) + "\\notepad.exe"},
        {"\".\\tools\\x.exe\"", "Z:\\prog\\tools\\x.exe"},
        {"notepad.exe a.txt", "notepad.exe a.txt"},
        {"\"\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.prepared, Str(PrepareToolCommand(c.command.c_str(), "Z:\\prog\\"))) << c.command;
}

TEST(ToolCommands, CurrentUrlIsOneQuotedArgument)
{
    // The page address becomes one argument wrapped in quotes. A file URL turns into a local path
    // with %20 decoded to a blank. Each embedded double quote becomes %22, so it cannot end the
    // argument early, and the & stays inside the quotes. An empty address gives an empty string,
    // not a pair of quotes.
    struct Case
    {
        const char* address;
        const char* parameter;
    } cases[] = {
        {"file:///C:/My%20Dir/a.htm", "\"C:\\My Dir\\a.htm\""},
        {"http://h/?a=1&b=\"2\"", "\"http://h/?a=1&b=%222%22\""},
        {"http://h/a b\" & calc", "\"http://h/a b%22 & calc\""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.parameter, Str(CurrentUrlParameter(c.address))) << c.address;
}

TEST(ToolCommands, AnExistingFileIsQuotedForCreateProcess)
{
    // The folder name carries a blank, so the file's path needs quoting.
    TempFolder root("plenq tools");
    std::string exe = root.Path() + "my tool.exe";
    WriteFileText(exe, "x");
    // A command naming an existing file is wrapped in quotes whole. A command that is not an
    // existing file, or one already quoted and followed by arguments, passes through unchanged.
    EXPECT_EQ("\"" + exe + "\"", Str(ToolProcessCommandLine(exe.c_str())));
    EXPECT_EQ("notepad.exe a.txt", Str(ToolProcessCommandLine("notepad.exe a.txt")));
    EXPECT_EQ("\"C:\\x.exe\" -a", Str(ToolProcessCommandLine("\"C:\\x.exe\" -a")));
    // The working folder falls back to the command's folder, trailing backslash kept, when the
    // given folder is empty or the relative x. An absolute D:\w is used as given.
    EXPECT_EQ("C:\\dir\\", Str(ToolWorkingFolder("", "C:\\dir\\x.exe")));
    EXPECT_EQ("C:\\dir\\", Str(ToolWorkingFolder("x", "C:\\dir\\x.exe")));
    EXPECT_EQ("D:\\w", Str(ToolWorkingFolder("D:\\w", "C:\\dir\\x.exe")));
}

// ---- Section ExUtils -----------------------------------------------------------------------------

TEST(ExUtils, ReadingStopsAtAGapDropsRepeatsAndKeepsSeparators)
{
    TempFolder root("plenq_exutils");
    const std::string ini = root / "p.ini";
    // Entry 1's command is read back wrapped in quotes, which makes entry 3's quoted command equal
    // to it, so entry 3 is dropped as a repeat. Entries 2 and 4 are separators (name --) and are
    // both kept though they end up adjacent. Entry 6 is missing, so entry 7 is never read and the
    // count is 4.
    WriteFileText(ini,
                  "[ExUtils]\r\n"
                  "name1=One\r\ncmds1=C:\\one.exe\r\npara1=-x\r\npath1=C:\\w\\\r\nsta1=1\r\n"
                  "name2=--\r\ncmds2=\r\n"
                  "name3=Same\r\ncmds3=\"C:\\one.exe\"\r\n"
                  "name4=--\r\n"
                  "name5=Two\r\ncmds5=\"C:\\two.exe\" -a\r\nsta5=1\r\ncls5=0\r\nrun5=1\r\n"
                  "name7=After gap\r\ncmds7=C:\\seven.exe\r\n");
    CExternalToolList list;
    EXPECT_EQ(4, ReadExternalToolList(ini.c_str(), list));
    ASSERT_EQ(4, list.GetCount());
    const CExternalTool* one = list.GetAt(0);
    EXPECT_EQ("One", Str(one->m_strName));
    EXPECT_EQ("\"C:\\one.exe\"", Str(one->m_strCommand));
    EXPECT_EQ("-x", Str(one->m_strParameters));
    EXPECT_EQ("C:\\w\\", Str(one->m_strFolder));
    EXPECT_EQ(1, one->m_bStartWithBrowser);
    EXPECT_EQ(1, one->m_bCloseWithBrowser) << "cls takes sta's value when missing";
    EXPECT_EQ(0, one->m_bRunAfterLoad);
    EXPECT_TRUE(list.GetAt(1)->IsSeparator());
    EXPECT_TRUE(list.GetAt(2)->IsSeparator());
    const CExternalTool* two = list.GetAt(3);
    EXPECT_EQ("\"C:\\two.exe\" -a", Str(two->m_strCommand));
    EXPECT_EQ(1, two->m_bStartWithBrowser);
    EXPECT_EQ(0, two->m_bCloseWithBrowser);
    EXPECT_EQ(1, two->m_bRunAfterLoad);

    // A gap at 3 ends the list.
    WriteFileText(ini, "[ExUtils]\r\nname1=A\r\ncmds1=a.exe\r\nname2=B\r\ncmds2=b.exe\r\nname4=D\r\ncmds4=d.exe\r\n");
    CExternalToolList gap;
    // Entry 4 is never reached, so only A and B are read.
    EXPECT_EQ(2, ReadExternalToolList(ini.c_str(), gap));
}

TEST(ExUtils, TheSaverWritesExactlyItsKeysAndReadsBackTheSame)
{
    TempFolder root("plenq_exutils");
    const std::string ini = root / "p.ini";
    // The old name9/cmds9 pair and an unrelated [Settings] section are in the file beforehand.
    // This shows the saver replaces the whole ExUtils section and leaves other sections alone.
    WriteFileText(ini, "[ExUtils]\r\nname9=old\r\ncmds9=old.exe\r\n[Settings]\r\nKeep=1\r\n");
    CExternalToolList list;
    auto* a = new CExternalTool;
    a->m_strName = "A";
    a->m_strCommand = "\"C:\\Program Files\\a.exe\"";
    list.Add(a);
    auto* b = new CExternalTool;
    b->m_strName = "B";
    b->m_strCommand = "\"C:\\b.exe\" -q";
    b->m_strParameters = "$current_url";
    b->m_strFolder = "C:\\w\\";
    b->m_bStartWithBrowser = 1;
    b->m_bRunAfterLoad = 1;
    // The process id is not written; it reads back as 0 below.
    b->m_dwProcessId = 77;
    list.Add(b);
    auto* c = new CExternalTool;
    c->m_strName = "--";
    list.Add(c);
    WriteExternalToolList(ini.c_str(), list);

    IniContents contents = ReadIni(ini);
    // Entries are renumbered from 1. A, with empty parameters and folder and zero flags, gets only
    // name and cmds. B writes cls2=0 explicitly, which is needed because a missing cls would read
    // back as sta's 1. The separator is written with an empty cmds.
    std::map<std::string, std::string> expected = {
        {"name1", "A"}, {"cmds1", "\"C:\\Program Files\\a.exe\""},
        {"name2", "B"}, {"cmds2", "\"C:\\b.exe\" -q"}, {"para2", "$current_url"}, {"path2", "C:\\w\\"},
        {"sta2", "1"}, {"cls2", "0"}, {"run2", "1"},
        {"name3", "--"}, {"cmds3", ""},
    };
    EXPECT_EQ(expected, contents["ExUtils"]);
    EXPECT_EQ("1", contents["Settings"]["Keep"]);

    // Saved and read again, any number of times: the same commands and flags.
    for (int round = 0; round < 3; ++round) {
        // Each round reads the file, checks it, then writes back what it read, so anything that
        // drifted on each save, such as extra quotes or flipped flags, would show by the third
        // round.
        CExternalToolList again;
        ReadExternalToolList(ini.c_str(), again);
        ASSERT_EQ(3, again.GetCount());
        EXPECT_EQ(Str(a->m_strCommand), Str(again.GetAt(0)->m_strCommand));
        EXPECT_EQ(Str(b->m_strCommand), Str(again.GetAt(1)->m_strCommand));
        EXPECT_EQ(0, again.GetAt(1)->m_bCloseWithBrowser) << "start on, close off stays so";
        EXPECT_EQ(0u, again.GetAt(1)->m_dwProcessId);
        EXPECT_TRUE(again.GetAt(2)->IsSeparator());
        WriteExternalToolList(ini.c_str(), again);
    }
}

TEST(ExUtils, TheListHoldsAtMost256Entries)
{
    TempFolder root("plenq_exutils");
    const std::string ini = root / "p.ini";
    // Writes 260 numbered entries with no gap, more than the list can hold.
    std::string text = "[ExUtils]\r\n";
    for (int i = 1; i <= 260; ++i)
        text += "name" + std::to_string(i) + "=T\r\ncmds" + std::to_string(i) + "=t" + std::to_string(i) + ".exe\r\n";
    WriteFileText(ini, text);
    CExternalToolList list;
    // Reading stops once the list is full at 256 rather than failing, and a further Add reports
    // false.
    EXPECT_EQ(256, ReadExternalToolList(ini.c_str(), list));
    EXPECT_EQ(256, list.GetCount());
    EXPECT_FALSE(list.Add(new CExternalTool));
}

// ---- The plug-in scan ----------------------------------------------------------------------------

TEST(PluginScan, SkipsDefaultAndFoldersWithoutPluginsAndStopsAt250)
{
    // Default is skipped by name, NotOne is not a button and Empty has no plugin.ini, so only Good
    // and Escaping count. Escaping is listed although its FileName leaves the folder; it fails
    // only when run, as a later test shows.
    TempFolder root("plenq_scan");
    Plugin(root, "Default", "Type=BUTTON\r\nModuleType=EXE\r\nName=D\r\n");
    Plugin(root, "NotOne", "Type=TOOL\r\nModuleType=EXE\r\nName=N\r\n");
    CreateDirectoryA((root.Path() + "Empty").c_str(), nullptr);
    std::string good = Plugin(root, "Good", "Type=BUTTON\r\nModuleType=SCRIPT\r\nName=Good one\r\n");
    Plugin(root, "Escaping", "Type=BUTTON\r\nModuleType=EXE\r\nName=Esc\r\nFileName=..\\x.exe\r\n");
    CExternalToolList list;
    EXPECT_EQ(2, ScanPluginFolders(root.Path().c_str(), list));
    ASSERT_EQ(2, list.GetCount());
    // The scan order follows the file system, so the names are sorted before comparing.
    std::vector<std::string> names = {Str(list.GetAt(0)->m_strName), Str(list.GetAt(1)->m_strName)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Esc", "Good one"}), names);
    for (int i = 0; i < 2; ++i)
        if (list.GetAt(i)->m_strName == "Good one") EXPECT_EQ("\"" + good + "\"", Str(list.GetAt(i)->m_strCommand));

    TempFolder many("plenq_scan");
    // There are 251 valid plug-ins here, and the scan stops at 250 entries.
    for (int i = 0; i < 251; ++i) Plugin(many, "p" + std::to_string(i), "Type=BUTTON\r\nModuleType=EXE\r\nName=P\r\n");
    CExternalToolList full;
    EXPECT_EQ(250, ScanPluginFolders(many.Path().c_str(), full));
}

// ---- Running entries through a host of the test's own ---------------------------------------------

class TestHost : public plenqtest::CNullSeam<IExternalToolsHost>
{
public:
    // The host hands out no frame window and no bar. Whatever the tools ask of it is recorded in
    // the public fields below for the tests to read.
    CWnd* GetFrameWnd() override { return nullptr; }
    CFrameOptions& FrameOptions() override { return options; }
    CString ProgramFolder() override { return programFolder.c_str(); }
    CString GetProfilePath() override { return profile.c_str(); }
    HMENU GetToolsSubmenu() override { return menu; }
    CImageList* GetMenuImageList() override { return &images; }
    CIconIndexCache& MenuIconCache() override { return cache; }
    // Appends a plain separator so the menu test can count items.
    void AppendOwnerDrawSeparator(CMenu* m) override { ::AppendMenuA(m->m_hMenu, MF_SEPARATOR, 0, nullptr); }
    void SplitMenuColumns(HMENU) override {}
    void SetCmdUICheck(CCmdUI*, int check) override { lastCheck = check; }
    CToolBar* GetExternalBar() override { return nullptr; }
    void FitExternalBand() override {}
    CChildFrame* ActivePageFrame() override { return activeFrame; }
    CString GetActivePageUrl() override { return pageUrl.c_str(); }
    void RunScriptInView(const CString& block, CChildFrame* frame) override
    {
        scripts.push_back("view:" + Str(block));
        scriptFrames.push_back(frame);
    }
    void RunScriptInTabs(const CString& block) override { scripts.push_back("tabs:" + Str(block)); }
    void OpenInNewTab(const CString& address) override { opened.push_back(Str(address)); }
    // Records each start. A null parameters or folder argument is logged as (null), so passing
    // nothing differs from passing an empty string.
    HINSTANCE ShellOpen(const char* file, const char* parameters, const char* folder) override
    {
        starts.push_back({file ? file : "", parameters ? parameters : "(null)", folder ? folder : "(null)"});
        // Returns shellResult as the instance handle. With the default 42 the tests expect no
        // message, while 2 makes one appear.
        return (HINSTANCE)(INT_PTR)shellResult;
    }

    struct Start
    {
        std::string file, parameters, folder;
    };
    CFrameOptions options;
    std::string programFolder = "C:\\prog\\", profile;
    HMENU menu = nullptr;
    CImageList images;
    CIconIndexCache cache;
    int lastCheck = -1;
    CChildFrame* activeFrame = nullptr;
    std::string pageUrl;
    std::vector<std::string> scripts, opened;
    std::vector<CChildFrame*> scriptFrames;
    std::vector<Start> starts;
    int shellResult = 42;
};

// These are the key states the tool class sees through FakeKeyDown; only Control and Shift can
// read as down.
bool g_ctrl = false, g_shift = false;
bool FakeKeyDown(int key) { return (key == VK_CONTROL && g_ctrl) || (key == VK_SHIFT && g_shift); }
std::vector<UINT> g_messages;
// Records each message id instead of showing it and answers IDOK, so the calling code proceeds as
// though the message was confirmed.
int RecordMessage(UINT id)
{
    g_messages.push_back(id);
    return IDOK;
}

class ExternalToolsTest : public ::testing::Test
{
protected:
    // Replaces the class's static key and message hooks for each test. TearDown restores the
    // pointers held in m_savedKeys and m_savedMessage, which are filled in during construction,
    // before SetUp overwrites the hooks.
    void SetUp() override
    {
        g_ctrl = g_shift = false;
        g_messages.clear();
        CExternalTools::s_pfnKeyDown = FakeKeyDown;
        CExternalTools::s_pfnMessage = RecordMessage;
    }
    void TearDown() override
    {
        CExternalTools::s_pfnKeyDown = m_savedKeys;
        CExternalTools::s_pfnMessage = m_savedMessage;
    }
    // Appends straight to the list, so command ids follow insertion order: the first entry added
    // answers 3584, the next 3585, and so on, as the tests below rely on.
    CExternalTool* Add(const std::string& name, const std::string& command, const std::string& parameters = "")
    {
        auto* tool = new CExternalTool;
        tool->m_strName = name.c_str();
        tool->m_strCommand = command.c_str();
        tool->m_strParameters = parameters.c_str();
        tools.List().Add(tool);
        return tool;
    }

    // tools is constructed from host, and members are built in declaration order, so host must
    // stay declared first.
    TestHost host;
    CExternalTools tools{host};
    CExternalTools::KeyDownProc m_savedKeys = CExternalTools::s_pfnKeyDown;
    CExternalTools::MessageProc m_savedMessage = CExternalTools::s_pfnMessage;
};

TEST_F(ExternalToolsTest, MenuRunsPassParametersFolderAndTheCurrentUrl)
{
    // The four entries take ids 3584 to 3587. Sep has an empty quoted command and -- is a
    // separator name, so neither of them starts anything.
    Add("Tool", "\"C:\\dir\\tool.exe\"", "-a b");
    Add("Page", "\".\\page.exe\"", "$current_url");
    Add("Sep", "\"\"");
    Add("--", "\"C:\\x.exe\"");

    tools.OnExternalTool(3584, nullptr);
    // The escaped quotes in this page address reach the parameters as %22.
    host.pageUrl = "http://h/?q=\"x\"";
    tools.OnExternalTool(3585, nullptr);
    // With no page address, $current_url yields nothing, and the start receives null parameters,
    // recorded as (null).
    host.pageUrl = "";
    tools.OnExternalTool(3585, nullptr);
    tools.OnExternalTool(3586, nullptr);  // separators run nothing
    tools.OnExternalTool(3587, nullptr);
    tools.OnExternalTool(3599, nullptr);  // no such entry
    ASSERT_EQ(3u, host.starts.size());
    EXPECT_EQ("C:\\dir\\tool.exe", host.starts[0].file);
    EXPECT_EQ("-a b", host.starts[0].parameters);
    EXPECT_EQ("C:\\dir\\", host.starts[0].folder);
    EXPECT_EQ("C:\\prog\\page.exe", host.starts[1].file);
    EXPECT_EQ("\"http://h/?q=%22x%22\"", host.starts[1].parameters);
    EXPECT_EQ("(null)", host.starts[2].parameters) << "no page, no parameters";
    EXPECT_TRUE(g_messages.empty());

    // A result of 2 must produce exactly one message, with id 150.
    host.shellResult = 2;
    tools.OnExternalTool(3584, nullptr);
    EXPECT_EQ(std::vector<UINT>{150}, g_messages);
}

TEST_F(ExternalToolsTest, CtrlAndShiftMarkEntriesWithoutRunningThem)
{
    // With Ctrl alone, a click marks the entry to run after load instead of running it.
    CExternalTool* a = Add("A", "\"C:\\a.exe\"");
    CExternalTool* b = Add("B", "\"C:\\b.exe\"");
    g_ctrl = true;
    tools.OnExternalTool(3584, nullptr);
    EXPECT_EQ(1, a->m_bRunAfterLoad);
    tools.OnExternalTool(3585, nullptr);
    EXPECT_EQ(1, b->m_bRunAfterLoad);
    g_ctrl = false;
    // With Shift alone, the clicked entry A stays marked and B loses its mark, leaving the clicked
    // entry as the only one marked.
    g_shift = true;
    tools.OnExternalTool(3584, nullptr);
    EXPECT_EQ(1, a->m_bRunAfterLoad);
    EXPECT_EQ(0, b->m_bRunAfterLoad);
    EXPECT_TRUE(host.starts.empty());
    // Both keys together run the entry and leave its mark off.
    g_ctrl = true;  // both keys: it runs
    tools.OnExternalTool(3585, nullptr);
    EXPECT_EQ(1u, host.starts.size());
    EXPECT_EQ(0, b->m_bRunAfterLoad);
}

TEST_F(ExternalToolsTest, PluginsRunTheirFileOnlyInsideTheirFolder)
{
    TempFolder root("plenq_plugins");
    // A script plug-in's FileName is read as text and handed to the host as a script block.
    std::string script = Plugin(root, "s", "Type=BUTTON\r\nModuleType=SCRIPT\r\nFileName=run.js\r\n");
    WriteFileText(root.Path() + "s\\run.js", "<script>alert(1)</script>");
    std::string exe = Plugin(root, "e", "Type=BUTTON\r\nModuleType=EXE\r\nFileName=bin\\tool.exe\r\n");
    std::string escaping = Plugin(root, "x", "Type=BUTTON\r\nModuleType=EXE\r\nFileName=..\\x.exe\r\n");
    Add("S", "\"" + script + "\"");
    Add("E", "\"" + exe + "\"", "p");
    Add("X", "\"" + escaping + "\"");

    // With no frame, the block goes to the tabs. With a frame, it runs in that frame's view, and
    // the frame pointer is passed through unchanged.
    tools.OnExternalTool(3584, nullptr);
    CChildFrame* tab = reinterpret_cast<CChildFrame*>(0x1000);
    tools.OnExternalTool(3584, tab);
    EXPECT_EQ((std::vector<std::string>{"tabs:<script>alert(1)</script>", "view:<script>alert(1)</script>"}),
              host.scripts);
    EXPECT_EQ(tab, host.scriptFrames.at(0));
    // The EXE plug-in starts bin\tool.exe inside its own folder, with that subfolder as the
    // working folder.
    tools.OnExternalTool(3585, nullptr);
    ASSERT_EQ(1u, host.starts.size());
    EXPECT_EQ(root.Path() + "e\\bin\\tool.exe", host.starts[0].file);
    EXPECT_EQ(root.Path() + "e\\bin\\", host.starts[0].folder);
    // The escaping plug-in starts nothing and produces the single message 150.
    tools.OnExternalTool(3586, nullptr);
    EXPECT_EQ(1u, host.starts.size()) << "a FileName outside its folder runs nothing";
    EXPECT_EQ(std::vector<UINT>{150}, g_messages);

    // After a page load only the marked script plug-ins run; the command runs every mark.
    for (int i = 0; i < 3; ++i) tools.List().GetAt(i)->m_bRunAfterLoad = 1;
    // All three entries were just marked. After a load only the script plug-in runs; the EXE entry
    // is not started.
    host.scripts.clear();
    tools.RunToolsAfterPageLoad(tab, TRUE);
    EXPECT_EQ(1u, host.scripts.size());
    EXPECT_EQ(1u, host.starts.size());
    host.activeFrame = tab;
    // The run-marked command uses the active frame and runs each marked entry: the script once
    // more and the EXE once more. The escaping one still starts nothing.
    tools.OnCmdMsg(ID_RUN_MARKED_TOOLS, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(2u, host.scripts.size());
    EXPECT_EQ(2u, host.starts.size());
}

TEST_F(ExternalToolsTest, AutoRunSwitchAndPressedButton)
{
    // The auto-run command flips the option from 0 to 1.
    host.options.m_bAutoRunExternal = 0;
    tools.OnCmdMsg(ID_AUTO_RUN_MARKED_TOOLS, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(1, host.options.m_bAutoRunExternal);
    // Probing with AFX_CMD_PROBE only asks whether a command is handled. The button id and 3839
    // are handled and 3840 is not, so the handled id range ends between them.
    EXPECT_TRUE(tools.OnCmdMsg(ID_EXTERNAL_TOOLS_BUTTON, CN_COMMAND, AFX_CMD_PROBE, nullptr));
    EXPECT_TRUE(tools.OnCmdMsg(3839, CN_COMMAND, AFX_CMD_PROBE, nullptr));
    EXPECT_FALSE(tools.OnCmdMsg(3840, CN_COMMAND, AFX_CMD_PROBE, nullptr));
}

TEST_F(ExternalToolsTest, MenuItemsFollowTheFourFixedOnesWithMarks)
{
    // The tools submenu starts with three fixed commands, a separator and a stale item 3584 from
    // an earlier build. BuildMenu must keep the first four items and replace the rest.
    host.menu = CreatePopupMenu();
    for (UINT id : {32843u, 33205u, 33156u}) AppendMenuA(host.menu, MF_STRING, id, "x");
    AppendMenuA(host.menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(host.menu, MF_STRING, 3584, "stale");
    // The menu's image list starts empty, with room for 4 icons.
    host.images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    char windir[MAX_PATH] = "";
    GetEnvironmentVariableA("WINDIR", windir, MAX_PATH);
    Add("Notepad", "\"%WINDIR%\\notepad.exe\"");
    Add("--", "");
    CExternalTool* marked = Add("Again", "\"%WINDIR%\\notepad.exe\" -x");
    marked->m_bRunAfterLoad = 1;
    // Expected layout: the four fixed items, then Notepad at 3584, then the separator. The
    // separator shows id 0 although it takes slot 3585. Last comes Again at 3586, checked because
    // it is marked.
    tools.BuildMenu();
    ASSERT_EQ(7, GetMenuItemCount(host.menu));
    EXPECT_EQ(3584u, GetMenuItemID(host.menu, 4));
    EXPECT_EQ(0u, GetMenuItemID(host.menu, 5));
    EXPECT_EQ(3586u, GetMenuItemID(host.menu, 6));
    EXPECT_TRUE(GetMenuState(host.menu, 3586, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(host.menu, 3584, MF_BYCOMMAND) & MF_CHECKED);
    // The icon is cached under the expanded path, not under %WINDIR%.
    EXPECT_GE(host.cache.FindIndex(CString(windir) + "\\notepad.exe"), 0) << "the program's icon is in the menu's list";
    // A second build adds no items and no icons. Notepad and Again share one file, so after two
    // builds the image list still holds a single icon.
    tools.BuildMenu();
    EXPECT_EQ(7, GetMenuItemCount(host.menu));
    EXPECT_EQ(1, ImageList_GetImageCount(host.images.m_hImageList)) << "one icon for one file";
    FreeOwnerDrawMenuItems(host.menu, 0);
    DestroyMenu(host.menu);
}

// ---- Starting with the browser and closing: real processes -----------------------------------------

TEST_F(ExternalToolsTest, StartedToolsStartInTurnAndOnlyTheirOwnProcessesClose)
{
    // recorder.exe must sit beside the test executable. The test expects it to open a
    // PlenqRecorder window and to log to the file named in PLENQ_RECORDER_LOG.
    const std::string recorder = SelfFolder() + "recorder.exe";
    ASSERT_TRUE(FileExists(recorder));
    TempFolder root("plenq tools");
    const std::string copy = root.Path() + "my recorder.exe";  // a blank in the path
    // FALSE lets the copy overwrite an existing file.
    ASSERT_TRUE(CopyFileA(recorder.c_str(), copy.c_str(), FALSE));
    const std::string log = root / "log.txt";
    SetEnvironmentVariableA("PLENQ_RECORDER_LOG", log.c_str());

    // Only entries with start-with-browser set start, which here are the first and third. Menu
    // only is marked to close but never started, so it has no process.
    CExternalTool* started = Add("Start and close", "\"" + copy + "\"");
    started->m_bStartWithBrowser = started->m_bCloseWithBrowser = 1;
    Add("Menu only", "\"" + copy + "\"")->m_bCloseWithBrowser = 1;
    CExternalTool* kept = Add("Start, keep", "\"" + copy + "\"");
    kept->m_bStartWithBrowser = 1;

    // Each call starts the next startable entry and returns true. The third call finds none left
    // and returns false.
    EXPECT_TRUE(tools.StartNextAutoRunTool());
    EXPECT_TRUE(tools.StartNextAutoRunTool());
    EXPECT_FALSE(tools.StartNextAutoRunTool());
    EXPECT_NE(0u, started->m_dwProcessId);
    EXPECT_EQ(0u, tools.List().GetAt(1)->m_dwProcessId);
    EXPECT_NE(0u, kept->m_dwProcessId);
    // The handles are opened with SYNCHRONIZE before closing, so the waits below still work after
    // the processes end.
    HANDLE first = OpenProcess(SYNCHRONIZE, FALSE, started->m_dwProcessId);
    HANDLE second = OpenProcess(SYNCHRONIZE, FALSE, kept->m_dwProcessId);
    // The recorders are closed through their windows, so the test first waits up to 10 seconds for
    // both windows to exist.
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(started->m_dwProcessId, "PlenqRecorder") != nullptr; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(kept->m_dwProcessId, "PlenqRecorder") != nullptr; }, 10000));

    // Only the entry with close-with-browser and a process id is asked to close. kept must still
    // be running after 300 ms.
    tools.CloseExternalTools();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(first, 10000)) << "the marked tool closes";
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(second, 300)) << "the other one stays";
    std::string text = ReadFileText(log);
    // The log must show the copied path arriving quoted, blank included, and exactly one WM_CLOSE
    // received in all.
    EXPECT_NE(std::string::npos, text.find("CMDLINE \"" + copy + "\"")) << text;
    EXPECT_EQ(1u, [&] {
        size_t n = 0;
        for (size_t at = text.find("WM_CLOSE"); at != std::string::npos; at = text.find("WM_CLOSE", at + 1)) ++n;
        return n;
    }()) << text;
    // An ended process gets nothing.
    EXPECT_EQ(1, CloseProcessWindows(first));
    // Closes the kept recorder by hand and waits for it. Then both handles are released, and the
    // environment variable is removed (a null value deletes it).
    PostMessageA(FindProcessWindow(kept->m_dwProcessId, "PlenqRecorder"), WM_CLOSE, 0, 0);
    WaitForSingleObject(second, 10000);
    CloseHandle(first);
    CloseHandle(second);
    SetEnvironmentVariableA("PLENQ_RECORDER_LOG", nullptr);
}

// ---- The dialog -----------------------------------------------------------------------------------

void SetText(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
std::string Text(HWND dialog, int id)
{
    // Reads a dialog control's text; anything beyond 1023 characters is cut.
    char buffer[1024] = "";
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}
// Reads one cell. The checks below use column 0 as the name and column 1 as the command.
std::string RowText(HWND list, int row, int column)
{
    char buffer[1024] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, (WPARAM)row, (LPARAM)&item);
    return buffer;
}
// Sets both the selected and focused states; the mask limits the change to those two bits.
void SelectRow(HWND list, int row)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&item);
}
bool RowChecked(HWND list, int row)
{
    // List-view check boxes keep their state image index in bits 12 to 15, where 1 is unchecked
    // and 2 is checked. So 0x2000 >> 12 = 2, minus 1 gives 1, and the row counts as checked.
    return ((SendMessageA(list, LVM_GETITEMSTATE, (WPARAM)row, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

TEST(ExternalToolsDialog, InsertUpdateDeleteMoveAndOk)
{
    // The source holds one entry, A, with start and run-after-load set.
    CExternalToolList source;
    auto* a = new CExternalTool;
    a->m_strName = "A";
    a->m_strCommand = "\"C:\\a.exe\"";
    a->m_strParameters = "-p";
    a->m_bStartWithBrowser = 1;
    a->m_bRunAfterLoad = 1;
    source.Add(a);

    // The dialog template is loaded from the program's resources.
    AfxSetResourceHandle(ProgramResources());
    Scripted<CExternalToolsDlg> dialog(nullptr);
    dialog.m_pSource = &source;
    std::vector<std::string> checks;
    // The script runs while the dialog is open. Failed checks are collected by name and reported
    // after DoModal returns.
    dialog.script = [&](Scripted<CExternalToolsDlg>& d) {
        HWND h = d.m_hWnd, list = d.Item(IDC_EXTOOL_LIST);
        auto check = [&](bool ok, const std::string& what) {
            if (!ok) checks.push_back(what);
        };
        check(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1, "one row");
        // Row 0 shows A's command in column 1, and its check box mirrors the run-after-load mark.
        check(RowText(list, 0, 1) == "\"C:\\a.exe\"" && RowChecked(list, 0), "row from entry");
        SelectRow(list, 0);
        check(Text(h, IDC_EXTOOL_NAME) == "A" && Text(h, IDC_EXTOOL_PARAMETERS) == "-p", "selection fills");
        check(IsDlgButtonChecked(h, IDC_EXTOOL_AUTO_START) && IsDlgButtonChecked(h, IDC_EXTOOL_AUTO_RUN), "boxes");

        // An empty command needs a separator name; an empty name takes the command.
        d.Click(IDC_EXTOOL_CLEAN);
        check(Text(h, IDC_EXTOOL_NAME).empty() && !IsDlgButtonChecked(h, IDC_EXTOOL_AUTO_START), "clean");
        // A name with no command is not inserted.
        SetText(h, IDC_EXTOOL_NAME, "nameless");
        d.Click(IDC_EXTOOL_INSERT);
        check(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1, "no command, no row");
        // With an empty name, the inserted row takes the command as its name, so column 0 of row 1
        // reads the quoted C:\b.exe.
        SetText(h, IDC_EXTOOL_NAME, "");
        SetText(h, IDC_EXTOOL_COMMAND, "\"C:\\b.exe\"");
        SetText(h, IDC_EXTOOL_PATH, "C:\\w\\");
        CheckDlgButton(h, IDC_EXTOOL_AUTO_CLOSE, BST_CHECKED);
        d.Click(IDC_EXTOOL_INSERT);
        check(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 2 && RowText(list, 1, 0) == "\"C:\\b.exe\"", "inserted");
        check(Text(h, IDC_EXTOOL_COMMAND).empty(), "insert clears the edits");
        // The name -- with an empty command is accepted as a separator.
        SetText(h, IDC_EXTOOL_NAME, "--");
        d.Click(IDC_EXTOOL_INSERT);
        check(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 3, "separator inserted");

        // Move row 1 up, then rename it through Update.
        SelectRow(list, 1);
        // A spin notification with delta -1 moves the selected row up one place.
        NMUPDOWN up = {};
        up.hdr.hwndFrom = d.Item(IDC_EXTOOL_SPIN);
        up.hdr.idFrom = IDC_EXTOOL_SPIN;
        up.hdr.code = UDN_DELTAPOS;
        up.iDelta = -1;
        SendMessageA(h, WM_NOTIFY, IDC_EXTOOL_SPIN, (LPARAM)&up);
        // Row 0 is now B, unchecked, and A below it keeps its check, so marks move with their
        // rows. The moved row stays selected.
        check(RowText(list, 0, 1) == "\"C:\\b.exe\"" && !RowChecked(list, 0) && RowChecked(list, 1), "moved with marks");
        check(SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) == 0, "moved row selected");
        // Row 2 is the separator.
        SelectRow(list, 2);
        d.Click(IDC_EXTOOL_DELETE);
        check(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 2, "deleted");
        // B is selected, renamed and has its auto-run box clicked; OnOK then ends both the script
        // and the dialog.
        SelectRow(list, 0);
        SetText(h, IDC_EXTOOL_NAME, "B tool");
        d.Click(IDC_EXTOOL_AUTO_RUN);  // the box and the row's mark
        d.OnOK();
    };
    // m_working holds the edited list. B comes first with its new name, its folder, its close flag
    // and the mark just set, then A with its mark. The source still has its single entry.
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(checks.empty()) << ::testing::PrintToString(checks);
    ASSERT_EQ(2, dialog.m_working.GetCount());
    const CExternalTool* b = dialog.m_working.GetAt(0);
    EXPECT_EQ("B tool", Str(b->m_strName));
    EXPECT_EQ("C:\\w\\", Str(b->m_strFolder));
    EXPECT_EQ(1, b->m_bCloseWithBrowser);
    EXPECT_EQ(1, b->m_bRunAfterLoad);
    EXPECT_EQ("A", Str(dialog.m_working.GetAt(1)->m_strName));
    EXPECT_EQ(1, dialog.m_working.GetAt(1)->m_bRunAfterLoad);
    EXPECT_EQ(1, source.GetCount()) << "the source list is untouched";
}

}  // namespace
