// The favorites order database on real SQLite files, real folders and the registry of the
// test prefix: the menu-order reader, the folder scan, stores, moves, the reorder worker and
// damaged, locked or read-only database files.
#include "app/PlenqExplorerApp.h"
#include "favorites/FavoritesDb.h"
#include "controls/FavoritesOrderJob.h"
#include "frame/MainFrame.h"
#include <gtest/gtest.h>
#include "TestSupport.h"
#include <sqlite3.h>
#include <algorithm>
#include <climits>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char kOrderKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites\\";
// Parent id of the top-level rows, stored in their pid column.
const GUID kRoot = {};

typedef std::vector<unsigned char> Bytes;

// Little-endian: 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& b, DWORD v)
{
    for (int i = 0; i < 4; ++i) b.push_back((unsigned char)(v >> (8 * i)));
}
void Put16(Bytes& b, WORD v)
{
    b.push_back((unsigned char)v);
    b.push_back((unsigned char)(v >> 8));
}
void PutAnsi(Bytes& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}
// Each UTF-16 unit as two little-endian bytes, then a two-byte terminator.
void PutWide(Bytes& b, const std::wstring& s)
{
    for (wchar_t c : s) Put16(b, (WORD)c);
    Put16(b, 0);
}

// One menu-order entry: header, then the name bytes as given; size is the real length unless
// forced.
Bytes Entry(DWORD index, WORD flags, const Bytes& names, DWORD forcedSize = 0xFFFFFFFF)
{
    // The header is size(4), index(4), 2, flags(2), 4, 2, 2, 2 bytes: 22 bytes before the names.
    // For AnsiNames("A.url", "") the names take 7 bytes, so the size is 29.
    Bytes b;
    Put32(b, 0);  // size, patched below
    Put32(b, index);
    Put16(b, 0);
    Put16(b, flags);
    Put32(b, 0);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, 0);
    b.insert(b.end(), names.begin(), names.end());
    // 0xFFFFFFFF means not forced, which lets the tests force sizes such as 0 and 400.
    DWORD size = forcedSize == 0xFFFFFFFF ? (DWORD)b.size() : forcedSize;
    for (int i = 0; i < 4; ++i) b[(size_t)i] = (unsigned char)(size >> (8 * i));
    return b;
}
// Two NUL-terminated strings. An empty second name is a single NUL.
Bytes AnsiNames(const std::string& first, const std::string& second)
{
    Bytes b;
    PutAnsi(b, first);
    PutAnsi(b, second);
    return b;
}
Bytes OrderValue(DWORD count, const std::vector<Bytes>& entries)
{
    // 8 zero bytes, then 1, 2 and the count: a 20-byte header before the entries.
    Bytes b(8, 0);
    Put32(b, 1);
    Put32(b, 2);
    Put32(b, count);
    for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
    return b;
}

std::string Ansi(const wchar_t* text)
{
    char buf[512] = "";
    // Converts through the process code page into at most 512 bytes, matching how the code under
    // test compares names.
    WideCharToMultiByte(CP_ACP, 0, text, -1, buf, sizeof buf, nullptr, nullptr);
    return buf;
}

// A row of the table as stored.
struct Row
{
    // urlnameType holds SQLite's typeof(urlname), e.g. "text" or "real".
    std::string id, urlname, pid, parentFolder, urlnameType;
    long long orderid;
    int isdir;
};

// Direct access to a database file, beside the code under test.
class RawDb
{
public:
    explicit RawDb(const std::string& path)
    {
        wchar_t wide[MAX_PATH] = L"";
        // The path goes through the process code page to UTF-16, so the non-ASCII program folder
        // opens the same file as the code under test.
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        sqlite3_open16(wide, &m_db);
        // Statements wait up to 5 seconds for another connection's lock instead of failing at
        // once.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~RawDb() { sqlite3_close(m_db); }
    bool Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::vector<Row> Rows(const std::string& where = "")
    {
        std::vector<Row> rows;
        sqlite3_stmt* s = nullptr;
        // The filter is pasted into the text as given. Ties in orderid keep insertion order
        // through rowid.
        std::string sql = "SELECT id, urlname, orderid, pid, isdir, ParentFolder, typeof(urlname) FROM myfavinfo " +
                          where + " ORDER BY orderid, rowid";
        // Without the table the query cannot be prepared, so an empty list comes back.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return rows;
        while (sqlite3_step(s) == SQLITE_ROW) {
            auto text = [&](int c) { const char* t = (const char*)sqlite3_column_text(s, c); return std::string(t ? t : ""); };
            // Braced init follows Row's field order: the five strings, then orderid (column 2) and
            // isdir (column 4).
            rows.push_back({text(0), text(1), text(3), text(5), text(6), sqlite3_column_int64(s, 2), sqlite3_column_int(s, 4)});
        }
        sqlite3_finalize(s);
        return rows;
    }
    sqlite3* Get() { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

class FavoritesDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A program folder whose name is not ASCII: the database path goes to SQLite in UTF-8.
        m_program.reset(new plenqtest::TempFolder("plenq_收藏"));
        m_favorites = m_program->Path() + "Favorites\\";
        CreateDirectoryA(m_favorites.c_str(), nullptr);
        m_oldAppPath = theApp.m_strAppPath;
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.m_strAppPath = m_program->Path().c_str();
        // The profile path points into the temp folder, so settings written by a test stay there.
        theApp.SetProfilePath((m_program->Path() + "PlenqExplorer.ini").c_str());
        CFavoritesDb::ResetRunState();
        // Every test reads the menu order of its own folder name.
        static int s_counter = 0;
        char name[64];
        sprintf(name, "PlenqFavTest%lu_%d", GetCurrentProcessId(), ++s_counter);
        m_folderName = name;
        m_messages.clear();
        s_messages = &m_messages;
        // The hook lambda captures nothing so it can serve as a plain callback; it reaches the
        // vector through the static pointer. Every box is recorded and answered OK.
        AfxSetMessageBoxHook([](HWND, const char* text, const char*, UINT) {
            s_messages->push_back(text ? text : "");
            return IDOK;
        });
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(nullptr);
        // Order jobs still writing must finish before the database and folder go away.
        WaitForFavoritesOrderJobs(10000);
        // RegDeleteTree removes the key's subkeys and values but not the key itself; RegDeleteKey
        // then removes it.
        RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kOrderKey) + m_folderName).c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kOrderKey) + m_folderName).c_str());
        std::string db = DbPath();
        // A test may leave the file read-only, which would keep the temp folder from being
        // deleted.
        SetFileAttributesA(db.c_str(), FILE_ATTRIBUTE_NORMAL);
        theApp.m_strAppPath = m_oldAppPath;
        theApp.SetProfilePath(m_oldProfile.c_str());
        m_program.reset();
    }

    std::string DbPath() const { return m_program->Path() + "Zezuvezdb.db3"; }
    std::string Fav(const std::string& name) const { return m_favorites + name; }
    void UrlFile(const std::string& name, const std::string& url = "http://example.com/")
    {
        ASSERT_TRUE(plenqtest::WriteFileText(Fav(name), "[InternetShortcut]\r\nURL=" + url + "\r\n")) << name;
    }
    void Folder(const std::string& name) { ASSERT_TRUE(CreateDirectoryA(Fav(name).c_str(), nullptr)) << name; }
    // The type is a parameter so a non-binary value can be stored too.
    void SetOrder(const Bytes& value, DWORD type = REG_BINARY)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kOrderKey) + m_folderName).c_str(), 0,
                                                 nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
        RegSetValueExA(key, "Order", 0, type, value.data(), (DWORD)value.size());
        RegCloseKey(key);
    }

    // One scan of the test folder as its own operation: names in list order.
    std::vector<std::string> Scan(std::vector<GUID>* ids = nullptr, std::vector<int>* kinds = nullptr,
                                  std::vector<std::string>* urls = nullptr, int showHidden = 0)
    {
        // Init, scan and Close happen on a fresh object each time, as a separate start would. The
        // returned list belongs to the caller and is freed below.
        CFavoritesDb db;
        db.Init();
        db.m_bShowHidden = showHidden;
        // The folder name serves as the menu-order key name and as the rows' ParentFolder. The
        // path is the folder on disk.
        CPtrArray* list = db.ScanFolder(m_folderName.c_str(), kRoot, m_favorites.c_str());
        db.Close();
        std::vector<std::string> names;
        if (!list) return names;
        for (int i = 0; i < list->GetSize(); ++i) {
            FavoriteEntry* e = (FavoriteEntry*)list->GetAt(i);
            EXPECT_EQ(i, e->orderid) << "records carry their list index";
            names.push_back(e->urlname);
            if (ids) ids->push_back(e->id);
            if (kinds) kinds->push_back(e->kind);
            // A record without a URL shows as "(null)".
            if (urls) urls->push_back(e->url ? e->url : "(null)");
        }
        DeleteFavoriteList(list);
        return names;
    }
    // Stores rows directly through the class: names with the given positions under parent.
    std::vector<GUID> Store(const std::vector<std::pair<std::string, int>>& rows, const GUID& parent = kRoot)
    {
        CFavoritesDb db;
        db.Init();
        std::vector<GUID> ids;
        for (const auto& r : rows) {
            FavoriteEntry e;
            lstrcpynA(e.urlname, r.first.c_str(), sizeof e.urlname);
            e.orderid = r.second;
            e.pid = parent;
            // SaveItem with FALSE fills in the new row's id, which is collected for the tests.
            EXPECT_TRUE(db.SaveItem(&e, FALSE));
            ids.push_back(e.id);
        }
        db.Close();
        return ids;
    }
    // Names of a folder's rows in stored order with their positions.
    std::vector<std::pair<std::string, long long>> Stored(const GUID& parent = kRoot)
    {
        RawDb raw(DbPath());
        std::vector<std::pair<std::string, long long>> out;
        // Rows whose pid equals the parent's upper-case text, in stored order.
        for (const Row& r : raw.Rows("WHERE pid = '" + std::string(GuidToText(parent, kGuidUpper)) + "'"))
            out.push_back({r.urlname, r.orderid});
        return out;
    }

    std::unique_ptr<plenqtest::TempFolder> m_program;
    std::string m_favorites, m_folderName;
    std::vector<std::string> m_messages;
    static std::vector<std::string>* s_messages;

private:
    CString m_oldAppPath;
    std::string m_oldProfile;
};
std::vector<std::string>* FavoritesDbTest::s_messages = nullptr;

typedef std::vector<std::pair<std::string, long long>> Positions;

// ---- The menu-order value --------------------------------------------------------------------

TEST_F(FavoritesDbTest, MenuOrderValuesParseIntoPositionsAndNames)
{
    // A UTF-16 short name followed by the twenty-byte block and the UTF-16 long name.
    Bytes wideBlock;
    PutWide(wideBlock, L"LONGNA~1.URL");
    wideBlock.push_back(0);  // padding, skipped
    // The 20-byte block between the names, filled out with 0x11 bytes.
    Bytes block = {0x14, 0x00, 0x03, 0x00, 0x04, 0x00, 0xEF, 0xBE};
    block.resize(20, 0x11);
    wideBlock.insert(wideBlock.end(), block.begin(), block.end());
    PutWide(wideBlock, L"Long name \x6536\x85CF.url");
    // An ANSI short name holding the pair 03 04, then the UTF-16 long name.
    Bytes pair;
    // A short name whose third and fourth bytes are 03 04, which must still parse as an ANSI name.
    PutAnsi(pair, "AB\x03\x04~1.URL");
    PutWide(pair, L"Pair name.url");
    // A name without its terminator inside the entry.
    Bytes unterminated = {'N', 'o', 'E', 'n', 'd'};

    struct Case
    {
        const char* what;
        Bytes value;
        BOOL parsed;
        int count;
        // position -> long name ("-" no entry claims it; "(null)" a missing name)
        std::vector<std::string> longNames;
        std::vector<std::string> shortNames;
        std::vector<int> folders;
    } cases[] = {
        {"ANSI names, positions swapped",
         OrderValue(2, {Entry(1, 0, AnsiNames("A.url", "A~1.URL")), Entry(0, 1, AnsiNames("B folder", "BFOLDE~1"))}),
         TRUE, 2, {"B folder", "A.url"}, {"BFOLDE~1", "A~1.URL"}, {1, 0}},
        {"UTF-16 with the twenty-byte block", OrderValue(1, {Entry(0, 4, wideBlock)}), TRUE, 1,
         {Ansi(L"Long name \x6536\x85CF.url")}, {"LONGNA~1.URL"}, {0}},
        {"ANSI name holding 03 04", OrderValue(1, {Entry(0, 0, pair)}), TRUE, 1, {"Pair name.url"},
         {"AB\x03\x04~1.URL"}, {0}},
        {"size past the end of the value", OrderValue(1, {Entry(0, 0, unterminated, 400)}), TRUE, 1, {"(null)"},
         {"(null)"}, {0}},
        {"size 0", OrderValue(1, {Entry(0, 0, AnsiNames("A.url", ""), 0)}), FALSE, 0, {}, {}, {}},
        {"count above the entries",
         OrderValue(5, {Entry(0, 0, AnsiNames("A.url", "")), Entry(1, 0, AnsiNames("B.url", ""))}), TRUE, 2,
         {"A.url", "B.url"}, {"", ""}, {0, 0}},
        {"a repeated index: the later entry wins",
         OrderValue(2, {Entry(0, 0, AnsiNames("A.url", "")), Entry(0, 0, AnsiNames("B.url", ""))}), TRUE, 2,
         {"B.url", "-"}, {"", "-"}, {0, -1}},
        {"shorter than its header", Bytes(12, 0), FALSE, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFavoritesDb db;
        // The count is the number of entries read, not the count field: the case with count 5 but
        // two entries reports 2.
        EXPECT_EQ(c.parsed, db.ParseMenuOrder(c.value.data(), (DWORD)c.value.size()));
        EXPECT_EQ(c.count, db.GetMenuOrderCount());
        for (size_t p = 0; p < c.longNames.size(); ++p) {
            // Positions are the entries' index fields, so the first case's entry with index 1
            // lands at position 1. A position no entry claims returns null.
            const MenuOrderEntry* e = db.GetMenuOrderAt((int)p);
            auto text = [](const char* s) { return std::string(s ? s : "(null)"); };
            EXPECT_EQ(c.longNames[p], e ? text(e->longName) : "-") << p;
            EXPECT_EQ(c.shortNames[p], e ? text(e->shortName) : "-") << p;
            EXPECT_EQ(c.folders[p], e ? e->isFolder : -1) << p;
        }
    }
}

TEST_F(FavoritesDbTest, MenuOrderIsReadOnlyFromABinaryValue)
{
    Bytes value = OrderValue(1, {Entry(0, 0, AnsiNames("A.url", ""))});
    CFavoritesDb db;
    EXPECT_FALSE(db.ReadMenuOrder(m_folderName.c_str())) << "no key";
    // The same bytes stored as REG_SZ are rejected.
    SetOrder(value, REG_SZ);
    EXPECT_FALSE(db.ReadMenuOrder(m_folderName.c_str())) << "not binary";
    SetOrder(value);
    EXPECT_TRUE(db.ReadMenuOrder(m_folderName.c_str()));
    ASSERT_TRUE(db.GetMenuOrderAt(0));
    EXPECT_STREQ("A.url", db.GetMenuOrderAt(0)->longName);
}

// ---- The folder scan ----------------------------------------------------------------------------

TEST_F(FavoritesDbTest, FirstScanListsFoldersThenFilesByNameAndStoresThem)
{
    Folder("beta");
    Folder("Zeta");
    Folder("alpha");
    UrlFile("b.url", "http://b.example/");
    UrlFile("A.url", "http://a.example/");
    UrlFile("y.URL", "http://y.example/");
    plenqtest::WriteFileText(Fav("c.lnk"), "not a shortcut");
    plenqtest::WriteFileText(Fav("x.LNK"), "not a favorite");
    plenqtest::WriteFileText(Fav("notes.txt"), "not a favorite");
    UrlFile("hidden.url");
    // Hidden items stay out of the list unless hidden favorites are shown.
    SetFileAttributesA(Fav("hidden.url").c_str(), FILE_ATTRIBUTE_HIDDEN);
    Folder("hiddenfolder");
    SetFileAttributesA(Fav("hiddenfolder").c_str(), FILE_ATTRIBUTE_HIDDEN);

    std::vector<int> kinds;
    std::vector<std::string> urls;
    std::vector<GUID> ids;
    // Folders in the locale's order with case (not byte order: "Zeta" last), files without case.
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta", "Zeta", "A.url", "b.url", "c.lnk", "y.URL"}),
              Scan(&ids, &kinds, &urls));
    // Kinds: 0 for folders, 1 for .url files, 2 for c.lnk.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1, 2, 1}), kinds);
    EXPECT_EQ("http://a.example/", urls[3]);
    EXPECT_EQ("about:blank", urls[5]) << "a shortcut that cannot be resolved";

    // Stored: every item with an upper-case id and a pid whose third group is lower case.
    ASSERT_TRUE(plenqtest::FileExists(DbPath()));
    RawDb raw(DbPath());
    std::vector<Row> rows = raw.Rows();
    ASSERT_EQ(7u, rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first scan stores each item at its list index, with an isdir of 1 only for the three
        // folders.
        EXPECT_EQ((long long)i, rows[i].orderid);
        EXPECT_EQ(std::string(GuidToText(ids[i], kGuidUpper)), rows[i].id);
        EXPECT_EQ("{00000000-0000-0000-0000-000000000000}", rows[i].pid);
        EXPECT_EQ(m_folderName, rows[i].parentFolder);
        EXPECT_EQ(i < 3 ? 1 : 0, rows[i].isdir);
    }

    // The setting, as the profile gives it.
    WritePrivateProfileStringA("Settings", "ShowHiddenFav", "1", (m_program->Path() + "PlenqExplorer.ini").c_str());
    {
        CFavoritesDb db;
        db.Init();
        EXPECT_EQ(1, db.m_bShowHidden);
    }
    // With hidden favorites shown, the hidden items come after the stored ones.
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta", "Zeta", "A.url", "b.url", "c.lnk", "y.URL",
                                        "hiddenfolder", "hidden.url"}),
              Scan(nullptr, nullptr, nullptr, 1));
}

TEST_F(FavoritesDbTest, AScanWithNothingToStoreMakesNoDatabase)
{
    // An empty folder (the first start's): nothing to read or store, and no file made.
    EXPECT_TRUE(Scan().empty());
    // No database file appears until there is a row to write.
    EXPECT_FALSE(plenqtest::FileExists(DbPath()));
    // The first favorite makes the file, with its row, and a later scan reads it back.
    UrlFile("a.url", "http://a.example/");
    std::vector<GUID> first, second;
    EXPECT_EQ((std::vector<std::string>{"a.url"}), Scan(&first));
    ASSERT_TRUE(plenqtest::FileExists(DbPath()));
    EXPECT_EQ(1u, RawDb(DbPath()).Rows().size());
    EXPECT_EQ((std::vector<std::string>{"a.url"}), Scan(&second));
    ASSERT_EQ(1u, second.size());
    EXPECT_TRUE(IsEqualGUID(first[0], second[0])) << "the stored row is read, not a new one made";
}

TEST_F(FavoritesDbTest, MenuOrderSeedsAFolderWithoutRows)
{
    UrlFile("A.url");
    UrlFile("B.url");
    UrlFile("Long favorite name.url");
    Folder("Sub");
    UrlFile("New.url");
    char shortPath[MAX_PATH] = "";
    // The assertion requires the volume to give this file a distinct 8.3 name, which the seed then
    // uses.
    ASSERT_TRUE(GetShortPathNameA(Fav("Long favorite name.url").c_str(), shortPath, MAX_PATH));
    std::string shortName = strrchr(shortPath, '\\') + 1;
    ASSERT_NE("Long favorite name.url", shortName);
    // The seed: position 0 the long favorite by its short name only, 1 "B.url", 2 a file that
    // is gone, 3 the folder, 4 "A.url".
    SetOrder(OrderValue(5, {Entry(4, 0, AnsiNames("A.url", "")), Entry(1, 0, AnsiNames("B.url", "")),
                            Entry(0, 0, AnsiNames(shortName, "")), Entry(2, 0, AnsiNames("Gone.url", "")),
                            Entry(3, 1, AnsiNames("Sub", ""))}));
    // Gone.url matches no file and drops out. New.url, absent from the seed, comes last.
    EXPECT_EQ((std::vector<std::string>{"Long favorite name.url", "B.url", "Sub", "A.url", "New.url"}), Scan());
    // Stored under the long name; the new file one past the largest seeded position.
    EXPECT_EQ((Positions{{"Long favorite name.url", 0}, {"B.url", 1}, {"Sub", 3}, {"A.url", 4}, {"New.url", 5}}),
              Stored());
    // The rows rule from now on; the registry value is not written.
    SetOrder(OrderValue(1, {Entry(0, 0, AnsiNames("A.url", ""))}));
    // A different registry order after rows exist leaves the list as stored.
    EXPECT_EQ((std::vector<std::string>{"Long favorite name.url", "B.url", "Sub", "A.url", "New.url"}), Scan());
}

TEST_F(FavoritesDbTest, DeletedFilesLeaveAndNewFilesFollowTheLargestPosition)
{
    for (const char* name : {"a.url", "b.url", "c.url", "d.url"}) UrlFile(name);
    std::vector<GUID> first;
    Scan(&first);
    ASSERT_TRUE(DeleteFileA(Fav("b.url").c_str()));
    UrlFile("0 new.url");
    std::vector<GUID> second;
    // "0 new.url" would sort first by name but comes last, because it takes position 4, one past
    // the largest stored 3.
    EXPECT_EQ((std::vector<std::string>{"a.url", "c.url", "d.url", "0 new.url"}), Scan(&second));
    // The gap stays in the file until a reorder; the new item does not share a position.
    EXPECT_EQ((Positions{{"a.url", 0}, {"c.url", 2}, {"d.url", 3}, {"0 new.url", 4}}), Stored());
    // c.url was third in the first scan and is second now, with the same id.
    EXPECT_TRUE(IsEqualGUID(first[2], second[1]));
}

TEST_F(FavoritesDbTest, NamesAndIdsSurviveScansMovesAndRenames)
{
    // An apostrophe, SQL-looking text, a percent sign and double-byte characters must all survive
    // as stored names.
    const std::vector<std::string> files = {"Bob's page.url", "x'); DELETE FROM myfavinfo;--.url", "50% off.url",
                                            Ansi(L"\x6536\x85CF\x5939.url")};
    for (const std::string& f : files) UrlFile(f);
    // Folder names that look like numbers, which a numeric column would turn into 7 and 1.5.
    Folder("007");
    Folder("1.50");
    std::vector<GUID> ids1, ids2;
    std::vector<std::string> names1 = Scan(&ids1);
    ASSERT_EQ(6u, names1.size());
    std::vector<std::string> names2 = Scan(&ids2);
    EXPECT_EQ(names1, names2);
    // Both numeric-looking folders are still listed under their own names.
    EXPECT_EQ(2u, std::count(names2.begin(), names2.end(), "007") + std::count(names2.begin(), names2.end(), "1.50"));
    for (size_t i = 0; i < ids1.size(); ++i) EXPECT_TRUE(IsEqualGUID(ids1[i], ids2[i])) << names1[i];
    {
        RawDb raw(DbPath());
        std::vector<Row> rows = raw.Rows();
        ASSERT_EQ(6u, rows.size());
        // Every urlname is stored with text storage class, whatever its content.
        for (const Row& r : rows) EXPECT_EQ("text", r.urlnameType) << r.urlname;
    }

    // Move the apostrophe name to the end, rename it on disk and in the table.
    size_t bob = std::find(names2.begin(), names2.end(), "Bob's page.url") - names2.begin();
    ASSERT_LT(bob, names2.size());
    {
        CFavoritesDb db;
        db.Init();
        // Moves the item from its current index to the last of the six positions.
        EXPECT_TRUE(db.MoveWithinFolder(ids2[bob], kRoot, (int)bob, 5));
        ASSERT_TRUE(MoveFileA(Fav("Bob's page.url").c_str(), Fav("Bob's 'new' page.url").c_str()));
        EXPECT_TRUE(db.Rename(ids2[bob], "Bob's 'new' page.url"));
        db.Close();
    }
    std::vector<GUID> ids3;
    std::vector<std::string> names3 = Scan(&ids3);
    ASSERT_EQ(6u, names3.size());
    EXPECT_EQ("Bob's 'new' page.url", names3[5]);
    EXPECT_TRUE(IsEqualGUID(ids2[bob], ids3[5]));
    // The rename updated the existing row; no second row was made.
    EXPECT_EQ(6u, RawDb(DbPath()).Rows().size());
}

// ---- GUID texts and moves --------------------------------------------------------------------

TEST_F(FavoritesDbTest, GuidTextForms)
{
    const GUID g = {0x0A1B2C3D, 0xABCD, 0xEF01, {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89}};
    EXPECT_STREQ("{0A1B2C3D-ABCD-EF01-ABCD-EF0123456789}", GuidToText(g, kGuidUpper));
    EXPECT_STREQ("{0A1B2C3D-ABCD-ef01-ABCD-EF0123456789}", GuidToText(g, kGuidLowerThird));
    GUID back;
    // Parsing ignores case.
    EXPECT_TRUE(GuidFromText("{0a1b2c3d-abcd-ef01-abcd-ef0123456789}", back));
    EXPECT_TRUE(IsEqualGUID(g, back));
    // Rejected: empty text, missing braces, one digit too many, and non-hex digits.
    for (const char* bad : {"", "0A1B2C3D-ABCD-EF01-ABCD-EF0123456789", "{0A1B2C3D-ABCD-EF01-ABCD-EF01234567890}",
                            "{zzzzzzzz-ABCD-EF01-ABCD-EF0123456789}"}) {
        EXPECT_FALSE(GuidFromText(bad, back)) << bad;
        // Each failed parse leaves the output GUID zeroed.
        EXPECT_EQ(0u, back.Data1);
    }

    // An entry stored under that parent: lower-case third group in pid, found by the
    // upper-case form of every other statement.
    std::vector<GUID> ids = Store({{"child.url", 0}}, g);
    RawDb raw(DbPath());
    std::vector<Row> rows = raw.Rows();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("{0A1B2C3D-ABCD-ef01-ABCD-EF0123456789}", rows[0].pid);
    EXPECT_EQ(std::string(GuidToText(ids[0], kGuidUpper)), rows[0].id);
    CFavoritesDb db;
    db.Init();
    CPtrArray* list = db.ListFolder("", g);
    ASSERT_TRUE(list);
    // ListFolder closes the connection when it returns rows, so the next call opens it again.
    EXPECT_FALSE(db.IsOpen()) << "a list with rows closes the connection";
    EXPECT_TRUE(IsEqualGUID(ids[0], ((FavoriteEntry*)list->GetAt(0))->id));
    EXPECT_TRUE(IsEqualGUID(g, ((FavoriteEntry*)list->GetAt(0))->pid));
    DeleteFavoriteList(list);
    // No rows under the root gives nullptr and leaves the connection open; Close below ends it.
    EXPECT_EQ(nullptr, db.ListFolder("", kRoot));
    EXPECT_TRUE(db.IsOpen()) << "an empty list leaves it open";
    db.Close();

    // Rows as another program may leave them: an id that is no GUID is left out, a position
    // out of range is brought into it.
    raw.Exec("INSERT INTO myfavinfo VALUES ('not a guid', 'x.url', 1, '" + std::string(GuidToText(g, kGuidUpper)) +
             "', 0, '')");
    // 99999999999 is beyond int; listing brings it to INT_MAX / 2.
    raw.Exec("UPDATE myfavinfo SET orderid = 99999999999 WHERE urlname = 'child.url'");
    // A folder name longer than its field, in double-byte characters: cut between characters.
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += Ansi(L"\x6536");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.Get(), "UPDATE myfavinfo SET ParentFolder = ? WHERE urlname = 'child.url'", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, longName.c_str(), -1, SQLITE_TRANSIENT);
    // 150 copies of a double-byte character exceed the field. Listing keeps the first 258 bytes,
    // ending on a whole character.
    EXPECT_EQ(SQLITE_DONE, sqlite3_step(st));
    sqlite3_finalize(st);
    list = db.ListFolder("", g);
    ASSERT_TRUE(list);
    ASSERT_EQ(1, list->GetSize());
    EXPECT_EQ(INT_MAX / 2, ((FavoriteEntry*)list->GetAt(0))->orderid);
    EXPECT_EQ(longName.substr(0, 258), ((FavoriteEntry*)list->GetAt(0))->ParentFolder);
    DeleteFavoriteList(list);

    // The children of a folder go together; the connection closed on entry is closed again.
    EXPECT_TRUE(db.DeleteItem(g, TRUE));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(raw.Rows().empty());
}

TEST_F(FavoritesDbTest, MovesWithinAndBetweenFolders)
{
    const GUID a = {1, 0, 0, {1}}, b = {2, 0, 0, {2}};
    struct Case
    {
        const char* what;
        int item, from, to;
        bool known;
        BOOL result;
        std::vector<std::string> order;  // names by position after the move
    } cases[] = {
        {"2 to 5", 2, 2, 5, true, TRUE, {"n0", "n1", "n3", "n4", "n5", "n2", "n6"}},
        {"5 to 2", 5, 5, 2, true, TRUE, {"n0", "n1", "n5", "n2", "n3", "n4", "n6"}},
        {"equal", 3, 3, 3, true, TRUE, {"n0", "n1", "n2", "n3", "n4", "n5", "n6"}},
        {"unknown id", 1, 1, 4, false, FALSE, {"n0", "n1", "n2", "n3", "n4", "n5", "n6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new database with n0 to n6 at positions 0 to 6.
        DeleteFileA(DbPath().c_str());
        std::vector<std::pair<std::string, int>> rows;
        for (int i = 0; i < 7; ++i) rows.push_back({"n" + std::to_string(i), i});
        std::vector<GUID> ids = Store(rows, a);
        CFavoritesDb db;
        db.Init();
        GUID id = c.known ? ids[(size_t)c.item] : GUID{0x12345678, 1, 2, {3}};
        EXPECT_EQ(c.result, db.MoveWithinFolder(id, a, c.from, c.to));
        db.Close();
        Positions expected;
        for (size_t i = 0; i < c.order.size(); ++i) expected.push_back({c.order[i], (long long)i});
        EXPECT_EQ(expected, Stored(a));
    }

    // Into another folder: A:0 -> B:3, and at equal positions the item still changes folder.
    DeleteFileA(DbPath().c_str());
    std::vector<GUID> inA = Store({{"a0", 0}, {"a1", 1}, {"a2", 2}, {"a3", 3}}, a);
    Store({{"b0", 0}, {"b1", 1}, {"b2", 2}, {"b3", 3}, {"b4", 4}}, b);
    CFavoritesDb db;
    db.Init();
    EXPECT_TRUE(db.MoveToFolder(inA[0], a, 0, 3, b));
    // Folder A closes the gap: a1 to a3 drop to 0 to 2.
    EXPECT_EQ((Positions{{"a1", 0}, {"a2", 1}, {"a3", 2}}), Stored(a));
    // In B, the items at 3 and above shift up one to make room for a0 at 3.
    EXPECT_EQ((Positions{{"b0", 0}, {"b1", 1}, {"b2", 2}, {"a0", 3}, {"b3", 4}, {"b4", 5}}), Stored(b));
    // Equal old and new positions still move a2 from A into B.
    EXPECT_TRUE(db.MoveToFolder(inA[2], a, 1, 1, b));
    EXPECT_EQ((Positions{{"a1", 0}, {"a3", 1}}), Stored(a));
    EXPECT_EQ((Positions{{"b0", 0}, {"a2", 1}, {"b1", 2}, {"b2", 3}, {"a0", 4}, {"b3", 5}, {"b4", 6}}), Stored(b));
    EXPECT_FALSE(db.MoveToFolder(GUID{0x12345678, 1, 2, {3}}, a, 0, 0, b)) << "unknown id";
    EXPECT_EQ((Positions{{"a1", 0}, {"a3", 1}}), Stored(a));
    db.Close();
}

// ---- The reorder worker ------------------------------------------------------------------------

class FavoritesOrderJobTest : public FavoritesDbTest
{
protected:
    void SetUp() override
    {
        FavoritesDbTest::SetUp();
        m_oldFrame = g_pMainFrame;
        m_frame.reset(new CMainFrame);
    }
    void TearDown() override
    {
        // The base TearDown waits for pending jobs, so the frame is destroyed only after they
        // finish.
        FavoritesDbTest::TearDown();
        m_frame.reset();
        // Restores the global frame pointer as it was before the test.
        g_pMainFrame = m_oldFrame;
    }
    BOOL Start(const GUID& id, const GUID& pid, int oldPos, int newPos, int flag = 1)
    {
        // The initializer lists newPos before oldPos, in the job's own field order.
        FavoritesOrderJob* job = new FavoritesOrderJob{id, pid, newPos, oldPos, flag};
        return m_frame->Favorites().StartFavoritesOrderThread(job);
    }
    std::unique_ptr<CMainFrame> m_frame;
    CMainFrame* m_oldFrame = nullptr;
};

TEST_F(FavoritesOrderJobTest, AJobRenumbersTheFolderThenMovesTheItem)
{
    const GUID folder = {7, 0, 0, {7}};
    // Positions with a duplicate and gaps, as deleted files and older versions leave them.
    std::vector<GUID> ids = Store({{"r0", 0}, {"r1", 2}, {"r2", 2}, {"r3", 5}}, folder);
    ASSERT_TRUE(Start(ids[3], folder, 3, 1, 2));
    ASSERT_TRUE(WaitForFavoritesOrderJobs(10000));
    EXPECT_EQ((Positions{{"r0", 0}, {"r3", 1}, {"r1", 2}, {"r2", 3}}), Stored(folder));
    // This job was started with flag 2, and the counter ends at 2.
    EXPECT_EQ(2, m_frame->Favorites().m_nFavoritesChanged);

    // Jobs dropped while the file is busy apply one at a time in drop order.
    {
        RawDb locker(DbPath());
        // The exclusive lock holds back all three jobs until the commit.
        ASSERT_TRUE(locker.Exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(Start(ids[0], folder, 0, 3));
        ASSERT_TRUE(Start(ids[3], folder, 0, 3));
        ASSERT_TRUE(Start(ids[1], folder, 0, 0));
        Sleep(300);
        ASSERT_TRUE(locker.Exec("COMMIT"));
    }
    ASSERT_TRUE(WaitForFavoritesOrderJobs(10000));
    // Traced from r0 r3 r1 r2: r0 0→3 gives r3 r1 r2 r0; r3 0→3 gives r1 r2 r0 r3; r1 0→0 changes
    // nothing.
    EXPECT_EQ((Positions{{"r1", 0}, {"r2", 1}, {"r0", 2}, {"r3", 3}}), Stored(folder));

    // An id without a row in the folder writes nothing, not even the renumbering.
    RawDb(DbPath()).Exec("UPDATE myfavinfo SET orderid = orderid * 10");
    ASSERT_TRUE(Start(GUID{0x12345678, 1, 2, {3}}, folder, 0, 2));
    ASSERT_TRUE(WaitForFavoritesOrderJobs(10000));
    // The unknown id leaves every position at ten times its value.
    EXPECT_EQ((Positions{{"r1", 0}, {"r2", 10}, {"r0", 20}, {"r3", 30}}), Stored(folder));
}

TEST_F(FavoritesOrderJobTest, AJobWaitsForAnotherConnectionsWriteLock)
{
    const GUID folder = {8, 0, 0, {8}};
    std::vector<GUID> ids = Store({{"a", 0}, {"b", 1}, {"c", 2}}, folder);
    RawDb locker(DbPath());
    ASSERT_TRUE(locker.Exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(Start(ids[2], folder, 2, 0));
    // Gives the job time to reach the locked file and wait there.
    Sleep(1000);
    // The close waits for the worker like any other writer.
    EXPECT_FALSE(AfxWaitForWorkers(0));
    ASSERT_TRUE(locker.Exec("COMMIT"));
    ASSERT_TRUE(WaitForFavoritesOrderJobs(10000));
    EXPECT_TRUE(AfxWaitForWorkers(5000));
    EXPECT_EQ((Positions{{"c", 0}, {"a", 1}, {"b", 2}}), Stored(folder));
    // Waiting for the lock shows no message.
    EXPECT_TRUE(m_messages.empty());
}

// ---- Damaged, empty, read-only and older database files ---------------------------------------

// The favorites folder's files and their contents.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    // Lists one level of a folder whose path ends in a backslash. Files map to their contents,
    // folders to "<dir>".
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files[fd.cFileName] = plenqtest::ReadFileText(folder + fd.cFileName);
        else if (strcmp(fd.cFileName, ".") && strcmp(fd.cFileName, "..")) files[fd.cFileName] = "<dir>";
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return files;
}

TEST_F(FavoritesDbTest, ADamagedDatabaseIsSetAsideAndANewOneMade)
{
    UrlFile("b.url");
    UrlFile("a.url");
    Folder("sub");
    const auto before = Snapshot(m_favorites);
    const std::vector<std::string> byName = {"sub", "a.url", "b.url"};

    // Not a database at all.
    std::string garbage(4096, 'x');
    // A file that is not a database at all.
    ASSERT_TRUE(plenqtest::WriteFileText(DbPath(), garbage));
    EXPECT_EQ(byName, Scan());
    // The damaged file is kept byte for byte under the ".bad" name, and a new database holds the
    // three rows.
    EXPECT_EQ(garbage, plenqtest::ReadFileText(DbPath() + ".bad"));
    EXPECT_EQ(3u, RawDb(DbPath()).Rows().size());
    EXPECT_NE(std::string::npos, plenqtest::ReadFileText(m_program->Path() + "Zezuvezlogs.txt").find("Zezuvezdb.db3.bad"));

    // A database whose table pages are overwritten.
    CFavoritesDb::ResetRunState();
    {
        std::string bytes = plenqtest::ReadFileText(DbPath());
        ASSERT_GE(bytes.size(), 8192u);
        // SQLite stores the page size big-endian at offset 16 of its header. Everything after the
        // first page is overwritten.
        int pageSize = ((unsigned char)bytes[16] << 8) | (unsigned char)bytes[17];
        for (size_t i = (size_t)pageSize; i < bytes.size(); ++i) bytes[i] = (char)(0xA5 ^ (i & 0x3F));
        ASSERT_TRUE(plenqtest::WriteFileText(DbPath(), bytes));
    }
    EXPECT_EQ(byName, Scan());
    EXPECT_EQ(3u, RawDb(DbPath()).Rows().size());

    // An empty file is an empty database.
    ASSERT_TRUE(plenqtest::WriteFileText(DbPath(), ""));
    // The earlier ".bad" copy is removed so the check below shows that an empty file makes none.
    DeleteFileA((DbPath() + ".bad").c_str());
    EXPECT_EQ(byName, Scan());
    EXPECT_FALSE(plenqtest::FileExists(DbPath() + ".bad"));
    EXPECT_EQ(3u, RawDb(DbPath()).Rows().size());

    EXPECT_TRUE(m_messages.empty());
    // None of the repairs touch the favorites themselves.
    EXPECT_EQ(before, Snapshot(m_favorites));
}

TEST_F(FavoritesDbTest, AReadOnlyDatabaseIsReadAndNotWritten)
{
    UrlFile("b.url");
    UrlFile("a.url");
    std::vector<GUID> ids;
    Scan(&ids);
    // The user moves b first; then the file becomes read-only.
    {
        CFavoritesDb db;
        db.Init();
        ASSERT_TRUE(db.MoveWithinFolder(ids[1], kRoot, 1, 0));
        db.Close();
    }
    ASSERT_TRUE(SetFileAttributesA(DbPath().c_str(), FILE_ATTRIBUTE_READONLY));
    UrlFile("c.url");
    // The move stored before the file became read-only still orders the list, and the new c.url
    // follows.
    EXPECT_EQ((std::vector<std::string>{"b.url", "a.url", "c.url"}), Scan());
    // The read-only file gains no row for c.url.
    EXPECT_EQ(2u, RawDb(DbPath()).Rows().size());
    CFavoritesDb db;
    db.Init();
    FavoriteEntry e;
    lstrcpyA(e.urlname, "d.url");
    EXPECT_FALSE(db.SaveItem(&e, FALSE));
    // The failed save leaves the entry's id zeroed.
    EXPECT_EQ(0u, e.id.Data1);
    db.Close();
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FavoritesDbTest, ADatabaseThatCannotBeMadeIsReportedOncePerRun)
{
    UrlFile("b.url");
    UrlFile("a.url");
    const auto before = Snapshot(m_favorites);
    // An empty read-only file: a database without the table, which cannot be created.
    ASSERT_TRUE(plenqtest::WriteFileText(DbPath(), ""));
    ASSERT_TRUE(SetFileAttributesA(DbPath().c_str(), FILE_ATTRIBUTE_READONLY));
    // Without a table both scans fall back to name order.
    EXPECT_EQ((std::vector<std::string>{"a.url", "b.url"}), Scan());
    EXPECT_EQ((std::vector<std::string>{"a.url", "b.url"}), Scan());
    // Two scans, yet only one message in the run.
    ASSERT_EQ(1u, m_messages.size());
    EXPECT_EQ(DbPath() + "-8", m_messages[0]) << "SQLITE_READONLY";
    EXPECT_EQ(before, Snapshot(m_favorites));
    EXPECT_FALSE(plenqtest::FileExists(DbPath() + ".bad"));
}

TEST_F(FavoritesDbTest, AnOlderTableKeepsItsRowsAndStoresNamesAsText)
{
    {
        RawDb raw(DbPath());
        // Type names such as MEMO and DECIMAL give the columns numeric affinity in SQLite, so a
        // name like "1.50" is stored as the real 1.5.
        ASSERT_TRUE(raw.Exec("CREATE TABLE myfavinfo (id CHAR(100) NOT NULL COLLATE NOCASE, urlname MEMO(1024) NOT NULL "
                             "ON CONFLICT ABORT COLLATE NOCASE, orderid DECIMAL DEFAULT 0, pid CHAR(100) NOT NULL "
                             "COLLATE NOCASE, isdir BOOL DEFAULT 0, ParentFolder CHAR(512) DEFAULT '')"));
        ASSERT_TRUE(raw.Exec("INSERT INTO myfavinfo VALUES ('{11111111-2222-3333-4444-555555555555}', 'b.url', 0, "
                             "'{00000000-0000-0000-0000-000000000000}', 0, '')"));
        ASSERT_TRUE(raw.Exec("INSERT INTO myfavinfo VALUES ('{66666666-2222-3333-4444-555555555555}', '1.50', 1, "
                             "'{00000000-0000-0000-0000-000000000000}', 1, '')"));
        // The older table really stored the second name as a number.
        EXPECT_EQ("real", raw.Rows()[1].urlnameType);
    }
    UrlFile("b.url");
    Folder("1.50");
    Folder("007");
    std::vector<GUID> ids;
    // "1.50" was stored as 1.5 by the older table: it is found again under its real name.
    EXPECT_EQ((std::vector<std::string>{"b.url", "007", "1.50"}), Scan(&ids));
    // The existing row keeps its id.
    EXPECT_STREQ("{11111111-2222-3333-4444-555555555555}", GuidToText(ids[0], kGuidUpper));
    Scan();
    RawDb raw(DbPath());
    std::vector<Row> rows = raw.Rows();
    ASSERT_EQ(3u, rows.size());
    for (const Row& r : rows) EXPECT_EQ("text", r.urlnameType) << r.urlname;
    // Rows come back by position, and "007" keeps its leading zeros as text.
    EXPECT_EQ("007", rows[1].urlname);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw.Get(), "SELECT type FROM pragma_table_info('myfavinfo') WHERE name = 'urlname'", -1, &s, nullptr);
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(s));
    // After the scans the column is declared VARCHAR(1024), which gives text affinity.
    EXPECT_STREQ("VARCHAR(1024)", (const char*)sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
}

TEST_F(FavoritesDbTest, AFolderThatCannotBeListedLosesNoRows)
{
    UrlFile("a.url");
    UrlFile("b.url");
    Scan();
    const std::string moved = m_program->Path() + "Elsewhere\\";
    // The folder is moved away, so listing it fails.
    ASSERT_TRUE(MoveFileA(m_favorites.c_str(), moved.c_str()));
    EXPECT_EQ((std::vector<std::string>{"a.url", "b.url"}), Scan());
    // The failed listing deletes no stored row.
    EXPECT_EQ(2u, RawDb(DbPath()).Rows().size());
    // Moved back so TearDown cleans up the same folder it created.
    ASSERT_TRUE(MoveFileA(moved.c_str(), m_favorites.c_str()));
}

TEST_F(FavoritesDbTest, TheFramesFavoritesFolder)
{
    std::unique_ptr<CMainFrame> frame(new CMainFrame);
    CString folder;
    frame->FrameOptions().m_strFavPath = "D:\\My favorites";
    frame->FrameOptions().m_bUseDefaultFavPath = 0;
    EXPECT_TRUE(frame->Favorites().GetFavoritesFolder(folder));
    // A custom path is returned as given.
    EXPECT_STREQ("D:\\My favorites", folder);
    frame->FrameOptions().m_bUseDefaultFavPath = 1;
    EXPECT_TRUE(frame->Favorites().GetFavoritesFolder(folder));
    EXPECT_STREQ(GetShellFavoritesFolder(), folder);
    // With the default folder, the shell's folder is also copied into the option, without a
    // trailing backslash.
    EXPECT_STREQ(folder, frame->FrameOptions().m_strFavPath);
    EXPECT_NE('\\', folder[folder.GetLength() - 1]);
    frame->FrameOptions().m_bUseDefaultFavPath = 0;
    frame->FrameOptions().m_strFavPath = "";
    EXPECT_TRUE(frame->Favorites().GetFavoritesFolder(folder));
    // An empty custom path falls back to the shell's folder too.
    EXPECT_STREQ(GetShellFavoritesFolder(), folder);
}

}  // namespace
