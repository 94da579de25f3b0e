// Saving the page of the active tab in the running program: Save Whole Content asks for the file
// in the system's real save dialog, driven here by control messages, and the document writes
// itself there (the fake control's IPersistFile::Save writes the text its channel gave); the
// page as a picture is drawn window by window (the fake paints each scroll position in a colour
// of its own) into a JPEG file.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <wininet.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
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
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        // Automatic saves: the original page, named by its address, in a folder per site.
        values["Settings"]["DefaultDir"] = m_out / "auto\\";
        values["Settings"]["DefaultDirSort"] = m_out / "sort\\";
        values["Settings"]["AutoSave"] = "2";
        values["Settings"]["NameByTitle"] = "0";
        values["Settings"]["CateWithSite"] = "1";
        values["Settings"]["ShowSortSaveDlg"] = "1";
        PrepareProfile(m_folder, values);
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), kPage, m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        m_page.reset(new FakeBrowserDriver(ShownTabControl(m_main, kPage, kWait)));
        ASSERT_TRUE(m_page->Ok());
    }
    void TearDown() override { m_process.Kill(); }
    // Starts the program again with another automatic save type.
    void Restart(int autoSave)
    {
        m_process.Kill();
        m_process.Wait(5000);
        IniWrite(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "AutoSave", std::to_string(autoSave));
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), kPage, m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        m_page.reset(new FakeBrowserDriver(ShownTabControl(m_main, kPage, kWait)));
        ASSERT_TRUE(m_page->Ok());
    }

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
    // The sort-save dialog that command 33206 opens, once it holds the control given.
    HWND OpenSortSaveDialog(int control)
    {
        PostMessageA(m_main, WM_COMMAND, 33206, 0);
        HWND found = nullptr;
        WaitFor([&] {
            found = FindProcessWindow(m_process.Id(), "#32770");
            return found && GetDlgItem(found, 1040) && GetDlgItem(found, control);
        }, kWait);
        return found;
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

// The colour the fake paints for a scroll position (FakePage.cpp).
COLORREF ScrollColour(long left, long top) { return RGB(top & 0xFF, (top >> 8) * 64 & 0xFF, 0x40 + (left & 0x7F)); }

struct Picture
{
    UINT width = 0, height = 0;
    std::vector<COLORREF> pixels;  // at the probed rows, the middle column
};
// Reads a JPEG file with GDI+: its size and the colour in the middle of each of the rows.
Picture ReadPicture(const std::string& path, const std::vector<int>& rows)
{
    Picture picture;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return picture;
    {
        std::wstring wide(path.begin(), path.end());
        Gdiplus::Bitmap bitmap(wide.c_str());
        if (bitmap.GetLastStatus() == Gdiplus::Ok) {
            picture.width = bitmap.GetWidth();
            picture.height = bitmap.GetHeight();
            for (int y : rows) {
                Gdiplus::Color c;
                bitmap.GetPixel(picture.width / 2, y, &c);
                picture.pixels.push_back(RGB(c.GetR(), c.GetG(), c.GetB()));
            }
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return picture;
}
bool Near(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) < 24 && abs(GetGValue(a) - GetGValue(b)) < 24 &&
           abs(GetBValue(a) - GetBValue(b)) < 24;
}
std::string Hex(COLORREF c)
{
    char text[16];
    sprintf(text, "%06lX", (unsigned long)c);
    return text;
}

// A resource of the page in the internet cache, as the browser would have left it there.
void CommitCacheEntry(const std::string& url, const std::string& body)
{
    char file[MAX_PATH] = "";
    ASSERT_TRUE(CreateUrlCacheEntryA(url.c_str(), 0, "bin", file, 0)) << url;
    WriteFileText(file, body);
    FILETIME zero = {};
    ASSERT_TRUE(CommitUrlCacheEntryA(url.c_str(), file, zero, zero, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr));
}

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
    // The file appears before its bytes are written: wait for both.
    ASSERT_TRUE(WaitFor([&] { return FileExists(target) && !ReadFileText(target).empty(); }, kWait))
        << "the page is saved";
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

TEST_F(SavePage, ThePictureOfAPageIsDrawnWindowByWindow)
{
    const struct
    {
        const wchar_t* scrollHeight;
        UINT height;
        int draws;
        std::vector<int> rows;
        std::vector<COLORREF> colours;
    } cases[] = {
        // A small page: one window, the picture as high as the window.
        {L"150", 200, 1, {20, 180}, {ScrollColour(0, 0), ScrollColour(0, 0)}},
        // Two and a half windows: three rows, the last one scrolled only to the page's end.
        {L"500", 500, 3, {100, 250, 450}, {ScrollColour(0, 0), ScrollColour(0, 200), ScrollColour(0, 300)}},
    };
    int draws = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        ASSERT_TRUE(m_page->Command(L"scrollsize", {L"300", L"200", L"300", c.scrollHeight}));
        PostMessageA(m_main, WM_COMMAND, 33256, 0);
        HWND dialog = SaveDialog();
        ASSERT_NE(nullptr, dialog) << "the save dialog";
        EXPECT_EQ("webpic", WindowText(FileNameBox(dialog)));
        const std::string target = m_out / ("page" + std::to_string(c.height) + ".jpg");
        Choose(dialog, target);
        // The question whether to look at the picture now: No.
        HWND question = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            question = FindProcessWindow(m_process.Id(), "#32770");
            return question && question != dialog && GetDlgItem(question, IDNO);
        }, kWait));
        PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), (LPARAM)GetDlgItem(question, IDNO));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(question); }, kWait));
        draws += c.draws;
        EXPECT_EQ(std::to_wstring(draws), m_page->Get("draws"));
        EXPECT_EQ(L"0,0", m_page->Get("scroll")) << "the page goes back where it was";
        EXPECT_EQ(L"yes", m_page->Get("scrollattribute"));
        Picture picture = ReadPicture(target, c.rows);
        EXPECT_EQ(300u, picture.width);
        EXPECT_EQ(c.height, picture.height);
        ASSERT_EQ(c.colours.size(), picture.pixels.size());
        for (size_t i = 0; i < c.colours.size(); ++i)
            EXPECT_TRUE(Near(c.colours[i], picture.pixels[i]))
                << "row " << c.rows[i] << ": " << Hex(picture.pixels[i]) << " for " << Hex(c.colours[i]);
    }
    EXPECT_TRUE(m_process.Running());
}

TEST_F(SavePage, AutomaticSavesNameFilesByTheAddressAndTheSortedOneAsksForItsFolder)
{
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<p>auto</p>"}));
    const std::string site = m_out / "auto\\example\\";
    for (const char* name : {"page.htm", "page[1].htm"}) {
        PostMessageA(m_main, WM_COMMAND, 33028, 0);
        // The file may show up a moment before its bytes are in it.
        EXPECT_TRUE(WaitFor([&] { return FileExists(site + name) && ReadFileText(site + name) == "<p>auto</p>"; },
                            kWait))
            << name << ": \"" << ReadFileText(site + name) << "\"";
    }

    // The sorted save: its dialog, driven by control messages, makes today's folder.
    PostMessageA(m_main, WM_COMMAND, 33206, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        dialog = FindProcessWindow(m_process.Id(), "#32770");
        return dialog && GetDlgItem(dialog, 1040) && GetDlgItem(dialog, 1223);
    }, kWait)) << "dialog 317";
    EXPECT_EQ("page.htm", WindowText(GetDlgItem(dialog, 1456)));
    SendMessageA(GetDlgItem(dialog, 1456), WM_SETTEXT, 0, (LPARAM)"sorted.htm");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1223, BN_CLICKED), (LPARAM)GetDlgItem(dialog, 1223));
    SYSTEMTIME now;
    GetLocalTime(&now);
    char day[32];
    sprintf(day, "%04d_%02d_%02d", now.wYear, now.wMonth, now.wDay);
    const std::string sorted = m_out / "sort\\" + day + "\\example\\sorted.htm";
    ASSERT_TRUE(WaitFor([&] { return FileExists(sorted); }, kWait)) << sorted;
    EXPECT_EQ("<p>auto</p>", ReadFileText(sorted));
    EXPECT_EQ(3u, [&] {
        std::wstring saves = m_page->Get("saves");
        return (size_t)std::count(saves.begin(), saves.end(), L'|') + 1;
    }());
}

TEST_F(SavePage, SaveWholeContentCopiesThePicturesAndTheBackgroundBesideThePage)
{
    // The document knows two pictures (one cached, one not) and a relative body background;
    // the page's text also names a script the worker finds by its scan.
    const std::string base = "http://www.example.com/dir/";
    CommitCacheEntry(base + "i/a.gif", "GIF-A");
    CommitCacheEntry(base + "bg.gif", "GIF-BG");
    CommitCacheEntry(base + "s.js", "JS");
    ASSERT_TRUE(m_page->Command(L"image", {L"http://www.example.com/dir/i/a.gif"}));
    ASSERT_TRUE(m_page->Command(L"image", {L"http://cdn.example.net/gone.png"}));
    ASSERT_TRUE(m_page->Command(L"background", {L"bg.gif"}));
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<body background=\"bg.gif\"><img src=\"i/a.gif\">"
                                              L"<img src=\"http://cdn.example.net/gone.png\">"
                                              L"<script src=\"./s.js\"></script></body>"}));

    PostMessageA(m_main, WM_COMMAND, kSaveWholeContent, 0);
    HWND dialog = SaveDialog();
    ASSERT_NE(nullptr, dialog);
    Choose(dialog, m_out / "whole.html");
    const std::string page = m_out / "whole.html";
    const std::string expected = "<!--Download from http://www.example.com/dir/ -->\r\n"
                                 "<body background=\"whole_files/bg.gif\"><img src=\"whole_files/a.gif\">"
                                 "<img src=\"http://cdn.example.net/gone.png\">"
                                 "<script src=\"whole_files/s.js\"></script></body>\r\n";
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(page) == expected; }, kWait)) << ReadFileText(page);
    EXPECT_EQ("GIF-A", ReadFileText(m_out / "whole_files\\a.gif"));
    EXPECT_EQ("GIF-BG", ReadFileText(m_out / "whole_files\\bg.gif"));
    EXPECT_EQ("JS", ReadFileText(m_out / "whole_files\\s.js"));
    EXPECT_FALSE(FileExists(m_out / "whole_files\\gone.png")) << "a picture missing from the cache stays where it was";

    // Without pictures and background the page stands alone: no companion folder.
    ASSERT_TRUE(m_page->Command(L"images"));
    ASSERT_TRUE(m_page->Command(L"background"));
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<script src=\"s.js\"></script>"}));
    PostMessageA(m_main, WM_COMMAND, kSaveWholeContent, 0);
    dialog = SaveDialog();
    ASSERT_NE(nullptr, dialog);
    Choose(dialog, m_out / "alone.htm");
    ASSERT_TRUE(WaitFor([&] { return FileExists(m_out / "alone.htm"); }, kWait));
    Sleep(500);
    EXPECT_EQ("<script src=\"s.js\"></script>", ReadFileText(m_out / "alone.htm"));
    EXPECT_FALSE(FileExists(m_out / "alone_files"));
    EXPECT_TRUE(m_process.Running());
}

TEST_F(SavePage, OtherSaveTypesGoThroughTheControlsOwnDialogWithKeys)
{
    const std::string folder = m_out / "auto\\example\\";
    const struct
    {
        int type;
        std::wstring keys;  // the key presses the dialog gets, each a down and an up
    } cases[] = {
        {0, L"9,13"},
        {1, L"9,40,65,40,65,13,65,13"},
        {4, L"9,40,65,40,65,40,65,13,65,13"},
        {5, L"9,40,65,40,65,40,65,40,65,13,65,13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Restart(c.type);
        // (No earlier file to be asked about.)
        for (const char* name : {"page.htm", "page.mht", "page.txt"}) DeleteFileA((folder + name).c_str());
        ASSERT_TRUE(m_page->Command(L"savetext", {L"<p>typed</p>"}));
        ASSERT_TRUE(m_page->Command(L"saveasdialog", {L"1"}));
        PostMessageA(m_main, WM_COMMAND, 33028, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            dialog = FindProcessWindow(m_process.Id(), "#32770");
            return dialog && WindowText(dialog) == "Save Webpage";
        }, kWait)) << "the control's dialog";
        // The platform's dialog closes on an Enter of the keys, or stays open once it has them all
        // (its layout is not the one the keys were made for): then it is cancelled here.
        const size_t presses = std::count(c.keys.begin(), c.keys.end(), L',') + 1;
        bool closed = WaitFor([&] {
            if (!m_page->Get("saveas").empty()) return true;
            std::wstring keys = m_page->Get("saveaskeys");
            return std::count(keys.begin(), keys.end(), L'd') >= (long)presses;  // each "down:"
        }, kWait);
        if (!closed) {
            const std::wstring got = m_page->Get("saveaskeys");
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            FAIL() << "the keys reach the dialog: " << std::string(got.begin(), got.end());
        }
        Sleep(500);
        const bool stayed = m_page->Get("saveas").empty();
        if (stayed) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            ASSERT_TRUE(WaitFor([&] { return !m_page->Get("saveas").empty(); }, kWait));
        }
        const std::wstring saveAs = m_page->Get("saveas");
        const std::wstring wideFolder(folder.begin(), folder.end());
        EXPECT_EQ(0u, saveAs.find(wideFolder + L"|")) << "the dialog opens in the save folder: " << saveAs;
        if (!stayed) {
            EXPECT_EQ(0u, saveAs.find(wideFolder + L"|" + wideFolder + L"page.")) << saveAs;
            EXPECT_TRUE(WaitFor([&] { return FileExists(folder + "page.htm") || FileExists(folder + "page.mht") ||
                                             FileExists(folder + "page.txt"); }, kWait));
        }
        // The dialog gets the keys in order, each down with its up, up to the Enter it closes
        // on (the platform's dialog may close before the last key): none goes anywhere else.
        std::wstring keys, typed;
        WaitFor([&] {
            keys = m_page->Get("saveaskeys");
            return keys.size() >= 7 && keys.compare(keys.size() - 7, 7, L"down:13") != 0;
        }, 3000);
        for (size_t at = 0; at < keys.size();) {
            size_t end = keys.find(L',', at);
            std::wstring down = keys.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
            at = end == std::wstring::npos ? keys.size() : end + 1;
            ASSERT_EQ(0u, down.find(L"down:")) << keys;
            end = keys.find(L',', at);
            std::wstring up = keys.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
            at = end == std::wstring::npos ? keys.size() : end + 1;
            // (The key up of the Enter that closes the dialog is read once the dialog is gone.)
            const bool closing = at >= keys.size() && down == L"down:13";
            if (!closing || up != L"other:up:13") {
                EXPECT_EQ(L"up:" + down.substr(5), up) << keys;
            }
            typed += (typed.empty() ? L"" : L",") + down.substr(5);
        }
        EXPECT_EQ(0u, c.keys.find(typed)) << keys;
        if (stayed) {
            EXPECT_EQ(c.keys, typed) << keys;
        } else {
            EXPECT_TRUE(typed.size() >= 4 && typed.compare(typed.size() - 3, 3, L",13") == 0) << keys;
        }
        EXPECT_EQ(L"", m_page->Get("keydowns")) << "no key reaches the page";
    }

    // When the control opens no dialog, no key goes anywhere and nothing is saved.
    ASSERT_TRUE(m_page->Command(L"saveasdialog", {L"0"}));
    const std::wstring before = m_page->Get("execwbs");
    PostMessageA(m_main, WM_COMMAND, 33028, 0);
    ASSERT_TRUE(WaitFor([&] { return m_page->Get("execwbs") != before; }, kWait));
    Sleep(1000);
    EXPECT_EQ(L"", m_page->Get("keydowns"));
    EXPECT_TRUE(m_process.Running());
}

TEST_F(SavePage, TheSortSaveDialogsButtonsChangeTheCategoriesAndTheSave)
{
    const std::string sort = m_out / "sort\\";
    CreateDirectoryA(sort.c_str(), nullptr);
    CreateDirectoryA((sort + "Alpha").c_str(), nullptr);
    CreateDirectoryA((sort + "beta").c_str(), nullptr);
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<p>sorted</p>"}));
    ASSERT_TRUE(m_page->Command(L"title", {L"My Page"}));
    auto openDialog = [&] { return OpenSortSaveDialog(1343); };
    // The input dialog a button opens: its preset text; OK with the text given.
    auto answerInput = [&](const char* text) {
        HWND input = nullptr;
        WaitFor([&] {
            input = FindProcessWindow(m_process.Id(), "#32770");
            return input && GetDlgItem(input, 1305);
        }, kWait);
        if (!input) return std::string("<no input>");
        std::string preset = WindowText(GetDlgItem(input, 1305));
        SendMessageA(GetDlgItem(input, 1305), WM_SETTEXT, 0, (LPARAM)text);
        PostMessageA(input, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        WaitFor([&] { return !IsWindow(input); }, kWait);
        return preset;
    };
    auto click = [](HWND dialog, int id) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
    };
    HWND dialog = openDialog();
    ASSERT_NE(nullptr, dialog) << "dialog 317";
    HWND list = GetDlgItem(dialog, 1040);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta"}), ListColumnTexts(list, 0));

    // "New...": the name's unsafe characters become "_", the folder is made and its row added;
    // a name that exists in another case only selects that row.
    click(dialog, 1047);
    EXPECT_EQ("", answerInput("Gamma/x"));
    EXPECT_TRUE(WaitFor([&] { return ListColumnTexts(list, 0).size() == 3; }, kWait));
    EXPECT_TRUE(FileExists(sort + "Gamma_x"));
    EXPECT_EQ(2, (int)SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED));
    click(dialog, 1047);
    answerInput("ALPHA");
    EXPECT_TRUE(WaitFor([&] { return SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) == 0; }, kWait));
    EXPECT_EQ(3u, ListColumnTexts(list, 0).size());
    EXPECT_FALSE(FileExists(sort + "ALPHA") && !FileExists(sort + "Alpha")) << "no second folder";

    // "Rename...": preset with the selected row; the folder and the row take the new name.
    click(dialog, 1346);
    EXPECT_EQ("Alpha", answerInput("Delta"));
    EXPECT_TRUE(WaitFor([&] { return FileExists(sort + "Delta"); }, kWait));
    EXPECT_FALSE(FileExists(sort + "Alpha"));
    EXPECT_EQ("Delta", ListColumnTexts(list, 0).at(0));

    // "Name By Page Title" rebuilds the file name, keeping its extension.
    HWND name = GetDlgItem(dialog, 1456);
    EXPECT_EQ("page.htm", WindowText(name));
    SendMessageA(GetDlgItem(dialog, 1203), BM_SETCHECK, BST_CHECKED, 0);
    click(dialog, 1203);
    EXPECT_TRUE(WaitFor([&] { return WindowText(name) == "My Page.htm"; }, kWait)) << WindowText(name);
    SendMessageA(GetDlgItem(dialog, 1203), BM_SETCHECK, BST_UNCHECKED, 0);
    click(dialog, 1203);
    EXPECT_TRUE(WaitFor([&] { return WindowText(name) == "page.htm"; }, kWait)) << WindowText(name);

    // "Show Auto Sort Save Dialog" off, then OK on the selected row (Delta) saves there.
    SendMessageA(GetDlgItem(dialog, 1180), BM_SETCHECK, BST_UNCHECKED, 0);
    click(dialog, 1180);
    click(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(sort + "Delta\\example\\page.htm") == "<p>sorted</p>"; }, kWait));

    // With the dialog switched off the next sorted save goes to the last category at once.
    PostMessageA(m_main, WM_COMMAND, 33206, 0);
    EXPECT_TRUE(WaitFor([&] { return FileExists(sort + "Delta\\example\\page[1].htm"); }, kWait));
    EXPECT_EQ(nullptr, FindProcessWindow(m_process.Id(), "#32770"));
    EXPECT_TRUE(m_process.Running());
}

TEST_F(SavePage, TheSortSaveDialogsAutoSaveAndCancel)
{
    const std::string sort = m_out / "sort\\";
    CreateDirectoryA(sort.c_str(), nullptr);
    CreateDirectoryA((sort + "Alpha").c_str(), nullptr);
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<p>plain</p>"}));
    auto openDialog = [&] { return OpenSortSaveDialog(1343); };
    // Cancel saves nothing.
    HWND dialog = openDialog();
    ASSERT_NE(nullptr, dialog);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    Sleep(500);
    EXPECT_EQ(L"", m_page->Get("saves"));

    // OK with no row selected does nothing; "Auto Save" saves without a category, into the
    // plain automatic-save folder.
    dialog = openDialog();
    ASSERT_NE(nullptr, dialog);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, m_process.Id());
    ASSERT_NE(nullptr, process);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED;
    void* remote = VirtualAllocEx(process, nullptr, sizeof item, MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    SendMessageA(GetDlgItem(dialog, 1040), LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)remote);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Sleep(700);
    EXPECT_TRUE(IsWindow(dialog)) << "OK without a row";
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1343, BN_CLICKED), (LPARAM)GetDlgItem(dialog, 1343));
    const std::string plain = m_out / "auto\\example\\page.htm";
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(plain) == "<p>plain</p>"; }, kWait)) << plain;
    EXPECT_FALSE(FileExists(sort + "Alpha\\example"));
    EXPECT_TRUE(m_process.Running());
}

TEST_F(SavePage, NameByPageTitleInTheSortSaveDialogNamesThatSaveOnly)
{
    const std::string sort = m_out / "sort\\";
    CreateDirectoryA(sort.c_str(), nullptr);
    CreateDirectoryA((sort + "Alpha").c_str(), nullptr);
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<p>titled</p>"}));
    ASSERT_TRUE(m_page->Command(L"title", {L"My Page"}));
    auto openDialog = [&] { return OpenSortSaveDialog(1203); };
    auto checked = [](HWND dialog) { return SendMessageA(GetDlgItem(dialog, 1203), BM_GETCHECK, 0, 0) == BST_CHECKED; };

    // Turned on in the dialog: this save takes the title's name.
    HWND dialog = openDialog();
    ASSERT_NE(nullptr, dialog) << "dialog 317";
    EXPECT_FALSE(checked(dialog)) << "the option's value";
    SendMessageA(GetDlgItem(dialog, 1203), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1203, BN_CLICKED), (LPARAM)GetDlgItem(dialog, 1203));
    HWND name = GetDlgItem(dialog, 1456);
    EXPECT_TRUE(WaitFor([&] { return WindowText(name) == "My Page.htm"; }, kWait)) << WindowText(name);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(sort + "Alpha\\example\\My Page.htm") == "<p>titled</p>"; }, kWait));

    // Later saves are named by the address again, as the option says.
    PostMessageA(m_main, WM_COMMAND, 33028, 0);
    const std::string site = m_out / "auto\\example\\";
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(site + "page.htm") == "<p>titled</p>"; }, kWait));
    EXPECT_FALSE(FileExists(site + "My Page.htm"));
    dialog = openDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_FALSE(checked(dialog));
    EXPECT_EQ("page.htm", WindowText(GetDlgItem(dialog, 1456)));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    EXPECT_TRUE(m_process.Running());
}

TEST_F(SavePage, APictureOutsideTheCacheIsCopiedUnderItsDecodedSafeName)
{
    // A local picture whose address escapes a separator: "pics%2Fdot.gif" is dot.gif in pics.
    CreateDirectoryA((m_out / "pics").c_str(), nullptr);
    WriteFileText(m_out / "pics\\dot.gif", "GIF-DOT");
    std::string url = "file:///";
    for (char c : m_out.Path()) url += c == '\\' ? std::string("/") : c == ' ' ? std::string("%20") : std::string(1, c);
    url += "pics%2Fdot.gif";
    ASSERT_TRUE(m_page->Navigate(std::wstring(url.begin(), url.end())));
    // The site folder of a local address is its drive's letter.
    const std::string folder = m_out / "auto\\" + std::string(1, (char)tolower(m_out.Path()[0])) + "\\";
    // (The view takes the address once the page is complete.)
    ASSERT_TRUE(WaitFor([&] {
        PostMessageA(m_main, WM_COMMAND, 33028, 0);
        return WaitFor([&] { return FileExists(folder + "pics_dot.gif") || FileExists(folder + "pics%2Fdot.gif"); },
                       1000);
    }, kWait));
    EXPECT_EQ("GIF-DOT", ReadFileText(folder + "pics_dot.gif"));
    EXPECT_FALSE(FileExists(folder + "pics%2Fdot.gif"));
    EXPECT_TRUE(m_process.Running());
}
