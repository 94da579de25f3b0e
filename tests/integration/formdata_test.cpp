// The Set Form Data dialog in the running program: every button driven by control messages,
// the password and input dialogs it opens found by their controls, and what each does to the
// form data file, the profile and the two lists; the master password guards the dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "RemoteBuffer.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;
const UINT kSetFormData = 33128;
const int kPages = 1048, kItems = 1049, kAutoSubmit = 1203, kEncrypt = 1222, kEditData = 1308, kDeleteForm = 1309,
          kDeleteAll = 1310, kMainPassword = 1311, kFillPassword = 1312;
const int kPasswordText = 1086, kInputText = 1305;

// A visible dialog of the process that has a control of that id.
HWND DialogWith(DWORD pid, int control)
{
    struct Search
    {
        DWORD pid;
        int control;
        HWND found;
    } search = {pid, control, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = (Search*)p;
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->pid && IsWindowVisible(w) && ClassName(w) == "#32770" && GetDlgItem(w, s->control)) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        (LPARAM)&search);
    return search.found;
}

void Click(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// The rows of a list view of another process, each row's columns joined by "=".
std::vector<std::string> Rows(HANDLE process, HWND list, int columns)
{
    std::vector<std::string> rows;
    const int count = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    RemoteBuffer remote(process, sizeof(LVITEMA) + 1024);
    for (int i = 0; i < count; ++i) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            LVITEMA item = {};
            item.iSubItem = c;
            item.cchTextMax = 1024;
            item.pszText = (char*)remote.Remote() + sizeof(LVITEMA);
            remote.Write(&item, sizeof item);
            SendMessageA(list, LVM_GETITEMTEXTA, i, (LPARAM)remote.Remote());
            std::vector<char> bytes(sizeof(LVITEMA) + 1024, 0);
            remote.Read(bytes.data(), bytes.size());
            row += (c ? "=" : "") + std::string(bytes.data() + sizeof(LVITEMA));
        }
        rows.push_back(row);
    }
    return rows;
}

void SelectRow(HANDLE process, HWND list, int row)
{
    RemoteBuffer remote(process, sizeof(LVITEMA));
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    remote.Write(&item, sizeof item);
    SendMessageA(list, LVM_SETITEMSTATE, row, (LPARAM)remote.Remote());
}

int SelectedRow(HWND list) { return (int)SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED); }

class FormDataDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        values["Settings"]["FormMainPwd"] = "";
        values["Settings"]["EncryptStringItem"] = "0";
        PrepareProfile(m_folder, values);
        m_data = m_folder.UserFile("FormData.ini");
        IniWrite(m_data, "http://a.test/p1.htm", "user", "bob");
        IniWrite(m_data, "http://a.test/p1.htm", "FormAutoSubmit", "0");
        IniWrite(m_data, "http://a.test/p1.htm", "note", "l1\\r\\nl2");
        IniWrite(m_data, "http://b.test/p2.htm", "q", "x");
        IniWrite(m_data, "General", "g", "1");
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), "about:blank", m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        m_handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, m_process.Id());
        ASSERT_NE(nullptr, m_handle);
    }
    void TearDown() override
    {
        if (m_handle) CloseHandle(m_handle);
        m_process.Kill();
    }

    HWND WaitDialog(int control)
    {
        HWND dialog = nullptr;
        WaitFor([&] { return (dialog = DialogWith(m_process.Id(), control)) != nullptr; }, kWait);
        return dialog;
    }
    HWND OpenFormData()
    {
        PostMessageA(m_main, WM_COMMAND, kSetFormData, 0);
        return WaitDialog(kFillPassword);
    }
    // Types into the password dialog the button opened and confirms it (or cancels).
    void AnswerPassword(const char* text, bool ok = true)
    {
        HWND prompt = WaitDialog(kPasswordText);
        ASSERT_NE(nullptr, prompt) << "the password dialog";
        SendMessageA(GetDlgItem(prompt, kPasswordText), WM_SETTEXT, 0, (LPARAM)text);
        Click(prompt, ok ? IDOK : IDCANCEL);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(prompt); }, kWait));
    }
    // The message box the program shows: its text; answered with the button given.
    std::string AnswerBox(int button)
    {
        HWND box = nullptr;
        WaitFor([&] { return (box = DialogWith(m_process.Id(), button)) != nullptr && !GetDlgItem(box, kPages); },
                kWait);
        if (!box) return "<no box>";
        std::string text = WindowText(GetDlgItem(box, 0xFFFF));
        Click(box, button);
        WaitFor([&] { return !IsWindow(box); }, kWait);
        return text;
    }
    std::string Data(const char* section, const char* key) { return IniRead(m_data, section, key); }
    std::string Profile(const char* key) { return IniRead(m_folder.UserFile("PlenqExplorer.ini"), "Settings", key); }
    std::vector<std::string> PageRows(HWND dialog) { return Rows(m_handle, GetDlgItem(dialog, kPages), 1); }
    std::vector<std::string> ItemRows(HWND dialog) { return Rows(m_handle, GetDlgItem(dialog, kItems), 2); }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
    HANDLE m_handle = nullptr;
    std::string m_data;
};

typedef std::vector<std::string> Texts;

}  // namespace

TEST_F(FormDataDialog, EachButtonChangesTheFileAndTheLists)
{
    HWND dialog = OpenFormData();
    ASSERT_NE(nullptr, dialog) << "dialog 301 opens without a master password";
    EXPECT_EQ((Texts{"http://a.test/p1.htm", "http://b.test/p2.htm", "General"}), PageRows(dialog));

    // A page shows its items without the two control keys; its switch in the check box.
    SelectRow(m_handle, GetDlgItem(dialog, kPages), 0);
    EXPECT_EQ((Texts{"user=bob", "note=l1\\r\\nl2"}), ItemRows(dialog));
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(GetDlgItem(dialog, kAutoSubmit), BM_GETCHECK, 0, 0));

    // "Auto Submit Form" writes the page's switch.
    SendMessageA(GetDlgItem(dialog, kAutoSubmit), BM_SETCHECK, BST_CHECKED, 0);
    Click(dialog, kAutoSubmit);
    EXPECT_TRUE(WaitFor([&] { return Data("http://a.test/p1.htm", "FormAutoSubmit") == "1"; }, kWait));

    // "Fill Password...": Cancel writes nothing, a password is kept only as a verifier, an
    // empty one removes the guard.
    Click(dialog, kFillPassword);
    AnswerPassword("secret", false);
    Sleep(200);
    EXPECT_EQ("", Data("http://a.test/p1.htm", "FormFillPwd"));
    EXPECT_EQ(std::string::npos, ReadFileText(m_data).find("FormFillPwd"));
    Click(dialog, kFillPassword);
    AnswerPassword("secret");
    EXPECT_TRUE(WaitFor([&] { return Data("http://a.test/p1.htm", "FormFillPwd").rfind("PBKDF2:", 0) == 0; }, kWait))
        << Data("http://a.test/p1.htm", "FormFillPwd");
    EXPECT_EQ(std::string::npos, ReadFileText(m_data).find("secret"));
    EXPECT_EQ((Texts{"user=bob", "note=l1\\r\\nl2"}), ItemRows(dialog)) << "the guard is not an item";
    Click(dialog, kFillPassword);
    AnswerPassword("");
    EXPECT_TRUE(WaitFor([&] { return Data("http://a.test/p1.htm", "FormFillPwd").empty(); }, kWait));

    // "Edit Data" on the selected item: the input starts with its value; OK writes the text.
    SelectRow(m_handle, GetDlgItem(dialog, kItems), 0);
    Click(dialog, kEditData);
    HWND input = WaitDialog(kInputText);
    ASSERT_NE(nullptr, input);
    EXPECT_EQ("bob", WindowText(GetDlgItem(input, kInputText)));
    SendMessageA(GetDlgItem(input, kInputText), WM_SETTEXT, 0, (LPARAM)"carol");
    Click(input, IDOK);
    EXPECT_TRUE(WaitFor([&] { return Data("http://a.test/p1.htm", "user") == "carol"; }, kWait));
    EXPECT_EQ((Texts{"user=carol", "note=l1\\r\\nl2"}), ItemRows(dialog));

    // "Delete Form": the section and its row go, the next row is selected and shown.
    Click(dialog, kDeleteForm);
    EXPECT_TRUE(WaitFor([&] { return PageRows(dialog).size() == 2; }, kWait));
    EXPECT_EQ((Texts{"http://b.test/p2.htm", "General"}), PageRows(dialog));
    EXPECT_EQ(std::string::npos, ReadFileText(m_data).find("[http://a.test/p1.htm]"));
    EXPECT_EQ(0, SelectedRow(GetDlgItem(dialog, kPages)));
    EXPECT_EQ((Texts{"q=x"}), ItemRows(dialog));

    // "Main Password..." and the encryption switch reach the profile; OK closes.
    Click(dialog, kMainPassword);
    AnswerPassword("m1");
    EXPECT_TRUE(WaitFor([&] { return Profile("FormMainPwd").rfind("PBKDF2:", 0) == 0; }, kWait)) << Profile("FormMainPwd");
    SendMessageA(GetDlgItem(dialog, kEncrypt), BM_SETCHECK, BST_CHECKED, 0);
    Click(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    EXPECT_TRUE(WaitFor([&] { return Profile("EncryptStringItem") == "1"; }, kWait));

    // Now the dialog asks for the master password: a wrong one is refused.
    PostMessageA(m_main, WM_COMMAND, kSetFormData, 0);
    AnswerPassword("m2");
    EXPECT_EQ("密码不正确.", AnswerBox(IDOK));
    Sleep(300);
    EXPECT_EQ(nullptr, DialogWith(m_process.Id(), kFillPassword));
    PostMessageA(m_main, WM_COMMAND, kSetFormData, 0);
    AnswerPassword("m1");
    dialog = WaitDialog(kFillPassword);
    ASSERT_NE(nullptr, dialog) << "the right master password opens it";
    EXPECT_EQ(BST_CHECKED, SendMessageA(GetDlgItem(dialog, kEncrypt), BM_GETCHECK, 0, 0));

    // "Delete All Form": No keeps everything; Yes removes the file and empties both lists.
    Click(dialog, kDeleteAll);
    AnswerBox(IDNO);
    Sleep(300);
    EXPECT_TRUE(FileExists(m_data));
    EXPECT_EQ(2u, PageRows(dialog).size());
    Click(dialog, kDeleteAll);
    EXPECT_EQ("您真的要删除所有保存的表单数据吗?", AnswerBox(IDYES));
    EXPECT_TRUE(WaitFor([&] { return !FileExists(m_data); }, kWait));
    EXPECT_TRUE(PageRows(dialog).empty());
    EXPECT_TRUE(ItemRows(dialog).empty());
    Click(dialog, IDCANCEL);
    EXPECT_TRUE(m_process.Running());
}

TEST_F(FormDataDialog, DoubleClickingAPageOpensItsAddressInATab)
{
    HWND dialog = OpenFormData();
    ASSERT_NE(nullptr, dialog);
    HWND pages = GetDlgItem(dialog, kPages);
    RemoteBuffer remote(m_handle, sizeof(RECT));
    RECT r = {LVIR_LABEL, 0, 0, 0};
    remote.Write(&r, sizeof r);
    SendMessageA(pages, LVM_GETITEMRECT, 1, (LPARAM)remote.Remote());
    remote.Read(&r, sizeof r);
    PostMessageA(pages, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2));
    HWND input = WaitDialog(kInputText);
    ASSERT_NE(nullptr, input) << "the address in the input dialog";
    EXPECT_EQ("http://b.test/p2.htm", WindowText(GetDlgItem(input, kInputText)));
    SendMessageA(GetDlgItem(input, kInputText), WM_SETTEXT, 0, (LPARAM)"http://b.test/other.htm");
    Click(input, IDOK);
    Click(dialog, IDCANCEL);
    EXPECT_TRUE(WaitFor([&] {
        for (const std::string& page : TabPages(m_main))
            if (page.find("http://b.test/other.htm") != std::string::npos) return true;
        return false;
    }, kWait)) << "the page opens in a tab";
}
