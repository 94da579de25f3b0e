// The favorites order database: connection, schema and repair, stores, moves and listing.
// The menu-order reader and the folder scan are in FavoritesScan.cpp.
#include "favorites/FavoritesDb.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "common/Options.h"
#include <sqlite3.h>
#include <climits>
#include <vector>
#include "common/Paths.h"

// Joined to ProgramFolderPath by DatabasePath, so the file lives beside the program, or in its
// configured program folder.
const char kFavoritesDbName[] = "Zezuvezdb.db3";

namespace {

// id and pid hold brace GUID texts compared with NOCASE. This lets the upper and lower-third forms
// written by GuidToText match each other in WHERE clauses. PrepareSchema compares the declared
// urlname type against the exact text VARCHAR(1024).
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS myfavinfo ("
    "id CHAR(100) NOT NULL COLLATE NOCASE, "
    "urlname VARCHAR(1024) NOT NULL ON CONFLICT ABORT COLLATE NOCASE, "
    "orderid DECIMAL DEFAULT 0, "
    "pid CHAR(100) NOT NULL COLLATE NOCASE, "
    "isdir BOOL DEFAULT 0, "
    "ParentFolder CHAR(512) DEFAULT '')";
// Folder lists look rows up by parent.
const char kCreateIndex[] = "CREATE INDEX IF NOT EXISTS myfavinfo_pid ON myfavinfo(pid)";

// The open-failure message is shown once per run.
LONG g_openFailureShown = 0;
// The integrity of the file is checked once per run (the first open that succeeds).
LONG g_integrityChecked = 0;

// A prepared statement, finalized when it goes out of scope.
class Statement
{
public:
    // When preparing fails, m_stmt stays null. Every later bind then does nothing and Run returns
    // FALSE, so a chain of calls still ends with a FALSE result.
    Statement(sqlite3* db, const char* sql)
    {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) m_stmt = nullptr;
    }
    ~Statement() { if (m_stmt) sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return m_stmt != nullptr; }
    sqlite3_stmt* Get() const { return m_stmt; }
    Statement& Text(int i, const char* text)
    {
        // A null text is bound as an empty string. SQLITE_TRANSIENT makes SQLite copy the text,
        // which QueryFolder relies on: it binds a temporary GuidToText result in its own
        // statement, and that temporary is gone before the first step.
        if (m_stmt) sqlite3_bind_text(m_stmt, i, text ? text : "", -1, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, int value)
    {
        if (m_stmt) sqlite3_bind_int(m_stmt, i, value);
        return *this;
    }
    // Runs a statement that returns no rows; TRUE when it completed.
    BOOL Run() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_DONE; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

CString DatabasePath() { return ProgramFolderPath() + kFavoritesDbName; }

// Returns the SQLite result code. *db can be set even when opening fails, so callers close the
// handle on every failure.
int OpenConnection(const CString& path, sqlite3** db)
{
    *db = nullptr;
    // A file marked read-only is only read, as the system would refuse to write it anyway.
    const DWORD attributes = ::GetFileAttributesA(path);
    // A missing file gives INVALID_FILE_ATTRIBUTES and is opened with SQLITE_OPEN_CREATE, so it is
    // made.
    const int flags = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
                          ? SQLITE_OPEN_READONLY
                          : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // sqlite3_open_v2 expects a UTF-8 file name, while the path is in the ANSI code page.
    int rc = sqlite3_open_v2(AnsiToUtf8(path), db, flags, nullptr);
    // A locked database then waits up to kFavoritesDbBusyMs before a statement fails with
    // SQLITE_BUSY.
    if (*db) sqlite3_busy_timeout(*db, kFavoritesDbBusyMs);
    return rc;
}

// Takes the handle by reference so the caller's pointer is reset to null, which makes IsOpen and a
// second close harmless.
void CloseConnection(sqlite3*& db)
{
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

bool IsDamaged(int rc)
{
    // Masks extended result codes to their primary code. For example, SQLITE_CORRUPT_VTAB (267)
    // becomes 11, which is SQLITE_CORRUPT.
    rc &= 0xFF;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Clamps a stored position into the range the program works with.
int ColumnPosition(sqlite3_stmt* statement, int column)
{
    // For example, -5 gives 0, and 3000000000 gives 1073741823 (INT_MAX / 2).
    sqlite3_int64 value = sqlite3_column_int64(statement, column);
    if (value < 0) return 0;
    if (value > INT_MAX / 2) return INT_MAX / 2;
    return (int)value;
}

void CopyColumnText(sqlite3_stmt* statement, int column, char* out, size_t size)
{
    // A NULL column gives an empty field.
    CopyFieldText(out, size, (const char*)sqlite3_column_text(statement, column));
}

}  // namespace

// ---- Entries and GUID texts -----------------------------------------------------------------

FavoriteEntry::FavoriteEntry()
{
    // An all-zero id marks an entry that was never stored. StoreEntry inserts such an entry and
    // updates any other.
    orderid = kind = isdir = count = 0;
    ParentFolder[0] = 0;
    urlname[0] = 0;
    url = nullptr;
    memset(&id, 0, sizeof id);
    memset(&pid, 0, sizeof pid);
}

FavoriteEntry::~FavoriteEntry() { delete[] url; }

// Replaces any earlier text with a copy that includes its terminator. A null text leaves url null.
void FavoriteEntry::SetUrl(const char* text)
{
    delete[] url;
    url = nullptr;
    if (!text) return;
    size_t n = strlen(text);
    url = new char[n + 1];
    memcpy(url, text, n + 1);
}

void CopyFieldText(char* out, size_t size, const char* text)
{
    out[0] = 0;
    if (!text || size == 0) return;
    // Cut to the field, never inside a double-byte character.
    size_t n = strlen(text);
    // For example, size 5 and "abcdefg" give n = 4. If IsCharBoundary reports that byte 4 is not a
    // character start, n drops to 3 so that a lead byte is not kept alone.
    if (n >= size) {
        n = size - 1;
        if (n > 0 && !IsCharBoundary(text, (int)n)) --n;
    }
    memcpy(out, text, n);
    out[n] = 0;
}

void DeleteFavoriteList(CPtrArray* list)
{
    if (!list) return;
    // Every element must be a heap FavoriteEntry or null; the array itself is deleted too.
    for (int i = 0; i < list->GetSize(); ++i) delete (FavoriteEntry*)list->GetAt(i);
    delete list;
}

CString GuidToText(const GUID& g, GuidTextForm form)
{
    CString text;
    // The two forms differ only in the case of the third group's hex digits, and both are 38
    // characters long.
    text.Format(form == kGuidLowerThird ? "{%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}"
                                         : "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                (unsigned long)g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

BOOL GuidFromText(const char* text, GUID& guid)
{
    memset(&guid, 0, sizeof guid);
    // 38 characters are two braces, 32 hex digits and four dashes. Each byte is widened directly,
    // including the terminator at index 38, which is enough for ASCII GUID text. On any failure
    // the GUID is left all zero.
    if (!text || strlen(text) != 38) return FALSE;
    wchar_t wide[39];
    for (int i = 0; i < 39; ++i) wide[i] = (wchar_t)(unsigned char)text[i];
    if (FAILED(::CLSIDFromString(wide, &guid))) {
        memset(&guid, 0, sizeof guid);
        return FALSE;
    }
    return TRUE;
}

CString GetShellFavoritesFolder()
{
    char path[MAX_PATH] = "";
    // Without a shell path, the favorites subfolder of the Windows directory is used.
    if (::SHGetSpecialFolderPathA(nullptr, path, CSIDL_FAVORITES, FALSE) && path[0]) return CString(path);
    ::GetWindowsDirectoryA(path, MAX_PATH);
    return CString(path) + "\\favorites";
}

CString ProgramFolderPath()
{
    CString folder = ProgramPaths().programFolder;
    if (folder.IsEmpty()) {
        char exe[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        folder = exe;
        // Left(ReverseFind + 1) keeps the trailing backslash. A path without any backslash gives
        // Left(0), an empty string.
        folder = folder.Left(folder.ReverseFind('\\') + 1);
    }
    int last = folder.GetLength() - 1;
    // A final backslash that is the trail byte of a double-byte character does not count, so one
    // is appended. An empty folder stays empty.
    if (last >= 0 && (folder.GetAt(last) != '\\' || !IsCharBoundary(folder, last))) folder += "\\";
    return folder;
}

CString ConfiguredFavoritesFolder(BOOL useDefault, const CString& favPath, const CString& programFolder)
{
    // An empty result means the default folder is used.
    if (useDefault || favPath.IsEmpty()) return CString();
    CString folder = favPath;
    // For example, "." becomes programFolder itself, and ".\fav" becomes programFolder + "fav".
    // ProgramFolderPath already ends with a backslash.
    if (folder == "." || folder.Left(2) == ".\\") folder = programFolder + folder.Mid(folder.GetLength() > 1 ? 2 : 1);
    // Without its trailing backslash, unless that would leave a bare drive ("C:").
    const int last = folder.GetLength() - 1;
    // For example, "D:\fav\" becomes "D:\fav", but "C:\" stays as it is because last is 2 and
    // index 1 holds ':'.
    if (last > 0 && folder.GetAt(last) == '\\' && IsCharBoundary(folder, last) &&
        !(last == 2 && folder.GetAt(1) == ':'))
        folder = folder.Left(last);
    return folder;
}

// ---- Connection ------------------------------------------------------------------------------

CFavoritesDb::CFavoritesDb() {}

CFavoritesDb::~CFavoritesDb() { FreeMenuOrder(); }

// Does not open the database. It clears the folder text and reads the hidden-favorites option
// again; only the value 1 turns it on.
BOOL CFavoritesDb::Init()
{
    FreeMenuOrder();
    // The reorder worker runs Init too: the frame's texts are read only by a scan that needs
    // them, on the window's thread.
    m_strFavFolder.Empty();
    m_bShowHidden = CurrentOption(&CFrameOptions::m_bShowHiddenFav) == 1;
    return TRUE;
}

BOOL CFavoritesDb::Exists() const
{
    // TRUE when a connection is open or the file merely exists, without opening it.
    return m_db != nullptr || ::GetFileAttributesA(DatabasePath()) != INVALID_FILE_ATTRIBUTES;
}

// After this, the next failed Open shows its message again and the next successful open runs
// quick_check again.
void CFavoritesDb::ResetRunState()
{
    ::InterlockedExchange(&g_openFailureShown, 0);
    ::InterlockedExchange(&g_integrityChecked, 0);
}

BOOL CFavoritesDb::Open()
{
    // Open does nothing when a connection already exists, so nested callers share one connection.
    if (m_db) return TRUE;
    const CString path = DatabasePath();
    int rc = OpenConnection(path, &m_db);
    // Errors from the schema step or quick_check reach the same damage test as open errors.
    if (rc == SQLITE_OK) rc = PrepareSchema();
    if (IsDamaged(rc)) {
        // Not a database, or a damaged one: kept aside under another name, and a new one made.
        CloseConnection(m_db);
        const CString bad = path + ".bad";
        // MOVEFILE_REPLACE_EXISTING overwrites an older .bad file. If the rename fails, rc keeps
        // the damage code and the failure path below runs.
        if (::MoveFileExA(path, bad, MOVEFILE_REPLACE_EXISTING)) {
            // A journal left by the damaged file must not be played into the new one.
            ::MoveFileExA(path + "-journal", bad + "-journal", MOVEFILE_REPLACE_EXISTING);
            // The log is written beside the database file.
            WriteLogToFile(path.Left(path.ReverseFind('\\') + 1) + "Zezuvezlogs.txt",
                           "Zezuvezdb.db3 could not be read and was renamed Zezuvezdb.db3.bad, code", rc);
            rc = OpenConnection(path, &m_db);
            if (rc == SQLITE_OK) rc = PrepareSchema();
        }
    }
    if (rc != SQLITE_OK) {
        CloseConnection(m_db);
        // InterlockedExchange returns the previous value, so across all threads only the first
        // failure of a run shows the message.
        if (::InterlockedExchange(&g_openFailureShown, 1) == 0) {
            CString text;
            text.Format("%s-%d", (const char*)path, rc);
            ShowMessageBox(text, MB_OK | MB_ICONWARNING);
        }
        return FALSE;
    }
    return TRUE;
}

// Makes the table when missing and brings an older table to the current column types.
// Returns an SQLite result code.
int CFavoritesDb::PrepareSchema()
{
    // Reading the schema is the first read of the file: a file that is not a database fails here.
    CString urlnameType;
    bool exists = false;
    {
        Statement info(m_db, "PRAGMA table_info(myfavinfo)");
        if (!info.Ok()) return sqlite3_errcode(m_db);
        int rc;
        while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW) {
            exists = true;
            const char* name = (const char*)sqlite3_column_text(info.Get(), 1);
            const char* type = (const char*)sqlite3_column_text(info.Get(), 2);
            // In table_info rows, column 1 is the column name and column 2 is its declared type.
            if (name && lstrcmpiA(name, "urlname") == 0) urlnameType = type ? type : "";
        }
        // A stepping error such as SQLITE_NOTADB is returned so that Open treats the file as
        // damaged.
        if (rc != SQLITE_DONE) return rc;
    }
    if (!exists) {
        if (sqlite3_exec(m_db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errcode(m_db);
    } else if (urlnameType.CompareNoCase("VARCHAR(1024)") != 0) {
        // An older table declared urlname with numeric affinity, so names such as "007" were
        // stored as numbers. Converted once, rows and ids kept.
        CString createNew = kCreateTable;
        // Turns "CREATE TABLE IF NOT EXISTS myfavinfo (" into "CREATE TABLE myfavinfo_new (".
        createNew.Replace("IF NOT EXISTS myfavinfo", "myfavinfo_new");
        // BEGIN IMMEDIATE takes the write lock at once. On a read-only file it fails, and the
        // conversion is skipped.
        BOOL ok = Exec("BEGIN IMMEDIATE");
        if (ok) {
            // ORDER BY rowid keeps the old row order, so rows with equal orderid list in the same
            // order afterwards, because QueryFolder sorts by orderid and then rowid.
            ok = Exec("DROP TABLE IF EXISTS myfavinfo_new") && Exec(createNew) &&
                 Exec("INSERT INTO myfavinfo_new (id, urlname, orderid, pid, isdir, ParentFolder) "
                      "SELECT id, CAST(urlname AS TEXT), orderid, pid, isdir, ParentFolder FROM myfavinfo "
                      "ORDER BY rowid") &&
                 Exec("DROP TABLE myfavinfo") && Exec("ALTER TABLE myfavinfo_new RENAME TO myfavinfo");
            if (ok) ok = Commit();
            if (!ok) Rollback();
        }
        // A file that cannot be written keeps its old table, which still works.
    }
    // The index only speeds lists up; a read-only file goes on without it.
    sqlite3_exec(m_db, kCreateIndex, nullptr, nullptr, nullptr);

    // The flag is set before checking, so of several threads opening at once only one runs
    // quick_check.
    if (::InterlockedExchange(&g_integrityChecked, 1) == 0) {
        Statement check(m_db, "PRAGMA quick_check");
        if (!check.Ok()) return sqlite3_errcode(m_db);
        int rc = sqlite3_step(check.Get());
        if (rc == SQLITE_ROW) {
            const char* result = (const char*)sqlite3_column_text(check.Get(), 0);
            // quick_check returns a single row "ok" for a sound file. Any other text is reported
            // as SQLITE_CORRUPT, which makes Open set the file aside.
            if (!result || lstrcmpiA(result, "ok") != 0) rc = SQLITE_CORRUPT;
            else rc = SQLITE_OK;
        }
        // SQLITE_DONE, meaning no row came back, counts as passing.
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            // Checked again after the repair.
            ::InterlockedExchange(&g_integrityChecked, 0);
            return rc;
        }
    }
    return SQLITE_OK;
}

void CFavoritesDb::Close() { CloseConnection(m_db); }

// Any error text is discarded, and a missing connection gives FALSE.
BOOL CFavoritesDb::Exec(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

BOOL CFavoritesDb::InTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }
// IMMEDIATE takes the write lock at the start, so a busy database fails here, after the busy
// timeout, rather than part way through the writes.
BOOL CFavoritesDb::Begin() { return Exec("BEGIN IMMEDIATE"); }
BOOL CFavoritesDb::Commit() { return Exec("COMMIT"); }
void CFavoritesDb::Rollback()
{
    // Runs only while a transaction is open. This covers a failed Begin and also a COMMIT that
    // failed and left the transaction open.
    if (InTransaction()) Exec("ROLLBACK");
}

// ---- Stores ---------------------------------------------------------------------------------

BOOL CFavoritesDb::NewId(CString& out)
{
    GUID guid;
    if (FAILED(::CoCreateGuid(&guid))) return FALSE;
    out = GuidToText(guid, kGuidUpper);
    return TRUE;
}

BOOL CFavoritesDb::StoreEntry(FavoriteEntry* entry)
{
    CString idText;
    BOOL ok;
    // New rows get an uppercase id. Updates bind the lower-third form, which still matches through
    // NOCASE.
    if (entry->id.Data1 == 0 && entry->id.Data2 == 0) {
        if (!NewId(idText)) return FALSE;
        Statement insert(m_db, "INSERT INTO myfavinfo (id, urlname, orderid, pid, isdir, ParentFolder) "
                               "VALUES (?, ?, ?, ?, ?, ?)");
        ok = insert.Text(1, idText).Text(2, entry->urlname).Int(3, entry->orderid)
                 .Text(4, GuidToText(entry->pid, kGuidLowerThird)).Int(5, entry->isdir)
                 .Text(6, entry->ParentFolder).Run();
    } else {
        idText = GuidToText(entry->id, kGuidLowerThird);
        Statement update(m_db, "UPDATE myfavinfo SET urlname = ?, orderid = ?, pid = ?, isdir = ?, "
                               "ParentFolder = ? WHERE id = ?");
        ok = update.Text(1, entry->urlname).Int(2, entry->orderid)
                 .Text(3, GuidToText(entry->pid, kGuidLowerThird)).Int(4, entry->isdir)
                 .Text(5, entry->ParentFolder).Text(6, idText).Run();
    }
    // The id text is read back into entry->id only on success. A failed insert therefore leaves
    // the entry marked as new.
    if (ok) GuidFromText(idText, entry->id);
    return ok;
}

BOOL CFavoritesDb::SaveItem(FavoriteEntry* entry, BOOL onlyNew)
{
    if (!entry) return FALSE;
    // With onlyNew, an entry that already has an id counts as saved without touching the database.
    if (onlyNew && entry->id.Data1 != 0) return TRUE;
    if (!Open()) return FALSE;
    return StoreEntry(entry);
}

BOOL CFavoritesDb::SaveItems(CPtrArray* list, BOOL onlyNew)
{
    if (!Open()) return FALSE;
    if (!list) return TRUE;
    // Inside a caller's transaction, the stores join it and the caller commits or rolls back.
    const BOOL own = !InTransaction();
    if (own && !Begin()) return FALSE;
    std::vector<FavoriteEntry*> inserted;
    BOOL ok = TRUE;
    for (int i = 0; i < list->GetSize() && ok; ++i) {
        FavoriteEntry* entry = (FavoriteEntry*)list->GetAt(i);
        if (!entry) continue;
        // Every non-null entry, including those skipped below, gets the list size in count.
        entry->count = list->GetSize();
        if (onlyNew && entry->id.Data1 != 0) continue;
        const bool isNew = entry->id.Data1 == 0 && entry->id.Data2 == 0;
        ok = StoreEntry(entry);
        if (ok && isNew) inserted.push_back(entry);
    }
    if (own) {
        if (ok) ok = Commit();
        if (!ok) Rollback();
    }
    // Rolled back: the new ids were never stored.
    if (!ok && own) {
        for (FavoriteEntry* entry : inserted) memset(&entry->id, 0, sizeof entry->id);
    }
    return ok;
}

BOOL CFavoritesDb::DeleteItem(const GUID& id, BOOL byParent)
{
    const BOOL wasOpen = IsOpen();
    if (!Open()) return FALSE;
    // With byParent, every row whose pid equals id is deleted, that is the item's direct children,
    // not the item itself.
    Statement remove(m_db, byParent ? "DELETE FROM myfavinfo WHERE pid = ?" : "DELETE FROM myfavinfo WHERE id = ?");
    BOOL ok = remove.Text(1, GuidToText(id, kGuidUpper)).Run();
    // A connection opened only for this call is closed again unless a transaction is still open.
    if (!wasOpen && !InTransaction()) Close();
    return ok;
}

BOOL CFavoritesDb::Rename(const GUID& id, const char* name)
{
    if (!name || !Open()) return FALSE;
    Statement rename(m_db, "UPDATE myfavinfo SET urlname = ? WHERE id = ?");
    // An id without a row still gives TRUE, because Run checks only for SQLITE_DONE.
    return rename.Text(1, name).Text(2, GuidToText(id, kGuidUpper)).Run();
}

// ---- Moves ----------------------------------------------------------------------------------

BOOL CFavoritesDb::MoveWithinFolder(const GUID& id, const GUID& parent, int oldPos, int newPos)
{
    if (!Open()) return FALSE;
    // Equal positions give TRUE without checking that the id exists.
    if (oldPos == newPos) return TRUE;
    const CString idText = GuidToText(id, kGuidUpper), parentText = GuidToText(parent, kGuidUpper);
    const BOOL own = !InTransaction();
    if (own && !Begin()) return FALSE;
    Statement item(m_db, "UPDATE myfavinfo SET orderid = ? WHERE id = ?");
    // An id without a row moves nothing.
    BOOL ok = item.Int(1, newPos).Text(2, idText).Run() && sqlite3_changes(m_db) > 0;
    if (ok) {
        // Moving from 2 to 5 sets the item to 5 and lowers the others at 3, 4 and 5 to 2, 3 and 4.
        // Moving from 5 to 2 raises the others at 2, 3 and 4 to 3, 4 and 5.
        Statement shift(m_db, oldPos < newPos
                                  ? "UPDATE myfavinfo SET orderid = orderid - 1 WHERE pid = ? AND id <> ? "
                                    "AND orderid >= ? AND orderid <= ?"
                                  : "UPDATE myfavinfo SET orderid = orderid + 1 WHERE pid = ? AND id <> ? "
                                    "AND orderid >= ? AND orderid <= ?");
        ok = shift.Text(1, parentText).Text(2, idText).Int(3, oldPos < newPos ? oldPos : newPos)
                 .Int(4, oldPos < newPos ? newPos : oldPos).Run();
    }
    if (own) {
        if (ok) ok = Commit();
        if (!ok) Rollback();
    }
    return ok;
}

BOOL CFavoritesDb::MoveToFolder(const GUID& id, const GUID& oldParent, int oldPos, int newPos, const GUID& newParent)
{
    // The parents are compared exactly; equal parents fall back to a move within one folder.
    if (IsEqualGUID(oldParent, newParent)) return MoveWithinFolder(id, oldParent, oldPos, newPos);
    if (!Open()) return FALSE;
    const CString idText = GuidToText(id, kGuidUpper);
    const BOOL own = !InTransaction();
    if (own && !Begin()) return FALSE;
    // The old folder closes the gap behind the item, the new one makes room for it.
    Statement close(m_db, "UPDATE myfavinfo SET orderid = orderid - 1 WHERE pid = ? AND id <> ? AND orderid > ?");
    BOOL ok = close.Text(1, GuidToText(oldParent, kGuidUpper)).Text(2, idText).Int(3, oldPos).Run();
    if (ok) {
        Statement open(m_db, "UPDATE myfavinfo SET orderid = orderid + 1 WHERE pid = ? AND id <> ? AND orderid >= ?");
        ok = open.Text(1, GuidToText(newParent, kGuidUpper)).Text(2, idText).Int(3, newPos).Run();
    }
    if (ok) {
        Statement item(m_db, "UPDATE myfavinfo SET orderid = ?, pid = ? WHERE id = ?");
        // The row is rewritten last, so both shifts exclude it by id. A zero change count means
        // the id had no row, and everything rolls back.
        ok = item.Int(1, newPos).Text(2, GuidToText(newParent, kGuidLowerThird)).Text(3, idText).Run() &&
             sqlite3_changes(m_db) > 0;
    }
    if (own) {
        if (ok) ok = Commit();
        if (!ok) Rollback();
    }
    return ok;
}

BOOL CFavoritesDb::ApplyReorder(const GUID& id, const GUID& parent, int newPos)
{
    if (!Open()) return FALSE;
    // Begin is called directly, so ApplyReorder fails when the caller already has a transaction
    // open. MoveWithinFolder below joins this transaction.
    if (!Begin()) return FALSE;
    CPtrArray rows;
    BOOL ok = QueryFolder(parent, rows);
    int current = -1;
    for (int i = 0; ok && i < rows.GetSize(); ++i) {
        if (IsEqualGUID(((FavoriteEntry*)rows[i])->id, id)) current = i;
    }
    if (ok && current >= 0) {
        // Positions become list positions 0..n-1 in the stored order ...
        for (int i = 0; ok && i < rows.GetSize(); ++i) {
            FavoriteEntry* entry = (FavoriteEntry*)rows[i];
            if (entry->orderid == i) continue;
            entry->orderid = i;
            ok = StoreEntry(entry);
        }
        // ... and then the item moves among them.
        if (newPos < 0) newPos = 0;
        // For example, with 4 rows, 10 becomes 3 and -2 becomes 0.
        if (newPos > rows.GetSize() - 1) newPos = rows.GetSize() - 1;
        if (ok) ok = MoveWithinFolder(id, parent, current, newPos);
    }
    for (int i = 0; i < rows.GetSize(); ++i) delete (FavoriteEntry*)rows[i];
    // An id missing from the folder also gives FALSE, and the transaction is rolled back.
    if (ok && current >= 0) ok = Commit();
    else ok = FALSE;
    if (!ok) Rollback();
    return ok;
}

// ---- Listing --------------------------------------------------------------------------------

FavoriteEntry* CFavoritesDb::OnListRow(sqlite3_stmt* statement)
{
    GUID id;
    // A row whose id is no GUID cannot be updated or moved: it is left out.
    if (!GuidFromText((const char*)sqlite3_column_text(statement, 0), id)) return nullptr;
    FavoriteEntry* entry = new FavoriteEntry;
    entry->id = id;
    CopyColumnText(statement, 1, entry->urlname, sizeof entry->urlname);
    entry->orderid = ColumnPosition(statement, 2);
    // A pid that is no GUID leaves the entry's pid all zero.
    GuidFromText((const char*)sqlite3_column_text(statement, 3), entry->pid);
    entry->isdir = sqlite3_column_int(statement, 4) ? 1 : 0;
    CopyColumnText(statement, 5, entry->ParentFolder, sizeof entry->ParentFolder);
    return entry;
}

BOOL CFavoritesDb::QueryFolder(const GUID& parent, CPtrArray& out)
{
    Statement list(m_db, "SELECT id, urlname, orderid, pid, isdir, ParentFolder FROM myfavinfo "
                         "WHERE pid = ? ORDER BY orderid, rowid");
    if (!list.Ok()) return FALSE;
    list.Text(1, GuidToText(parent, kGuidUpper));
    int rc;
    while ((rc = sqlite3_step(list.Get())) == SQLITE_ROW) {
        FavoriteEntry* entry = OnListRow(list.Get());
        if (entry) out.Add(entry);
    }
    // On any step error, every entry in out is deleted and out is emptied, including entries held
    // before the call.
    if (rc == SQLITE_DONE) return TRUE;
    for (int i = 0; i < out.GetSize(); ++i) delete (FavoriteEntry*)out[i];
    out.RemoveAll();
    return FALSE;
}

// Returns null both on failure and for an empty folder. The caller owns the list and its entries
// and frees them with DeleteFavoriteList.
CPtrArray* CFavoritesDb::ListFolder(const char*, const GUID& parent)
{
    if (!Open()) return nullptr;
    CPtrArray* list = new CPtrArray;
    if (!QueryFolder(parent, *list) || list->IsEmpty()) {
        delete list;
        return nullptr;
    }
    if (!InTransaction()) Close();
    return list;
}
