// The Favorites menu and the two favorites bars, built from the favorites folder in the order
// the favorites database keeps.
#include "controls/ChevBar.h"
#include "favorites/FavoritesMenu.h"
#include "favorites/Favorites.h"
#include "favorites/FavoritesDb.h"
#include "common/FrameSeam.h"

#include "common/RunState.h"
#include "common/Options.h"
#include "common/Utils.h"
#include "controls/HalvexCustomToolbar.h"
#include <shlobj.h>
#include "res/favorites_res.h"
#include "res/resource.h"
#include "common/Guard.h"

// Menu and placeholder text of the folder item that stands for the first other browser's
// bookmarks; FillFavoritesPlaceholder tells the two foreign folders apart by the class stored in
// the record, not by this text.
const char kFolderName360[] = "360安全浏览器收藏夹";
const char kFolderNameMaxthon[] = "遨游浏览器3收藏夹";

namespace {

// A folder whose urlname matches this text byte for byte gets image 4 on its placeholder record
// instead of -1.
const char kMobileFolderName[] = "我的移动收藏夹";

// Adds one trailing backslash unless the path is empty or already ends in one: "C:\Fav" becomes
// "C:\Fav\", while "C:\Fav\" and "" come back unchanged.
CString WithBackslash(const CString& path)
{
    if (path.IsEmpty() || path.Right(1) == "\\") return path;
    // A trailing trail byte 0x5C of a double-byte character is not a separator.
    if (!IsCharBoundary(path, path.GetLength() - 1)) return path + "\\";
    return path + "\\";
}

// The last component of a folder path (without its trailing backslash).
CString LastComponent(const CString& folder)
{
    // A single trailing backslash is dropped first, so "C:\Fav\Links\" and "C:\Fav\Links" both
    // give "Links".
    CString path = folder;
    if (path.Right(1) == "\\") path = path.Left(path.GetLength() - 1);
    int last = -1;
    // Stepping by CharLen keeps a 0x5C trail byte of a double-byte character from being taken as a
    // separator.
    for (int i = 0; i < path.GetLength(); i += CharLen((const char*)path + i))
        if (path[i] == '\\') last = i;
    // With no backslash, last stays -1 and the whole path comes back.
    return path.Mid(last + 1);
}

// A successful call also leaves the process's current folder at that path.
BOOL CanEnterFolder(const CString& path) { return ::SetCurrentDirectoryA(path); }

// Each button gets its own copy of the menu item's record in dwData, which ClearFavoritesBar
// deletes later; texts gains an entry only when the button was added.
void AddBarButton(CHalvexCustomToolbar& bar, CStringArray& texts, UINT id, const CString& text, int image,
                  const COwnerDrawMenuItem* from, HMENU folderMenu)
{
    // A bar whose window does not exist yet gets no button and no record.
    if (!bar.m_hWnd) return;
    auto* record = new COwnerDrawMenuItem;
    record->CopyFrom(*from);
    record->m_strOwner = from->m_strOwner;
    record->m_nID = id;
    record->SetFolderMenu(folderMenu);
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = (int)id;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
    b.dwData = (DWORD_PTR)record;
    b.iString = (INT_PTR)(const char*)text;
    if (!bar.SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b)) {
        delete record;
        return;
    }
    texts.Add(text);
}

}  // namespace

// The style is read first so its other bits are kept; MNS_DRAGDROP makes the menu send the drag
// messages for its items.
void SetDragDropStyle(HMENU menu)
{
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    ::GetMenuInfo(menu, &info);
    info.fMask = MIM_STYLE;
    info.dwStyle |= MNS_DRAGDROP;
    ::SetMenuInfo(menu, &info);
}

// Record layout that later code reads back: id bytes from m_nDisplay[0], pid bytes from
// m_nDisplay[4], m_nOwner[0] the folder flag, [1] the class, [2] 1 for a real item (0 marks a
// placeholder), [3] the orderid.
COwnerDrawMenuItem* NewFavoriteRecord(const char* text, CImageList* images, int image, const GUID& id,
                                      const GUID& pid, int orderid, int cls, BOOL folder, const char* folderPath)
{
    auto* record = new COwnerDrawMenuItem;
    record->m_nFlag = 0;
    // A null or empty text leaves the record's text unset.
    if (text && *text) SetOwnerDrawItemText(text, record);
    record->m_pImageList = images;
    record->m_nImage = image;
    memcpy(&record->m_nDisplay[0], &id, sizeof id);
    memcpy(&record->m_nDisplay[4], &pid, sizeof pid);
    record->m_nOwner[0] = folder ? 1 : 0;
    record->m_nOwner[1] = cls;
    record->m_nOwner[2] = 1;
    record->m_nOwner[3] = orderid;
    if (folderPath) record->m_strOwner = folderPath;
    return record;
}

// TRUE only for the shape AddFavoriteFolderItem gives an unfilled folder: first item owner-drawn,
// id 0, no submenu, and a record with m_nFlag 0, m_nOwner[2] 0 and non-empty text; out is set only
// then.
BOOL IsFavoritesPlaceholder(HMENU menu, COwnerDrawMenuItem** out)
{
    if (out) *out = nullptr;
    if (!menu || !::IsMenu(menu) || ::GetMenuItemCount(menu) < 1) return FALSE;
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID | MIIM_SUBMENU;
    if (!::GetMenuItemInfoA(menu, 0, TRUE, &mii)) return FALSE;
    if (!(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData || mii.wID != 0 || mii.hSubMenu) return FALSE;
    auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
    if (record->m_nFlag != 0 || record->m_nOwner[2] != 0 || !record->m_pszText || !record->m_pszText[0]) return FALSE;
    if (out) *out = record;
    return TRUE;
}

// Keeps at most max bytes; when position max is not a character boundary, one byte fewer is kept
// so a double-byte character is not split.
CString CutBarText(const CString& text, int max)
{
    if (text.GetLength() <= max) return text;
    int keep = max;
    if (!IsCharBoundary(text, keep)) --keep;
    return text.Left(keep);
}

// Positions before which a new menu column starts. Example: 100 items, height 20, usable 600 gives
// per 30, breaks at 29, 60 and 91, so the first column holds 29 items and each later one 31.
std::vector<int> ComputeColumnBreaks(int count, int itemHeight, int usableHeight)
{
    std::vector<int> breaks;
    if (count <= 0 || itemHeight <= 0) return breaks;
    const int per = usableHeight / itemHeight;
    // The menu stays in one column while the count plus two rows fits; 28 items fit in 30 rows, 29
    // do not.
    if ((count + 2) <= per) return breaks;
    int position = per - 2 + 1;
    // When not even one row fits (per 0), step is 1 and every item after the first starts a
    // column.
    if (position < 1) position = 1;
    const int step = per + 1 > 1 ? per + 1 : 1;
    while (position < count) {
        breaks.push_back(position);
        if (count - position <= per) break;
        position += step;
    }
    return breaks;
}

// ---- the full rebuild ----------------------------------------------------------------------

HMENU CFavorites::GetFavoritesMenu()
{
    // The favorites popup is the main menu's fourth top-level item; null when the frame has no
    // main menu yet.
    CMenu* main = m_frame.GetMainMenu();
    if (!main || !main->m_hMenu) return nullptr;
    HMENU menu = ::GetSubMenu(main->m_hMenu, 3);
    return menu;
}

void CFavorites::ClearFavoritesBar(CHalvexCustomToolbar& bar, UINT band)
{
    if (!bar.m_hWnd) return;
    // Buttons are removed from last to first so the indices still to be visited stay valid.
    for (int i = (int)bar.SendMessage(TB_BUTTONCOUNT) - 1; i >= 0; --i) {
        TBBUTTON b = {};
        if (bar.SendMessage(TB_GETBUTTON, (WPARAM)i, (LPARAM)&b)) {
            if (b.idCommand > 0) bar.RemoveRecord((UINT)b.idCommand);
            delete reinterpret_cast<COwnerDrawMenuItem*>(b.dwData);
        }
        bar.SendMessage(TB_DELETEBUTTON, (WPARAM)i);
    }
    CWnd& rebar = m_host.ReBar();
    // Without a rebar window or with the band missing, the band's size is left as it was.
    int index = rebar.m_hWnd ? (int)rebar.SendMessage(RB_IDTOINDEX, band) : -1;
    if (index < 0) return;
    REBARBANDINFOA info = {};
    info.cbSize = AFX_REBARBANDINFO_SIZE;
    info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    info.cyChild = info.cyMinChild = 22;
    info.cxMinChild = 0;
    info.cyMaxChild = 22;
    info.cxIdeal = 2;
    rebar.SendMessage(RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&info);
}

// The band takes the bar's autosized ideal width and its current height, at least 22 pixels.
void CFavorites::FitBarBand(UINT band)
{
    CHalvexCustomToolbar& bar = band == ID_VIEW_LINKS ? m_host.LinksBar() : m_host.FavoritesBar();
    CWnd& rebar = m_host.ReBar();
    int index = rebar.m_hWnd ? (int)rebar.SendMessage(RB_IDTOINDEX, band) : -1;
    if (!bar.m_hWnd || index < 0) return;
    int ideal = AutoSizeToolBar(bar.m_hWnd);
    RECT rc = {};
    bar.GetWindowRect(&rc);
    int height = rc.bottom - rc.top;
    if (height < 22) height = 22;
    REBARBANDINFOA info = {};
    info.cbSize = AFX_REBARBANDINFO_SIZE;
    info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    info.cyChild = info.cyMinChild = info.cyMaxChild = (UINT)height;
    info.cxMinChild = 0;
    info.cxIdeal = (UINT)ideal;
    rebar.SendMessage(RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&info);
}

// Tries the registry's links folder name under the favorites folder first, then the fixed names in
// list order; the first folder that can be entered is returned with a trailing backslash, else an
// empty string.
CString CFavorites::FindLinksFolder(const CString& favoritesFolder)
{
    CString favorites = WithBackslash(favoritesFolder);
    char name[260] = "";
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Toolbar", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        // One byte is held back and cleared below because the value read need not end in a
        // terminator.
        DWORD size = sizeof name - 1, type = 0;
        if (::RegQueryValueExA(key, "LinksFolderName", nullptr, &type, (BYTE*)name, &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            name[0] = '\0';
        name[sizeof name - 1] = '\0';
        ::RegCloseKey(key);
    }
    if (name[0]) {
        CString path = WithBackslash(favorites + name);
        if (CanEnterFolder(path)) return path;
    }
    static const char* const kNames[] = {"链接\\", "Links\\", "\xB3\x73\xB5\xB2\\", "links\\", "\xDF\x42\xBD\x59\\"};
    for (const char* n : kNames) {
        CString path = favorites + n;
        if (CanEnterFolder(path)) return path;
    }
    return CString();
}

// Both paths get a trailing backslash and compare without case; a leading ".\" in LinkPath stands
// for the program folder. An empty LinkPath or folder is never the links folder.
BOOL CFavorites::IsLinksFolder(const CString& folderPath)
{
    CFrameOptions& options = Options();
    if (options.m_strLinkPath.IsEmpty() || folderPath.IsEmpty()) return FALSE;
    CString links = options.m_strLinkPath;
    if (links.Left(2) == ".\\") links = m_frame.ProgramFolder() + links.Mid(2);
    return WithBackslash(links).CompareNoCase(WithBackslash(folderPath)) == 0;
}

// Order matters: the old records and items after the fixed ones go first, then both bars are
// emptied, the links path is settled, and only then is the menu rebuilt from the root with
// GUID_NULL as parent.
void CFavorites::RebuildFavoritesMenu()
{
    Guarded("CFavorites::RebuildFavoritesMenu", [&] {
        HMENU menu = GetFavoritesMenu();
        if (menu) {
            FreeOwnerDrawMenuItems(menu, kFavoritesFixedItems);
            while (::GetMenuItemCount(menu) > kFavoritesFixedItems)
                if (!::DeleteMenu(menu, kFavoritesFixedItems, MF_BYPOSITION)) break;
        }
        CString folder;
        // Without a favorites folder the menu stays emptied but both bars keep their buttons.
        if (!GetFavoritesFolder(folder) || folder.IsEmpty()) return;
        ClearFavoritesBar(m_host.LinksBar(), ID_VIEW_LINKS);
        ClearFavoritesBar(m_host.FavoritesBar(), ID_VIEW_FAVBAR);
        // Must come before BuildFavoritesMenu, because IsLinksFolder reads m_strLinkPath to decide
        // which folder feeds the links bar.
        if (Options().m_bUseDefaultLinkPath) Options().m_strLinkPath = FindLinksFolder(folder);
        m_favoritesMenuTexts.RemoveAll();
        m_nFavoriteNumber = 0;
        m_linksBarTexts.RemoveAll();
        m_favoritesBarTexts.RemoveAll();
        int folderButtons = 0;
        // Without a favorites popup nothing is built, so the bars stay empty too.
        if (menu) m_nFavoriteNumber = BuildFavoritesMenu(folder, 0, menu, TRUE, GUID_NULL, &folderButtons);
        for (CHalvexCustomToolbar* bar : {&m_host.LinksBar(), &m_host.FavoritesBar()}) {
            if (!bar->m_hWnd) continue;
            bar->SetDragMode(TRUE);
            bar->CreateButtonRecords();
        }
    });
}

// ---- one menu ------------------------------------------------------------------------------

int CFavorites::BuildFavoritesMenu(const CString& folderPath, int number, HMENU menu, BOOL topLevel,
                                   const GUID& parent, int* folderButtons)
{
    // Returns number unchanged so the caller's command numbering goes on.
    if (!menu || folderPath.IsEmpty()) return number;
    CString folder = WithBackslash(folderPath);
    CString root;
    GetFavoritesFolder(root);
    root = WithBackslash(root);
    // The root gets an empty name, which ScanFolder takes as the root folder.
    CString name = folder.CompareNoCase(root) == 0 ? CString() : LastComponent(folder);
    const BOOL links = IsLinksFolder(folder);

    CPtrArray* list = nullptr;
    // Each build opens its own database object for this one scan: construct, Init, scan, Close.
    if (PathExists(folder)) {
        CFavoritesDb db;
        db.Init();
        // Hidden items are shown only when the option is exactly 1.
        db.m_bShowHidden = Options().m_bShowHiddenFav == 1;
        db.m_hOwner = FrameWindow();
        list = db.ScanFolder(name, parent, folder);
        db.Close();
        if (!list) WriteLog("收藏夹没有找到文件", 0);
    }
    if (list) {
        for (int i = 0; i < list->GetSize(); ++i) {
            auto* entry = (FavoriteEntry*)list->GetAt(i);
            if (entry->isdir)
                AddFavoriteFolderItem(folder, topLevel, links, menu, number, entry, topLevel ? 1 : 0, folderButtons);
            else
                AddFavoriteFileItem(folder, topLevel, links, menu, number, entry, topLevel ? 1 : 0, nullptr);
            // A links folder built inline returns the advanced number through the reference, and
            // every entry then takes one more number.
            ++number;
        }
        DeleteFavoriteList(list);
    }
    // Only the top level gets the two foreign folders, each only when its path exists; they have
    // no id, orderid -1 and no folder path, and do not advance number.
    if (topLevel) {
        const struct
        {
            CString path;
            const char* name;
            int cls;
        } foreign[] = {{Get360BookmarksPath(), kFolderName360, kClass360},
                       {GetMaxthonFavoritesPath(), kFolderNameMaxthon, kClassMaxthon}};
        for (const auto& f : foreign) {
            if (f.path.IsEmpty() || !PathExists(f.path)) continue;
            FavoriteEntry entry;
            CopyFieldText(entry.urlname, sizeof entry.urlname, f.name);
            entry.isdir = 1;
            entry.orderid = -1;
            AddFavoriteFolderItem(CString(), TRUE, FALSE, menu, number, &entry, f.cls, folderButtons);
        }
    }
    // The second argument is not read by SplitMenuColumns.
    if (!g_bSingleMenu) SplitMenuColumns(menu, 2);
    if (links) FitBarBand(ID_VIEW_LINKS);
    if (topLevel) FitBarBand(ID_VIEW_FAVBAR);
    return number;
}

// A links folder is built at once, so its files become links-bar buttons now; any other folder
// gets a disabled placeholder item whose record holds the folder path, filled by
// FillFavoritesPlaceholder when the popup is first opened.
void CFavorites::AddFavoriteFolderItem(const CString& folderPath, BOOL topLevel, BOOL linksFolder, HMENU menu,
                                       int& number, FavoriteEntry* entry, int cls, int* folderButtons)
{
    if (!entry || !entry->urlname[0] || !menu) return;
    const BOOL foreign = cls == kClass360 || cls == kClassMaxthon;
    // The other browsers' folders have no folder path: their placeholder names the browser.
    CString path = foreign ? CString(entry->urlname) : folderPath + entry->urlname + "\\";
    HMENU sub = ::CreatePopupMenu();
    if (!sub) return;
    if (!foreign && IsLinksFolder(path)) {
        // Its items become links-bar buttons now.
        number = BuildFavoritesMenu(path, number, sub, FALSE, entry->id, folderButtons);
    } else {
        int image = strcmp(entry->urlname, kMobileFolderName) == 0 ? 4 : -1;
        COwnerDrawMenuItem* holder =
            NewFavoriteRecord(path, &m_host.FavoriteIcons(), image, entry->id, entry->pid, entry->orderid, cls, TRUE, folderPath);
        // m_nOwner[2] set to 0 is the mark IsFavoritesPlaceholder looks for.
        holder->m_nOwner[2] = 0;
        if (!::AppendMenuA(sub, MF_OWNERDRAW | MF_DISABLED | MF_GRAYED, 0, (LPCSTR)holder)) delete holder;
    }
    CString text = entry->urlname;
    CutMenuText(text);
    const int image = cls == kClass360 ? 3 : cls == kClassMaxthon ? 4 : 0;
    COwnerDrawMenuItem* record =
        NewFavoriteRecord(text, &m_host.FavoriteIcons(), image, entry->id, entry->pid, entry->orderid, cls, TRUE, folderPath);
    // On failure the submenu's records and the submenu itself are freed, since nothing else owns
    // them.
    if (!::AppendMenuA(menu, MF_POPUP | MF_OWNERDRAW, (UINT_PTR)sub, (LPCSTR)record)) {
        delete record;
        FreeOwnerDrawMenuItems(sub, 0);
        ::DestroyMenu(sub);
        return;
    }
    // A folder item's m_nID is its position in the menu, not a command id.
    record->m_nID = (UINT)::GetMenuItemCount(menu) - 1;
    SetDragDropStyle(sub);
    m_favoritesMenuTexts.Add(text);

    // Lazily filled menus pass null here, so only folders met during the full rebuild get bar
    // buttons.
    if (!folderButtons) return;
    const int barImage = g_bCompactFavBar ? I_IMAGENONE : image;
    if (linksFolder) {
        // Folder buttons take ids from a fixed range; once it is used up further folders get no
        // button.
        UINT id = ID_LINKS_FOLDER_FIRST + (UINT)*folderButtons;
        if (id > ID_LINKS_FOLDER_LAST) return;
        AddBarButton(m_host.LinksBar(), m_linksBarTexts, id, CutBarText(entry->urlname, kLinksFolderTextMax), barImage,
                     record, sub);
        ++*folderButtons;
    } else if (topLevel && (cls == 1 || foreign)) {
        UINT id = ID_FAVBAR_FOLDER_FIRST + (UINT)*folderButtons;
        if (id > ID_FAVBAR_FOLDER_LAST) return;
        AddBarButton(m_host.FavoritesBar(), m_favoritesBarTexts, id, CutBarText(entry->urlname, kFavBarTextMax),
                     barImage, record, sub);
        ++*folderButtons;
    }
}

void CFavorites::AddFavoriteFileItem(const CString& folderPath, BOOL topLevel, BOOL linksFolder, HMENU menu,
                                     int number, FavoriteEntry* entry, int cls, const ForeignFavorite* foreign)
{
    if (!menu || (!entry && !foreign)) return;
    // Command ids follow the running number: number 5 gives ID_FAVORITE_FIRST + 5; a number
    // outside the range adds no item.
    const UINT id = ID_FAVORITE_FIRST + (UINT)number;
    if (number < 0 || id > ID_FAVORITE_LAST) return;
    CString target, display;
    if (foreign) {
        target = foreign->url;
        display = foreign->title;
    } else {
        target = folderPath + entry->urlname;
        display = entry->urlname;
        // Drops the last four characters, the extension: "News.url" shows as "News"; a name of
        // four bytes or fewer shows empty.
        display = display.GetLength() > 4 ? display.Left(display.GetLength() - 4) : CString();
    }
    int image = 1;
    CString address;
    // Only .url targets get a site icon, with image 1 as fallback and no download; other files
    // keep image 1.
    if (EndsWithNoCase(target, ".url")) {
        // The scan has read the file's address already.
        address = entry && entry->url ? CString(entry->url) : ReadInternetShortcutUrl(target);
        image = m_host.FaviconIndex(address, m_host.FavoriteIcons().GetSafeHandle(), &m_host.FavoriteIconCache(), 1,
                                    FALSE);
    } else if (foreign) {
        address = target;
    }
    CString text = display;
    CutMenuText(text);
    GUID none = GUID_NULL;
    COwnerDrawMenuItem* record = NewFavoriteRecord(text, &m_host.FavoriteIcons(), image, entry ? entry->id : none,
                                                   entry ? entry->pid : none, entry ? entry->orderid : -1, cls,
                                                   FALSE, folderPath);
    SetOwnerDrawItemTarget(target, record);
    record->m_nID = id;
    if (!::AppendMenuA(menu, MF_OWNERDRAW, id, (LPCSTR)record)) {
        delete record;
        return;
    }
    SetDragDropStyle(menu);
    m_favoritesMenuTexts.Add(text);

    const int barImage = g_bCompactFavBar ? I_IMAGENONE : image;
    // Bar buttons go to the links bar for every links-folder file, and to the favorites bar for
    // top-level files only when FavShowUrl is on; foreign items never get one.
    if (linksFolder && !foreign)
        AddBarButton(m_host.LinksBar(), m_linksBarTexts, id, CutBarText(display, kFavBarTextMax), barImage, record,
                     nullptr);
    else if (topLevel && Options().m_bFavShowUrl && !foreign)
        AddBarButton(m_host.FavoritesBar(), m_favoritesBarTexts, id, CutBarText(display, kFavBarTextMax), barImage,
                     record, nullptr);
}

void CFavorites::FillFavoritesPlaceholder(HMENU popup)
{
    COwnerDrawMenuItem* holder = nullptr;
    if (!IsFavoritesPlaceholder(popup, &holder)) return;
    // The holder's text is the folder path BuildFavoritesMenu reads below, so the holder is
    // deleted only after the fill; the item's data is cleared before the item is deleted.
    Guarded("CFavorites::FillFavoritesPlaceholder", [&] {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_DATA;
        mii.dwItemData = 0;
        ::SetMenuItemInfoA(popup, 0, TRUE, &mii);
        ::DeleteMenu(popup, 0, MF_BYPOSITION);
        const int cls = holder->m_nOwner[1];
        if (cls == kClass360 || cls == kClassMaxthon) {
            FillForeignFavorites(popup, cls);
        } else {
            GUID id;
            GetFavItemId(holder, id);
            // Numbering goes on from m_nFavoriteNumber so the new items' command ids do not clash
            // with items already built.
            m_nFavoriteNumber = BuildFavoritesMenu(holder->m_pszText, m_nFavoriteNumber, popup, FALSE, id, nullptr);
        }
    });
    delete holder;
}

void CFavorites::FillForeignFavorites(HMENU popup, int cls)
{
    // The popup is emptied fully, records first, before the bookmarks are read.
    FreeOwnerDrawMenuItems(popup, 0);
    while (::GetMenuItemCount(popup) > 0)
        if (!::DeleteMenu(popup, 0, MF_BYPOSITION)) break;
    std::vector<ForeignFavorite> items;
    if (cls == kClass360)
        Read360Bookmarks(Get360BookmarksPath(), items);
    else
        ReadMaxthonFavorites(GetMaxthonFavoritesPath(), items);
    for (const ForeignFavorite& f : items) {
        // Read only: no id, no drag, no bar button.
        AddFavoriteFileItem(CString(), FALSE, FALSE, popup, m_nFavoriteNumber, nullptr, -1, &f);
        // The number advances even when an item was skipped for being past the id range.
        ++m_nFavoriteNumber;
    }
}

// Item height is the menu font's height of "Texthgp" plus 4, at least 20, cached in statics keyed
// by the whole LOGFONT; each break position gets MFT_MENUBARBREAK.
void SplitMenuColumns(HMENU menu, int)
{
    if (!menu) return;
    int height = 20;
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    // The height is measured once for each menu font (menus are split by the hundred).
    static LOGFONTA s_measuredFont;
    static int s_measuredHeight = 0;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        if (s_measuredHeight && memcmp(&s_measuredFont, &metrics.lfMenuFont, sizeof s_measuredFont) == 0) {
            height = s_measuredHeight;
        } else {
            HDC dc = ::GetDC(nullptr);
            HFONT font = ::CreateFontIndirectA(&metrics.lfMenuFont);
            HGDIOBJ old = ::SelectObject(dc, font);
            SIZE size = {};
            // A measured height of 16 keeps 20 (16 + 4 is not above 20); 18 gives 22.
            if (::GetTextExtentPoint32A(dc, "Texthgp", 7, &size) && size.cy + 4 > height) height = size.cy + 4;
            ::SelectObject(dc, old);
            ::DeleteObject(font);
            ::ReleaseDC(nullptr, dc);
            s_measuredFont = metrics.lfMenuFont;
            s_measuredHeight = height;
        }
    }
    // Usable height is the screen less four caption heights: 1080 and 23 give 988, so with
    // 22-pixel items per is 44.
    int usable = ::GetSystemMetrics(SM_CYSCREEN) - 4 * ::GetSystemMetrics(SM_CYCAPTION);
    for (int position : ComputeColumnBreaks(::GetMenuItemCount(menu), height, usable)) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE;
        if (!::GetMenuItemInfoA(menu, (UINT)position, TRUE, &mii)) continue;
        mii.fType |= MFT_MENUBARBREAK;
        ::SetMenuItemInfoA(menu, (UINT)position, TRUE, &mii);
    }
}
