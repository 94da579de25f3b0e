// The mobile favorites: the folder "我的移动收藏夹" inside the favorites folder, read into a
// list of records at start and written back, so that every favorite in it carries the entries
// a mobile device reads (BASEURL, IconFile, IconIndex).
#include "favorites/Favorites.h"
#include "common/Language.h"
#include <cstring>
#include "common/Guard.h"

namespace {

const char kMobileFolderName[] = "我的移动收藏夹";
const int kAddressBuffer = 2048;

BOOL EndsWithUrlExtension(const char* name)
{
    size_t n = strlen(name);
    return n > 4 && _stricmp(name + n - 4, ".url") == 0 && IsCharBoundary(name, (int)n - 4);
}

// Writes one INI value unless the file holds it already.
BOOL WriteIfDifferent(const char* section, const char* key, const CString& value, const char* path)
{
    char current[kAddressBuffer * 2] = "";
    ::GetPrivateProfileStringA(section, key, "\x01", current, sizeof current, path);
    if (value == current) return FALSE;
    ::WritePrivateProfileStringA(section, key, value, path);
    return TRUE;
}

}  // namespace

void CFavorites::CMobileFavoriteList::DeleteRecords()
{
    for (POSITION pos = GetHeadPosition(); pos;) delete (MobileFavoriteRecord*)GetNext(pos);
    RemoveAll();
}

CString CFavorites::GetMobileFavoritesFolder()
{
    CString folder;
    GetFavoritesFolder(folder);
    return folder + "\\" + kMobileFolderName;
}

void CFavorites::ReadFavoritesTree(CMobileFavoriteList& list, const CString& folder, int depth)
{
    WIN32_FIND_DATAA data = {};
    HANDLE find = ::FindFirstFileA(folder + "\\*.*", &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!strcmp(data.cFileName, ".") || !strcmp(data.cFileName, "..")) continue;
        auto* record = new MobileFavoriteRecord;
        record->nDepth = depth;
        lstrcpynA(record->szName, data.cFileName, sizeof record->szName);
        const CString path = folder + "\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            record->nKind = 0;
            list.AddTail(record);
            ReadFavoritesTree(list, path, depth + 1);
        } else {
            record->nKind = 1;
            ::GetPrivateProfileStringA("InternetShortcut", "URL", "", record->szAddress, kAddressBuffer, path);
            list.AddTail(record);
        }
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
}

void CFavorites::WriteFavoritesTree(CMobileFavoriteList& list, const CString& folder, POSITION& position, int level)
{
    while (position) {
        const POSITION here = position;
        auto* record = (MobileFavoriteRecord*)list.GetNext(position);
        if (!record) continue;
        if (record->nDepth <= level) {
            // This record belongs to a level above: the caller takes it.
            position = here;
            return;
        }
        // Names stay as they were found: a rename would hide the favorite from the menus.
        const CString path = folder + "\\" + record->szName;
        if (record->nKind == 1) {
            WriteMobileFavoriteFile(path, *record);
        } else {
            ::CreateDirectoryA(path, nullptr);
            WriteFavoritesTree(list, path, position, record->nDepth);
        }
    }
}

BOOL CFavorites::WriteMobileFavoriteFile(const CString& path, const MobileFavoriteRecord& record)
{
    // Only favorites are written, and only with their whole address: an empty one or one that
    // filled the buffer (and so may be cut) is left as it is.
    if (record.nKind != 1 || !EndsWithUrlExtension(record.szName)) return FALSE;
    const int length = (int)strlen(record.szAddress);
    if (length == 0 || length >= kAddressBuffer - 1) return FALSE;
    const CString address = record.szAddress;
    BOOL written = FALSE;
    written |= WriteIfDifferent("InternetShortcut", "URL", address, path);
    written |= WriteIfDifferent("DEFAULT", "BASEURL", address, path);
    written |= WriteIfDifferent("InternetShortcut", "IconFile", address + "\\favicon.ico", path);
    written |= WriteIfDifferent("InternetShortcut", "IconIndex", "1", path);
    return written;
}

void CFavorites::LoadMobileFavorites()
{
    Guarded("CFavorites::LoadMobileFavorites", [&] {
        const CString folder = GetMobileFavoritesFolder();
        m_mobileFavoriteList.DeleteRecords();
        ReadFavoritesTree(m_mobileFavoriteList, folder, 0);
        POSITION position = m_mobileFavoriteList.GetHeadPosition();
        WriteFavoritesTree(m_mobileFavoriteList, folder, position, -1);
    });
}

void CFavorites::OnUploadMobileFavorites()
{
    if (m_bUploadingMobileFavorites) {
        ShowMessageBox("正在上传数据，请稍候再操作，谢谢!!!");
        return;
    }
    // There is no server to send the list to: the mark stays set once an upload was asked for.
    m_bUploadingMobileFavorites = 1;
    CMobileFavoriteList list;
    ReadFavoritesTree(list, GetMobileFavoritesFolder(), 0);
}
