// The proxy lists: Proxy.ini read and written, the text files of import and export, the
// drop-down menus, the proxy switch over a recording setter, and Set Proxy.
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "NullSeam.h"
#include "proxy/Proxies.h"
#include "proxy/ProxyDlg.h"
#include "proxy/ProxyList.h"
#include "proxy/ProxyText.h"
#include "common/RunState.h"
#include "common/Options.h"
#include "res/proxy_res.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Copies the text out through GetString, which needs the CString to hold char text as it does
// here, so gtest can compare and print plain std::string values.
std::string Str(const CString& s) { return std::string(s.GetString()); }

// The built-in texts come from the program's resources.
void UseProgramResources() { AfxSetResourceHandle(plenqtest::ProgramResources()); }

// Writes the list key by key as the private-profile functions do: the way the file was
// always written, which the composed file must equal.
void WriteKeyByKey(const CProxyList& list, const std::string& path)
{
    // Private-profile writes merge into whatever file is already there, so the previous case's
    // file must go first or its leftover keys would break the byte comparison.
    DeleteFileA(path.c_str());
    const char* p = path.c_str();
    auto number = [](int v) { return std::to_string(v); };
    for (int i = 0; i < list.GetCount(); ++i) {
        const CProxyCategory* c = list.GetCategory(i);
        std::string section = Str(ProxySectionName(i));
        const char* s = section.c_str();
        // A NULL key removes the whole section before its keys go in, so the section holds only
        // what this pass writes.
        WritePrivateProfileStringA(s, nullptr, nullptr, p);
        for (int k = 0; k < c->GetCount(); ++k) {
            const CProxyEntry* e = c->GetEntry(k);
            WritePrivateProfileStringA(s, ("proxy" + number(k + 1)).c_str(), e->m_strAddress, p);
            WritePrivateProfileStringA(s, ("speed" + number(k + 1)).c_str(), number(e->m_nSpeed).c_str(), p);
            WritePrivateProfileStringA(s, ("alias" + number(k + 1)).c_str(), e->m_strAlias, p);
            // Written once per entry under one key name: later writes replace the value in place,
            // so the section keeps a single TestPort that sits after alias1 and holds the last
            // entry's port. With ports 8080, 1080 and 3128 the file ends with TestPort=3128.
            WritePrivateProfileStringA(s, "TestPort", number(e->m_nTestPort).c_str(), p);
            // Placed here by the first entry and rewritten in place by every later write,
            // including the one below. A category without entries gets the key only from that
            // later write, after Translation.
            WritePrivateProfileStringA(s, "UpdateIntevel", number(list.m_nUpdateInterval).c_str(), p);
        }
        WritePrivateProfileStringA(s, "CategoryName", c->m_strCategoryName, p);
        WritePrivateProfileStringA(s, "ProxyByPass", c->m_strProxyByPass, p);
        WritePrivateProfileStringA(s, "ProxyType", number(c->m_nProxyType).c_str(), p);
        WritePrivateProfileStringA(s, "bFixedItem", number(c->m_bFixedItem).c_str(), p);
        WritePrivateProfileStringA(s, "Translation", number(c->m_bTranslation).c_str(), p);
        // For a section with entries this only updates the value already placed by the entry loop;
        // for an empty section it adds the key here.
        WritePrivateProfileStringA(s, "UpdateIntevel", number(list.m_nUpdateInterval).c_str(), p);
        WritePrivateProfileStringA(s, "AutoRefresh", number(list.m_nAutoRefresh).c_str(), p);
    }
    // Three NULLs flush the profile cache, so the file on disk is complete before the test reads
    // it back as text.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, p);
}

// AddEntry can refuse a text and return null, so the port is set only on an entry that was made;
// 80 is the port when a test gives none.
CProxyEntry* Add(CProxyCategory* c, const char* address, const char* alias, int speed, int testPort = 80)
{
    CProxyEntry* e = c->AddEntry(address, alias, speed);
    if (e) e->m_nTestPort = testPort;
    return e;
}

// Compares address, alias and speed only; test ports are checked separately. The stream operator
// lets gtest print a mismatching entry.
struct EntryView
{
    std::string address, alias;
    int speed;
    bool operator==(const EntryView& o) const { return address == o.address && alias == o.alias && speed == o.speed; }
};
std::ostream& operator<<(std::ostream& os, const EntryView& e) { return os << e.address << "|" << e.alias << "|" << e.speed; }

// Snapshot of a category's entries in list order, so whole lists compare in one EXPECT_EQ.
std::vector<EntryView> Entries(const CProxyCategory& c)
{
    std::vector<EntryView> out;
    for (int k = 0; k < c.GetCount(); ++k)
        out.push_back({Str(c.GetEntry(k)->m_strAddress), Str(c.GetEntry(k)->m_strAlias), c.GetEntry(k)->m_nSpeed});
    return out;
}

}  // namespace

// ---- Proxy.ini ------------------------------------------------------------------------------------

// The composed file is, byte for byte, what writing key by key gives, for lists with and
// without entries, GBK texts and a test port that differs between entries; it reads back
// to the same list.
TEST(ProxyListFile, TheComposedFileEqualsKeyByKeyWritesAndReadsBack)
{
    // The built-in category names are loaded from the program's resources, so this must run before
    // AddMissingBuiltIns.
    UseProgramResources();
    plenqtest::TempFolder folder("plenq_proxies");
    // Each case fills a fresh list; the captureless lambdas below convert to the plain function
    // pointer.
    struct Case
    {
        const char* name;
        void (*fill)(CProxyList&);
    } cases[] = {
        {"built-ins only", [](CProxyList& l) { l.AddMissingBuiltIns(); }},
        {"entries", [](CProxyList& l) {
             // As FillLists uses them, the second and third arguments 0,0 make a proxy-server
             // category, 1,0 a web-proxy one and 1,1 a translation one.
             CProxyCategory* servers = l.AddCategory("代理服务器", 0, 0, "<local> *.example");
             Add(servers, "127.0.0.1:8080", "本机 8080", 4, 8080);
             Add(servers, "socks=10.0.0.1:1080", "--", 3, 1080);
             // An empty alias, speed 0 and a third distinct test port: the composed file must
             // still match the key-by-key file, which keeps only the last port.
             Add(servers, "10.0.0.2:3128", "", 0, 3128);
             CProxyCategory* web = l.AddCategory("网页代理", 1, 0, "");
             Add(web, "http://proxy.example/?u=%s", "网页 %s", 5);
             l.AddCategory("翻译代理", 1, 1, "");
             l.m_nUpdateInterval = 7;
             // Values away from the defaults, so the UpdateIntevel and AutoRefresh keys written in
             // every section show up in the comparison.
             l.m_nAutoRefresh = 1024;
         }},
        {"empty category between", [](CProxyList& l) {
             l.AddCategory("A", 0, 0, "<local>");
             // Category A has no entries and comes before one that has, so the empty-section key
             // order is checked between sections.
             Add(l.AddCategory("B", 0, 0, ""), "b:1", "b", 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProxyList list;
        c.fill(list);
        std::string composed = (folder / "composed.ini"), written = (folder / "written.ini");
        ASSERT_TRUE(list.Save(composed.c_str()));
        WriteKeyByKey(list, written);
        // Compared as text, byte for byte: key order and line ends must match too.
        EXPECT_EQ(plenqtest::ReadFileText(written), plenqtest::ReadFileText(composed));

        CProxyList back;
        // "<frame>" is the bypass given to sections without ProxyByPass; every section here has
        // one, so it must not show up.
        back.Load(composed.c_str(), "<frame>");
        // At least as many, since loading may append built-ins the file lacked, as the edge-case
        // test shows with the translation category.
        ASSERT_GE(back.GetCount(), list.GetCount());
        for (int i = 0; i < list.GetCount(); ++i) {
            ASSERT_NE(nullptr, back.GetCategory(i));
            EXPECT_EQ(Str(list.GetCategory(i)->m_strCategoryName), Str(back.GetCategory(i)->m_strCategoryName));
            EXPECT_EQ(Str(list.GetCategory(i)->m_strProxyByPass), Str(back.GetCategory(i)->m_strProxyByPass));
            EXPECT_EQ(list.GetCategory(i)->m_nProxyType, back.GetCategory(i)->m_nProxyType);
            EXPECT_EQ(list.GetCategory(i)->m_bTranslation, back.GetCategory(i)->m_bTranslation);
            // Test ports are not part of EntryView, so a list that shares one port per section
            // still reads back equal here.
            EXPECT_EQ(Entries(*list.GetCategory(i)), Entries(*back.GetCategory(i)));
        }
    }
}

// The edge cases of reading: one TestPort per section for all its entries; a first section
// without CategoryName gives only the built-ins, in their order; a missing file too; a
// section without ProxyByPass takes the frame's list; section names without case.
TEST(ProxyListFile, LoadEdgeCases)
{
    UseProgramResources();
    plenqtest::TempFolder folder("plenq_proxies");
    std::string path = (folder / "Proxy.ini");
    // The first section name is lower case, speed1=9 is out of range, entry 2 has no speed and
    // shares the single TestPort, and there is no ProxyByPass and no translation section.
    plenqtest::WriteFileText(path,
                             "[proxy]\r\nproxy1=a:1\r\nspeed1=9\r\nalias1=A\r\nTestPort=8080\r\nproxy2=b:2\r\nalias2=B\r\n"
                             "CategoryName=Servers\r\nUpdateIntevel=12\r\nAutoRefresh=5\r\n"
                             "[Proxy1]\r\nCategoryName=Web\r\nProxyType=1\r\nproxy1=http://w/?%s\r\n");
    CProxyList list;
    list.Load(path.c_str(), "<frame>");
    ASSERT_EQ(3, list.GetCount());  // servers, web, and the translation built-in
    const CProxyCategory* servers = list.GetCategory(0);
    // Speed 9 is outside 0-5 and becomes 3; the missing speed2 also reads as 3.
    EXPECT_EQ((std::vector<EntryView>{{"a:1", "A", 3}, {"b:2", "B", 3}}), Entries(*servers));
    EXPECT_EQ(8080, servers->GetEntry(0)->m_nTestPort);
    EXPECT_EQ(8080, servers->GetEntry(1)->m_nTestPort);
    // The section's UpdateIntevel of 12 is copied into each entry as well as into the list.
    EXPECT_EQ(12, servers->GetEntry(1)->m_nUpdateInterval);
    EXPECT_EQ("<frame>", Str(servers->m_strProxyByPass));
    EXPECT_EQ(12, list.m_nUpdateInterval);
    EXPECT_EQ(5, list.m_nAutoRefresh);
    // The file has no translation category, so the built-in one is appended as a fixed item after
    // the two read from the file.
    EXPECT_EQ("Translation Proxy", Str(list.GetCategory(2)->m_strCategoryName));
    EXPECT_EQ(1, list.GetCategory(2)->m_bTranslation);
    EXPECT_EQ(1, list.GetCategory(2)->m_bFixedItem);

    // Saved, the section holds one TestPort.
    ASSERT_TRUE(list.Save(path.c_str()));
    std::string text = plenqtest::ReadFileText(path);
    // The text between the first TestPort and the next section header must hold no second
    // TestPort, whatever the number of entries.
    size_t first = text.find("TestPort=8080"), section2 = text.find("[Proxy1]");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, text.substr(first + 1, section2 - first - 1).find("TestPort"));

    // A first section without CategoryName (the later named section does not count), an empty
    // file, and a missing file: nullptr below deletes the file instead of writing it.
    const char* const contents[] = {"[Proxy]\r\nproxy1=a:1\r\n[Proxy1]\r\nCategoryName=Later\r\nproxy1=b:1\r\n", "", nullptr};
    for (const char* content : contents) {
        if (content) plenqtest::WriteFileText(path, content);
        else DeleteFileA(path.c_str());
        CProxyList builtIns;
        builtIns.Load(path.c_str(), "<frame>");
        ASSERT_EQ(3, builtIns.GetCount());
        // Only the built-ins, in this order, with the server category empty and bypassing
        // "<local>".
        EXPECT_EQ("Web Proxy", Str(builtIns.GetCategory(0)->m_strCategoryName));
        EXPECT_EQ("Translation Proxy", Str(builtIns.GetCategory(1)->m_strCategoryName));
        EXPECT_EQ("Proxy Server", Str(builtIns.GetCategory(2)->m_strCategoryName));
        EXPECT_EQ("<local>", Str(builtIns.GetCategory(2)->m_strProxyByPass));
        EXPECT_EQ(0, builtIns.GetCategory(2)->GetCount());
    }
}

// One read of the section gives what the per-key reads give: names without case, the first
// of a repeated name, blanks and one pair of quotes off, 1023 bytes.
TEST(ProxyListFile, TheSectionReadMatchesPerKeyReads)
{
    plenqtest::TempFolder folder("plenq_proxies");
    std::string path = (folder / "keys.ini");
    // 1500 bytes overflow the 1024-byte buffer below, so the Win32 read stops at 1023 bytes and
    // the section read must stop at the same length.
    std::string longValue(1500, 'x');
    // Keys that test the rules: alias1 twice in differing case, blanks around key and value,
    // matched and unmatched quotes, an empty value, the long value, high bytes, an '=' inside a
    // value, and section T whose alias1 must not leak into S.
    plenqtest::WriteFileText(path, "[S]\r\nAlias1=first\r\nalias1=second\r\n  spaced  =  a b  \r\nq1=\"quoted\"\r\n"
                                   "q2='single'\r\nq3=\"half\r\nq4=\"a\" b \"c\"\r\nempty=\r\nlong=" + longValue +
                                   "\r\ngbk=\xB1\xBE\xBB\xFA\r\neq=a=b\r\n[T]\r\nalias1=other\r\n");
    CProfileSection section;
    // The section is asked for as "s", so the name match must ignore case as the Win32 read does
    // for "S".
    section.Read(path.c_str(), "s");
    for (const char* key : {"alias1", "ALIAS1", "spaced", "q1", "q2", "q3", "q4", "empty", "long", "gbk", "eq", "missing"}) {
        char value[1024] = "";
        GetPrivateProfileStringA("S", key, "<none>", value, sizeof value, path.c_str());
        EXPECT_EQ(std::string(value), Str(section.Get(key, "<none>"))) << key;
    }
    EXPECT_EQ(1023, section.Get("long").GetLength());
    // GetInt gives the default both for a missing key and for a key whose value is empty.
    EXPECT_EQ(7, section.GetInt("missing", 7));
    EXPECT_EQ(7, section.GetInt("empty", 7));
}

// Nothing unclean enters a list: control characters go, a text over 1023 bytes is refused,
// a speed outside 0-5 becomes 3.
TEST(ProxyListFile, OnlyCleanTextsEnterTheList)
{
    CProxyCategory c;
    // CR and LF in the address and alias, and speed 9 outside 0-5.
    CProxyEntry* e = c.AddEntry("a:1\r\n[Proxy]", "al\rias", 9);
    ASSERT_NE(nullptr, e);
    // Only the control bytes go; "[Proxy]" stays as text but can no longer start a line of its own
    // in Proxy.ini.
    EXPECT_EQ("a:1[Proxy]", Str(e->m_strAddress));
    EXPECT_EQ("alias", Str(e->m_strAlias));
    EXPECT_EQ(3, e->m_nSpeed);
    // A lead byte right before a control byte does not carry it in.
    CProxyEntry* paired = c.AddEntry("h:1", "a\x81\r\n[Proxy]", 3);
    ASSERT_NE(nullptr, paired);
    EXPECT_EQ(std::string::npos, Str(paired->m_strAlias).find_first_of("\r\n"));
    ProxyTextLine line;
    // The same case through the text-import parser, with the lead byte as the last byte before CR.
    const std::string imported = "h:2#\x81\r";
    ASSERT_TRUE(ParseProxyTextLine(imported.data(), imported.size(), line));
    EXPECT_EQ(std::string::npos, Str(line.strAlias).find('\r'));
    // -1 falls back to 3 while 5, the top of the range, is kept.
    EXPECT_EQ(3, c.AddEntry("b", "b", -1)->m_nSpeed);
    EXPECT_EQ(5, c.AddEntry("c", "c", 5)->m_nSpeed);
    // 1024 bytes are refused outright and 1023 are taken, the same limit the section read keeps.
    EXPECT_EQ(nullptr, c.AddEntry(CString(std::string(1024, 'x').c_str()), "long", 3));
    EXPECT_NE(nullptr, c.AddEntry(CString(std::string(1023, 'x').c_str()), "fits", 3));
    CProxyList list;
    // Category names and bypass lists are cleaned too: CR LF inside go, and so does the trailing
    // newline.
    CProxyCategory* named = list.AddCategory("Name\r\n[X]", 0, 0, "<local>\n");
    EXPECT_EQ("Name[X]", Str(named->m_strCategoryName));
    EXPECT_EQ("<local>", Str(named->m_strProxyByPass));
}

// ---- Text files -----------------------------------------------------------------------------------

TEST(ProxyText, ImportLines)
{
    // One import line each: whether it is taken, and the address, alias and speed it gives. A
    // "@SOCKS" suffix becomes a "socks=" prefix, lower-case "@http" becomes "http=" while "@HTTP"
    // adds nothing, "$2" gives speed 0 and "$6" falls back to 3, "&x" and an empty "@" are
    // dropped, and a line without '#' uses its address as alias.
    struct Case
    {
        std::string line;
        bool taken;
        const char* address;
        const char* alias;
        int speed;
    } cases[] = {
        {"10.0.0.1:1080@SOCKS#s1", true, "socks=10.0.0.1:1080", "s1", 3},
        {"10.0.0.2:8080", true, "10.0.0.2:8080", "10.0.0.2:8080", 3},
        {"10.0.0.3:80@HTTP$2#fast", true, "10.0.0.3:80", "fast", 0},
        {"10.0.0.4:80$6#six", true, "10.0.0.4:80", "six", 3},
        {"10.0.0.5:80@http#low", true, "http=10.0.0.5:80", "low", 3},
        {"10.0.0.6:80&x#amp", true, "10.0.0.6:80", "amp", 3},
        {"10.0.0.7:80@#gone", true, "10.0.0.7:80", "10.0.0.7:80", 3},
        {"@http", true, "@http", "@http", 3},
        {"@#", true, "@#", "@#", 3},
        {"#lead@x", true, "#lead@x", "#lead@x", 3},
        {"  @x", false, "", "", 0},
        {"   ", false, "", "", 0},
        {"", false, "", "", 0},
        {"  10.0.0.8:80 #spaced", true, "10.0.0.8:80", "spaced", 3},
        {std::string("a\0b:1#n\0m", 9), true, "ab:1", "nm", 3},
        {"h:1#" + std::string(1024, 'x'), false, "", "", 0},
    };
    // Lines starting with '@' or '#' are kept whole, blanks before '@' are refused, leading blanks
    // and the blank before '#' go, NULs inside are dropped, and an alias of 1024 bytes refuses the
    // line.
    for (const Case& c : cases) {
        ProxyTextLine out;
        BOOL taken = ParseProxyTextLine(c.line.data(), c.line.size(), out);
        EXPECT_EQ(c.taken, taken != FALSE) << c.line;
        // The fields of a refused line are not checked.
        if (!taken || !c.taken) continue;
        EXPECT_EQ(c.address, Str(out.strAddress)) << c.line;
        EXPECT_EQ(c.alias, Str(out.strAlias)) << c.line;
        EXPECT_EQ(c.speed, out.nSpeed) << c.line;
    }
}

// A "socks=" or "https=" prefix becomes an upper-case "@SOCKS" or "@HTTPS" suffix, a plain address
// gets "@HTTP", and the "--" separator exports as an empty line.
TEST(ProxyText, ExportLinesReadBack)
{
    struct Case
    {
        const char* address;
        const char* alias;
        const char* line;
    } cases[] = {
        {"socks=10.0.0.1:1080", "s1", "10.0.0.1:1080@SOCKS#s1"},
        {"10.0.0.2:8080", "plain", "10.0.0.2:8080@HTTP#plain"},
        {"https=h:443", "别名", "h:443@HTTPS#别名"},
        {"=h:1", "eq", "=h:1@HTTP#eq"},
        {"--", "--", ""},
    };
    for (const Case& c : cases) {
        CString line = FormatProxyTextLine(c.address, c.alias);
        EXPECT_EQ(c.line, Str(line)) << c.address;
        // The separator exports nothing and the bare-'=' address is checked only for its exported
        // form; every other line must parse back to the same address and alias.
        if (line.IsEmpty() || Str(line)[0] == '=') continue;
        ProxyTextLine back;
        ASSERT_TRUE(ParseProxyTextLine(line.GetString(), (size_t)line.GetLength(), back));
        EXPECT_EQ(c.address, Str(back.strAddress));
        EXPECT_EQ(c.alias, Str(back.strAlias));
    }
}

// Whole files: every kind of line end, a NUL file, a 5,000-byte line skipped whole, an
// address already in the category updated in place (its first entry), the clean flag.
TEST(ProxyText, ImportFiles)
{
    plenqtest::TempFolder folder("plenq_proxies");
    std::string path = (folder / "in.txt");
    CProxyCategory c;
    // Two entries share one address: an imported line with that address updates only the first, in
    // place.
    Add(&c, "10.0.0.9:80", "old", 4);
    Add(&c, "10.0.0.9:80", "second", 4);
    // CR LF, LF and a lone CR all end lines; the 5000-byte line is skipped whole; "e:5" has no
    // alias; the known address carries "$2" after its alias; and "f:6" has no line end yet is
    // still read.
    std::string text = "a:1#A\r\nb:2#B\nc:3#C\rd:4#D\r\n" + std::string(5000, 'z') + "#long\r\ne:5\r\n10.0.0.9:80#new$2\r\nf:6";
    ASSERT_TRUE(plenqtest::WriteFileText(path, text));
    // With FALSE the old entries stay: the matching first entry takes the new alias and speed 0
    // where it stands, and the new lines are appended in file order.
    ASSERT_TRUE(CProxies::ImportFile(c, path.c_str(), FALSE));
    EXPECT_EQ((std::vector<EntryView>{{"10.0.0.9:80", "new", 0},
                                      {"10.0.0.9:80", "second", 4},
                                      {"a:1", "A", 3},
                                      {"b:2", "B", 3},
                                      {"c:3", "C", 3},
                                      {"d:4", "D", 3},
                                      {"e:5", "e:5", 3},
                                      {"f:6", "f:6", 3}}),
              Entries(c));

    ASSERT_TRUE(plenqtest::WriteFileText(path, std::string(64, '\0')));
    // TRUE empties the category first; a file of only NULs gives no lines yet the import still
    // succeeds, leaving 0 entries.
    ASSERT_TRUE(CProxies::ImportFile(c, path.c_str(), TRUE));
    EXPECT_EQ(0, c.GetCount());
    // A file that cannot be opened makes the import fail.
    EXPECT_FALSE(CProxies::ImportFile(c, (folder / "missing.txt").c_str(), TRUE));

    // Export writes the lines the import reads.
    CProxyCategory out;
    Add(&out, "socks=10.0.0.1:1080", "s1", 3);
    Add(&out, "--", "--", 3);
    Add(&out, "10.0.0.2:8080", "p", 3);
    ASSERT_TRUE(CProxies::ExportCategory(out, path.c_str()));
    // The separator entry is skipped and each line ends with CR LF.
    EXPECT_EQ("10.0.0.1:1080@SOCKS#s1\r\n10.0.0.2:8080@HTTP#p\r\n", plenqtest::ReadFileText(path));
}

// ---- The switch, the menus and Set Proxy over a fake window ------------------------------------

namespace {

struct SetCall
{
    DWORD access;
    std::string proxy, bypass;
};
std::vector<SetCall> g_sets;
BOOL g_setResult = TRUE;
// Put in place of the set-option call through s_pfnSetOption: it refuses anything but the
// process-wide proxy option with the exact record size, records the access type and texts, and
// returns g_setResult so a test can make the setting fail.
BOOL WINAPI RecordSetOption(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length)
{
    if (handle || option != INTERNET_OPTION_PROXY || length != sizeof(INTERNET_PROXY_INFO)) return FALSE;
    const auto* info = (const INTERNET_PROXY_INFO*)buffer;
    g_sets.push_back({info->dwAccessType, info->lpszProxy ? (const char*)info->lpszProxy : "",
                      info->lpszProxyBypass ? (const char*)info->lpszProxyBypass : ""});
    return g_setResult;
}
// The process's proxy option as the query reports it: direct while the proxy is empty.
std::string g_optionProxy, g_optionBypass;
// Put in place of the query call: it follows the two-call size protocol, failing with the needed
// size when the buffer is missing or short. For "ie:8080" and "<local>" that is the record plus 7
// + 7 + 2 bytes.
BOOL WINAPI QueryOption(HINTERNET, DWORD, LPVOID buffer, LPDWORD length)
{
    // The texts follow the record in the same buffer, as the system gives them.
    const DWORD size = (DWORD)(sizeof(INTERNET_PROXY_INFO) + g_optionProxy.size() + g_optionBypass.size() + 2);
    if (!buffer || *length < size) {
        *length = size;
        return FALSE;
    }
    auto* info = (INTERNET_PROXY_INFO*)buffer;
    *info = {};
    info->dwAccessType = g_optionProxy.empty() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY;
    if (!g_optionProxy.empty()) {
        // The two texts sit right after the record, each with its NUL, and the record's pointers
        // aim into the same buffer.
        char* text = (char*)(info + 1);
        lstrcpyA(text, g_optionProxy.c_str());
        lstrcpyA(text + g_optionProxy.size() + 1, g_optionBypass.c_str());
        info->lpszProxy = (LPCTSTR)text;
        info->lpszProxyBypass = (LPCTSTR)(text + g_optionProxy.size() + 1);
    }
    *length = size;
    return TRUE;
}

std::vector<std::string> g_boxes;
// Records every message box's text and answers IDYES, so any yes-or-no question goes ahead.
int RecordBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text ? text : "");
    return IDYES;
}

// A fixed non-null view pointer; FakeHost only compares it with what the code passes back and
// returns it as the active tab.
CPlenqExplorerView* const kTab = reinterpret_cast<CPlenqExplorerView*>(0x1000);

// Overrides the host calls the proxy code makes: tab state, the last drop-down button and counters
// live in public fields the tests set and read.
class FakeHost : public plenqtest::CNullSeam<IProxyHost>
{
public:
    CFrameOptions options;
    std::string folder;
    bool hasTab = true;
    int tabOn = 0;
    CString tabTemplate;
    UINT lastButton = 0;
    int reloads = 0, enters = 0, saves = 0;

    CWnd* GetFrameWnd() override { return nullptr; }
    CFrameOptions& FrameOptions() override { return options; }
    CString GetUserFolder() override { return folder.c_str(); }
    CPlenqExplorerView* GetActivePageView() override { return hasTab ? kTab : nullptr; }
    void GetTabWebProxy(CPlenqExplorerView* view, int& on, CString& t) override
    {
        EXPECT_EQ(kTab, view);
        on = tabOn;
        t = tabTemplate;
    }
    void SetTabWebProxy(CPlenqExplorerView* view, int on, const CString& t) override
    {
        EXPECT_EQ(kTab, view);
        tabOn = on;
        tabTemplate = t;
    }
    void ReloadThroughWebProxy(CPlenqExplorerView*) override { ++reloads; }
    // Fails the test if the typed address runs while the tab's web proxy is still off.
    void RunAddressEnter() override
    {
        ++enters;
        EXPECT_EQ(1, tabOn) << "the typed address opens through the template";
    }
    UINT GetLastDropDownButton() override { return lastButton; }
    // Plain items, so that the test reads them back.
    void AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text) override
    {
        ::AppendMenuA(menu->m_hMenu, flags, id, text);
    }
    void AppendOwnerDrawSeparator(CMenu* menu) override { ::AppendMenuA(menu->m_hMenu, MF_SEPARATOR, 0, nullptr); }
    // Texts over 8 characters keep 8 and get "...", so "LongNameHere" shows as "LongName...".
    void CutMenuText(CString& text) override
    {
        if (text.GetLength() > 8) text = text.Left(8) + "...";
    }
    void SetCmdUICheck(CCmdUI* ui, int check) override { ui->SetCheck(check); }
    void SaveSettings() override { ++saves; }
};

// The items of a menu as "text#id", "text#id*" when checked, "--" for separators and
// "text>[...]" for submenus.
std::vector<std::string> MenuItems(HMENU menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[512] = "";
        GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i)) {
            std::string items;
            for (const std::string& s : MenuItems(sub)) items += (items.empty() ? "" : ",") + s;
            out.push_back(std::string(text) + ">[" + items + "]");
        } else if (state & MF_SEPARATOR) {
            out.push_back("--");
        } else {
            out.push_back(std::string(text) + "#" + std::to_string(GetMenuItemID(menu, i)) + ((state & MF_CHECKED) ? "*" : ""));
        }
    }
    return out;
}

class ProxiesTest : public ::testing::Test
{
protected:
    // Reroutes the set, query and message-box calls to the recorders above, keeping the real
    // procedures for TearDown, and points the user folder at the test's own temporary folder.
    void SetUp() override
    {
        UseProgramResources();
        g_sets.clear();
        g_boxes.clear();
        g_setResult = TRUE;
        m_savedSet = CProxies::s_pfnSetOption;
        m_savedQuery = CProxies::s_pfnQueryOption;
        CProxies::s_pfnSetOption = RecordSetOption;
        CProxies::s_pfnQueryOption = QueryOption;
        g_optionProxy.clear();
        g_optionBypass.clear();
        AfxSetMessageBoxHook(RecordBox);
        m_host.folder = m_folder.Path();
        g_bProxyListChanged = 0;
    }
    // Restores the saved procedures and the hook, so later tests use the real calls.
    void TearDown() override
    {
        CProxies::s_pfnSetOption = m_savedSet;
        CProxies::s_pfnQueryOption = m_savedQuery;
        AfxSetMessageBoxHook(nullptr);
        g_bProxyListChanged = 0;
    }
    // Two proxy-server categories, the web proxies and the translation proxies.
    void FillLists()
    {
        // In menu order the server entries are Local, the separator and LongNameHere, then Other;
        // the separator takes no id, so Select(0), 1 and 2 pick Local, LongNameHere and Other.
        CProxyList& l = m_proxies.List();
        CProxyCategory* a = l.AddCategory("Servers", 0, 0, "<local> a.test");
        Add(a, "127.0.0.1:8080", "Local", 4);
        Add(a, "--", "--", 3);
        Add(a, "10.0.0.2:3128", "LongNameHere", 1);
        CProxyCategory* b = l.AddCategory("More", 0, 0, "b.test");
        Add(b, "10.0.0.3:80", "Other", 3);
        CProxyCategory* web = l.AddCategory("Web", 1, 0, "");
        Add(web, "http://w1/?%s", "W1", 5);
        Add(web, "http://w2/?%s", "W2", 2);
        CProxyCategory* tr = l.AddCategory("Tr", 1, 1, "");
        Add(tr, "http://t1/%s", "T1", 3);
    }
    // Server entries take ids from 25600 upward in menu order, so n selects the n-th entry of the
    // menu built last.
    UINT Select(int n) { m_proxies.OnSelectProxyServer(25600 + n); return 25600 + n; }

    plenqtest::TempFolder m_folder{"plenq_proxies"};
    FakeHost m_host;
    // Declared after m_host, so the host it takes by reference is constructed first.
    CProxies m_proxies{m_host};

private:
    CProxies::InternetOptionProc m_savedSet = nullptr;
    CProxies::InternetQueryProc m_savedQuery = nullptr;
};

}  // namespace

TEST_F(ProxiesTest, TheProxyServerMenu)
{
    FillLists();
    m_host.options.m_strCurrentProxy = "10.0.0.3:80";
    m_host.options.m_strCurrentProxyName = "Other";
    CMenu menu;
    menu.CreatePopupMenu();
    m_proxies.BuildProxyServerMenu(&menu);
    // Other is checked because it equals the current proxy; the speeds show as suffixes, 4 as
    // "(快)", 1 as "(更慢)" and 3 as "(正常)".
    EXPECT_EQ((std::vector<std::string>{"设置代理服务器...#32829", "--", "()#33059", "--",
                                        "Servers>[Local(快)#25600,--,LongName...(更慢)#25601]", "More>[Other(正常)#25602*]"}),
              MenuItems(menu.m_hMenu));
    menu.DestroyMenu();
    // The ids name the entries of the menu built last.
    CProxyCategory* category = nullptr;
    // Id index 1 is LongNameHere, since the separator between it and Local got no id and keeps
    // m_nId -1.
    EXPECT_EQ("10.0.0.2:3128", Str(m_proxies.List().FindEntry(1, &category)->m_strAddress));
    EXPECT_EQ("Servers", Str(category->m_strCategoryName));
    EXPECT_EQ(-1, m_proxies.List().GetCategory(0)->GetEntry(1)->m_nId);

    // One category: its entries stand in the menu itself; at most 512 items.
    m_proxies.List().DeleteCategory(1);
    CProxyCategory* servers = m_proxies.List().GetCategory(0);
    for (int i = 0; i < 520; ++i) Add(servers, ("10.1.0." + std::to_string(i) + ":80").c_str(), "x", 3);
    menu.CreatePopupMenu();
    m_proxies.BuildProxyServerMenu(&menu);
    std::vector<std::string> items = MenuItems(menu.m_hMenu);
    // 4 fixed items, then the separator and 512 id-carrying entries, ids 25600 to 26111: Local,
    // LongNameHere and 510 of the 520 added, 4 + 3 + 510 = 517 items. Entries past the limit keep
    // m_nId -1.
    ASSERT_EQ(4u + 3u + 510u, items.size());
    EXPECT_EQ("Local(快)#25600", items[4]);
    EXPECT_EQ("x(正常)#26111", items.back());
    EXPECT_EQ(-1, servers->GetEntry(servers->GetCount() - 1)->m_nId);
    menu.DestroyMenu();
}

TEST_F(ProxiesTest, TheWebProxyMenu)
{
    FillLists();
    m_host.tabOn = 1;
    m_host.tabTemplate = "http://w2/?%s";
    CMenu menu;
    menu.CreatePopupMenu();
    // The "old" item must be gone after the build, since the expected lists start fresh.
    menu.AppendMenu(MF_STRING, 1, "old");
    // With 2 the web entries (ids from 4608) come before the translation ones (from 4352); W2 is
    // checked because the tab's proxy is on with its template. With 1 only the translation entries
    // show.
    m_proxies.BuildWebProxyMenu(&menu, 2);
    EXPECT_EQ((std::vector<std::string>{"设置代理服务器...#32829", "--", "W1(更快)#4608", "W2(慢)#4609*", "--", "T1(正常)#4352"}),
              MenuItems(menu.m_hMenu));
    m_host.tabOn = 0;
    m_proxies.BuildWebProxyMenu(&menu, 1);
    EXPECT_EQ((std::vector<std::string>{"设置代理服务器...#32829", "--", "T1(正常)#4352"}), MenuItems(menu.m_hMenu));
    menu.DestroyMenu();
}

// Choosing the checked server again switches the proxy off, once more on; the system proxy
// with an empty address shows 148 and changes nothing; a failed setting shows 145.
TEST_F(ProxiesTest, TheSwitchMachine)
{
    // The menu is built first so ids 25600 onward name entries, then the settings made during the
    // build are dropped.
    FillLists();
    CMenu menu;
    menu.CreatePopupMenu();
    m_proxies.BuildProxyServerMenu(&menu);
    menu.DestroyMenu();
    g_sets.clear();
    CFrameOptions& o = m_host.options;

    // Other lives in "More", so its bypass "b.test" is taken with it and applied in the first
    // setting.
    Select(2);
    EXPECT_EQ(1, o.m_bEnableProxy);
    EXPECT_EQ("10.0.0.3:80", Str(o.m_strCurrentProxy));
    EXPECT_EQ("Other", Str(o.m_strCurrentProxyName));
    EXPECT_EQ("b.test", Str(o.m_strProxyByPass));
    Select(2);
    EXPECT_EQ(0, o.m_bEnableProxy);
    Select(2);
    EXPECT_EQ(1, o.m_bEnableProxy);
    // An id with no entry changes nothing and sets nothing, so three settings remain: proxy,
    // direct, proxy.
    Select(99);  // no such entry
    ASSERT_EQ(3u, g_sets.size());
    EXPECT_EQ((DWORD)INTERNET_OPEN_TYPE_PROXY, g_sets[0].access);
    EXPECT_EQ("10.0.0.3:80", g_sets[0].proxy);
    EXPECT_EQ("b.test", g_sets[0].bypass);
    EXPECT_EQ((DWORD)INTERNET_OPEN_TYPE_DIRECT, g_sets[1].access);
    EXPECT_EQ((DWORD)INTERNET_OPEN_TYPE_PROXY, g_sets[2].access);

    // The system proxy is empty: 148, nothing changes.
    m_proxies.OnUseIeProxy();
    EXPECT_EQ(std::vector<std::string>{"IE代理服务器为空!"}, g_boxes);
    EXPECT_EQ(3u, g_sets.size());
    EXPECT_EQ(1, o.m_bEnableProxy);

    // A system proxy set since, with no menu built in between: the command reads it itself and
    // goes through it, then off again; one setting each, nothing applied by the reading.
    g_optionProxy = "ie:8080";
    g_optionBypass = "<local>";
    g_sets.clear();
    m_proxies.OnUseIeProxy();
    EXPECT_EQ(1, o.m_bEnableProxy);
    EXPECT_EQ("ie:8080", Str(o.m_strCurrentProxy));
    // A system proxy has no list name, so the name stays empty.
    EXPECT_EQ("", Str(o.m_strCurrentProxyName));
    EXPECT_EQ("<local>", Str(o.m_strProxyByPass));
    m_proxies.OnUseIeProxy();
    EXPECT_EQ(0, o.m_bEnableProxy);
    ASSERT_EQ(2u, g_sets.size());
    EXPECT_EQ((DWORD)INTERNET_OPEN_TYPE_PROXY, g_sets[0].access);
    EXPECT_EQ("ie:8080", g_sets[0].proxy);
    EXPECT_EQ("<local>", g_sets[0].bypass);
    EXPECT_EQ((DWORD)INTERNET_OPEN_TYPE_DIRECT, g_sets[1].access);
    EXPECT_EQ(1u, g_boxes.size()) << "only the empty system proxy's message";

    // The switch on without any proxy goes off, and the process goes direct.
    m_proxies.m_strIeProxy.Empty();
    o.m_strCurrentProxy.Empty();
    o.m_bEnableProxy = 0;
    g_sets.clear();
    m_proxies.OnEnableProxy();
    EXPECT_EQ(0, o.m_bEnableProxy);
    ASSERT_EQ(1u, g_sets.size());
    EXPECT_EQ((DWORD)INTERNET_OPEN_TYPE_DIRECT, g_sets[0].access);

    g_boxes.clear();
    // The setting fails: one message, and the switch already set to 1 is not undone.
    g_setResult = FALSE;
    Select(0);
    EXPECT_EQ(std::vector<std::string>{"Fail to set proxy server. Please use Internet Option to try again."}, g_boxes);
    EXPECT_EQ(1, o.m_bEnableProxy) << "the switch keeps its new value";
}

// Use IE Proxy in Tools › 代理 is checked exactly when choosing it switches the proxy off, in
// every state the switch can be in, whether or not the drop-down that reads the system's
// address was built since the start.
TEST_F(ProxiesTest, UseIeProxyIsCheckedExactlyWhenChoosingItSwitchesTheProxyOff)
{
    // The program's main menu down to the submenu that holds ID_USE_IE_PROXY; the asserts stop the
    // test if the resource has no such item.
    HMENU main = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(127));
    ASSERT_NE(nullptr, main);
    HMENU proxyMenu = GetSubMenu(GetSubMenu(main, 5), 16);
    ASSERT_NE(nullptr, proxyMenu);
    ASSERT_NE((UINT)-1, GetMenuState(proxyMenu, ID_USE_IE_PROXY, MF_BYCOMMAND));
    FillLists();
    // Added to "More", after Other, so it takes menu index 3: Select(3) picks it.
    Add(m_proxies.List().GetCategory(1), "ie.test:8080", "Corp", 3);  // a list server at the system's address
    g_optionProxy = "ie.test:8080";
    g_optionBypass = "<local>";
    CFrameOptions& o = m_host.options;
    // Builds and drops the server drop-down, which reads the system proxy's address along the way.
    auto buildDropDown = [&] {
        CMenu menu;
        menu.CreatePopupMenu();
        m_proxies.BuildProxyServerMenu(&menu);
        menu.DestroyMenu();
    };
    const struct
    {
        const char* state;
        std::function<void()> reach;
        bool checked;
    } cases[] = {
        {"the system proxy in use, its address not read since the start",
         [&] {
             o.m_bEnableProxy = 1;
             o.m_strCurrentProxy = "ie.test:8080";
             o.m_strProxyByPass = "<local>";
         },
         true},
        {"the switch off", [&] { o.m_strCurrentProxy = "ie.test:8080"; }, false},
        {"the system proxy chosen after the drop-down was built",
         [&] {
             buildDropDown();
             m_proxies.OnUseIeProxy();
         },
         true},
        {"a list server at the system's address",
         [&] {
             buildDropDown();
             Select(3);
         },
         false},
        {"another list server",
         [&] {
             buildDropDown();
             Select(2);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Every case starts from the switch off, no proxy, no bypass and no remembered system
        // address.
        o.m_bEnableProxy = 0;
        o.m_strCurrentProxy.Empty();
        o.m_strCurrentProxyName.Empty();
        o.m_strProxyByPass.Empty();
        m_proxies.m_strIeProxy.Empty();
        c.reach();
        // The check is first set opposite to the expected state, so the update handler must change
        // it for the test to pass.
        CheckMenuItem(proxyMenu, ID_USE_IE_PROXY, MF_BYCOMMAND | (c.checked ? MF_UNCHECKED : MF_CHECKED));
        // Runs m_proxies' update handlers for the popup, as the frame does before showing it.
        AfxUpdateMenuPopup(proxyMenu, &m_proxies, FALSE);
        bool checked = (GetMenuState(proxyMenu, ID_USE_IE_PROXY, MF_BYCOMMAND) & MF_CHECKED) != 0;
        EXPECT_EQ(c.checked, checked);
        bool wasOn = o.m_bEnableProxy != 0;
        m_proxies.OnUseIeProxy();
        // The check must be on exactly when choosing the item turns a switch that was on to off.
        EXPECT_EQ(checked, wasOn && !o.m_bEnableProxy) << "the check tells what choosing it does";
    }
    // The query always reports an address here, so no case may show a message.
    EXPECT_TRUE(g_boxes.empty());
    DestroyMenu(main);
}

TEST_F(ProxiesTest, TheWebProxySwitchOfATab)
{
    FillLists();
    CFrameOptions& o = m_host.options;
    // A drop-down button other than IDOK: 4609 is W2 (4608 + 1), which switches the tab's proxy
    // on, saves it as the default and reloads once.
    m_host.lastButton = 32830;
    m_proxies.OnSelectWebProxy(4609);
    EXPECT_EQ(1, m_host.tabOn);
    EXPECT_EQ("http://w2/?%s", Str(m_host.tabTemplate));
    EXPECT_EQ("http://w2/?%s", Str(o.m_strDefaultWebProxy));
    EXPECT_EQ(1, m_host.reloads);
    // W2 chosen again switches the tab's proxy off without a reload.
    m_proxies.OnSelectWebProxy(4609);
    EXPECT_EQ(0, m_host.tabOn);
    EXPECT_EQ(1, m_host.reloads);

    // From the Go button the translation entry 4352 (T1) opens the typed address through the
    // template, then switches the tab's proxy back off.
    m_host.lastButton = IDOK;
    m_proxies.OnSelectWebProxy(4352);
    EXPECT_EQ(1, m_host.enters);
    EXPECT_EQ(0, m_host.tabOn) << "the Go button's proxy serves one address";
    EXPECT_EQ("http://t1/%s", Str(o.m_strDefaultWebProxy));

    // An id past the last entry and then no active tab: neither changes the default template.
    m_proxies.OnSelectWebProxy(4352 + 5);  // no such entry
    m_host.hasTab = false;
    m_proxies.OnSelectWebProxy(4608);
    EXPECT_EQ("http://t1/%s", Str(o.m_strDefaultWebProxy));
}

TEST_F(ProxiesTest, GetProxyDisplayName)
{
    FillLists();
    // The system address and an empty address show no name, a list address or template shows its
    // alias, and an unknown address shows itself.
    m_proxies.m_strIeProxy = "ie:1";
    struct Case
    {
        const char* address;
        const char* name;
    } cases[] = {{"", ""}, {"ie:1", ""}, {"10.0.0.3:80", "Other"}, {"http://t1/%s", "T1"}, {"9.9.9.9:1", "9.9.9.9:1"}};
    for (const Case& c : cases) EXPECT_EQ(c.name, Str(m_proxies.GetProxyDisplayName(c.address))) << c.address;
}

// Set Proxy's OK: the edited list in place and written at once, the tab's template, and the
// bypass list of the category that holds the chosen server.
TEST_F(ProxiesTest, SetProxyAfterOk)
{
    FillLists();
    CFrameOptions& o = m_host.options;
    o.m_strCurrentProxy = "10.0.0.3:80";
    o.m_strCurrentProxyName = "Other";
    o.m_strProxyByPass = "old";
    o.m_bEnableProxy = 1;
    m_host.tabTemplate = "";
    o.m_strDefaultWebProxy = "http://w1/?%s";

    // The dialog's starting choice comes from the frame options and the tab's template, with the
    // default template used while the tab has none.
    SetProxyChoice choice;
    m_proxies.PrepareSetProxy(choice);
    EXPECT_EQ(1, choice.bEnableProxy);
    EXPECT_EQ(2, choice.nChosenCategory);
    EXPECT_EQ("10.0.0.3:80", Str(choice.strChosenServer));
    EXPECT_EQ("http://w1/?%s", Str(choice.strChosenTemplate));

    CProxyList edited;
    edited.CopyFrom(m_proxies.List());
    // The category that held the server moved to the front; the chosen index is stale.
    CProxyCategory* more = edited.m_categories[1];
    edited.m_categories.RemoveAt(1);
    edited.m_categories.InsertAt(0, more);
    choice.strChosenServer = "  10.0.0.3:80 ";
    choice.bEnableWebProxy = 1;
    choice.strChosenTemplate = " http://w2/?%s ";
    // Addresses come trimmed; the bypass becomes the category's list with " <local>" after it.
    m_proxies.ApplySetProxy(choice, edited);
    EXPECT_EQ("More", Str(m_proxies.List().GetCategory(0)->m_strCategoryName));
    EXPECT_EQ("10.0.0.3:80", Str(o.m_strCurrentProxy));
    EXPECT_EQ("Other", Str(o.m_strCurrentProxyName));
    EXPECT_EQ("b.test <local>", Str(o.m_strProxyByPass));
    EXPECT_EQ(1, m_host.tabOn);
    EXPECT_EQ("http://w2/?%s", Str(m_host.tabTemplate));
    EXPECT_EQ("http://w2/?%s", Str(o.m_strDefaultWebProxy));
    EXPECT_EQ(0, g_bProxyListChanged) << "written at once";
    CProxyList written;
    // The saved list is read back from Proxy.ini in the user folder to see the new order.
    written.Load((m_folder / "Proxy.ini").c_str(), "");
    EXPECT_EQ("More", Str(written.GetCategory(0)->m_strCategoryName));

    // The proxy in use deleted in the dialog: the switch goes off and the process direct.
    choice.strChosenServer.Empty();
    g_sets.clear();
    m_proxies.ApplySetProxy(choice, edited);
    EXPECT_EQ(0, o.m_bEnableProxy);
    ASSERT_EQ(1u, g_sets.size());
    EXPECT_EQ((DWORD)INTERNET_OPEN_TYPE_DIRECT, g_sets[0].access);

    // With the system proxy chosen only a changed switch is taken.
    o.m_strCurrentProxyName.Empty();
    o.m_bEnableProxy = 0;
    choice.bEnableProxy = 0;
    choice.strChosenTemplate.Empty();
    g_sets.clear();
    m_proxies.ApplySetProxy(choice, edited);
    EXPECT_TRUE(g_sets.empty());
    EXPECT_EQ(0, m_host.tabOn) << "an empty template turns the tab's proxy off";
}

// ---- The dialog -------------------------------------------------------------------------------------

namespace {

// Runs dialogs modelessly: the test works them by their handlers.
CProxyInfoDlg* g_infoAnswer = nullptr;
// Runs in place of the modal loop through s_pfnRunDialog: an item dialog gets the prepared
// answer's fields and IDOK, or IDCANCEL when no answer is set; any other dialog is cancelled.
INT_PTR AnswerInfo(CDialog& dialog)
{
    if (auto* info = dynamic_cast<CProxyInfoDlg*>(&dialog)) {
        if (!g_infoAnswer) return IDCANCEL;
        info->m_strName = g_infoAnswer->m_strName;
        info->m_strUrl = g_infoAnswer->m_strUrl;
        info->m_nSpeed = g_infoAnswer->m_nSpeed;
        return IDOK;
    }
    return IDCANCEL;
}

}  // namespace

TEST_F(ProxiesTest, TheSetProxyDialog)
{
    FillLists();
    // Created modeless, so the test calls the handlers directly; m_pSource points at the frame's
    // list.
    CProxyDlg dialog(nullptr);
    dialog.m_pSource = &m_proxies.List();
    m_proxies.PrepareSetProxy(dialog.m_choice);
    ASSERT_TRUE(dialog.Create(IDD_PROXY, nullptr));
    CProxies::RunDialogProc saved = CProxies::s_pfnRunDialog;
    CProxies::s_pfnRunDialog = AnswerInfo;

    EXPECT_EQ(2, dialog.m_nShownCategory);
    EXPECT_EQ(2, dialog.m_entries.GetItemCount());
    EXPECT_EQ("W1", Str(dialog.m_entries.GetItemText(0, 0)));
    EXPECT_EQ("更快", Str(dialog.m_entries.GetItemText(0, 2)));

    // Categories inserted while "Proxy Server" exists.
    dialog.m_working.GetCategory(0)->m_strCategoryName = "Proxy Server";
    dialog.m_categories.SetItemText(0, 0, "Proxy Server");
    dialog.OnCategoryInsert();
    // Inserting starts editing the new label; cancelling it keeps the generated name.
    dialog.m_categories.SendMessage(LVM_CANCELEDITLABEL);
    dialog.OnCategoryInsert();
    dialog.m_categories.SendMessage(LVM_CANCELEDITLABEL);
    // 4 categories plus 2 inserted; the new ones bypass "<local>" and the last inserted is shown.
    ASSERT_EQ(6, dialog.m_working.GetCount());
    EXPECT_EQ("Proxy Server1", Str(dialog.m_working.GetCategory(4)->m_strCategoryName));
    EXPECT_EQ("Proxy Server2", Str(dialog.m_working.GetCategory(5)->m_strCategoryName));
    EXPECT_EQ("<local>", Str(dialog.m_working.GetCategory(5)->m_strProxyByPass));
    EXPECT_EQ(5, dialog.m_nShownCategory);

    // An entry inserted into the new category, then dragged: a web proxy refused, a copy.
    CProxyInfoDlg answer(nullptr);
    answer.m_strName = "New";
    // The URL's blanks are trimmed before it enters the new category.
    answer.m_strUrl = "  10.9.9.9:1  ";
    answer.m_nSpeed = 5;
    g_infoAnswer = &answer;
    dialog.OnEntryInsert();
    g_infoAnswer = nullptr;
    EXPECT_EQ((std::vector<EntryView>{{"10.9.9.9:1", "New", 5}}), Entries(*dialog.m_working.GetCategory(5)));
    EXPECT_EQ("10.9.9.9:1", Str(dialog.m_entries.GetItemText(0, 1)));

    // In the web category: moving to server category 0 is refused with a message; a copy (TRUE) to
    // translation category 3 leaves the source at 2 entries, and a move (FALSE) then takes one
    // out.
    dialog.ShowCategory(2);
    g_boxes.clear();
    dialog.DropEntry(0, 0, FALSE);
    EXPECT_EQ(std::vector<std::string>{"Can't move this proxy."}, g_boxes);
    dialog.DropEntry(0, 3, TRUE);
    EXPECT_EQ(2, dialog.m_working.GetCategory(2)->GetCount());
    EXPECT_EQ("http://w1/?%s", Str(dialog.m_working.GetCategory(3)->GetEntry(1)->m_strAddress));
    dialog.DropEntry(1, 3, FALSE);
    EXPECT_EQ(1, dialog.m_working.GetCategory(2)->GetCount());
    EXPECT_EQ(3, dialog.m_working.GetCategory(3)->GetCount());

    // Deletes in the dialog leave the frame's list alone (Cancel discards the copy).
    dialog.m_categories.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dialog.OnCategoryDelete();
    EXPECT_EQ(5, dialog.m_working.GetCount());
    EXPECT_EQ(4, m_proxies.List().GetCount());
    EXPECT_EQ("Servers", Str(m_proxies.List().GetCategory(0)->m_strCategoryName));
    EXPECT_EQ(2, m_proxies.List().GetCategory(2)->GetCount());

    // The real dialog runner is put back before the dialog window goes.
    CProxies::s_pfnRunDialog = saved;
    dialog.DestroyWindow();
}

// The proxy item dialog refuses an empty name (61323), then an empty URL (61324).
TEST_F(ProxiesTest, TheProxyItemDialogRefusesEmptyTexts)
{
    // Created modeless so OnOK can be called with empty fields; the empty name is refused first,
    // then, with a name typed, the empty URL, and the window stays open after both.
    CProxyInfoDlg info(nullptr);
    ASSERT_TRUE(info.Create(IDD_PROXY_INFO, nullptr));
    info.OnOK();
    info.SetDlgItemText(IDC_PROXY_INFO_NAME, "n");
    info.OnOK();
    EXPECT_EQ((std::vector<std::string>{"Name can not be null !", "URL can not be null !"}), g_boxes);
    EXPECT_TRUE(IsWindow(info.m_hWnd));
    info.DestroyWindow();
}
