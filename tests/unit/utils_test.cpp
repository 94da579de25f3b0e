/*
 * Tests for the shared text, file, log, clipboard, shortcut, folder-picker and monitor helpers.
 * Pure text helpers are driven by tables of input and expected output, and each row is reported
 * with its input when it fails. File tests build their own files inside a plenqtest::TempFolder,
 * so every case starts from a known state. The clipboard, picker and shortcut tests use helper
 * threads or COM objects to put the real system into the state under test. Several tables hold
 * double-byte sequences, which check that helpers that cut or split text step over whole
 * characters rather than single bytes.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <objbase.h>
#include <regex>
#include <string>
#include <vector>
#include "common/Utils.h"
#include "common/DisplayMonitor.h"
#include "TestSupport.h"

using plenqtest::FileExists;
using plenqtest::ReadFileText;
using plenqtest::WriteFileText;

namespace {

// True only for an existing directory. INVALID_FILE_ATTRIBUTES has every bit set, including
// FILE_ATTRIBUTE_DIRECTORY, so it must be ruled out first or a missing path would count as a
// folder.
bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// "中文" in GBK, and the same in UTF-8.
const char kChineseGbk[] = "\xD6\xD0\xCE\xC4";

}  // namespace

// ---- Percent-encoding ---------------------------------------------------------------------

TEST(PercentEncodeTest, EncodesEveryByteOtherThanLettersAndDigits)
{
    struct Case { const char* in; const char* out; };
    // Hyphen, underscore, dot and tilde are escaped too, so only ASCII letters and digits pass
    // through unchanged. Every other byte becomes '%' and two uppercase hex digits; for example
    // '+' (0x2B) gives %2B, and "C++" grows from 3 to 7 bytes.
    const Case cases[] = {
        {"", ""},
        {"abcXYZ019", "abcXYZ019"},
        {"a b", "a%20b"},
        {" ", "%20"},
        {"C++ & -_.~", "C%2B%2B%20%26%20%2D%5F%2E%7E"},
        {"100%", "100%25"},
        {"\x7F\x80\xFF", "%7F%80%FF"},
        // Each byte of a double-byte character on its own.
        {kChineseGbk, "%D6%D0%CE%C4"},
        {"a\xB5\x5C", "a%B5%5C"},
    };
    // Each row is checked twice: once through the CString encoder and once through the in-place
    // buffer encoder, which must agree byte for byte.
    for (const Case& c : cases) {
        CString text(c.in);
        PercentEncode(text);
        EXPECT_STREQ(c.out, text) << "input: " << c.in;

        // The in-place encoder with exactly the room its callers must provide.
        size_t n = strlen(c.in);
        // The worst case triples every byte and adds a terminator, so 4 input bytes need 13. The
        // 'Z' fill past the copied text would show up in the comparison if the encoder did not end
        // its output with a zero.
        std::vector<char> buffer(n * 3 + 1, 'Z');
        // The terminator is copied as well, because the buffer encoder is handed only a pointer
        // and has no other way to find the input's end.
        memcpy(buffer.data(), c.in, n + 1);
        PercentEncodeBuffer(buffer.data());
        EXPECT_STREQ(c.out, buffer.data()) << "input: " << c.in;
    }
}

// The GBK bytes are converted to characters and each character's UTF-8 form is escaped, so the
// two-character input gives six escapes instead of the four PercentEncode produces.
TEST(PercentEncodeTest, Utf8EncodesThreeBytesPerChineseCharacter)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"", ""},
        {"abc123", "abc123"},
        {kChineseGbk, "%E4%B8%AD%E6%96%87"},
        {"a \xD6\xD0", "a%20%E4%B8%AD"},
    };
    for (const Case& c : cases) {
        CString text(c.in);
        Utf8PercentEncode(text);
        EXPECT_STREQ(c.out, text) << "input: " << c.in;
    }
}

// ---- UnescapeUrl --------------------------------------------------------------------------

TEST(UnescapeUrlTest, DecodesEscapesBeforeTheQueryOnly)
{
    struct Case { const char* in; BOOL result; const char* out; };
    // The expected result is TRUE in every row that holds a '%', even when nothing is decoded
    // ("%4", "%zz", or escapes only after '?'). Decoding is a single pass: "%2541" gives "%41",
    // not "A". Decoding stops at the first literal '?' or '#', but a '?' produced by decoding
    // "%3F" does not stop it.
    const Case cases[] = {
        {"", FALSE, ""},
        {"http://h/a b", FALSE, "http://h/a b"},
        {"http://h/a%20b", TRUE, "http://h/a b"},
        {"http://h/%e4%b8%ad", TRUE, "http://h/\xE4\xB8\xAD"},
        {"http://h/%4", TRUE, "http://h/%4"},
        {"http://h/%", TRUE, "http://h/%"},
        {"http://h/%zz%4g", TRUE, "http://h/%zz%4g"},
        {"http://h/%2541", TRUE, "http://h/%41"},
        {"http://h/a%20?q=%20x", TRUE, "http://h/a ?q=%20x"},
        {"http://h/a%20#x%20", TRUE, "http://h/a #x%20"},
        {"http://h/?%41", TRUE, "http://h/?%41"},
        {"%3F%41", TRUE, "?A"},
        // "%00" is left as text: a zero byte would cut the address short.
        {"http://h/a%00b%41", TRUE, "http://h/a%00bA"},
    };
    for (const Case& c : cases) {
        CString url(c.in);
        EXPECT_EQ(c.result, UnescapeUrl(url)) << "input: " << c.in;
        EXPECT_STREQ(c.out, url) << "input: " << c.in;
        // Guards against an escape that decodes to a zero byte; the CString length must match the
        // C string length, so no hidden terminator sits inside.
        EXPECT_EQ((int)strlen(url), url.GetLength()) << "no zero byte inside: " << c.in;
    }
}

// ---- Addresses ----------------------------------------------------------------------------

TEST(UrlTextTest, PathToFileUrl)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"C:\\a\\b.htm", "file:///C:/a/b.htm"},
        {"C:\\", "file:///C:/"},
        {"C:", "file:///C:"},
        {"http://h/a", "http://h/a"},
        {"\\\\server\\share\\a.htm", "\\\\server\\share\\a.htm"},
        {"a.htm", "a.htm"},
        {"", ""},
        // The trail byte 0x5C of a double-byte character is not a backslash.
        {"C:\\\xB5\x5C\\x", "file:///C:/\xB5\x5C/x"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.out, PathToFileUrl(c.in)) << "input: " << c.in;
    // A null pointer is accepted and yields an empty string rather than a crash.
    EXPECT_STREQ("", PathToFileUrl(nullptr));
}

TEST(UrlTextTest, GetParentUrl)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"", ""},
        {"about:blank", "about:blank"},
        {"hello", "hello"},
        // A path below the host loses its last segment.
        {"http://h/a/b.htm", "http://h/a/"},
        {"http://h/a/", "http://h/"},
        {"http://h/a", "http://h/"},
        {"https://www.x.com/a/b/", "https://www.x.com/a/"},
        {"http://h/a?x=/y", "http://h/a?x=/"},
        {"ftp://host/pub/f.zip", "ftp://host/pub/"},
        // Host-only addresses move to the www host of their domain.
        {"http://n.x.com/", "http://www.x.com/"},
        {"http://m.n.x.com/", "http://www.x.com/"},
        {"http://n.x.com", "http://www.x.com"},
        {"https://a.b.org", "https://www.b.org"},
        {"http://n.x.net/", "http://www.x.net/"},
        {"http://n.x.edu/", "http://www.x.edu/"},
        {"http://n.x.com.cn/", "http://www.x.com.cn/"},
        {"http://m.n.x.org.uk/", "http://www.x.org.uk/"},
        {"http://n.x.cn/", "http://www.x.cn/"},
        {"http://a.b.c.cn/", "http://www.b.c.cn/"},
        // ... but not a host that begins with www., has nothing before its domain name,
        // is numeric, or belongs to another scheme.
        {"http://www.x.com/", "http://www.x.com/"},
        {"https://www.x.com.cn/", "https://www.x.com.cn/"},
        {"http://x.com/", "http://x.com/"},
        {"http://x.com.cn/", "http://x.com.cn/"},
        {"http://x.cn/", "http://x.cn/"},
        {"http://192.168.0.1/", "http://192.168.0.1/"},
        {"http://10.0.0.1", "http://10.0.0.1"},
        {"ftp://ftp.x.com/", "ftp://ftp.x.com/"},
        {"file:///C:/", "file:///C:/"},
        // Drive and other backslash paths.
        {"C:\\a\\b", "C:\\a\\"},
        {"C:\\a\\", "C:\\"},
        {"C:\\", "C:\\"},
        // No backslash after the drive's own: nothing to go up to.
        {"C:\\a", "C:\\a"},
        {"C:", "C:"},
        {"\\\\server\\share\\x", "\\\\server\\share\\"},
        {"\\\\server\\", "\\\\server\\"},
        {"C:\\a\\\xB5\x5C", "C:\\a\\"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.out, GetParentUrl(c.in)) << "input: " << c.in;
}

TEST(UrlTextTest, GetTopLevelUrl)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"http://www.x.com/a/b/c.htm", "http://www.x.com/"},
        {"http://m.n.x.com/a/b.htm", "http://www.x.com/"},
        {"http://news.x.com.cn/a/", "http://www.x.com.cn/"},
        {"http://192.168.0.1/a/b", "http://192.168.0.1/"},
        {"https://www.x.org", "https://www.x.org"},
        {"C:\\a\\b\\c.txt", "C:\\"},
        {"C:/a", "C:/a"},
        {"ftp://ftp.x.com/pub/a/f.zip", "ftp://ftp.x.com/"},
        {"www.x.com/a", "www.x.com/a"},
        {"about:blank", "about:blank"},
        // Not an address: unchanged, even when GetParentUrl would change it.
        {"\\\\server\\share\\x", "\\\\server\\share\\x"},
        {"HTTP://H/A/B", "HTTP://H/A/B"},
        {"mailto:a@b.c", "mailto:a@b.c"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.out, GetTopLevelUrl(c.in)) << "input: " << c.in;
}

TEST(UrlTextTest, IsAddressText)
{
    struct Case { const char* in; BOOL out; };
    const Case cases[] = {
        {"http://a", TRUE}, {"\"http://a", TRUE}, {"\"http:a", TRUE}, {"https://a", TRUE},
        {"file://a", TRUE}, {"www.a.com", TRUE}, {"ftp://a", TRUE}, {"ftp.a.com", TRUE},
        {"res://a", TRUE},  {"about:blank", TRUE}, {"C:", TRUE}, {"C:\\x", TRUE}, {"C:/x", TRUE},
        {"C:x", FALSE},     {"HTTP://a", FALSE},  {"about:home", FALSE}, {"", FALSE},
        {"abc", FALSE},     {"http:/a", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, IsAddressText(c.in)) << "input: " << c.in;
    EXPECT_FALSE(IsAddressText(nullptr));
}

TEST(UrlTextTest, BeginsWithScriptOrMailPrefix)
{
    struct Case { const char* in; BOOL out; };
    // The prefix must start the text exactly and in lower case; a leading space, an uppercase
    // letter or a prefix later in the address does not count.
    const Case cases[] = {
        {"javascript:a()", TRUE}, {"vbscript:x", TRUE}, {"mailto:a@b.test", TRUE},
        {"JavaScript:a()", FALSE}, {"MAILTO:a", FALSE}, {" javascript:", FALSE},
        {"http://a/javascript:", FALSE}, {"javascript", FALSE}, {"", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, BeginsWithScriptOrMailPrefix(c.in)) << "input: " << c.in;
    EXPECT_FALSE(BeginsWithScriptOrMailPrefix(nullptr));
}

TEST(UrlTextTest, GetSiteRootUrl)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"http://h/a/b.htm", "http://h/"},
        {"https://www.x.com/a?b=/c", "https://www.x.com/"},
        {"http://h", "http://h/"},
        {"http://h:8080/x", "http://h:8080/"},
        {"\"http://h/a\"", "\"http://h/"},
        {"\"https://h", "\"https://h/"},
        {"ftp://h/a", ""},
        {"file:///C:/a", ""},
        {"www.x.com/a", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.out, GetSiteRootUrl(c.in)) << "input: " << c.in;
}

// ---- Names and menus ----------------------------------------------------------------------

TEST(NamesTest, IsImageFileName)
{
    struct Case { const char* in; BOOL out; };
    // The extension after the last dot is compared without regard to case, against a fixed set. A
    // query string after the name, a bare dot or ".tiff" all fail, while ".png" alone counts.
    const Case cases[] = {
        {"a.gif", TRUE},  {"a.JPG", TRUE},   {"a.b.Jpeg", TRUE}, {"x.bmp", TRUE},
        {"x.ico", TRUE},  {"x.pcx", TRUE},   {"x.tif", TRUE},    {"x.PNG", TRUE},
        {"x.wmf", TRUE},  {".png", TRUE},    {"x.tiff", FALSE},  {"x.png.txt", FALSE},
        {"png", FALSE},   {"x.", FALSE},     {"", FALSE},        {"http://h/a.gif?x", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, IsImageFileName(c.in)) << "input: " << c.in;
    EXPECT_FALSE(IsImageFileName(nullptr));
}

TEST(NamesTest, CutMenuTextTo)
{
    struct Case { const char* in; int limit; const char* out; };
    // Text longer than the limit keeps at most limit bytes and gets "..." appended; text at or
    // under the limit is untouched. If the last kept byte would be a lead byte, the cut moves back
    // one. For example, in "abcdefghi\xD6\xD0" with limit 10, the 10th byte starts a character, so
    // only 9 bytes stay.
    const Case cases[] = {
        {"0123456789", 10, "0123456789"},
        {"012345678", 10, "012345678"},
        {"0123456789A", 10, "0123456789..."},
        {"", 10, ""},
        {"abc", 0, "..."},
        // The 10th byte is the first half of a double-byte character: 9 bytes are kept.
        {"abcdefghi\xD6\xD0", 10, "abcdefghi..."},
        {"abcdefghi\xD6\xD0xyz", 10, "abcdefghi..."},
        // The cut falls after a whole double-byte character.
        {"abcdefgh\xD6\xD0xyz", 10, "abcdefgh\xD6\xD0..."},
        {"\xD6\xD0\xCE\xC4\xD6\xD0", 4, "\xD6\xD0\xCE\xC4..."},
        {"\xD6\xD0\xCE\xC4\xD6\xD0", 3, "\xD6\xD0..."},
        // Characters whose trail byte lies in the ASCII range (0x81 0x40).
        {"abcdefgh\x81\x40xyz", 10, "abcdefgh\x81\x40..."},
        {"abcdefghi\x81\x40xyz", 10, "abcdefghi..."},
    };
    for (const Case& c : cases) {
        CString text(c.in);
        CutMenuTextTo(text, c.limit);
        EXPECT_STREQ(c.out, text) << "input: " << c.in << " limit " << c.limit;
    }
}

TEST(NamesTest, CutToBytes)
{
    struct Case { const char* in; int limit; const char* out; };
    // Like CutMenuTextTo but with no ellipsis. A limit of zero or below gives an empty string, and
    // a character that straddles the limit is dropped entirely, so "\xD6\xD0" with limit 1 is
    // empty.
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},                                   // exactly the limit
        {"abc", 10, "abc"},                                  // shorter than the limit
        {"", 5, ""},
        {"", 0, ""},
        {"abc", 0, ""},
        {"abc", -1, ""},
        // The limit falls inside a double-byte character: the whole character goes.
        {"ab\xD6\xD0", 3, "ab"},
        {"ab\xD6\xD0xyz", 3, "ab"},
        {"\xD6\xD0\xCE\xC4\xD6\xD0", 3, "\xD6\xD0"},
        {"\xD6\xD0", 1, ""},
        // The limit falls just after a double-byte character.
        {"ab\xD6\xD0xyz", 4, "ab\xD6\xD0"},
        {"\xD6\xD0\xCE\xC4\xD6\xD0", 4, "\xD6\xD0\xCE\xC4"},
        // A trail byte in the ASCII range (0x81 0x40) is no character of its own.
        {"ab\x81\x40xyz", 3, "ab"},
        {"ab\x81\x40xyz", 4, "ab\x81\x40"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.out, CutToBytes(c.in, c.limit)) << "input: " << c.in << " limit " << c.limit;
}

// ---- Files and folders --------------------------------------------------------------------

TEST(FilesTest, ReadWholeFile)
{
    plenqtest::TempFolder temp("plenq_utils");
    struct Case { const char* name; std::string content; };
    const Case cases[] = {
        {"one.txt", "hello"},
        {"binary.bin", std::string("a\0b\r\n", 5)},
        {"big.txt", std::string(100000, 'x')},
    };
    for (const Case& c : cases) {
        // TempFolder paths end in a backslash, so a file name is appended directly.
        std::string path = temp.Path() + c.name;
        ASSERT_TRUE(WriteFileText(path, c.content));
        // The returned buffer is allocated with new[], holds the whole file followed by one zero
        // byte (so embedded zeros survive), and must be released with delete[].
        char* data = ReadWholeFile(path.c_str());
        ASSERT_NE(nullptr, data) << c.name;
        EXPECT_EQ(0, memcmp(data, c.content.data(), c.content.size())) << c.name;
        EXPECT_EQ('\0', data[c.content.size()]) << c.name;
        delete[] data;
    }

    std::string empty = temp.Path() + "empty.txt";
    ASSERT_TRUE(WriteFileText(empty, ""));
    // An empty file, a missing file, a folder, an empty path and a null path all give null; a
    // caller cannot tell an empty file from a failure.
    EXPECT_EQ(nullptr, ReadWholeFile(empty.c_str()));
    EXPECT_EQ(nullptr, ReadWholeFile((temp.Path() + "missing.txt").c_str()));
    EXPECT_EQ(nullptr, ReadWholeFile(temp.Path().c_str()));
    EXPECT_EQ(nullptr, ReadWholeFile(""));
    EXPECT_EQ(nullptr, ReadWholeFile(nullptr));
}

TEST(FilesTest, PathExists)
{
    plenqtest::TempFolder temp("plenq_utils");
    std::string file = temp.Path() + "f.txt";
    ASSERT_TRUE(WriteFileText(file, "x"));
    // The trailing backslash is dropped so both spellings of the folder are checked.
    std::string folder = temp.Path().substr(0, temp.Path().size() - 1);

    EXPECT_TRUE(PathExists(file.c_str()));
    EXPECT_TRUE(PathExists(folder.c_str()));
    EXPECT_TRUE(PathExists(temp.Path().c_str()));  // one trailing backslash
    EXPECT_FALSE(PathExists((temp.Path() + "missing").c_str()));
    // A trailing backslash on a missing name must not make it look like a folder that exists.
    EXPECT_FALSE(PathExists((temp.Path() + "missing\\").c_str()));
    EXPECT_FALSE(PathExists(""));
    EXPECT_FALSE(PathExists(nullptr));
}

TEST(FilesTest, CreateDirectoryChainCreatesEveryLevel)
{
    struct Case { const char* path; };
    const Case cases[] = {{"a\\b\\c"}, {"d\\e\\f\\"}, {"g"}};
    plenqtest::TempFolder temp("plenq_utils");
    for (const Case& c : cases) {
        std::string path = temp.Path() + c.path;
        // Each missing level is created in turn; a trailing backslash, as in "d\\e\\f\\", must not
        // add an empty level or cause a failure.
        CreateDirectoryChain(path.c_str());
        EXPECT_TRUE(IsFolder(path)) << c.path;
    }
    EXPECT_TRUE(IsFolder(temp.Path() + "a"));
    EXPECT_TRUE(IsFolder(temp.Path() + "a\\b"));
    EXPECT_TRUE(IsFolder(temp.Path() + "d\\e"));

    // Existing levels are walked through; a file in the way ends the walk.
    std::string more = temp.Path() + "a\\b\\c\\d";
    CreateDirectoryChain(more.c_str());
    EXPECT_TRUE(IsFolder(more));
    ASSERT_TRUE(WriteFileText(temp.Path() + "file", "x"));
    std::string blocked = temp.Path() + "file\\x\\y";
    // "file" is an ordinary file, so "file\\x" cannot be created under it; the walk stops there
    // and creates no deeper level.
    CreateDirectoryChain(blocked.c_str());
    EXPECT_FALSE(FileExists(temp.Path() + "file\\x"));
    EXPECT_FALSE(FileExists(blocked));

    // Empty and null paths must simply return without touching the disk.
    CreateDirectoryChain("");
    CreateDirectoryChain(nullptr);
}

TEST(FilesTest, CreateDirectoryChainBelowADrive)
{
    // Three levels straight below a drive root, as a program folder on a new drive would be.
    char name[80];
    // The process id and tick count make the folder name unique, so an earlier run's leftovers
    // cannot make the levels exist already.
    sprintf(name, "C:\\plenq_chain_%lu_%lu", GetCurrentProcessId(), GetTickCount());
    std::string top = name;
    std::string path = top + "\\b\\c";
    CreateDirectoryChain(path.c_str());
    EXPECT_TRUE(IsFolder(top));
    EXPECT_TRUE(IsFolder(top + "\\b"));
    EXPECT_TRUE(IsFolder(path));
    plenqtest::DeleteTree(top);
}

// ---- Log file -----------------------------------------------------------------------------

TEST(LogFileTest, AppendsTimeStampedLines)
{
    plenqtest::TempFolder temp("plenq_utils");
    std::string log = temp.Path() + "Zezuvezlogs.txt";
    // The expected lines show the number once through the format and once more after the text. A
    // format with no %d still ends with " 7", so the number is always appended.
    EXPECT_TRUE(WriteLogToFile(log.c_str(), "open failed: %d", 14));
    EXPECT_TRUE(WriteLogToFile(log.c_str(), "no number", 7));
    std::string text = ReadFileText(log);
    std::regex line(
        "\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\] open failed: 14 14\r\n"
        "\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\] no number 7\r\n");
    EXPECT_TRUE(std::regex_match(text, line)) << text;

    // The date is today's local date.
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    sprintf(today, "[%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
    // The timestamp at the very start of the file must carry today's local date, not the UTC date.
    EXPECT_EQ(0u, text.find(today)) << text;
}

TEST(LogFileTest, StartsAgainAtElevenMebibytes)
{
    struct Case { DWORD size; bool restarted; };
    // A file at or above kLogFileLimit is started over, so only the new line remains. One byte
    // below the limit, the line is appended after the existing content.
    const Case cases[] = {
        {12 * 1024 * 1024, true},
        {kLogFileLimit, true},
        {kLogFileLimit - 1, false},
    };
    plenqtest::TempFolder temp("plenq_utils");
    std::string log = temp.Path() + "Zezuvezlogs.txt";
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileText(log, std::string(c.size, 'o')));
        EXPECT_TRUE(WriteLogToFile(log.c_str(), "db error %d", 5));
        std::string text = ReadFileText(log);
        if (c.restarted) {
            // Nineteen characters of digits, dashes, colons and a space match the "YYYY-MM-DD
            // HH:MM:SS" timestamp.
            EXPECT_TRUE(std::regex_match(text, std::regex("\\[[-: 0-9]{19}\\] db error 5 5\r\n")))
                << "size " << c.size;
        } else {
            EXPECT_GT(text.size(), (size_t)c.size);
            EXPECT_EQ(std::string(c.size, 'o'), text.substr(0, c.size));
        }
    }
}

TEST(LogFileTest, FailsWhenTheFileCannotBeOpened)
{
    plenqtest::TempFolder temp("plenq_utils");
    std::string log = temp.Path() + "Zezuvezlogs.txt";
    // A share mode of 0 makes this handle exclusive, so the logger's own open of the same file
    // must fail while it is held.
    HANDLE held = CreateFileA(log.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(WriteLogToFile(log.c_str(), "x %d", 1));
    CloseHandle(held);
    // A missing parent folder is not created; the write fails instead.
    EXPECT_FALSE(WriteLogToFile((temp.Path() + "missing\\log.txt").c_str(), "x %d", 1));
    EXPECT_FALSE(WriteLogToFile("", "x %d", 1));
}

TEST(LogFileTest, WriteLogUsesTheProgramFolder)
{
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string log = module;
    // The log's expected place is next to the running executable.
    log = log.substr(0, log.rfind('\\') + 1) + "Zezuvezlogs.txt";
    bool existed = FileExists(log);
    // The existing size is recorded so the search starts after old content; the file is removed
    // afterwards only if this test created it.
    size_t before = ReadFileText(log).size();

    EXPECT_TRUE(WriteLog("program folder %d", 42));
    std::string text = ReadFileText(log);
    ASSERT_GT(text.size(), before);
    EXPECT_NE(std::string::npos, text.find("] program folder 42 42\r\n", before));
    if (!existed) DeleteFileA(log.c_str());
}

// ---- Clipboard ----------------------------------------------------------------------------

TEST(ClipboardTest, RoundTrip)
{
    const char* texts[] = {"hello", "\xD6\xD0\xCE\xC4 http://h/a?b=1", ""};
    for (const char* text : texts) {
        SetClipboardText(text);
        EXPECT_STREQ(text, GetClipboardText()) << text;
    }
    SetClipboardText("second");
    // Setting null clears the clipboard, so reading it back gives an empty string.
    SetClipboardText(nullptr);
    EXPECT_STREQ("", GetClipboardText());
}

namespace {

// opened is set once the thread has tried to open the clipboard; release tells it to close. Both
// are manual-reset events.
struct ClipboardHolder { HANDLE opened, release; };

// A message-only window owns the clipboard on a second thread. The clipboard is closed only if
// opening it succeeded, and the 10-second wait limits the hold if the test stops early.
DWORD WINAPI HoldClipboard(void* p)
{
    ClipboardHolder* c = (ClipboardHolder*)p;
    HWND owner = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    BOOL ok = OpenClipboard(owner);
    SetEvent(c->opened);
    WaitForSingleObject(c->release, 10000);
    if (ok) CloseClipboard();
    if (owner) DestroyWindow(owner);
    return 0;
}

}  // namespace

TEST(ClipboardTest, NothingHappensWhileAnotherOwnerHoldsIt)
{
    SetClipboardText("before");
    // Another thread's window keeps the clipboard open: both calls give up without waiting.
    ClipboardHolder ctx = {CreateEventA(nullptr, TRUE, FALSE, nullptr),
                           CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, HoldClipboard, &ctx, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ctx.opened, 10000));
    SetClipboardText("during");
    // While another owner holds the clipboard, reading gives an empty string instead of blocking.
    EXPECT_STREQ("", GetClipboardText());
    SetEvent(ctx.release);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(ctx.opened);
    CloseHandle(ctx.release);
    // "before" is still there once the holder lets go, which shows the "during" write was dropped
    // rather than queued.
    EXPECT_STREQ("before", GetClipboardText());
}

// ---- Shortcuts ----------------------------------------------------------------------------

TEST(ShortcutTest, ResolvesToTheTarget)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        plenqtest::TempFolder temp("plenq_utils");
        std::string target = temp.Path() + "a rather long target name.txt";
        ASSERT_TRUE(WriteFileText(target, "x"));
        std::string lnk = temp.Path() + "shortcut.lnk";

        // A real .lnk file is built through the shell's own link object, so the resolver reads the
        // format the shell writes.
        IShellLinkA* link = nullptr;
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                               IID_IShellLinkA, (void**)&link)));
        link->SetPath(target.c_str());
        IPersistFile* file = nullptr;
        ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&file)));
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, lnk.c_str(), -1, wide, MAX_PATH);
        ASSERT_TRUE(SUCCEEDED(file->Save(wide, TRUE)));
        file->Release();
        link->Release();

        char resolved[MAX_PATH] = "junk";
        ASSERT_TRUE(ResolveShortcutTo(nullptr, lnk.c_str(), resolved));
        char longForm[MAX_PATH] = "";
        // The resolved path may come back in short 8.3 form, so it is expanded before the
        // case-insensitive comparison.
        ASSERT_NE(0u, GetLongPathNameA(resolved, longForm, MAX_PATH)) << resolved;
        EXPECT_EQ(0, lstrcmpiA(target.c_str(), longForm)) << resolved;

        // Failures leave the buffer empty.
        struct Case { const char* path; };
        std::string notLink = target;
        std::string missing = temp.Path() + "missing.lnk";
        const Case failures[] = {{nullptr}, {missing.c_str()}, {notLink.c_str()}, {""}};
        for (const Case& c : failures) {
            // "junk" is written first so the test can see each failure clear the buffer to an
            // empty string.
            strcpy(resolved, "junk");
            EXPECT_FALSE(ResolveShortcutTo(nullptr, c.path, resolved)) << (c.path ? c.path : "null");
            EXPECT_STREQ("", resolved);
        }
        // A null output buffer must be refused rather than written through.
        EXPECT_FALSE(ResolveShortcutTo(nullptr, lnk.c_str(), nullptr));
    }
    CoUninitialize();
}

// ---- Folder picker ------------------------------------------------------------------------

namespace {

// threadId is the test thread whose windows are searched; found is set once the picker has been
// cancelled and ends the watch.
struct PickerCanceller { DWORD threadId; volatile bool found; };

BOOL CALLBACK CancelPicker(HWND h, LPARAM lp)
{
    char cls[32] = "";
    GetClassNameA(h, cls, sizeof cls);
    // "#32770" is the window class of standard dialog boxes; hidden ones are skipped, since the
    // picker counts only once it is shown.
    if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(h)) return TRUE;
    ((PickerCanceller*)lp)->found = true;
    PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
    // Returning FALSE stops the enumeration after the first visible dialog.
    return FALSE;
}

DWORD WINAPI WatchForPicker(void* p)
{
    PickerCanceller* c = (PickerCanceller*)p;
    // Polls every 20 ms for at most 500 rounds, about ten seconds, and stops early once the dialog
    // has been cancelled.
    for (int i = 0; i < 500 && !c->found; ++i) {
        Sleep(20);
        EnumThreadWindows(c->threadId, CancelPicker, (LPARAM)c);
    }
    return 0;
}

}  // namespace

TEST(BrowseForFolderTest, CancelLeavesThePathAlone)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // A helper thread cancels the picker as soon as it shows.
    PickerCanceller ctx = {GetCurrentThreadId(), false};
    HANDLE thread = CreateThread(nullptr, 0, WatchForPicker, &ctx, 0, nullptr);
    CString path("unchanged");
    // The picker runs modally on this thread; cancelling it must return FALSE and leave the path
    // as it was.
    EXPECT_FALSE(BrowseForFolder(nullptr, path));
    EXPECT_STREQ("unchanged", path);
    WaitForSingleObject(thread, 15000);
    CloseHandle(thread);
    // Confirms the picker really appeared, so the FALSE above came from the cancel and not from a
    // failure to open.
    EXPECT_TRUE(ctx.found);
    CoUninitialize();
}

// ---- Monitors -----------------------------------------------------------------------------

TEST(DisplayMonitorTest, NearestMonitorRectangle)
{
    // The expected rectangle is the primary screen, so the test assumes a single monitor; even
    // points far off the screen must map to it as the nearest monitor.
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    struct Case { POINT pt; };
    const Case cases[] = {{{10, 10}}, {{0, 0}}, {{100000, 100000}}, {{-5000, 20}}};
    for (const Case& c : cases) {
        CDisplayMonitor monitor = CDisplayMonitor::FromPoint(c.pt);
        EXPECT_NE(nullptr, monitor.GetHandle());
        // The rectangle is filled in advance so a call that wrote nothing would fail the
        // comparison.
        RECT rect = {1, 2, 3, 4};
        monitor.GetMonitorRect(rect);
        EXPECT_TRUE(EqualRect(&screen, &rect)) << c.pt.x << "," << c.pt.y;

        CDisplayMonitor copy(monitor);
        EXPECT_EQ(monitor.GetHandle(), copy.GetHandle());
    }

    CDisplayMonitor none;
    RECT rect = {1, 2, 3, 4};
    none.GetMonitorRect(rect);
    // A monitor object with no handle must set the rectangle to empty rather than leave its old
    // contents.
    EXPECT_TRUE(IsRectEmpty(&rect));
}
