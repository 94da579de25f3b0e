// The order of the favorites. The file system keeps no order for the .url and .lnk files and
// sub-folders of the favorites folder, so the position of every item of every folder is kept
// in the SQLite database "Zezuvezdb.db3" beside the executable, table myfavinfo:
//
//   id            CHAR(100)      braced GUID text of the row
//   urlname       VARCHAR(1024)  file or folder name inside its folder, with its extension
//   orderid       DECIMAL        position within the folder, from 0
//   pid           CHAR(100)      id of the parent folder's row; all-zero GUID for the root
//   isdir         BOOL           1 folder, 0 file
//   ParentFolder  CHAR(512)      last path component of the holding folder ("" for the root)
//
// id and pid compare without case. A folder without rows takes its first order from the
// system favorites menu's order value in the registry, which is only ever read.
//
// CFavoritesDb is used for one operation at a time from the stack: construct, Init,
// operations, Close. Each object has its own connection; every connection waits up to
// kFavoritesDbBusyMs for a lock held by another one, and every group of writes that belongs
// together (a scan's stores, a reorder) runs in one transaction.
#pragma once
#include "platform/Afx.h"

struct sqlite3;
struct sqlite3_stmt;

// The database's file name, beside the executable.
extern const char kFavoritesDbName[];
// How long a statement waits for another connection's lock.
const int kFavoritesDbBusyMs = 3000;

// One item of a folder list. Deleting it frees its url.
struct FavoriteEntry
{
    FavoriteEntry();
    ~FavoriteEntry();
    FavoriteEntry(const FavoriteEntry&) = delete;
    FavoriteEntry& operator=(const FavoriteEntry&) = delete;
    void SetUrl(const char* text);

    int orderid;            // position within the folder (list index in a scanned list)
    int kind;               // 1 a .url file, 2 a .lnk file, 0 a folder or another file
    char ParentFolder[260];
    char urlname[512];
    char* url;              // target of a favorite file (heap), or null
    int isdir;              // 1 folder, 0 file
    GUID id;                // row id; all zero until stored
    GUID pid;               // parent folder's row id (all zero for the root)
    int count;              // size of the list SaveItems last stored it with
};

// Copies text into a field of size bytes, cut (never inside a double-byte character) to fit.
void CopyFieldText(char* out, size_t size, const char* text);
// Deletes every entry of a list and the list itself (null is allowed).
void DeleteFavoriteList(CPtrArray* list);

// One parsed entry of the menu-order value.
struct MenuOrderEntry
{
    MenuOrderEntry();
    ~MenuOrderEntry();
    MenuOrderEntry(const MenuOrderEntry&) = delete;
    MenuOrderEntry& operator=(const MenuOrderEntry&) = delete;

    int isFolder;
    int size;        // length of the whole entry
    int orderIndex;  // position in the menu
    WORD flags;
    char* longName;  // heap texts (OEM code page or ANSI), or null when missing
    char* shortName;
};

// The kind of a favorite file by its name: 1 for ".url" (any case), 2 for ".lnk" (lower case
// only), else 0.
int FavoriteKindOfName(const char* name);

// The shell's favorites folder, or the Windows folder followed by "\favorites" when the
// shell has none; no trailing backslash.
CString GetShellFavoritesFolder();

// The program folder with a trailing backslash; the order database lives there.
CString ProgramFolderPath();

// The favorites folder that FavPath names, without a trailing backslash (a drive's root keeps
// its own): a leading ".\" stands for the program folder (programFolder, ending in "\"),
// and so does a FavPath of "." alone (".\" read at start without its backslash). Empty when
// useDefault is on or FavPath is empty: the shell's folder is the favorites folder then.
CString ConfiguredFavoritesFolder(BOOL useDefault, const CString& favPath, const CString& programFolder);

// The three text forms of a GUID, braced, 8-4-4-4-12 hexadecimal digits.
enum GuidTextForm
{
    kGuidUpper,        // new ids, and every statement but the stores
    kGuidLowerThird,   // pid and id of inserts and updates: third group in lower case
};
CString GuidToText(const GUID& guid, GuidTextForm form);
// A braced GUID text back to a GUID; FALSE (guid zeroed) when it is not one.
BOOL GuidFromText(const char* text, GUID& guid);

class CFavoritesDb
{
public:
    CFavoritesDb();
    ~CFavoritesDb();  // frees the parsed menu order; does not close the connection
    CFavoritesDb(const CFavoritesDb&) = delete;
    CFavoritesDb& operator=(const CFavoritesDb&) = delete;

    // Drops the parsed menu order and forgets the favorites folder, which a scan without a
    // folder then takes from the frame's settings (on the window's thread). TRUE.
    BOOL Init();
    // Opens the database (TRUE at once when open). A file that is not a database or is
    // corrupt is renamed with ".bad" appended and a new one made. An open that still fails
    // shows "<path>-<code>" once per run and gives FALSE.
    BOOL Open();
    void Close();
    BOOL IsOpen() const { return m_db != nullptr; }
    // Whether the database file is there (or open): a missing one has no rows yet.
    BOOL Exists() const;

    // Stores an entry: a new row (with a new id) for an entry without id, else an update of
    // its row. With onlyNew an entry that has an id is left alone. FALSE when the database
    // cannot be opened or the statement fails.
    BOOL SaveItem(FavoriteEntry* entry, BOOL onlyNew);
    // SaveItem for every entry of the list, in one transaction; FALSE (and no entry given an
    // id) when one fails.
    BOOL SaveItems(CPtrArray* list, BOOL onlyNew);
    // Deletes the row with that id, or with byParent every row whose pid it is.
    BOOL DeleteItem(const GUID& id, BOOL byParent);
    // Moves an item from one position of its folder to another, shifting the others.
    BOOL MoveWithinFolder(const GUID& id, const GUID& parent, int oldPos, int newPos);
    // Moves an item to position newPos of another folder: the old folder closes the gap after
    // oldPos, the new folder makes room from newPos.
    BOOL MoveToFolder(const GUID& id, const GUID& oldParent, int oldPos, int newPos, const GUID& newParent);
    // The rows of a folder by position; null when there are none or the read fails. A list
    // with rows closes the connection (unless a transaction is open).
    CPtrArray* ListFolder(const char* unused, const GUID& parent);
    BOOL Rename(const GUID& id, const char* name);
    // A new id in the upper-case form; FALSE when no GUID could be made.
    static BOOL NewId(CString& out);

    // Reads and parses the menu-order value of a favorites folder (empty name: the root).
    // TRUE when at least one entry was parsed.
    BOOL ReadMenuOrder(const char* folderName);
    // Parses a menu-order value's bytes; TRUE when at least one entry was parsed.
    BOOL ParseMenuOrder(const BYTE* data, DWORD size);
    int GetMenuOrderCount() const { return m_nMenuOrder; }
    const MenuOrderEntry* GetMenuOrderEntry(int i) const;
    // The entry that claims menu position p, or null.
    const MenuOrderEntry* GetMenuOrderAt(int position) const;

    // The ordered contents of one favorites folder: stored rows, then (for a folder without
    // rows) the menu order, reconciled with the files on disk; new items are appended and
    // stored. Each entry's orderid is its index in the list. Null only when out of memory.
    CPtrArray* ScanFolder(const char* folderName, const GUID& parent, const char* folderPath);

    // Applies one reorder in one transaction: the folder is renumbered 0..n-1 in its stored
    // order, then the item (found by id) moves to newPos. Nothing is written when the id has
    // no row in the folder. FALSE when nothing could be written.
    BOOL ApplyReorder(const GUID& id, const GUID& parent, int newPos);

    CString m_strFavFolder;   // the favorites folder; empty until a scan without a folder needs it
    int m_bShowHidden = 0;    // ShowHiddenFav: hidden items are favorites too
    HWND m_hOwner = nullptr;  // the owner of what resolving a shortcut shows (the main window)

    // Test seam: forgets that this run showed the open-failure message and checked the
    // file's integrity.
    static void ResetRunState();

private:
    void FreeMenuOrder();
    // Parses one entry starting at data[0], at most size bytes available; null when the
    // entry cannot be read at all.
    MenuOrderEntry* ParseMenuOrderEntry(const BYTE* data, DWORD available);
    // Helpers on the open connection.
    int PrepareSchema();
    BOOL Exec(const char* sql);
    BOOL InTransaction() const;
    BOOL Begin();
    BOOL Commit();
    void Rollback();
    // The rows of a folder, by position (ties in insertion order). FALSE when the read fails.
    BOOL QueryFolder(const GUID& parent, CPtrArray& out);
    FavoriteEntry* OnListRow(sqlite3_stmt* statement);
    BOOL StoreEntry(FavoriteEntry* entry);

    sqlite3* m_db = nullptr;
    MenuOrderEntry** m_pMenuOrder = nullptr;
    int m_nMenuOrder = 0;
    int* m_pOrderMap = nullptr;     // position -> entry number, -1 for none
    int m_nOrderMap = 0;
    CString m_strMenuOrderKey;      // registry key last read
};

// The reorder worker: applies a job with its own connection, then takes the jobs dropped
// meanwhile one at a time in drop order; stores each job's changedFlag in the frame's
// favorites-changed flag and deletes it. Returns 1.
UINT FavoritesOrderThreadProc(LPVOID job);
// Waits up to timeoutMs until no reorder job is queued or running; TRUE when idle.
BOOL WaitForFavoritesOrderJobs(DWORD timeoutMs);
