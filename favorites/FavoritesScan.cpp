// The folder scan: stored rows, the system menu's order value and the files on disk joined
// into one ordered list; and the reader of that order value.
#include "favorites/FavoritesDb.h"
#include "common/Options.h"
#include "common/Utils.h"
#include <algorithm>
#include <vector>

namespace {

const char kMenuOrderKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites\\";
// Bytes of an entry before its first name: size, order index, a word, flags, a double word
// and three words.
const DWORD kEntryHeader = 22;
// Bytes of the value before its first entry.
const DWORD kOrderHeader = 20;

DWORD ReadDword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }
WORD ReadWord(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

char* CopyText(const char* text, size_t n)
{
    char* copy = new char[n + 1];
    memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

// A zero-terminated ANSI name at pos, inside end. Null when it has no terminator inside the
// entry (the cursor stays); an empty name leaves the cursor too.
char* ReadAnsiName(const BYTE* data, DWORD end, DWORD& pos)
{
    DWORD i = pos;
    while (i < end && data[i]) ++i;
    if (i >= end) return nullptr;
    char* name = CopyText((const char*)data + pos, i - pos);
    if (i > pos) pos = i + 1;
    return name;
}

// A zero-terminated UTF-16 name at pos, converted to the OEM code page. Null when it has no
// terminator inside the entry (the cursor stays). rawEnd receives the end of its bytes.
char* ReadWideName(const BYTE* data, DWORD end, DWORD& pos, DWORD& rawEnd)
{
    DWORD i = pos;
    while (i + 1 < end && (data[i] || data[i + 1])) i += 2;
    if (i + 1 >= end) return nullptr;
    std::wstring wide;
    for (DWORD k = pos; k < i; k += 2) wide += (wchar_t)ReadWord(data + k);
    rawEnd = i;
    pos = i + 2;
    int n = ::WideCharToMultiByte(CP_OEMCP, 0, wide.c_str(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::vector<char> oem((size_t)(n > 0 ? n : 0) + 1, '\0');
    if (n > 0) ::WideCharToMultiByte(CP_OEMCP, 0, wide.c_str(), (int)wide.size(), oem.data(), n, nullptr, nullptr);
    return CopyText(oem.data(), (size_t)(n > 0 ? n : 0));
}

bool HasByte0304(const BYTE* data, DWORD from, DWORD to)
{
    for (DWORD i = from; i + 1 < to; ++i) {
        if (data[i] == 0x03 && data[i + 1] == 0x04) return true;
    }
    return false;
}

bool EndsWith(const char* name, const char* suffix, bool ignoreCase)
{
    size_t n = strlen(name), m = strlen(suffix);
    if (n < m) return false;
    return ignoreCase ? lstrcmpiA(name + n - m, suffix) == 0 : strcmp(name + n - m, suffix) == 0;
}

// One folder or favorite file found on disk.
struct ListedItem
{
    CString longName, shortName, target;
};

// Takes the listed item with that name (long first, then short) off the list.
bool TakeListed(std::vector<ListedItem>& items, const char* name, ListedItem& found, bool& byShort)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < items.size(); ++i) {
            const CString& candidate = pass == 0 ? items[i].longName : items[i].shortName;
            if (candidate.IsEmpty() || lstrcmpiA(candidate, name) != 0) continue;
            found = items[i];
            byShort = pass == 1;
            items.erase(items.begin() + (ptrdiff_t)i);
            return true;
        }
    }
    return false;
}


}  // namespace

int FavoriteKindOfName(const char* name)
{
    if (!name) return 0;
    if (EndsWith(name, ".url", true)) return 1;
    if (EndsWith(name, ".lnk", false)) return 2;
    return 0;
}

// ---- Menu order -----------------------------------------------------------------------------

MenuOrderEntry::MenuOrderEntry() : isFolder(0), size(0), orderIndex(0), flags(0), longName(nullptr), shortName(nullptr) {}

MenuOrderEntry::~MenuOrderEntry()
{
    delete[] longName;
    delete[] shortName;
}

void CFavoritesDb::FreeMenuOrder()
{
    for (int i = 0; i < m_nMenuOrder; ++i) delete m_pMenuOrder[i];
    delete[] m_pMenuOrder;
    delete[] m_pOrderMap;
    m_pMenuOrder = nullptr;
    m_pOrderMap = nullptr;
    m_nMenuOrder = m_nOrderMap = 0;
}

const MenuOrderEntry* CFavoritesDb::GetMenuOrderEntry(int i) const
{
    return i >= 0 && i < m_nMenuOrder ? m_pMenuOrder[i] : nullptr;
}

const MenuOrderEntry* CFavoritesDb::GetMenuOrderAt(int position) const
{
    if (position < 0 || position >= m_nOrderMap || m_pOrderMap[position] < 0) return nullptr;
    return GetMenuOrderEntry(m_pOrderMap[position]);
}

MenuOrderEntry* CFavoritesDb::ParseMenuOrderEntry(const BYTE* data, DWORD available)
{
    if (available < 4) return nullptr;
    const DWORD size = ReadDword(data);
    // An entry too short to hold its own size would never move the reader on.
    if (size < 4) return nullptr;
    const DWORD end = size < available ? size : available;

    MenuOrderEntry* entry = new MenuOrderEntry;
    entry->size = (int)size;
    entry->orderIndex = end >= 8 ? (int)ReadDword(data + 4) : 0;
    entry->flags = end >= 12 ? ReadWord(data + 10) : 0;
    entry->isFolder = (entry->flags & 1) ? 1 : 0;

    DWORD pos = kEntryHeader;
    if (pos > end) return entry;
    const DWORD nameStart = pos;
    DWORD nameRawEnd = pos;
    char* first;
    if (entry->flags & 4) {
        first = ReadWideName(data, end, pos, nameRawEnd);
        // The zero bytes after a UTF-16 name are padding.
        if (first) {
            while (pos < end && data[pos] == 0) ++pos;
        }
    } else {
        first = ReadAnsiName(data, end, pos);
        if (first) nameRawEnd = nameStart + (DWORD)strlen(first);
    }
    // Twenty more bytes follow the name when the four bytes one byte after it read 00 03 00 04.
    bool extra = false;
    if (first && pos + 5 <= end && data[pos + 1] == 0x00 && data[pos + 2] == 0x03 && data[pos + 3] == 0x00 &&
        data[pos + 4] == 0x04) {
        extra = true;
        if (pos + 20 <= end) pos += 20;
        else pos = end;
    }
    const bool wideSecond = extra || (first && HasByte0304(data, nameStart, nameRawEnd));
    DWORD unused = 0;
    char* second = wideSecond ? ReadWideName(data, end, pos, unused) : ReadAnsiName(data, end, pos);
    if (wideSecond) {
        entry->shortName = first;
        entry->longName = second;
    } else {
        entry->longName = first;
        entry->shortName = second;
    }
    return entry;
}

BOOL CFavoritesDb::ParseMenuOrder(const BYTE* data, DWORD size)
{
    FreeMenuOrder();
    if (!data || size < kOrderHeader) return FALSE;
    const DWORD count = ReadDword(data + 16);
    std::vector<MenuOrderEntry*> entries;
    DWORD pos = kOrderHeader;
    for (DWORD i = 0; i < count && pos < size; ++i) {
        MenuOrderEntry* entry = ParseMenuOrderEntry(data + pos, size - pos);
        if (!entry) break;
        entries.push_back(entry);
        pos += (DWORD)entry->size;
        if ((DWORD)entry->size > size) break;  // the next entry would start past the end
    }
    if (entries.empty()) return FALSE;
    m_nMenuOrder = (int)entries.size();
    m_pMenuOrder = new MenuOrderEntry*[entries.size()];
    std::copy(entries.begin(), entries.end(), m_pMenuOrder);
    // Position -> entry; a later entry with the same position wins.
    m_nOrderMap = m_nMenuOrder;
    m_pOrderMap = new int[(size_t)m_nOrderMap];
    std::fill(m_pOrderMap, m_pOrderMap + m_nOrderMap, -1);
    for (int i = 0; i < m_nMenuOrder; ++i) {
        int p = m_pMenuOrder[i]->orderIndex;
        if (p >= 0 && p < m_nOrderMap) m_pOrderMap[p] = i;
    }
    return TRUE;
}

BOOL CFavoritesDb::ReadMenuOrder(const char* folderName)
{
    FreeMenuOrder();
    m_strMenuOrderKey = kMenuOrderKey;
    if (folderName && *folderName) m_strMenuOrderKey += folderName;
    else m_strMenuOrderKey = m_strMenuOrderKey.Left(m_strMenuOrderKey.GetLength() - 1);

    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, m_strMenuOrderKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, "Order", nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) {
        ::RegCloseKey(key);
        return FALSE;
    }
    std::vector<BYTE> data(size);
    LONG rc = ::RegQueryValueExA(key, "Order", nullptr, &type, data.data(), &size);
    ::RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_BINARY) return FALSE;
    return ParseMenuOrder(data.data(), size);
}

// ---- Folder scan ----------------------------------------------------------------------------

CPtrArray* CFavoritesDb::ScanFolder(const char* folderName, const GUID& parent, const char* folderPath)
{
    if (!folderName) folderName = "";
    if ((!folderPath || !*folderPath) && m_strFavFolder.IsEmpty()) {
        // The folder the settings name, as the menus and bars use it.
        CFrameOptions* options = ActiveOptions();
        if (options)
            m_strFavFolder = ConfiguredFavoritesFolder(options->m_bUseDefaultFavPath, options->m_strFavPath,
                                                       ProgramFolderPath());
        if (m_strFavFolder.IsEmpty()) m_strFavFolder = GetShellFavoritesFolder();
    }
    CString folder = folderPath && *folderPath ? CString(folderPath) : m_strFavFolder;
    int last = folder.GetLength() - 1;
    if (last < 0 || folder.GetAt(last) != '\\' || !IsCharBoundary(folder, last)) folder += "\\";

    // What is on disk.
    std::vector<ListedItem> folders, files;
    WIN32_FIND_DATAA fd;
    HANDLE find = ::FindFirstFileA(folder + "*.*", &fd);
    const bool listed = find != INVALID_HANDLE_VALUE;
    if (listed) {
        do {
            const DWORD attr = fd.dwFileAttributes;
            const bool hidden = (attr & FILE_ATTRIBUTE_HIDDEN) && !m_bShowHidden;
            ListedItem item;
            item.longName = fd.cFileName;
            item.shortName = fd.cAlternateFileName;
            if ((attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM)) || hidden) {
                if ((attr & FILE_ATTRIBUTE_DIRECTORY) && strcmp(fd.cFileName, ".") && strcmp(fd.cFileName, "..") && !hidden)
                    folders.push_back(item);
                continue;
            }
            const int kind = FavoriteKindOfName(fd.cFileName);
            if (kind == 1) {
                item.target = ReadInternetShortcutUrl(folder + fd.cFileName);
            } else if (kind == 2) {
                char target[MAX_PATH] = "";
                BOOL resolved = ResolveShortcutTo(m_hOwner, folder + fd.cFileName, target);
                item.target = resolved && target[0] ? target : "about:blank";
            } else {
                continue;
            }
            files.push_back(item);
        } while (::FindNextFileA(find, &fd));
        ::FindClose(find);
    }

    // What is stored, or else the system menu's order. When the rows cannot be read, this
    // scan stores nothing: it would store every item a second time.
    CPtrArray* list = new CPtrArray;
    // A database that is not there yet has no rows: it is made at the first write below, so
    // that a scan with nothing to store makes no file (making one costs a start much time).
    const bool readable = !Exists() || (Open() && QueryFolder(parent, *list));
    bool fromMenuOrder = false;
    if (list->IsEmpty()) {
        if (ReadMenuOrder(folderName)) {
            for (int p = 0; p < m_nOrderMap; ++p) {
                const MenuOrderEntry* order = GetMenuOrderAt(p);
                if (!order || !order->longName || !order->longName[0]) continue;
                FavoriteEntry* entry = new FavoriteEntry;
                entry->orderid = p;
                CopyFieldText(entry->urlname, sizeof entry->urlname, order->longName);
                entry->isdir = order->isFolder;
                CopyFieldText(entry->ParentFolder, sizeof entry->ParentFolder, folderName);
                entry->pid = parent;
                list->Add(entry);
                fromMenuOrder = true;
            }
        }
    }
    // A folder that cannot be listed is left as it is stored: nothing is removed or added.
    if (!listed) {
        for (int i = 0; i < list->GetSize(); ++i) ((FavoriteEntry*)list->GetAt(i))->orderid = i;
        return list;
    }

    // Reconcile the list with the disk. The connection and its one transaction are taken at
    // the first write, so that a scan with nothing to store writes nothing.
    bool writing = false;
    BOOL stored = FALSE, own = FALSE;
    auto beginWrites = [&]() {
        if (!writing) {
            writing = true;
            stored = readable && Open();
            own = stored && !InTransaction() && Begin();
        }
        return stored;
    };
    int largest = -1;
    for (int i = 0; i < list->GetSize();) {
        FavoriteEntry* entry = (FavoriteEntry*)list->GetAt(i);
        std::vector<ListedItem>& items = entry->isdir ? folders : files;
        if (!entry->isdir) entry->kind = FavoriteKindOfName(entry->urlname);
        ListedItem found;
        bool byShort = false;
        if (TakeListed(items, entry->urlname, found, byShort)) {
            if (byShort) CopyFieldText(entry->urlname, sizeof entry->urlname, found.longName);
            if (!entry->isdir) entry->SetUrl(found.target);
        } else if (!PathExists(folder + entry->urlname)) {
            // Gone from the disk: its row goes too.
            const bool hasRow = entry->id.Data1 || entry->id.Data2 || entry->id.Data3;
            if (hasRow && beginWrites()) DeleteItem(entry->id, FALSE);
            delete entry;
            list->RemoveAt(i);
            continue;
        }
        if (entry->orderid > largest) largest = entry->orderid;
        ++i;
    }

    // New items after the stored ones: folders by name with case, then files without.
    std::sort(folders.begin(), folders.end(),
              [](const ListedItem& a, const ListedItem& b) { return lstrcmpA(a.longName, b.longName) < 0; });
    std::sort(files.begin(), files.end(),
              [](const ListedItem& a, const ListedItem& b) { return lstrcmpiA(a.longName, b.longName) < 0; });
    const bool appended = !folders.empty() || !files.empty();
    int next = largest + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (const ListedItem& item : pass == 0 ? folders : files) {
            FavoriteEntry* entry = new FavoriteEntry;
            entry->orderid = next++;
            CopyFieldText(entry->urlname, sizeof entry->urlname, item.longName);
            CopyFieldText(entry->ParentFolder, sizeof entry->ParentFolder, folderName);
            entry->pid = parent;
            entry->isdir = pass == 0 ? 1 : 0;
            if (pass == 1) {
                entry->kind = FavoriteKindOfName(item.longName);
                entry->SetUrl(item.target);
            }
            list->Add(entry);
        }
    }
    std::vector<FavoriteEntry*> unsaved;
    for (int i = 0; i < list->GetSize(); ++i) {
        FavoriteEntry* entry = (FavoriteEntry*)list->GetAt(i);
        if (!entry->id.Data1) unsaved.push_back(entry);
    }
    BOOL ok = TRUE;
    if ((fromMenuOrder || appended) && beginWrites()) ok = SaveItems(list, TRUE);
    if (own) {
        if (ok) ok = Commit();
        if (!ok) {
            // Nothing of this scan was stored.
            Rollback();
            for (FavoriteEntry* entry : unsaved) memset(&entry->id, 0, sizeof entry->id);
        }
    }
    // The positions callers work with are list positions.
    for (int i = 0; i < list->GetSize(); ++i) ((FavoriteEntry*)list->GetAt(i))->orderid = i;
    return list;
}
