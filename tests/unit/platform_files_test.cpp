// Files, text files, in-memory files, folder listings and time formatting on real files.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include "platform/FileDialog.h"
#include "TestSupport.h"
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Gives back every line ReadString yields. A file that fails to open gives an empty vector, the
// same as an empty file, so callers check sizes only. extraFlags is added to the read and share
// flags, for example to pass typeBinary.
std::vector<CString> ReadAllLines(const std::string& path, UINT extraFlags = 0)
{
    std::vector<CString> lines;
    CStdioFile f;
    if (!f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite | extraFlags)) return lines;
    CString line;
    while (f.ReadString(line)) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(StdioFileTest, ReadStringDropsLineEnds)
{
    plenqtest::TempFolder dir("plenq_files");
    // Each case is written as raw bytes and read back in the default text mode. Only CR LF or a
    // bare LF ends a line, so the lone CR is kept inside the line. A backslash right after
    // double-byte text must survive as an ordinary byte.
    struct Case { const char* name; std::string bytes; std::vector<const char*> lines; } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF only", "one\ntwo\n", {"one", "two"}},
        {"no final line end", "one\r\ntwo", {"one", "two"}},
        {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"lone CR stays", "a\rb\r\n", {"a\rb"}},
        {"empty file", "", {}},
        {"double-byte text", "第一行\r\n第二行\\\r\n", {"第一行", "第二行\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is used for every case, so each case's bytes stand alone.
        std::string path = dir / "in.txt";
        ASSERT_TRUE(plenqtest::WriteFileText(path, c.bytes));
        std::vector<CString> got = ReadAllLines(path);
        ASSERT_EQ(c.lines.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(CString(c.lines[i]), got[i]) << i;
    }

    // A line far longer than the read-ahead buffer.
    std::string longLine(10000, 'x');
    // The short line after the long one checks that reading picks up correctly once the long line
    // has been crossed.
    plenqtest::WriteFileText(dir / "long.txt", longLine + "\r\nend\r\n");
    std::vector<CString> got = ReadAllLines(dir / "long.txt");
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(CString(longLine.c_str()), got[0]);

    // Binary mode leaves the CR in place.
    plenqtest::WriteFileText(dir / "bin.txt", "one\r\ntwo\n");
    // With typeBinary only LF ends a line, so the CR stays at the end of the first line.
    got = ReadAllLines(dir / "bin.txt", CFile::typeBinary);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(CString("one\r"), got[0]);
}

// In text mode each "\n" becomes CR LF, even when a text and its line end come in separate
// WriteString calls.
TEST(StdioFileTest, TextModeWritesCrLf)
{
    plenqtest::TempFolder dir("plenq_files");
    std::string path = dir / "out.txt";
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        EXPECT_TRUE(f.WriteString("第一行\n"));
        EXPECT_TRUE(f.WriteString("two\nthree"));
        EXPECT_TRUE(f.WriteString("\n"));
    }
    EXPECT_EQ(std::string("第一行\r\ntwo\r\nthree\r\n"), plenqtest::ReadFileText(path));
    {
        CStdioFile f;
        // Binary mode writes each byte as given, with no CR added.
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        f.WriteString("a\nb\n");
    }
    EXPECT_EQ(std::string("a\nb\n"), plenqtest::ReadFileText(path));

    // Appending after reading to the end keeps the file whole.
    plenqtest::WriteFileText(path, "one\r\ntwo\r\n");
    {
        CStdioFile f;
        // modeCreate together with modeNoTruncate opens the existing file without clearing it.
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeReadWrite | CFile::modeNoTruncate | CFile::modeCreate));
        CString line;
        ASSERT_TRUE(f.ReadString(line));
        // The value 5 is three bytes of "one" plus CR and LF.
        EXPECT_EQ(5u, f.GetPosition());  // after "one\r\n", whatever was read ahead
        // From 5, seeking back 2 lands on the CR at 3. The next ReadString then meets CR LF at
        // once and returns an empty line, and only the read after it gives "two".
        EXPECT_EQ(3u, f.Seek(-2, CFile::current));  // relative to what was read, not read ahead
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_EQ(CString(""), line);
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_EQ(CString("two"), line);
        // Seeking to the end first appends "three" after "two\r\n". The expected bytes show that
        // this default-mode file also turns "\n" into CR LF.
        f.SeekToEnd();
        f.WriteString("three\n");
    }
    EXPECT_EQ(std::string("one\r\ntwo\r\nthree\r\n"), plenqtest::ReadFileText(path));
}

TEST(StdioFileTest, ReadStringIntoBufferIsBounded)
{
    plenqtest::TempFolder dir("plenq_files");
    std::string path = dir / "in.txt";
    plenqtest::WriteFileText(path, "ab中文\r\nxy\r\n");
    CStdioFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    char buf[16];
    memset(buf, 0x7E, sizeof buf);
    // Five bytes of room: "ab" and the first character; the second is not split.
    ASSERT_NE(nullptr, f.ReadString(buf, 6));
    EXPECT_STREQ("ab中", buf);
    EXPECT_EQ(0x7E, (unsigned char)buf[6]);
    ASSERT_NE(nullptr, f.ReadString(buf, sizeof buf));
    // The buffer form keeps the line end as a single "\n", with the CR taken out.
    EXPECT_STREQ("文\n", buf);  // the rest of the line, with its end
    ASSERT_NE(nullptr, f.ReadString(buf, sizeof buf));
    EXPECT_STREQ("xy\n", buf);
    // At the end of the file the call returns nullptr and not an empty string.
    EXPECT_EQ(nullptr, f.ReadString(buf, sizeof buf));
    EXPECT_EQ(nullptr, f.ReadString(buf, 1));  // no room for anything: never "a line"
}

TEST(FileTest, FailuresAreReturnedNotThrown)
{
    plenqtest::TempFolder dir("plenq_files");
    CFile missing;
    // The folder "none" does not exist, so the open fails and the later calls run on a file that
    // was never opened.
    EXPECT_FALSE(missing.Open((dir / "none\\x.txt").c_str(), CFile::modeRead));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(0u, missing.Read(nullptr, 10));
    EXPECT_FALSE(missing.Write("x", 1));
    // A failed Seek returns -1 cast to ULONGLONG, not an exception.
    EXPECT_EQ((ULONGLONG)-1, missing.Seek(0, CFile::begin));
    EXPECT_FALSE(missing.Open(nullptr, CFile::modeRead));
    EXPECT_FALSE(missing.Open("", CFile::modeRead));

    std::string path = dir / "data.bin";
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite));
    EXPECT_EQ(CString("data.bin"), f.GetFileName());
    EXPECT_EQ(CString("data"), f.GetFileTitle());
    EXPECT_TRUE(f.Write("0123456789", 10));
    EXPECT_EQ(10u, f.GetLength());
    // Shared for reading only: a second writer is refused, a reader is let in.
    CFile writer, reader;
    EXPECT_FALSE(writer.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyNone));
    EXPECT_TRUE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    // From the end of a 10-byte file, -6 gives position 4, so the next three bytes read are "456".
    EXPECT_EQ(4u, f.Seek(-6, CFile::end));
    char buf[8] = {};
    EXPECT_EQ(3u, f.Read(buf, 3));
    EXPECT_STREQ("456", buf);
    // After the read the position is 7. Cutting the file to 5 bytes pulls the position back to 5.
    EXPECT_TRUE(f.SetLength(5));
    EXPECT_EQ(5u, f.GetPosition());  // the position follows a cut
    f.Close();
    reader.Close();

    // GetStatus runs after Close, so the reported size is the length after the cut.
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), st));
    EXPECT_EQ(5u, st.m_size);
    EXPECT_FALSE(CFile::GetStatus((dir / "none.bin").c_str(), st));
    EXPECT_TRUE(CFile::Remove(path.c_str()));
    EXPECT_FALSE(plenqtest::FileExists(path));
}

TEST(MemFileTest, GrowsSeeksAndHandsOverItsMemory)
{
    // The 34-byte write further down goes past the 16 given here, so the file must grow to take
    // it.
    CMemFile mem(16);
    EXPECT_TRUE(mem.Write("hello", 5));
    // Writing at 8 after only 5 bytes leaves a gap at bytes 5 to 7. The length becomes 8 + 34 =
    // 42.
    EXPECT_EQ(8u, mem.Seek(8, CFile::begin));  // past the end: the gap reads as zeros
    EXPECT_TRUE(mem.Write("world, and more than sixteen bytes", 34));
    EXPECT_EQ(42u, mem.GetLength());
    mem.SeekToBegin();
    char buf[64] = {};
    EXPECT_EQ(42u, mem.Read(buf, sizeof buf));
    EXPECT_EQ(0, memcmp(buf, "hello\0\0\0world", 13));
    EXPECT_EQ(0u, mem.Read(buf, sizeof buf));
    // Seeking before the start fails, and the position stays at 42.
    EXPECT_EQ((ULONGLONG)-1, mem.Seek(-100, CFile::current));
    EXPECT_EQ(42u, mem.GetPosition());
    EXPECT_TRUE(mem.SetLength(3));
    EXPECT_EQ(3u, mem.GetPosition());

    // Detach hands the block to the caller, who frees it with free(). The file is left empty.
    BYTE* block = mem.Detach();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0, memcmp(block, "hel", 3));
    EXPECT_EQ(0u, mem.GetLength());
    free(block);

    // A caller's fixed buffer: readable whole, and never written past.
    BYTE fixed[4] = {'a', 'b', 'c', 'd'};
    // With no grow argument, the caller's 4 bytes are the most the file can hold, so a write at
    // the end fails.
    CMemFile view(fixed, sizeof fixed);
    EXPECT_EQ(4u, view.GetLength());
    view.SeekToEnd();
    EXPECT_FALSE(view.Write("e", 1));
    // A growable caller's buffer moves to memory of its own when it grows.
    BYTE small[2] = {'x', 'y'};
    // Writing 6 bytes with a grow step of 8 moves the data to the file's own memory. The caller's
    // buffer still starts with 'x'.
    CMemFile grow(small, sizeof small, 8);
    EXPECT_TRUE(grow.Write("123456", 6));
    EXPECT_EQ('x', small[0]);
    EXPECT_EQ(0, memcmp(grow.GetBuffer(), "123456", 6));
}

TEST(FileFindTest, ListsMatchingEntriesOfAFolder)
{
    plenqtest::TempFolder dir("plenq_files");
    for (const char* name : {"a.cgp", "b.cgp", "组.cgp", "c.txt"}) plenqtest::WriteFileText(dir / name, "x");
    ::CreateDirectoryA((dir / "sub").c_str(), nullptr);

    CFileFind find;
    std::set<std::string> names;
    // FindFile only says whether anything matched. Each entry is read after FindNextFile, whose
    // result tells whether another entry follows, so the loop still handles the last entry when
    // more turns false.
    BOOL more = find.FindFile((dir / "*.cgp").c_str());
    ASSERT_TRUE(more);
    while (more) {
        more = find.FindNextFile();
        names.insert((const char*)find.GetFileName());
        EXPECT_EQ(CString((dir / (const char*)find.GetFileName()).c_str()), find.GetFilePath());
        EXPECT_FALSE(find.IsDirectory());
        EXPECT_EQ(1u, find.GetLength());
    }
    EXPECT_EQ((std::set<std::string>{"a.cgp", "b.cgp", "组.cgp"}), names);
    EXPECT_FALSE(find.FindNextFile());  // stays at the end

    // Everything, with the dot entries told apart.
    int dots = 0, dirs = 0, files = 0;
    // "*" also matches "." and "..", the "sub" folder, and all four files, c.txt among them.
    more = find.FindFile((dir / "*").c_str());
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots()) ++dots;
        else if (find.IsDirectory()) { ++dirs; EXPECT_EQ(CString("sub"), find.GetFileName()); }
        else ++files;
    }
    EXPECT_EQ(2, dots);
    EXPECT_EQ(1, dirs);
    EXPECT_EQ(4, files);

    find.FindFile((dir / "组.cgp").c_str());
    find.FindNextFile();
    EXPECT_EQ(CString("组"), find.GetFileTitle());
    CTime written;
    EXPECT_TRUE(find.GetLastWriteTime(written));
    // The file was just written, so its write time must lie within ten minutes of now.
    EXPECT_LE(std::llabs((long long)(CTime::GetCurrentTime() - written).GetTotalSeconds()), 600);

    // Once a search fails, the name reads back as empty.
    EXPECT_FALSE(find.FindFile((dir / "none\\*.*").c_str()));
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_EQ(CString(), find.GetFileName());
}

TEST(TimeTest, FormatKeepsDoubleByteTextAndUnknownCodes)
{
    // 5 March 2024 is day 31 + 29 + 5 = 65 of a leap year, and that gives "%j" its value 065.
    // 14:07 gives "02PM", and "%w" gives 2 for Tuesday.
    CTime t(2024, 3, 5, 14, 7, 9);
    ASSERT_TRUE(t.IsValid());
    struct Case { const char* format; const char* expected; } cases[] = {
        {"%Y年%m月%d日 %H:%M:%S", "2024年03月05日 14:07:09"},
        {"%Y-%m-%d", "2024-03-05"},
        {"%y%j %I%p %w", "24065 02PM 2"},
        {"100%% 完成", "100% 完成"},
        {"%Q and %", "%Q and %"},       // not a code: kept as written
        {"%#", "%#"},
        {"时间", "时间"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.expected), t.Format(c.format)) << c.format;

    EXPECT_EQ(2024, t.GetYear());
    EXPECT_EQ(3, t.GetMonth());
    EXPECT_EQ(5, t.GetDay());
    // GetDayOfWeek counts from 1 for Sunday, so Tuesday is 3, while "%w" above counts from 0.
    EXPECT_EQ(3, t.GetDayOfWeek());  // a Tuesday
    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(CTime(st), t);

    // The span's arguments are days, hours, minutes and seconds, and each one reads back
    // unchanged.
    CTime later = t + CTimeSpan(1, 2, 3, 4);
    CTimeSpan d = later - t;
    EXPECT_EQ(1, d.GetDays());
    EXPECT_EQ(2, d.GetHours());
    EXPECT_EQ(3, d.GetMinutes());
    EXPECT_EQ(4, d.GetSeconds());
    EXPECT_EQ(CString("1970-01-01 00:00:00"), CTime(0).FormatGmt("%Y-%m-%d %H:%M:%S"));

    // A time the library cannot express formats as nothing.
    CTime bad(-5);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(CString(), bad.Format("%Y"));
    EXPECT_FALSE(CTime(1800, 1, 1, 0, 0, 0).IsValid());
    // The library's current time must agree with _time64 to within five seconds.
    EXPECT_LT(std::llabs((long long)(CTime::GetCurrentTime().GetTime() - _time64(nullptr))), 5);
}

// The file dialogs' filter list: "|" separates, except as the second byte of a double-byte
// character ("表" is 0xB1 0xED, "|" 0x7C is a valid GBK trail byte, e.g. 0x81 0x7C).
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    // Builds the string from the array size less one, so the literal's own terminator is dropped
    // while embedded NULs are kept.
    return std::string(text, N - 1);
}

TEST(FileDialogTest, FilterSeparatorsAreBarsThatStartACharacter)
{
    struct Case { std::string filter, expected; };
    // Each separating "|" becomes a NUL, and two more NULs are added at the end. The empty filter
    // therefore gives just two NULs, and "||" at the end gives four. In "\x81|" the bar is a trail
    // byte, so it is kept and not split.
    const Case cases[] = {
        {"", std::string(2, '\0')},
        {"Text (*.txt)|*.txt||", Bytes("Text (*.txt)\0*.txt\0\0\0\0")},
        {"\x81|x|*.x||", Bytes("\x81|x\0*.x\0\0\0\0")},
        {"\xB1\xED|*.*|", Bytes("\xB1\xED\0*.*\0\0\0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MakeFileDialogFilter(CString(c.filter.c_str()))) << c.filter;
}
