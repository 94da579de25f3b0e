// The proxy lists in the running program: the Set Proxy dialog opened by its command shows
// Proxy.ini's categories and entries, edits them (insert, delete, label edits, the bypass box,
// a new category) and its OK writes Proxy.ini at once, kept across a clean restart, while Cancel
// changes nothing; export and import go through the system's file dialogs. Use IE Proxy goes by
// the system's proxy as it is when the command runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "FakeBrowser.h"
#include "RemoteBuffer.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 20000;

const UINT kSetProxy = 32829;
const UINT kUseIeProxy = 33059;
const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const UINT kImportProxy = 33195;
const UINT kExportProxy = 33196;

const int kEntries = 1007;
const int kBypass = 1091;
const int kCategories = 1121;
const int kCategoryInsert = 1122;
const int kCategoryDelete = 1124;
const int kEntryInsert = 1028;
const int kEntryDelete = 1029;
const int kInfoName = 1016;
const int kInfoUrl = 1112;
const int kInfoSpeed = 1113;
const int kChooseCategory = 1119;
// The system file dialog's file-name box: the edit of the combo box, or the plain edit.
const int kFileNameCombo = 1148;
const int kFileNameEdit = 1152;

// Four categories: two of proxy servers (the first with a separator), the web and the
// translation proxies.
const char kProxyIni[] =
    "[Proxy]\r\n"
    "proxy1=10.0.0.1:8080\r\nspeed1=3\r\nalias1=one\r\n"
    "proxy2=10.0.0.2:3128\r\nspeed2=4\r\nalias2=two\r\n"
    "proxy3=socks=10.0.0.9:1080\r\nspeed3=2\r\nalias3=sock\r\n"
    "proxy4=--\r\nspeed4=3\r\nalias4=--\r\n"
    "TestPort=80\r\nUpdateIntevel=10\r\nCategoryName=Servers\r\nProxyByPass=<local>\r\n"
    "ProxyType=0\r\nbFixedItem=1\r\nTranslation=0\r\nAutoRefresh=1024\r\n"
    "\r\n[Proxy1]\r\n"
    "proxy1=http://web.example/?u=\r\nspeed1=3\r\nalias1=w1\r\n"
    "TestPort=80\r\nUpdateIntevel=10\r\nCategoryName=Web\r\nProxyByPass=\r\n"
    "ProxyType=1\r\nbFixedItem=1\r\nTranslation=0\r\nAutoRefresh=1024\r\n"
    "\r\n[Proxy2]\r\n"
    "TestPort=80\r\nUpdateIntevel=10\r\nCategoryName=Translate\r\nProxyByPass=\r\n"
    "ProxyType=1\r\nbFixedItem=1\r\nTranslation=1\r\nAutoRefresh=1024\r\n"
    "\r\n[Proxy3]\r\n"
    "proxy1=10.1.1.1:80\r\nspeed1=5\r\nalias1=s2\r\n"
    "TestPort=80\r\nUpdateIntevel=10\r\nCategoryName=Second\r\nProxyByPass=*.lan <local>\r\n"
    "ProxyType=0\r\nbFixedItem=0\r\nTranslation=0\r\nAutoRefresh=1024\r\n";

struct DialogSearch
{
    DWORD pid;
    const std::set<HWND>* known;
    int childId;
    HWND found;
};
BOOL CALLBACK FindDialog(HWND window, LPARAM param)
{
    auto* s = (DialogSearch*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != s->pid || !IsWindowVisible(window) || ClassName(window) != "#32770") return TRUE;
    if (s->known && s->known->count(window)) return TRUE;
    if (s->childId >= 0 && !GetDlgItem(window, s->childId)) return TRUE;
    s->found = window;
    return FALSE;
}

class SetProxyRun : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override { m_process.Kill(); }

    std::string ProxyFile() const { return m_folder.UserFile("Proxy.ini"); }

    bool Start()
    {
        PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"ConfirmCloseAll", "0"}}}});
        IniWrite(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "Running", "0");
        if (!m_process.Start(m_folder.Exe(), "", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 30000);
        // Running is written after the deferred start is posted: a command posted from now on
        // finds the proxy lists loaded.
        return m_main && WaitFor([&] { return IniRead(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "Running") == "1"; },
                                 kWait);
    }
    bool CloseCleanly()
    {
        PostMessageA(m_main, WM_CLOSE, 0, 0);
        return m_process.Wait(30000) != -1000;
    }

    // A shown dialog of the program that holds the control (any when negative) and is none of
    // the known ones.
    HWND WaitForDialog(int childId, std::set<HWND> known = {}, DWORD ms = kWait)
    {
        DialogSearch s = {m_process.Id(), &known, childId, nullptr};
        WaitFor([&] {
            s.found = nullptr;
            EnumWindows(FindDialog, (LPARAM)&s);
            return s.found != nullptr;
        }, ms);
        return s.found;
    }
    // Returns once the program's window thread has finished what it was doing (the work after a
    // modal dialog ends runs before the thread takes its next message). Polling the files
    // instead would hold them open while the program replaces them.
    bool Settle()
    {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_NORMAL, kWait, &result) != 0;
    }
    static void Click(HWND dialog, int button)
    {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
    }
    static bool Gone(HWND dialog)
    {
        return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWait);
    }
    HWND OpenSetProxy()
    {
        PostMessageA(m_main, WM_COMMAND, kSetProxy, 0);
        return WaitForDialog(kCategories);
    }

    // List-view rows read and selected in the program's memory.
    std::string ItemText(HWND list, int row, int column)
    {
        struct Remote
        {
            LVITEMA item;
            char text[512];
        } data = {};
        RemoteBuffer buffer(m_process.Handle(), sizeof data);
        data.item.iSubItem = column;
        data.item.cchTextMax = sizeof data.text;
        data.item.pszText = (char*)buffer.Remote() + offsetof(Remote, text);
        if (!buffer.Remote() || !buffer.Write(&data, sizeof data)) return "?";
        SendMessageA(list, LVM_GETITEMTEXTA, (WPARAM)row, (LPARAM)buffer.Remote());
        buffer.Read(&data, sizeof data);
        data.text[sizeof data.text - 1] = 0;
        return data.text;
    }
    std::vector<std::string> Column(HWND list, int column)
    {
        std::vector<std::string> rows;
        int count = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) rows.push_back(ItemText(list, i, column));
        return rows;
    }
    bool WaitColumn(HWND list, int column, const std::vector<std::string>& rows)
    {
        return WaitFor([&] { return Column(list, column) == rows; }, kWait);
    }
    // Selects only the row, as a click would.
    void SelectRow(HWND list, int row)
    {
        LVITEMA item = {};
        RemoteBuffer buffer(m_process.Handle(), sizeof item);
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        buffer.Write(&item, sizeof item);
        SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)buffer.Remote());
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        buffer.Write(&item, sizeof item);
        SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)buffer.Remote());
    }
    // Edits the row's label in place: the text typed, then Enter.
    bool EditLabel(HWND list, int row, const char* text)
    {
        if (row >= 0) SendMessageA(list, LVM_EDITLABELA, (WPARAM)row, 0);
        HWND edit = nullptr;
        if (!WaitFor([&] { return (edit = (HWND)SendMessageA(list, LVM_GETEDITCONTROL, 0, 0)) != nullptr; }, kWait))
            return false;
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)text);
        PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
        return WaitFor([&] { return !SendMessageA(list, LVM_GETEDITCONTROL, 0, 0); }, kWait);
    }
    // Answers the system's open or save dialog with a path.
    bool AnswerFileDialog(const std::string& path)
    {
        HWND dialog = nullptr;
        WaitFor([&] {
            dialog = WaitForDialog(kFileNameEdit, {}, 0);
            if (!dialog) dialog = WaitForDialog(kFileNameCombo, {}, 0);
            return dialog != nullptr;
        }, 30000);
        if (!dialog) return false;
        HWND name = GetDlgItem(dialog, kFileNameEdit);
        if (!name) {
            HWND combo = GetDlgItem(dialog, kFileNameCombo);
            name = FindWindowExA(combo, nullptr, "Edit", nullptr);
            if (!name) name = combo;
        }
        SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
        Click(dialog, IDOK);
        return Gone(dialog);
    }
    // Chooses the proxy-server category at index in the category choice of export and import.
    bool ChooseCategory(int index)
    {
        HWND choose = WaitForDialog(kChooseCategory);
        if (!choose) return false;
        SendDlgItemMessageA(choose, kChooseCategory, CB_SETCURSEL, (WPARAM)index, 0);
        Click(choose, IDOK);
        return Gone(choose);
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
};

}  // namespace

TEST_F(SetProxyRun, EditsAreWrittenAtOkKeptAcrossARestartAndCancelChangesNothing)
{
    CreateDirectoryA((m_folder.Path() + "PlenqUser").c_str(), nullptr);
    ASSERT_TRUE(WriteFileText(ProxyFile(), kProxyIni));
    ASSERT_TRUE(Start());

    HWND dialog = OpenSetProxy();
    ASSERT_NE(nullptr, dialog);
    HWND categories = GetDlgItem(dialog, kCategories);
    HWND entries = GetDlgItem(dialog, kEntries);
    HWND bypass = GetDlgItem(dialog, kBypass);
    ASSERT_TRUE(WaitColumn(categories, 0, {"Servers", "Web", "Translate", "Second"}));
    // It opens on the third category, the translation proxies: no entries, no bypass list.
    EXPECT_EQ(2, (int)SendMessageA(categories, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED));
    EXPECT_EQ(0, (int)SendMessageA(entries, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(bypass));

    // The user's first choice of a category is not taken for the dialog's own selection.
    SelectRow(categories, 0);
    ASSERT_TRUE(WaitColumn(entries, 0, {"one", "two", "sock", "--"}));
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1:8080", "10.0.0.2:3128", "socks=10.0.0.9:1080", "--"}),
              Column(entries, 1));
    EXPECT_EQ("<local>", WindowText(bypass));
    EXPECT_TRUE(IsWindowEnabled(bypass));

    // Delete the second entry.
    SelectRow(entries, 1);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kEntryDelete, BN_CLICKED), (LPARAM)GetDlgItem(dialog, kEntryDelete));
    ASSERT_TRUE(WaitColumn(entries, 0, {"one", "sock", "--"}));

    // Insert after the first: an empty name is refused with a message and the item stays open.
    SelectRow(entries, 0);
    Click(dialog, kEntryInsert);
    HWND info = WaitForDialog(kInfoName);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ("http://", WindowText(GetDlgItem(info, kInfoUrl)));
    SendDlgItemMessageA(info, kInfoUrl, WM_SETTEXT, 0, (LPARAM) "  10.0.0.5:8000 ");
    Click(info, IDOK);
    HWND refusal = WaitForDialog(-1, {dialog, info});
    ASSERT_NE(nullptr, refusal) << "an empty name is refused";
    Click(refusal, IDOK);
    ASSERT_TRUE(Gone(refusal));
    ASSERT_TRUE(IsWindowVisible(info));
    SendDlgItemMessageA(info, kInfoName, WM_SETTEXT, 0, (LPARAM) "new");
    SendDlgItemMessageA(info, kInfoSpeed, CB_SETCURSEL, 4, 0);
    Click(info, IDOK);
    ASSERT_TRUE(Gone(info));
    ASSERT_TRUE(WaitColumn(entries, 0, {"one", "new", "sock", "--"}));
    EXPECT_EQ("10.0.0.5:8000", ItemText(entries, 1, 1));

    // Rename the first entry in place; the name loses its outer blanks.
    ASSERT_TRUE(EditLabel(entries, 0, "  first "));
    ASSERT_TRUE(WaitColumn(entries, 0, {"first", "new", "sock", "--"}));

    // The bypass list of the shown category follows its box.
    SendMessageA(bypass, WM_SETTEXT, 0, (LPARAM) "*.corp <local>");

    // A new category of proxy servers starts with its name being edited.
    Click(dialog, kCategoryInsert);
    ASSERT_TRUE(WaitFor([&] { return (int)SendMessageA(categories, LVM_GETITEMCOUNT, 0, 0) == 5; }, kWait));
    ASSERT_TRUE(EditLabel(categories, -1, "Third"));
    ASSERT_TRUE(WaitColumn(categories, 0, {"Servers", "Web", "Translate", "Second", "Third"}));
    EXPECT_EQ("<local>", WindowText(bypass));

    // OK writes the file at once.
    Click(dialog, IDOK);
    ASSERT_TRUE(Gone(dialog));
    ASSERT_TRUE(Settle());
    IniContents ini = ReadIni(ProxyFile());
    EXPECT_EQ("Third", ini["Proxy4"]["CategoryName"]) << ReadFileText(ProxyFile());
    std::map<std::string, std::string> servers = ini["Proxy"];
    EXPECT_EQ("10.0.0.1:8080", servers["proxy1"]);
    EXPECT_EQ("first", servers["alias1"]);
    EXPECT_EQ("10.0.0.5:8000", servers["proxy2"]);
    EXPECT_EQ("new", servers["alias2"]);
    EXPECT_EQ("4", servers["speed2"]);
    EXPECT_EQ("socks=10.0.0.9:1080", servers["proxy3"]);
    EXPECT_EQ("--", servers["proxy4"]);
    EXPECT_EQ("", servers["proxy5"]);
    EXPECT_EQ("*.corp <local>", servers["ProxyByPass"]);
    EXPECT_EQ(std::string::npos, ReadFileText(ProxyFile()).find("10.0.0.2:3128"));
    EXPECT_EQ("<local>", ini["Proxy4"]["ProxyByPass"]);
    EXPECT_EQ("0", ini["Proxy4"]["ProxyType"]);
    EXPECT_EQ("10.1.1.1:80", ini["Proxy3"]["proxy1"]);
    EXPECT_EQ("1", ini["Proxy2"]["Translation"]);

    // Cancel after deleting an entry and a whole category: neither the file nor the lists change.
    const std::string saved = ReadFileText(ProxyFile());
    dialog = OpenSetProxy();
    ASSERT_NE(nullptr, dialog);
    categories = GetDlgItem(dialog, kCategories);
    entries = GetDlgItem(dialog, kEntries);
    ASSERT_TRUE(WaitFor([&] { return (int)SendMessageA(categories, LVM_GETITEMCOUNT, 0, 0) == 5; }, kWait));
    SelectRow(categories, 0);
    ASSERT_TRUE(WaitColumn(entries, 0, {"first", "new", "sock", "--"}));
    SelectRow(entries, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kEntryDelete, BN_CLICKED), (LPARAM)GetDlgItem(dialog, kEntryDelete));
    ASSERT_TRUE(WaitColumn(entries, 0, {"new", "sock", "--"}));
    SelectRow(categories, 3);
    Click(dialog, kCategoryDelete);
    HWND question = WaitForDialog(IDYES, {dialog});
    ASSERT_NE(nullptr, question);
    Click(question, IDYES);
    ASSERT_TRUE(WaitColumn(categories, 0, {"Servers", "Web", "Translate", "Third"}));
    Click(dialog, IDCANCEL);
    ASSERT_TRUE(Gone(dialog));
    // The dialog opened again shows the lists as they were confirmed.
    auto openConfirmed = [&] {
        HWND d = OpenSetProxy();
        if (!d) return d;
        EXPECT_TRUE(WaitColumn(GetDlgItem(d, kCategories), 0, {"Servers", "Web", "Translate", "Second", "Third"}));
        SelectRow(GetDlgItem(d, kCategories), 0);
        EXPECT_TRUE(WaitColumn(GetDlgItem(d, kEntries), 0, {"first", "new", "sock", "--"}));
        return d;
    };
    dialog = openConfirmed();
    ASSERT_NE(nullptr, dialog);
    Click(dialog, IDCANCEL);
    ASSERT_TRUE(Gone(dialog));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(saved, ReadFileText(ProxyFile()));

    // A clean close and a new start show the lists as they were confirmed.
    ASSERT_TRUE(CloseCleanly());
    ASSERT_TRUE(Start());
    dialog = openConfirmed();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("*.corp <local>", WindowText(GetDlgItem(dialog, kBypass)));
    Click(dialog, IDCANCEL);
    ASSERT_TRUE(Gone(dialog));
}

TEST_F(SetProxyRun, ExportAndImportGoThroughTheFileDialogs)
{
    CreateDirectoryA((m_folder.Path() + "PlenqUser").c_str(), nullptr);
    ASSERT_TRUE(WriteFileText(ProxyFile(), kProxyIni));
    ASSERT_TRUE(Start());
    TempFolder files("plenq_proxytext");

    // Export of the first proxy-server category: one line a proxy, the separator left out.
    const std::string exported = files / "servers.txt";
    PostMessageA(m_main, WM_COMMAND, kExportProxy, 0);
    ASSERT_TRUE(ChooseCategory(0));
    ASSERT_TRUE(AnswerFileDialog(exported));
    ASSERT_TRUE(Settle());
    EXPECT_EQ("10.0.0.1:8080@HTTP#one\r\n10.0.0.2:3128@HTTP#two\r\n10.0.0.9:1080@SOCKS#sock\r\n",
              ReadFileText(exported));

    // Import into the second proxy-server category: a known address takes the new alias, a
    // new one is added, and Proxy.ini holds both at once.
    const std::string imported = files / "more.txt";
    ASSERT_TRUE(WriteFileText(imported, "10.1.1.1:80@HTTP#renamed\r\n10.0.0.7:9000$2#seven\r\n10.0.0.8:1080@SOCKS\r\n"));
    PostMessageA(m_main, WM_COMMAND, kImportProxy, 0);
    ASSERT_TRUE(AnswerFileDialog(imported));
    ASSERT_TRUE(ChooseCategory(1));
    ASSERT_TRUE(Settle());
    IniContents ini = ReadIni(ProxyFile());
    std::map<std::string, std::string> second = ini["Proxy3"];
    EXPECT_EQ("10.0.0.7:9000", second["proxy2"]) << ReadFileText(ProxyFile());
    EXPECT_EQ("Second", second["CategoryName"]);
    EXPECT_EQ("10.1.1.1:80", second["proxy1"]);
    EXPECT_EQ("renamed", second["alias1"]);
    EXPECT_EQ("seven", second["alias2"]);
    EXPECT_EQ("0", second["speed2"]);
    EXPECT_EQ("socks=10.0.0.8:1080", second["proxy3"]);
    EXPECT_EQ("10.0.0.8:1080", second["alias3"]);
    EXPECT_EQ("3", second["speed3"]);
    EXPECT_EQ("", second["proxy4"]);
    EXPECT_EQ("10.0.0.2:3128", ini["Proxy"]["proxy2"]) << "the other category is untouched";
}

// Use IE Proxy from the main window, the proxy drop-down never opened: without a system proxy it
// says so and switches nothing on; with one set it goes through it, as the profile written at a
// clean close shows.
TEST_F(SetProxyRun, UseIeProxyGoesByTheSystemProxyOfTheMoment)
{
    RegValueGuard keepServer(HKEY_CURRENT_USER, kInternetSettings, "ProxyServer");
    RegValueGuard keepBypass(HKEY_CURRENT_USER, kInternetSettings, "ProxyOverride");
    // The system's proxy and bypass list; null removes the value.
    auto setSystemProxy = [](const char* server, const char* bypass) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr))
            return false;
        bool ok = true;
        for (auto value : {std::make_pair("ProxyServer", server), std::make_pair("ProxyOverride", bypass)}) {
            if (value.second)
                ok = ok && !RegSetValueExA(key, value.first, 0, REG_SZ, (const BYTE*)value.second,
                                           (DWORD)strlen(value.second) + 1);
            else
                RegDeleteValueA(key, value.first);
        }
        RegCloseKey(key);
        return ok;
    };
    const std::string profile = m_folder.UserFile("PlenqExplorer.ini");
    // The text of the program's message box, answered; empty when none shows within ms.
    auto boxText = [&](DWORD ms) {
        HWND box = WaitForDialog(IDOK, {}, ms);
        if (!box) return std::string();
        std::string text = WindowText(GetDlgItem(box, 0xFFFF));
        Click(box, IDOK);
        Gone(box);
        return text;
    };

    ASSERT_TRUE(setSystemProxy(nullptr, nullptr));
    ASSERT_TRUE(Start());
    PostMessageA(m_main, WM_COMMAND, kUseIeProxy, 0);
    EXPECT_EQ("IE代理服务器为空!", boxText(kWait));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(CloseCleanly());
    EXPECT_EQ("0", IniRead(profile, "Settings", "EnableProxy"));
    EXPECT_EQ("", IniRead(profile, "Settings", "CurrentProxy"));

    ASSERT_TRUE(setSystemProxy("10.9.8.7:3128", "*.lan;<local>"));
    ASSERT_TRUE(Start());
    PostMessageA(m_main, WM_COMMAND, kUseIeProxy, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ("", boxText(1000)) << "no message: the system proxy is set and taken";
    ASSERT_TRUE(CloseCleanly());
    EXPECT_EQ("1", IniRead(profile, "Settings", "EnableProxy"));
    EXPECT_EQ("10.9.8.7:3128", IniRead(profile, "Settings", "CurrentProxy"));
    EXPECT_EQ("", IniRead(profile, "Settings", "CurrentProxyName"));
    EXPECT_EQ("*.lan;<local>", IniRead(profile, "Settings", "ProxyByPass"));
}
