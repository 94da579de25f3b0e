// Tab groups on disk: a group is the file <name>.cgp of the groups folder, an INI file with
// the one section Group. Entry i is the run of keys state<i> (0: not opened with the group;
// written only as "0"), name<i>, url<i> and download<i> (the page's download-control flags,
// written only when not -1). Every writer builds the new file beside the old one and moves it
// over in one step, so a group file is replaced whole or not at all.
#pragma once
#include "platform/Afx.h"
#include <vector>
#include "res/session_res.h"

// At most this many group files are listed (menu ids 24576 + i and 24832 + i, i < 255).
const int kMaxGroups = 255;
static_assert(ID_OPEN_GROUP_LAST - ID_OPEN_GROUP_FIRST + 1 == kMaxGroups && ID_ADD_TO_GROUP_LAST - ID_ADD_TO_GROUP_FIRST + 1 == kMaxGroups, "one id per group");

struct GroupEntry
{
    CString strName;
    CString strUrl;
    BOOL bOpen = TRUE;   // opened with the group (state<i> not 0)
    int nDownload = -1;  // download-control flags, -1 for the browser's own setting
};

// How far a reader lists the entries: up to the first entry without a name or without an
// address (kStopAtMissing), or, as the Set Groups list does, still listing that last entry
// with an empty address (kListLastWithoutUrl).
enum GroupReadMode { kStopAtMissing, kListLastWithoutUrl };

// The folder with a trailing backslash.
CString WithBackslash(const CString& folder);
// The groups folder of the program (GroupPath), with a trailing backslash.
CString GroupFolder();
// TRUE when path names an existing folder (tested without changing the current folder).
BOOL GroupFolderExists(const CString& folder);

// The group files of folder ("<name>.cgp", in the file system's order), at most limit.
void ListGroupFiles(const CString& folder, std::vector<CString>& files, int limit = kMaxGroups);
// A group's name: its file name without ".cgp".
CString GroupNameOf(const CString& fileName);

// A download<i> value: an unsigned decimal number, anything else (or nothing) -1.
int ParseDownloadFlags(const char* text);
// The entries of a group file as the reader mode says.
void ReadGroupEntries(const char* path, std::vector<GroupEntry>& entries, GroupReadMode mode);
// The number of the first entry without name<i>.
int FirstFreeGroupEntry(const char* path);

// Replaces the group file: section Group cleared when clear is set, then entries written from
// number first on. Values pass through CleanProfileText. FALSE (the old file untouched) when
// the new file cannot be written or moved over the old one.
BOOL WriteGroupEntries(const char* path, const std::vector<GroupEntry>& entries, int first, BOOL clear);

// Adds an entry unless name, address and flags equal an entry's already there (FALSE then, as
// when the file cannot be written); it takes the number of the first entry without a name or
// an address.
BOOL AddGroupEntry(const char* name, const char* url, BOOL openWithGroup, int download, const char* groupFile);

// A group name the save dialog and a rename accept: not empty, none of \ / : * ? " < > | or a
// control character, not a device name of the system (CON, PRN, AUX, NUL, COM1-9, LPT1-9).
BOOL IsUsableGroupName(const CString& name);
// The save dialog's proposed name for a moment: "MM_DD-hh.mm.ss".
CString GroupTimeName(const SYSTEMTIME& time);
// The first of "blank1", "blank2", ... that none of texts is.
CString UniqueBlankName(const std::vector<CString>& texts);
// base when no text is base, else "base (n)" with the first n from 1 that no text is.
CString NewGroupName(const std::vector<CString>& texts, const CString& base);

// What opening a group does with its entries; the frame does it with tabs, tests record it.
class IGroupOpener
{
public:
    virtual ~IGroupOpener() {}
    // An address that the download hand-off or the shell takes; TRUE when taken.
    virtual BOOL HandOff(const CString& url) = 0;
    // A program path ending in ".exe" or ".EXE".
    virtual void StartProgram(const CString& path) = 0;
    // A page in a new tab with the entry's download flags (-1 none).
    virtual void OpenPage(const CString& url, int download) = 0;
};
// Walks the group file: entries with state 0 are skipped, the first other one without an
// address ends it, a handed-off address goes on, a program is started and ends it, every other
// address is a page. An error ends the walk silently.
void RunGroupOpening(const char* path, IGroupOpener& opener);
