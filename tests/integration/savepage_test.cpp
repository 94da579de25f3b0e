// Saving the page of the active tab in the running program: Save Whole Content asks for the file
// in the system's real save dialog, driven here by control messages, and the document writes
// itself there (the fake control's IPersistFile::Save writes the text its channel gave).
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;
const UINT kSaveWholeContent = 32987;

// The file-name box of the system's save dialog (the explorer style's, else the old one's).
HWND FileNameBox(HWND dialog)
{
    for (int id : {0x47C, 0x480}) {  // cmb13, edt1
        HWND box = GetDlgItem(dialog, id);
        if (box && IsWindowVisible(box)) return box;
    }
    return nullptr;
}

class SavePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}}}});
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), kPage, m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        m_page.reset(new FakeBrowserDriver(ShownTabControl(m_main, kPage, kWait)));
        ASSERT_TRUE(m_page->Ok());
    }
    void TearDown() override { m_process.Kill(); }

    // The save dialog the command opens, its suggested name, and the file chosen in it.
    HWND SaveDialog()
    {
        HWND dialog = nullptr;
        WaitFor([&] {
            dialog = FindProcessWindow(m_process.Id(), "#32770");
            return dialog && FileNameBox(dialog);
        }, kWait);
        return dialog && FileNameBox(dialog) ? dialog : nullptr;
    }
    void Choose(HWND dialog, const std::string& path)
    {
        SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, (LPARAM)path.c_str());
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    }

    static constexpr const char* kPage = "http://www.example.com/dir/page.php?id=1";
    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
    std::unique_ptr<FakeBrowserDriver> m_page;
    TempFolder m_out{"plenq save"};
};

}  // namespace

TEST_F(SavePage, SaveWholeContentWritesThePageWhereTheRealDialogSays)
{
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<html><body>saved \x4E2D\x6587</body></html>"}));

    // Cancel writes nothing.
    PostMessageA(m_main, WM_COMMAND, kSaveWholeContent, 0);
    HWND dialog = SaveDialog();
    ASSERT_NE(nullptr, dialog) << "the save dialog";
    EXPECT_EQ("page.php", WindowText(FileNameBox(dialog))) << "the name from the address";
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    Sleep(300);
    EXPECT_EQ(L"", m_page->Get("saves"));

    // A file chosen in the dialog gets the document's own bytes.
    PostMessageA(m_main, WM_COMMAND, kSaveWholeContent, 0);
    dialog = SaveDialog();
    ASSERT_NE(nullptr, dialog);
    const std::string target = m_out / "chosen.htm";
    Choose(dialog, target);
    ASSERT_TRUE(WaitFor([&] { return FileExists(target); }, kWait)) << "the page is saved";
    EXPECT_EQ("<html><body>saved \xE4\xB8\xAD\xE6\x96\x87</body></html>", ReadFileText(target));
    const std::wstring saves = m_page->Get("saves");
    EXPECT_EQ(std::wstring(target.begin(), target.end()), saves);

    // Another extension: the page goes to that name with ".htm" added.
    PostMessageA(m_main, WM_COMMAND, kSaveWholeContent, 0);
    dialog = SaveDialog();
    ASSERT_NE(nullptr, dialog);
    Choose(dialog, m_out / "page.txt");
    ASSERT_TRUE(WaitFor([&] { return FileExists(m_out / "page.txt.htm"); }, kWait));
    EXPECT_FALSE(FileExists(m_out / "page.txt"));
    EXPECT_TRUE(m_process.Running());
}
