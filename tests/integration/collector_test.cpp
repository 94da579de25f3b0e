// The collector and the link list in the running program, reached from another process: texts,
// links and pictures dragged onto the collector with the system's OLE drag and drop and real
// mouse input (what each kind of data leaves in the pages and the picture folder), and the link
// list's copy command read back from the clipboard.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <commctrl.h>
#include <shlobj.h>
#include <memory>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;
const char kPage[] = "http://www.example.com/a.htm";
const UINT kCollector = 33016, kLinkList = 33019, kLinksAll = 61282, kLinksNone = 61283, kLinksCopy = 61290;
const int kTextPage = 1135, kOutputPage = 1136, kLinkRows = 1258;


void AddBlock(CraftedData& data, CLIPFORMAT format, const void* bytes, size_t size)
{
    const BYTE* b = (const BYTE*)bytes;
    data.blocks.push_back({format, std::vector<BYTE>(b, b + size)});
}
void AddText(CraftedData& data, const char* text) { AddBlock(data, CF_TEXT, text, strlen(text) + 1); }
// The shell's descriptor of one file, as a browser offers it with a dragged link.
void AddDescriptor(CraftedData& data, const char* fileName)
{
    FILEGROUPDESCRIPTORA group = {};
    group.cItems = 1;
    lstrcpynA(group.fgd[0].cFileName, fileName, MAX_PATH);
    AddBlock(data, (CLIPFORMAT)RegisterClipboardFormatA(CFSTR_FILEDESCRIPTORA), &group, sizeof group);
}
// A CF_HDROP block naming one file.
void AddFiles(CraftedData& data, const std::string& path)
{
    std::vector<BYTE> block(sizeof(DROPFILES) + path.size() + 2, 0);
    auto* files = (DROPFILES*)block.data();
    files->pFiles = sizeof(DROPFILES);
    memcpy(block.data() + sizeof(DROPFILES), path.c_str(), path.size());
    AddBlock(data, CF_HDROP, block.data(), block.size());
}

POINT Centre(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr)) return "<no clipboard>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = (const char*)GlobalLock(h)) text = p;
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

// Answers the program's message box (a dialog with OK but no collector page) and keeps its text.
struct MessageBoxAnswer
{
    DWORD pid;
    std::string text;
};

DWORD WINAPI AnswerMessageBox(void* param)
{
    auto* answer = (MessageBoxAnswer*)param;
    HWND box = nullptr;
    WaitFor([&] { return (box = FindProcessDialog(answer->pid, IDOK)) != nullptr && !GetDlgItem(box, kTextPage); }, kWait);
    if (!box) return 0;
    answer->text = WindowText(GetDlgItem(box, 0xFFFF));
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 1;
}

class CollectorRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        values["Settings"]["ImagePath"] = m_out / "img\\";
        values["Settings"]["ImgCateWithSite"] = "1";
        values["Collector"]["OutputSaveTime"] = "0";
        values["Collector"]["OutputSaveImg"] = "1";
        values["Collector"]["CollectorAddtoBottom"] = "1";
        values["Collector"]["top"] = "60";
        values["Collector"]["left"] = "300";
        PrepareProfile(m_folder, values);
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), kPage, m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        m_page.reset(new FakeBrowserDriver(ShownTabControl(m_main, kPage, kWait)));
        ASSERT_TRUE(m_page->Ok());
    }
    void TearDown() override
    {
        m_process.Kill();
        OleUninitialize();
    }
    HWND WaitDialog(int control)
    {
        HWND dialog = nullptr;
        WaitFor([&] { return (dialog = FindProcessDialog(m_process.Id(), control)) != nullptr; }, kWait);
        return dialog;
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
    std::unique_ptr<FakeBrowserDriver> m_page;
    TempFolder m_out{"plenq collect"};
};

}  // namespace

TEST_F(CollectorRun, TextsLinksAndPicturesDraggedFromAnotherProgram)
{
    PostMessageA(m_main, WM_COMMAND, kCollector, 0);
    HWND collector = WaitDialog(kTextPage);
    ASSERT_NE(nullptr, collector) << "Ctrl+G's command shows the collector";
    SetWindowPos(collector, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages(1000);  // the window registers its drop target when it is made
    HWND source = CreateDragSourceWindow();
    ASSERT_NE(nullptr, source);
    PumpMessages(200);
    const POINT target = Centre(GetDlgItem(collector, kTextPage));
    HWND text = GetDlgItem(collector, kTextPage), output = GetDlgItem(collector, kOutputPage);

    // Plain text becomes a line of the text page; a link's text carries its title from the
    // shell's file descriptor (the name less its extension).
    {
        CraftedData data;
        AddText(data, "gathered words");
        EXPECT_EQ((DWORD)DROPEFFECT_COPY, DragTo(data, DROPEFFECT_COPY | DROPEFFECT_MOVE, source, target));
    }
    {
        CraftedData data;
        AddText(data, "http://x.test/page");
        AddDescriptor(data, "Example Title.url");
        EXPECT_EQ((DWORD)DROPEFFECT_COPY, DragTo(data, DROPEFFECT_COPY, source, target));
    }
    EXPECT_TRUE(WaitFor([&] { return WindowText(text) == "gathered words\r\nExample Title => http://x.test/page\r\n"; },
                        kWait))
        << WindowText(text);

    // A dropped picture file goes into the picture folder of the page's site, its bracketed
    // cache number removed; a different picture of the same name gets "[1]"; the same one again
    // is not copied twice. Each copy is logged on the output page.
    const std::string first = m_out / "cache1\\pic[1].gif", second = m_out / "cache2\\pic[2].gif";
    CreateDirectoryA((m_out / "cache1").c_str(), nullptr);
    CreateDirectoryA((m_out / "cache2").c_str(), nullptr);
    ASSERT_TRUE(WriteFileText(first, "GIF89a-first"));
    ASSERT_TRUE(WriteFileText(second, "GIF89a-the-second"));
    const std::string site = m_out / "img\\example\\";
    for (const std::string& file : {first, second, first}) {
        CraftedData data;
        AddFiles(data, file);
        EXPECT_EQ((DWORD)DROPEFFECT_COPY, DragTo(data, DROPEFFECT_COPY, source, target)) << file;
    }
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(site + "pic[1].gif") == "GIF89a-the-second"; }, kWait));
    EXPECT_EQ("GIF89a-first", ReadFileText(site + "pic.gif"));
    EXPECT_FALSE(FileExists(site + "pic[2].gif")) << "the same picture again is not copied";
    // (String 109 of the language file: "Image Saved => ".)
    EXPECT_EQ("图片已保存 => " + site + "pic.gif <= " + kPage + "\r\n图片已保存 => " + site + "pic[1].gif <= " + kPage +
                  "\r\n",
              WindowText(output));

    // Data that is neither text nor files (a bare bitmap) is refused with a message.
    {
        BITMAPINFOHEADER header = {sizeof header, 1, 1, 1, 24};
        std::vector<BYTE> dib((BYTE*)&header, (BYTE*)&header + sizeof header);
        dib.resize(dib.size() + 4, 0xFF);
        CraftedData data;
        AddBlock(data, CF_DIB, dib.data(), dib.size());
        // The drop's message box is modal inside the drop: another thread answers it.
        MessageBoxAnswer answer = {m_process.Id(), {}};
        HANDLE thread = CreateThread(nullptr, 0, AnswerMessageBox, &answer, 0, nullptr);
        DragTo(data, DROPEFFECT_COPY, source, target);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kWait));
        DWORD answered = 0;
        GetExitCodeThread(thread, &answered);
        CloseHandle(thread);
        EXPECT_EQ(1u, answered) << "a message box";
        EXPECT_EQ("Not droped image or image not shown!", answer.text);
    }
    EXPECT_EQ("gathered words\r\nExample Title => http://x.test/page\r\n", WindowText(text));
    DestroyWindow(source);
    EXPECT_TRUE(m_process.Running());
}

TEST_F(CollectorRun, TheLinkListCopiesTheCheckedAddresses)
{
    ASSERT_TRUE(m_page->Command(L"pagetext", {L"News and Mail here"}));
    ASSERT_TRUE(m_page->Command(L"link", {L"http://www.site.test/news?a=1&b=2", L"News"}));
    ASSERT_TRUE(m_page->Command(L"link", {L"http://mail.test/", L"Mail"}));
    PostMessageA(m_main, WM_COMMAND, kLinkList, 0);
    HWND links = WaitDialog(kLinkRows);
    ASSERT_NE(nullptr, links) << "the link list";
    HWND list = GetDlgItem(links, kLinkRows);
    ASSERT_TRUE(WaitFor([&] { return ListColumnTexts(list, 1).size() == 2; }, kWait));

    // All checked: every address with CR LF; none checked: the selected row's address.
    SendMessageA(links, WM_COMMAND, kLinksAll, 0);
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(links, WM_COMMAND, kLinksCopy, 0);
    EXPECT_EQ("http://www.site.test/news?a=1&b=2\r\nhttp://mail.test/\r\n", ClipboardText());
    SendMessageA(links, WM_COMMAND, kLinksNone, 0);
    EXPECT_EQ((std::vector<bool>{false, false}), ListChecks(list));
    {
        // Select the second row in the program's process.
        HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, m_process.Id());
        ASSERT_NE(nullptr, process);
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        void* remote = VirtualAllocEx(process, nullptr, sizeof item, MEM_COMMIT, PAGE_READWRITE);
        WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
        SendMessageA(list, LVM_SETITEMSTATE, 1, (LPARAM)remote);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        CloseHandle(process);
    }
    SendMessageA(links, WM_COMMAND, kLinksCopy, 0);
    EXPECT_EQ("http://mail.test/\r\n", ClipboardText());

    // With Ctrl held each address follows its title and ten blanks. The key goes to the list's
    // window; the copy is asked for once the program's thread has taken the key (read through
    // its input state, shared for the moment).
    const DWORD programThread = GetWindowThreadProcessId(links, nullptr);
    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), programThread, TRUE));
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_CONTROL;
    bool held = false;
    std::string foreground;
    for (int attempt = 0; attempt < 5 && !held; ++attempt) {
        SetForegroundWindow(links);
        SetFocus(list);
        WaitFor([&] { return GetForegroundWindow() == links; }, 2000);
        foreground = ClassName(GetForegroundWindow());
        key.ki.dwFlags = 0;
        SendInput(1, &key, sizeof key);
        held = WaitFor([] { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }, 2000);
        if (!held) {
            key.ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(1, &key, sizeof key);
            PumpMessages(200);
        }
    }
    EXPECT_TRUE(held) << "Ctrl reached the program; the foreground: " << foreground;
    // Asked while the input state is still shared: once apart, the program's thread may no
    // longer see the key held.
    SendMessageA(links, WM_COMMAND, kLinksCopy, 0);
    AttachThreadInput(GetCurrentThreadId(), programThread, FALSE);
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &key, sizeof key);
    EXPECT_EQ("Mail          http://mail.test/\r\n", ClipboardText());
    EXPECT_TRUE(m_process.Running());
}
