// Downloads, saving and sending pages, automatic saving: the rules as tables (watched types,
// the download template, link targets, the FTP address, page addresses, the tag editor, the
// names of saved files and the mail texts); then the real pieces under Wine: the worker of
// Save Whole Content over cache entries the test commits, the encoder lookup, the memory DC,
// the mail worker over its MAPI seam, and the download part through a recording host.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>
#include <gdiplus.h>
#include <string>
#include <vector>
#include "common/Utils.h"
#include "common/Options.h"
#include "frame/Messages.h"
#include "view/OpenTabRequest.h"
#include "pagetools/AutoSaveRules.h"
#include "pagetools/DownloadPart.h"
#include "pagetools/DownloadRules.h"
#include "pagetools/PageToolsHost.h"
#include "frame/hosts/SeamRelay.h"
#include "view/HtmlTagEditor.h"
#include "view/MemoryDC.h"
#include "view/SaveContent.h"
#include "view/SaveNames.h"
#include "pagetools/SaveSendPart.h"
#include "TestSupport.h"
#include "NullSeam.h"

using namespace plenqtest;

namespace {

std::string S(const CString& s) { return std::string((const char*)s); }

// Creates or truncates the file and writes the bytes as given. The length comes from the
// std::string, so embedded zero bytes are written too, such as those of the UTF-16 page below.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // An ASSERT in a void helper ends only this helper on failure; the calling test goes on and
    // fails at its next check.
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    DWORD n = 0;
    WriteFile(f, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
    CloseHandle(f);
}

std::string ReadBytes(const std::string& path)
{
    // ReadWholeFile hands back a new[] buffer or null. Null becomes an empty string, and a zero
    // byte ends the text, because the string is built from a char pointer.
    char* text = ReadWholeFile(path.c_str());
    std::string s = text ? text : "";
    delete[] text;
    return s;
}

// ---- Watched types and the download template ---------------------------------------------------

TEST(DownloadRulesTest, WatchedTypesMatchTheWholeExtensionAtTheEndOfTheAddress)
{
    // Each row holds an address, a list of watched extensions separated by semicolons or spaces,
    // and whether the address counts as watched. The extension is compared without case and must
    // end the address, so a query string defeats it. It must also match whole, so ".zipx" and
    // ".ra" fail.
    struct Case
    {
        const char* url;
        const char* types;
        BOOL match;
    } cases[] = {
        {"http://a.com/f.zip", ".ZIP;.RAR;.EXE", TRUE},
        {"http://a.com/f.ZiP", ".ZIP;.RAR;.EXE", TRUE},
        {"http://a.com/f.exe", ".ZIP;.RAR;.EXE", TRUE},
        {"http://a.com/f.zipx", ".ZIP;.RAR;.EXE", FALSE},
        {"http://a.com/f.zip?x=1", ".ZIP;.RAR;.EXE", FALSE},
        {"http://a.com/", ".ZIP;.RAR;.EXE", FALSE},
        {"noextension", ".ZIP;.RAR;.EXE", FALSE},
        {"http://a.com/f.zip", ".ZIPX;.ZIP", TRUE},  // a later occurrence counts
        {"http://a.com/f.zip", ".ZIP .RAR", TRUE},
        {"http://a.com/f.ra", ".ZIP;.RAR", FALSE},
    };
    for (const Case& c : cases) {
        // Puts the address into any failure message of this pass.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.match, MatchesWatchedType(c.url, c.types));
    }
}

TEST(DownloadRulesTest, TheTemplateGetsItsValuesAsScriptTextOfItsLanguage)
{
    // The placeholders %download_info and %download_url are replaced inside a JavaScript string.
    // Quotes and backslashes get a backslash, CR LF becomes \r\n, and "</script>" becomes
    // "<\/script>", so the values cannot close the block early.
    const CString js = "<script language=\"javascript\">window.prompt(\"%download_info\", '%download_url');</script>";
    EXPECT_EQ("<script language=\"javascript\">window.prompt(\"say \\\"hi\\\"\\r\\n<\\/script>\", "
              "'http://h/a\\'b\\\\c');</script>",
              S(FillDownloadScript(js, "http://h/a'b\\c", "say \"hi\"\r\n</script>")));
    const CString vb = "<script language=\"vbscript\">MsgBox \"%download_info\" & \"%download_url\"</script>";
    // In VBScript a quote is doubled and the line break is dropped, so "a \"b\"\r\nc" comes out as
    // a ""b""c.
    EXPECT_EQ("<script language=\"vbscript\">MsgBox \"a \"\"b\"\"c\" & \"http://h/f.zip\"</script>",
              S(FillDownloadScript(vb, "http://h/f.zip", "a \"b\"\r\nc")));
    // The language attribute of the block picks which quoting rule applies.
    EXPECT_TRUE(IsVbScriptBlock(vb));
    EXPECT_FALSE(IsVbScriptBlock(js));
}

TEST(DownloadRulesTest, FtpAddressesAndPageTextBecomeOneArgument)
{
    EXPECT_EQ("ftp://h.test/a", S(FtpClientAddress("http://h.test/a")));
    EXPECT_EQ("ftp://h.test/a", S(FtpClientAddress("ftp://h.test/a")));
    EXPECT_EQ("ftp://ftp.h.test/", S(FtpClientAddress("ftp.h.test/")));
    // The address is wrapped in quotes and every quote inside becomes %22, so " -x " stays part of
    // one argument instead of becoming a separate switch.
    EXPECT_EQ("\"ftp://h/a%22 -x %22b\"", S(QuotedUrlArgument("ftp://h/a\" -x \"b")));
    // Keeps the trailing backslash, so a file name can be appended directly.
    EXPECT_EQ("C:\\Tools\\", S(ProgramFolderOf("C:\\Tools\\ftp.exe")));
}

TEST(DownloadRulesTest, LinkTargetsByOrigin)
{
    char windows[MAX_PATH] = "";
    // A folder that exists on the test machine, and its file URL with forward slashes, give the
    // rows that open in the shell for both origins.
    GetWindowsDirectoryA(windows, MAX_PATH);
    const CString win = windows;
    CString winUrl = "file:///" + win + "/";
    winUrl.Replace('\\', '/');
    struct Case
    {
        CString text;
        int user;  // what the user's own input gives
        int page;  // what a page's request gives
    } cases[] = {
        {win, kLinkOpensInShell, kLinkOpensInShell},
        {"C:\\dir\\page.htm", kLinkOpensInTab, kLinkOpensInTab},
        {"C:\\nothere\\name.", kLinkOpensInShell, kLinkOpensInTab},
        {"C:\\", kLinkOpensInTab, kLinkOpensInTab},
        {winUrl, kLinkOpensInShell, kLinkOpensInShell},
        {"\\\\srv\\share", kLinkOpensInShell, kLinkOpensInTab},
        {"shell:startup", kLinkOpensInShell, kLinkOpensInTab},
        {"%WINDIR%", kLinkOpensInShell, kLinkOpensInTab},
        {".\\Resource", kLinkOpensInShell, kLinkOpensInTab},
        {"http://www.site.test/", kLinkOpensInTab, kLinkOpensInTab},
    };
    // The second argument TRUE gives the user column and FALSE gives the page column. With the
    // third argument FALSE, every row opens in a tab.
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.text));
        CString target;
        EXPECT_EQ(c.user, DecideLinkTarget(c.text, TRUE, TRUE, "C:\\Program\\", target));
        EXPECT_EQ(c.page, DecideLinkTarget(c.text, FALSE, TRUE, "C:\\Program\\", target));
        EXPECT_EQ(kLinkOpensInTab, DecideLinkTarget(c.text, TRUE, FALSE, "C:\\Program\\", target));
    }
    CString target;
    // A relative path is resolved against the folder passed as the fourth argument and written to
    // the out parameter. Here ".\\Resource" under "C:\\Program\\" gives "C:\\Program\\Resource".
    DecideLinkTarget(".\\Resource", TRUE, TRUE, "C:\\Program\\", target);
    EXPECT_EQ("C:\\Program\\Resource", S(target));
}

// ---- Addresses, the tag editor and names --------------------------------------------------------

TEST(SavePageRulesTest, PageAddressesResolveAgainstTheBase)
{
    const CString base = "http://h.test/x/y/";
    // AddressRoot keeps the scheme and host without a trailing slash. AddressBase drops the query
    // and file name but keeps the last slash.
    EXPECT_EQ("http://h.test", S(AddressRoot(base)));
    EXPECT_EQ("http://h.test/x/y/", S(AddressBase("http://h.test/x/y/p.htm?a=1")));
    // The rows record results as the code gives them. A leading "/" and a leading "//" are both
    // joined to the root, while "./" and a bare name join the base. "../../" drops only the last
    // folder of the base and keeps one "../" in the result. Absolute http and UNC addresses pass
    // unchanged.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"/i/a.gif", "http://h.test/i/a.gif"},
        {"../../a.gif", "http://h.test/x/../a.gif"},
        {"./a.gif", "http://h.test/x/y/a.gif"},
        {"//cdn.test/a.gif", "http://h.test//cdn.test/a.gif"},
        {"a.gif", "http://h.test/x/y/a.gif"},
        {"http://o.test/a.gif", "http://o.test/a.gif"},
        {"\\\\srv\\a.gif", "\\\\srv\\a.gif"},
    };
    for (const Case& c : cases) {
        CString address = c.in;
        // Rewrites the address in place; the root is passed separately, computed from the same
        // base.
        ResolvePageUrl(base, AddressRoot(base), address);
        EXPECT_EQ(c.out, S(address)) << c.in;
    }
}

TEST(SavePageRulesTest, TheTagEditorReadsAndRewritesAttributes)
{
    TempFolder folder;
    const std::string page = folder / "p.htm";
    // The page holds an img inside a comment, an upper-case IMG with a line break before its
    // attribute, an img whose datasrc comes before src, and an img with a quoted src.
    WriteBytes(page, "<html><!-- <img src=hidden.gif> --><IMG\r\nsrc=a.gif><img datasrc=\"d\" src='b.gif'>"
                     "<img src=\"c.gif\" alt=x>text</html>");
    // Null-terminated list of the tag names NextTag stops at.
    static const char* const img[] = {"img", nullptr};
    CHtmlTagEditor reader;
    ASSERT_TRUE(reader.Load(page.c_str(), FALSE));
    std::vector<std::string> values;
    while (reader.NextTag(img)) values.push_back(S(reader.GetAttribute("src")));
    reader.Close();
    // The comment's tag is never looked at; "src" also finds "datasrc" when it comes first.
    EXPECT_EQ((std::vector<std::string>{"a.gif", "d", "c.gif"}), values);

    CHtmlTagEditor writer;
    // TRUE loads the page for rewriting; the edits are on disk once Close returns, as the
    // read-back shows.
    ASSERT_TRUE(writer.Load(page.c_str(), TRUE));
    // The read-back shows the prepended "\n" stored as "\r\n", and a final "\r\n" added after the
    // page.
    writer.Prepend("<!--head -->\n");
    while (writer.NextTag(img)) writer.SetAttribute("src", "p_files/" + writer.GetAttribute("src"));
    writer.Close();
    // SetAttribute writes the value in double quotes, turning src=a.gif into src="p_files/a.gif".
    // On the tag with datasrc first, it rewrites datasrc and leaves src='b.gif' as it was.
    EXPECT_EQ("<!--head -->\r\n<html><!-- <img src=hidden.gif> --><IMG\r\nsrc=\"p_files/a.gif\">"
              "<img datasrc=\"p_files/d\" src='b.gif'><img src=\"p_files/c.gif\" alt=x>text</html>\r\n",
              ReadBytes(page));
    // A page that is no byte text stays as it was written.
    WriteBytes(page, std::string("\xFF\xFE<\0i\0", 6));
    // The bytes begin with the UTF-16 byte-order mark, so Load fails. The file's unchanged size of
    // 6 bytes shows that Close after the failed Load leaves it alone.
    EXPECT_FALSE(writer.Load(page.c_str(), TRUE));
    writer.Close();
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA(page.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(6u, data.nFileSizeLow);
}

TEST(SavePageRulesTest, NamesOfSavedPages)
{
    TempFolder folder;
    CString target, companion;
    // The name comes from the last path segment without its query or ".php". The page gets ".htm"
    // and its companion folder gets "_files\\".
    AutomaticSaveTarget(folder.Path().c_str(), PageNameFromAddress("http://h.test/p.php?id=1"), target, companion);
    EXPECT_EQ(folder / "p.htm", S(target));
    EXPECT_EQ(folder / "p_files\\", S(companion));
    WriteBytes(S(target), "x");
    // With p.htm already on disk, the next target becomes p[1].htm, and the companion follows the
    // same number.
    AutomaticSaveTarget(folder.Path().c_str(), PageNameFromAddress("http://h.test/p.php?id=1"), target, companion);
    EXPECT_EQ(folder / "p[1].htm", S(target));
    EXPECT_EQ(folder / "p[1]_files\\", S(companion));
    // The .txt name gets ".htm" appended, and the companion keeps ".txt" in its name. With ".HTML"
    // the name stays as it is and the companion drops the extension.
    InteractiveSaveTarget("C:\\s\\page.txt", target, companion);
    EXPECT_EQ("C:\\s\\page.txt.htm", S(target));
    EXPECT_EQ("C:\\s\\page.txt_files\\", S(companion));
    InteractiveSaveTarget("C:\\s\\page.HTML", target, companion);
    EXPECT_EQ("C:\\s\\page.HTML", S(target));
    EXPECT_EQ("C:\\s\\page_files\\", S(companion));
}

TEST(SavePageRulesTest, OneFileNameRuleForPageText)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"CON", "_CON"}, {"com1.txt", "_com1.txt"}, {"a/b", "a_b"}, {"..", "_"},
        {"line\r\nbreak", "line__break"}, {"a:b*c?\"<>|", "a_b_c_____"}, {"新闻", "新闻"},
    };
    // Device names get "_" in front even with an extension. Slashes, CR, LF and each of : * ? " <
    // > | become one "_" apiece, dots alone become a single "_", and double-byte text passes
    // unchanged. In the call below, a limit of 2 bytes would end inside 新, so the cut falls before
    // it and leaves "a".
    for (const Case& c : cases) EXPECT_EQ(c.out, S(MakeSafeFileName(c.in))) << c.in;
    // Cut on a character boundary.
    EXPECT_EQ("a", S(MakeSafeFileName("a新", 2)));
}

TEST(SavePageRulesTest, AutoSaveFileNames)
{
    CString ext;
    // An address ending in "/" is named after its host, whose last label counts as an extension.
    EXPECT_EQ("www.h.htm", S(GetAutoSaveFileName("http://www.h.test/", "", FALSE, ext)));
    // ext receives the extension of the returned name.
    EXPECT_EQ(".htm", S(ext));
    // With the third argument TRUE the title names the file, and "Title" gets ".htm".
    EXPECT_EQ("Title.htm", S(GetAutoSaveFileName("http://www.h.test/", "Title", TRUE, ext)));
    // The address's own extension is kept, lower-cased.
    EXPECT_EQ("pic.gif", S(GetAutoSaveFileName("http://h.test/a/pic.GIF", "", FALSE, ext)));
    // A title that is itself an address gives its last segment, "x", plus ".htm".
    EXPECT_EQ("x.htm", S(GetAutoSaveFileName("http://h.test/a/p.htm", "http://h.test/y/x", TRUE, ext)));
    // A title equal to the file name keeps ".shtml" instead of gaining ".htm".
    EXPECT_EQ("p.shtml", S(GetAutoSaveFileName("http://h.test/p.shtml", "p.shtml", TRUE, ext)));
    // A title of 221 bytes is cut to 220 and "_" appended; a double-byte character across
    // byte 220 goes whole.
    std::string longTitle(221, 'a');
    EXPECT_EQ(std::string(220, 'a') + "_.htm", S(GetAutoSaveFileName("http://h/", longTitle.c_str(), TRUE, ext)));
    std::string dbcs = std::string(219, 'a') + "新" + "bb";
    // 219 + 2 + 2 = 223 bytes. Byte 220 is the first half of 新, so the cut falls before it and
    // "bb" goes with it, leaving 219 'a' then "_".
    EXPECT_EQ(std::string(219, 'a') + "_.htm", S(GetAutoSaveFileName("http://h/", dbcs.c_str(), TRUE, ext)));
    // SYSTEMTIME fields run wYear, wMonth, wDayOfWeek, wDay, so month 3 and day 5 come out
    // zero-padded and joined by underscores.
    EXPECT_EQ("2024_03_05", S(DateCategoryName(SYSTEMTIME{2024, 3, 0, 5, 0, 0, 0, 0})));
    // The leading "3. " menu numbering is stripped.
    EXPECT_EQ("新闻", S(CategoryOfMenuText("3. 新闻")));
}

TEST(SavePageRulesTest, APictureOutsideTheCacheGetsItsDecodedNameMadeSafe)
{
    // Each row pairs the name as it stands in the address with the file name expected after
    // percent-decoding.
    const struct
    {
        const char* name;
        const char* saved;
    } cases[] = {
        {"pic", "pic"},
        {"a%2Fb", "a_b"},                // a decoded separator never makes a folder
        {"a%5Cb%3A%2A%3F%22%3C%3E%7C", "a_b_______"},
        {"%D0%C2%CE%C5", "新闻"},        // the bytes of the system's code page
        {"%2e%2E", "_"},                 // dots only
        {"CON", "_CON"},                 // a device name
        {"%00x", "%00x"},                // a zero byte stays as text
        {"", "_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoding comes first and the results then match the MakeSafeFileName rows above, so an
        // escaped slash or dot cannot form a folder or parent name.
        EXPECT_EQ(c.saved, S(UncachedPictureName(c.name)));
    }
}

TEST(SavePageRulesTest, MailTextsAndRegisteredCommands)
{
    // The file name becomes the subject and the address becomes the body. Space, &, ?, quote and #
    // are escaped while :, / and = stay, so the address's own query cannot end the mailto
    // parameters.
    EXPECT_EQ("mailto:?subject=a%20%26%20b%3F.htm&body=http://h/%3Fa=1%26b=%222%22%23x",
              S(ComposeMailtoText("a & b?.htm", "http://h/?a=1&b=\"2\"#x")));
    // Bytes above ASCII pass unchanged, while '%' itself becomes %25.
    EXPECT_EQ("新闻%25", S(EncodeMailtoPart("新闻%")));
    // A trailing slash is ignored and the last segment names the mail.
    EXPECT_EQ("page.htm", S(MailNameOf("http://h.test/page.htm/")));
    // %20 is decoded and forward slashes turn into backslashes.
    EXPECT_EQ("C:\\My Pages\\p.htm", S(LocalPathFromFileUrl("file:///C:/My%20Pages/p.htm")));
    // %1 in the command is replaced by the argument. Without %1, the argument is appended after a
    // space, in quotes, with inner quotes as %22.
    EXPECT_EQ("-mail mailto:x", S(PlaceCommandText("-mail %1", "mailto:x")));
    EXPECT_EQ("-mail \"mailto:x%22y\"", S(PlaceCommandText("-mail", "mailto:x\"y")));
    CString program, parameters;
    // A quoted program path loses its quotes, and everything after it, leading space included, is
    // left as parameters.
    SplitRegisteredCommand("\"C:\\Mail\\m.exe\" /m \"%1\"", program, parameters);
    EXPECT_EQ("C:\\Mail\\m.exe", S(program));
    EXPECT_EQ(" /m \"%1\"", S(parameters));
    // Environment variables in the program part are expanded, and an unquoted program ends at the
    // first space.
    SetEnvironmentVariableA("PLENQ_MAILDIR", "D:\\M");
    SplitRegisteredCommand("%PLENQ_MAILDIR%\\m.exe -x", program, parameters);
    EXPECT_EQ("D:\\M\\m.exe", S(program));
    BYTE keys[16];
    // SaveDialogKeys writes into keys and returns how many it wrote for each choice: 2, 8 and 12
    // here, and none for choice 2.
    EXPECT_EQ(2, SaveDialogKeys(0, keys, 16));
    EXPECT_EQ(8, SaveDialogKeys(1, keys, 16));
    EXPECT_EQ(12, SaveDialogKeys(5, keys, 16));
    EXPECT_EQ(0, SaveDialogKeys(2, keys, 16));
}

// ---- The worker of Save Whole Content over the real URL cache ------------------------------------

void CommitCacheEntry(const char* url, const std::string& body)
{
    // The cache names a local file with a "gif" extension for the URL. The body is written there,
    // and the entry is committed as a normal entry with zero times, after which the URL can be
    // found in the cache.
    char file[MAX_PATH] = "";
    ASSERT_TRUE(CreateUrlCacheEntryA(url, 0, "gif", file, 0));
    WriteBytes(file, body);
    FILETIME zero = {};
    ASSERT_TRUE(CommitUrlCacheEntryA(url, file, zero, zero, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr));
}

TEST(SaveContentTest, CopiedResourcesAreRewrittenAndMissingOnesStay)
{
    TempFolder folder;
    // Only these two are in the cache; bg.gif, gone.gif and missing.js are not.
    CommitCacheEntry("http://save.test/x/i/a.gif", "AAA");
    CommitCacheEntry("http://save.test/x/s.css", "CSS");
    const std::string page = folder / "p.htm";
    WriteBytes(page, "<body background=\"bg.gif\"><img src=\"i/a.gif\"><img src=\"/gone.gif\">"
                     "<link href=\"../x/s.css\"><script src=\"missing.js\"></script></body>");
    // The job is allocated on the heap and handed to the worker; the test keeps no pointer to free
    // afterwards.
    auto* job = new CSaveContentJob;
    job->strBase = "http://save.test/x/";
    job->strTarget = page.c_str();
    job->strCompanion = (folder / "p_files\\").c_str();
    // Only a.gif and gone.gif are listed. s.css is still copied, found through the link tag on the
    // page, while gone.gif is missing from the cache and its tag stays.
    job->AddResource("http://save.test/x/i/a.gif");
    job->AddResource("http://save.test/gone.gif");
    // Runs directly on the test thread, so it has finished before the checks.
    SaveContentThread(job);
    EXPECT_EQ("AAA", ReadBytes(folder / "p_files\\a.gif"));
    EXPECT_EQ("CSS", ReadBytes(folder / "p_files\\s.css"));
    // The page gains a comment naming the base and a final CR LF. Only tags whose resource was
    // copied are rewritten.
    EXPECT_EQ("<!--Download from http://save.test/x/ -->\r\n<body background=\"bg.gif\"><img src=\"p_files/a.gif\">"
              "<img src=\"/gone.gif\"><link href=\"p_files/s.css\"><script src=\"missing.js\"></script></body>\r\n",
              ReadBytes(page));
}

TEST(SaveContentTest, APageWithoutPicturesStandsAlone)
{
    TempFolder folder;
    const std::string page = folder / "p.htm";
    WriteBytes(page, "<script src=\"a.js\"></script>");
    auto* job = new CSaveContentJob;
    job->strBase = "http://save.test/";
    job->strTarget = page.c_str();
    job->strCompanion = (folder / "p_files\\").c_str();
    SaveContentThread(job);
    // With nothing copied, no companion folder is made and the page is left byte for byte, without
    // the heading comment.
    EXPECT_FALSE(PathExists((folder / "p_files").c_str()));
    EXPECT_EQ("<script src=\"a.js\"></script>", ReadBytes(page));
}

// ---- Pictures --------------------------------------------------------------------------------------

TEST(PagePictureTest, EncoderAndMemoryDc)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GetEncoderClsid is called only between GDI+ startup and shutdown.
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&token, &input, nullptr));
    CLSID clsid = {};
    // A known MIME type yields an index of zero or more; an unknown one yields -1.
    EXPECT_GE(GetEncoderClsid(L"image/jpeg", &clsid), 0);
    EXPECT_EQ(-1, GetEncoderClsid(L"image/none", &clsid));
    Gdiplus::GdiplusShutdown(token);

    // The DC is 20 by 10 pixels filled with red. The pixel at (19, 9), the far corner, shows the
    // fill covers the whole bitmap.
    CMemoryDC dc(20, 10, nullptr, RGB(255, 0, 0));
    ASSERT_TRUE(dc.IsReady());
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc.GetSafeHdc(), 19, 9));
    // Detach gives the bitmap to the caller, who deletes it; a second Detach returns null.
    CBitmap* bitmap = dc.Detach();
    ASSERT_TRUE(bitmap);
    BITMAP info = {};
    GetObject((HBITMAP)bitmap->GetSafeHandle(), sizeof info, &info);
    EXPECT_EQ(20, info.bmWidth);
    EXPECT_EQ(10, info.bmHeight);
    delete bitmap;
    EXPECT_EQ(nullptr, dc.Detach());
}

// ---- The mail worker over its MAPI seam ----------------------------------------------------------

std::string g_mapiPath;
// Has the shape of MAPISendDocuments and records "delimiter|paths"; returning 0 reports success.
ULONG WINAPI RecordMapi(ULONG_PTR, LPSTR delimiter, LPSTR paths, LPSTR, ULONG)
{
    g_mapiPath = std::string(delimiter) + "|" + paths;
    return 0;
}

TEST(MailTest, TheWorkerSendsTheWholePathAndDeletesOnlyAWrittenFile)
{
    TempFolder folder;
    // The worker sends through this global pointer, which is cleared at the end.
    g_pfnMapiSendDocuments = RecordMapi;
    // A name of 200 characters plus ".html" checks that the path is passed whole.
    const std::string written = folder / std::string(200, 'w') + ".html";
    WriteBytes(written, "x");
    auto* job = new MailJob;
    job->strPath = written.c_str();
    SendDocumentThread(job);
    // The delimiter is ";" and the path arrives as written; the file is deleted after sending.
    EXPECT_EQ(";|" + written, g_mapiPath);
    EXPECT_FALSE(PathExists(written.c_str()));
    const std::string local = folder / "local.htm";
    WriteBytes(local, "x");
    job = new MailJob;
    job->strPath = local.c_str();
    // A file marked local is sent but stays on disk.
    job->bLocal = 1;
    SendDocumentThread(job);
    EXPECT_TRUE(PathExists(local.c_str()));
    // Cleared so later tests do not reach the recorder.
    g_pfnMapiSendDocuments = nullptr;
}

// ---- The download part through a recording host --------------------------------------------------

struct RecordingHost : CSeamRelay<IPageToolsHost>
{
    // Answers IPageToolsHost with fixed values; the base is given the NullSeam member.
    RecordingHost() : CSeamRelay<IPageToolsHost>(seam) {}
    NullSeam seam;
    CFrameOptions options;
    // Decides whether Ctrl reads as held in IsKeyDown.
    BOOL ctrl = FALSE;
    std::vector<std::string> scripts;
    CFrameOptions& Options() override { return options; }
    CString ProgramFolder() override { return "C:\\Program\\"; }
    CString SaveFolder() override { return ""; }
    CString SortSaveFolder() override { return ""; }
    HWND FrameWindow() override { return nullptr; }
    CChildFrame* ActiveTab() override { return nullptr; }
    CPlenqExplorerView* ActiveView() override { return nullptr; }
    void TabViews(CPtrArray&) override {}
    CChildFrame* OpenTab(const OpenTabRequest&) override { return nullptr; }
    BOOL CloseTab(CChildFrame*) override { return TRUE; }
    // Collects each script block the part asks to run in a tab.
    void RunScriptInView(const CString& block, CChildFrame*) override { scripts.push_back(S(block)); }
    BOOL IsFullScreen() override { return FALSE; }
    void ToggleFullScreen() override {}
    // A bare host, which the FTP command turns into a full ftp address.
    CString DragActionAddress() override { return "ftp.dragged.test/f"; }
    BOOL IsKeyDown(int key) override { return key == VK_CONTROL && ctrl; }
    HMENU SaveMenu() override { return nullptr; }
    void FreeOwnerDrawItems(HMENU, int) override {}
};

struct ShellCall
{
    std::string file, parameters, folder;
};
std::vector<ShellCall> g_shell;
// ShellExecute reports success with a value above 32, so 42 makes every recorded call succeed.
INT_PTR g_shellResult = 42;
// Null strings are stored as empty ones so the checks can compare them.
HINSTANCE WINAPI RecordShell(HWND, LPCSTR, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT)
{
    g_shell.push_back({file ? file : "", parameters ? parameters : "", folder ? folder : ""});
    return (HINSTANCE)g_shellResult;
}

TEST(DownloadPartTest, FtpAddressesGoToTheProgramOfTheirType)
{
    RecordingHost host;
    CDownloadPart part(host);
    SetFrameShellExecute(RecordShell);
    g_shell.clear();
    // Type 0 opens nothing. Type 1 sends the quoted address to IEXPLORE.EXE. Type 2 uses the
    // client at m_strFtpExePath and fails while that path is empty, without calling the shell.
    host.options.m_nFtpOpenType = 0;
    EXPECT_FALSE(part.OpenFtpUrl("ftp://h.test/"));
    host.options.m_nFtpOpenType = 1;
    EXPECT_TRUE(part.OpenFtpUrl("ftp://h.test/a\"b"));
    host.options.m_nFtpOpenType = 2;
    EXPECT_FALSE(part.OpenFtpUrl("ftp://h.test/"));  // no client set
    host.options.m_strFtpExePath = "C:\\Ftp\\client.exe";
    part.OnOpenFtpUrl();
    // Only the two calls that succeeded reached the shell.
    ASSERT_EQ(2u, g_shell.size());
    EXPECT_EQ("IEXPLORE.EXE", g_shell[0].file);
    EXPECT_EQ("\"ftp://h.test/a%22b\"", g_shell[0].parameters);
    EXPECT_EQ("C:\\Ftp\\client.exe", g_shell[1].file);
    EXPECT_EQ("\"ftp://ftp.dragged.test/f\"", g_shell[1].parameters);
    EXPECT_EQ("C:\\Ftp\\", g_shell[1].folder);
    SetFrameShellExecute(nullptr);
}

TEST(DownloadPartTest, WatchedLinksGoToTheManagerUnlessCtrlIsHeld)
{
    RecordingHost host;
    CDownloadPart part(host);
    SetFrameShellExecute(RecordShell);
    g_shell.clear();
    // Index 1 selects a manager whose script receives the address; index 0 below leaves none.
    part.Manager().index = 1;
    part.Manager().script = "<script language=\"javascript\">get('%download_url')</script>";
    // Without a tab nothing runs, but the address is still taken from the tab.
    EXPECT_TRUE(part.OpenLinkTarget("http://h.test/f.zip", FALSE));
    host.ctrl = TRUE;
    // Holding Ctrl makes even a .zip address unwatched, so the link is not taken.
    EXPECT_FALSE(part.IsMonitoredFileType("http://h.test/f.zip"));
    EXPECT_FALSE(part.OpenLinkTarget("http://h.test/f.zip", FALSE));
    host.ctrl = FALSE;
    part.Manager().index = 0;
    // With index 0 a watched link is not taken, even with the second argument TRUE.
    EXPECT_FALSE(part.OpenLinkTarget("http://h.test/f.zip", TRUE));
    // With the second argument FALSE, "shell:startup" is refused without a shell call. With TRUE
    // it goes to the shell as it stands.
    EXPECT_FALSE(part.OpenLinkTarget("shell:startup", FALSE));
    EXPECT_TRUE(g_shell.empty());
    EXPECT_TRUE(part.OpenLinkTarget("shell:startup", TRUE));
    ASSERT_EQ(1u, g_shell.size());
    EXPECT_EQ("shell:startup", g_shell[0].file);
    // Restores the shell call so later tests do not record into g_shell.
    SetFrameShellExecute(nullptr);
}

}  // namespace
