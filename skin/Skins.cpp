// The window's half of skins and themes: the theme folders, the Skins menu, the skin bitmaps
// of the bars and the theme's colours.
#include "skin/Skins.h"
#include "common/Options.h"
#include "controls/OwnerDrawMenu.h"
#include "common/FrameSeam.h"
#include "res/frame_res.h"
#include <new>
#include <vector>
#include "common/Paths.h"
#include "common/Guard.h"

// The options live in the frame seam; every theme key read or written here goes through this
// reference.
CFrameOptions& CSkins::Options() { return m_frame.FrameOptions(); }

HWND CSkins::FrameWindow()
{
    // Null when the seam has no frame window yet, so callers that redraw or own a popup menu must
    // cope with a null handle.
    CWnd* frame = m_frame.GetFrameWnd();
    return frame ? frame->m_hWnd : nullptr;
}

CString CSkins::GetProgramThemeFolder() { return m_frame.ProgramFolder(); }

CString CSkins::GetSystemThemeFolder()
{
    // A folder set on the object wins; only an empty one falls back to the Windows theme folder.
    if (!m_strSystemThemeFolder.IsEmpty()) return m_strSystemThemeFolder;
    return GetWindowsThemeFolder();
}

BOOL CSkins::FindThemeEntryByNumber(int n, CThemeRecord& record, CThemeEntry*& entry, int& location)
{
    entry = nullptr;
    location = 0;
    if (n < 1) return FALSE;
    // remaining counts down across the theme files in walk order. Example: n = 5 with
    // program-folder files holding 3 and 4 entries; the first leaves remaining at 2, and the
    // second yields its entries[1].
    int remaining = n;
    auto count = [&](const CString& path, const CString&) -> BOOL {
        // A file that cannot be read adds no entries, so it takes no numbers, as in
        // AppendThemePopups.
        if (!ReadThemeFile(path, record)) return TRUE;
        int have = (int)record.m_entries.size();
        if (remaining > have) {
            remaining -= have;
            return TRUE;
        }
        // entry points into record, which the next file's read would refill; returning FALSE here
        // ends the walk so entry stays valid.
        entry = record.m_entries[(size_t)(remaining - 1)].get();
        return FALSE;
    };
    // The program folder is counted first, sub-folders included, in the same order FillSkinsMenu
    // numbers its items.
    WalkThemeFiles(GetProgramThemeFolder(), TRUE, count);
    if (entry) return TRUE;
    // location becomes 1 before the second walk, so it stays 0 only when the entry was found in
    // the program folder.
    location = 1;
    WalkThemeFiles(GetSystemThemeFolder(), TRUE, count);
    return entry != nullptr;
}

// ---- Owner-drawn items of the Skins menu ----------------------------------------------------

namespace {

COwnerDrawMenuItem* NewMenuRecord(const char* text, CImageList* images, UINT id)
{
    // Allocation failure gives null, which AppendOwnerDrawn treats as a failed append.
    COwnerDrawMenuItem* item = new (std::nothrow) COwnerDrawMenuItem;
    if (!item) return nullptr;
    item->m_pImageList = images;
    item->m_nImage = -1;
    item->m_nID = id;
    // A null text leaves the record without text; FillSkinsMenu uses this for its separator.
    if (text) SetOwnerDrawItemText(text, item);
    return item;
}

// Appends an owner-drawn item carrying its record: a command (id), a popup (submenu) or,
// with neither, a separator. The record is freed again when the item cannot be appended.
BOOL AppendOwnerDrawn(HMENU menu, UINT id, HMENU submenu, COwnerDrawMenuItem* item)
{
    if (!item) return FALSE;
    // Zeroed so that only the fields named in fMask are read by the menu.
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    mii.fType = MFT_OWNERDRAW;
    mii.dwItemData = (ULONG_PTR)item;
    if (submenu) {
        mii.fMask |= MIIM_SUBMENU;
        mii.hSubMenu = submenu;
    } else if (id == 0) {
        mii.fType |= MFT_SEPARATOR;
    } else {
        mii.fMask |= MIIM_ID;
        mii.wID = id;
    }
    // Inserted by position at the current count, i.e. appended. On success the menu holds the
    // record until FreeOwnerDrawMenuItems frees it; on failure it is freed here.
    if (::InsertMenuItemA(menu, (UINT)::GetMenuItemCount(menu), TRUE, &mii)) return TRUE;
    delete item;
    return FALSE;
}

// Removes every item of the menu, freeing the records of owner-drawn items (submenus too).
void EmptyMenu(HMENU menu)
{
    // Records are freed while the items are still there to reach them; deleting first would lose
    // the pointers.
    FreeOwnerDrawMenuItems(menu, 0);
    while (::GetMenuItemCount(menu) > 0)
        if (!::DeleteMenu(menu, 0, MF_BYPOSITION)) break;
}

// Appends one popup per theme file of the folder (with sub-folders), numbering the entries
// from nextId on; stops when the Skins ids run out.
void AppendThemePopups(CSkins& skins, const CFrameOptions& options, HMENU menu, const CString& folder,
                       UINT& nextId)
{
    WalkThemeFiles(folder, TRUE, [&](const CString& path, const CString& name) -> BOOL {
        // Checked before each file so that no file is read once the ids are exhausted.
        if (nextId > ID_SKIN_LAST) return FALSE;
        CThemeRecord record;
        if (!ReadThemeFile(path, record)) return TRUE;
        HMENU popup = ::CreatePopupMenu();
        if (!popup) return TRUE;
        for (const auto& entry : record.m_entries) {
            if (nextId > ID_SKIN_LAST) break;
            CString text;
            // The item text is the entry's scheme followed by its size in parentheses.
            text.Format("%s(%s)", (const char*)entry->m_strScheme, (const char*)entry->m_strSize);
            // An id stays taken even when its item cannot be appended: the commands count
            // entries in the same order.
            if (AppendOwnerDrawn(popup, nextId, nullptr, NewMenuRecord(text, &skins.m_imgMenu, nextId)) &&
                name.CompareNoCase(options.m_strSkinFile) == 0 && entry->m_strIniName == options.m_strSkinIni &&
                entry->m_strSize == options.m_strSkinFontSize)
                ::CheckMenuItem(popup, nextId, MF_BYCOMMAND | MF_CHECKED);
            ++nextId;
        }
        // The popup's title is the file name up to its first dot, so "name.v2.theme" gives "name".
        CString title = name;
        int dot = title.Find('.');
        if (dot >= 0) title = title.Left(dot);
        // A popup's record carries its position in the menu, not a command id.
        UINT position = (UINT)::GetMenuItemCount(menu);
        // A popup that cannot be appended is owned by nothing, so its records are freed and it is
        // destroyed. A file with no entries still gets an empty popup.
        if (!AppendOwnerDrawn(menu, 0, popup, NewMenuRecord(title, &skins.m_imgMenu, position))) {
            EmptyMenu(popup);
            ::DestroyMenu(popup);
        }
        // FALSE ends the walk once the ids are used up.
        return nextId <= ID_SKIN_LAST;
    });
}

}  // namespace

// ---- Bitmap skins -------------------------------------------------------------------------------

namespace {

BOOL IsExistingFile(const CString& path)
{
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsExistingFolder(const CString& path)
{
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The skin folder, with a trailing backslash.
CString SkinFolder()
{
    // A configured skin folder wins; otherwise the program folder's "skin" subfolder is used.
    CString folder = ProgramPaths().skinFolder;
    if (folder.IsEmpty()) folder = ProgramPaths().programFolder + "skin\\";
    return FolderWithBackslash(folder);
}

}  // namespace

void CSkins::ReadSkinName()
{
    CFrameOptions& options = Options();
    // Only the SkinName row is loaded. A name whose folder is missing, say "blue" with no
    // skin\blue\, becomes "default"; the default folder itself is not checked.
    if (const OptionRow* row = FindOptionOf(&CFrameOptions::m_strSkinName)) LoadOption(*row, &options);
    if (!IsExistingFolder(SkinFolder() + options.m_strSkinName + "\\")) options.m_strSkinName = "default";
}

HBITMAP CSkins::LoadSkinBitmap(const char* fileName)
{
    // Null or empty names load nothing.
    if (!fileName || !*fileName) return nullptr;
    CString folder = SkinFolder();
    CString path = folder + Options().m_strSkinName + "\\" + fileName;
    // The fallback is per file: a skin lacking one bitmap borrows that file from the default skin.
    if (!IsExistingFile(path)) {
        path = folder + "default\\" + fileName;
        if (!IsExistingFile(path)) return nullptr;
    }
    // Loaded from the file as a DIB section at its own size; the caller deletes the handle.
    return (HBITMAP)::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                                 LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
}

BOOL CSkins::CreateSkinImageList(CImageList& list, int size, int count, const char* fileName,
                                 const char* secondFile)
{
    // The old list is destroyed first, so the handle changes; lists already handed to other
    // windows are renewed with RenewSkinImageList instead.
    list.DeleteImageList();
    // count only reserves room; the list grows by one image at a time beyond it.
    if (!list.Create(size, size, ILC_COLORDDB | ILC_MASK, count, 1)) return FALSE;
    for (const char* name : {fileName, secondFile}) {
        if (!name) continue;
        if (HBITMAP bitmap = LoadSkinBitmap(name)) {
            // The bitmap is cut into size-wide images, with the mask colour transparent; the list
            // keeps its own copy, so the bitmap is deleted at once.
            list.Add(bitmap, kSkinMaskColor);
            ::DeleteObject(bitmap);
        }
    }
    // TRUE even when neither bitmap was found and the list stays empty.
    return TRUE;
}

namespace {

// Appends a picture that shows nothing (the mask colour all over); -1 when it cannot.
int AddBlankImage(HIMAGELIST list, int size)
{
    // The blank bitmap is made compatible with the screen so that it matches the list's
    // device-dependent colour format.
    HDC screen = ::GetDC(nullptr);
    HDC dc = screen ? ::CreateCompatibleDC(screen) : nullptr;
    HBITMAP blank = screen ? ::CreateCompatibleBitmap(screen, size, size) : nullptr;
    int added = -1;
    if (dc && blank) {
        // The bitmap is selected only while it is filled, and is deselected before
        // ImageList_AddMasked reads it.
        HGDIOBJ old = ::SelectObject(dc, blank);
        HBRUSH brush = ::CreateSolidBrush(kSkinMaskColor);
        RECT all = {0, 0, size, size};
        if (brush) {
            ::FillRect(dc, &all, brush);
            ::DeleteObject(brush);
        }
        ::SelectObject(dc, old);
        added = ImageList_AddMasked(list, blank, kSkinMaskColor);
    }
    if (blank) ::DeleteObject(blank);
    if (dc) ::DeleteDC(dc);
    if (screen) ::ReleaseDC(nullptr, screen);
    return added;
}

}  // namespace

BOOL CSkins::RenewSkinImageList(CImageList& list, int size, int count, const char* fileName, const char* secondFile,
                                int& skinImages)
{
    // A list without a handle has never been given to anyone, so it is simply created.
    HIMAGELIST h = list.m_hImageList;
    if (!h) {
        BOOL made = CreateSkinImageList(list, size, count, fileName, secondFile);
        skinImages = made ? list.GetImageCount() : 0;
        return made;
    }
    const int total = ImageList_GetImageCount(h);
    // The recorded skin count is clamped into 0..total. For example, 30 recorded with 25 images
    // present gives 25.
    const int skin = skinImages < 0 ? 0 : skinImages > total ? total : skinImages;
    // The images added after the skin's pictures wait aside while those are replaced.
    std::vector<HICON> added;
    // Every image after the skin's pictures is copied out as an icon before the list is cleared; a
    // null icon is handled when they are put back.
    for (int i = skin; i < total; ++i) added.push_back(ImageList_GetIcon(h, i, ILD_NORMAL));
    // Index -1 removes all images but keeps the handle other windows hold.
    ImageList_Remove(h, -1);
    for (const char* name : {fileName, secondFile}) {
        if (!name) continue;
        if (HBITMAP bitmap = LoadSkinBitmap(name)) {
            ImageList_AddMasked(h, bitmap, kSkinMaskColor);
            ::DeleteObject(bitmap);
        }
    }
    // With nothing to restore, the skin count is whatever the new bitmaps gave.
    if (added.empty()) {
        skinImages = ImageList_GetImageCount(h);
        return TRUE;
    }
    // Their indexes are known to their users: the new skin's pictures take the places the old
    // one's had, as many as there were, and the added images follow at their places.
    if (ImageList_GetImageCount(h) > skin) ImageList_SetImageCount(h, (UINT)skin);
    while (ImageList_GetImageCount(h) < skin)
        if (AddBlankImage(h, size) < 0) break;
    for (HICON icon : added) {
        // An icon that cannot be restored becomes a blank, so the icons after it keep their
        // indexes.
        if (!icon || ImageList_AddIcon(h, icon) < 0) AddBlankImage(h, size);
        if (icon) ::DestroyIcon(icon);
    }
    skinImages = skin;
    return TRUE;
}

void CSkins::LoadTabImages(HWND tabStrip)
{
    // Both tab lists come from the same bitmap; only the strip's list is given to the control.
    RenewSkinImageList(m_imgTabStrip, 16, 11, "TaskBar.bmp", nullptr, m_nTabStripSkinImages);
    RenewSkinImageList(m_imgTabIcons, 16, 10, "TaskBar.bmp", nullptr, m_nTabIconsSkinImages);
    if (tabStrip && ::IsWindow(tabStrip))
        TabCtrl_SetImageList(tabStrip, m_imgTabStrip.GetSafeHandle());
}

void CSkins::LoadMenuImages()
{
    RenewSkinImageList(m_imgFavIcons, 16, 2, "FavBar.bmp", nullptr, m_nFavIconsSkinImages);
    // The menu list holds the 16-pixel toolbar pictures followed by the menu pictures.
    RenewSkinImageList(m_imgMenu, 16, 80, "MainTool16.bmp", "MainMenu.bmp", m_nMenuSkinImages);
}

void CSkins::ReloadSkinImages()
{
    // The host renews the favorites bars, address bar, search strip and status bar itself.
    LoadTabImages(m_host.TabStripWindow());
    LoadMenuImages();
    m_host.ReloadBarImages();
    // The lists kept their handles: what holds them shows the new pictures once redrawn.
    if (HWND frame = FrameWindow())
        ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

int LoadAddressBarImages(CSkins& skins, CAddressBarImages& images, HWND addressBox, HWND searchBox,
                         HWND toolBar, CStringArray* toolIconPaths)
{
    // The address box shows its items' icons, the search box none.
    const DWORD kHideEditImage = CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT;
    // The mask names both style bits; the address box gets them cleared, the search box set.
    if (addressBox && ::IsWindow(addressBox)) ::SendMessageA(addressBox, CBEM_SETEXTENDEDSTYLE, kHideEditImage, 0);
    if (searchBox && ::IsWindow(searchBox))
        ::SendMessageA(searchBox, CBEM_SETEXTENDEDSTYLE, kHideEditImage, kHideEditImage);

    // The address box's site icons follow the skin's pictures in its list.
    skins.RenewSkinImageList(images.m_imgAddress, 16, 4, "FavBar.bmp", nullptr, images.m_nAddressSkinImages);
    // These three lists are recreated with new handles and are given to the toolbar again below;
    // the tool icons are appended to the button list after its skin pictures.
    skins.CreateSkinImageList(images.m_imgButtons, 24, 17, "MainTool24.bmp");
    skins.CreateSkinImageList(images.m_imgDisabled, 24, 17, "MainTool24dis.bmp");
    skins.CreateSkinImageList(images.m_imgHot, 24, 17, "MainTool24hot.bmp");
    if (addressBox && ::IsWindow(addressBox))
        ::SendMessageA(addressBox, CBEM_SETIMAGELIST, 0, (LPARAM)images.m_imgAddress.GetSafeHandle());

    int failed = 0;
    for (int i = 0; toolIconPaths && i < toolIconPaths->GetSize(); ++i) {
        CString& iconPath = (*toolIconPaths)[i];
        if (iconPath.IsEmpty()) continue;
        // A ".\" prefix is replaced by the program folder as GetProgramThemeFolder returns it;
        // other paths are used as they are.
        CString file = iconPath.Left(2) == ".\\" ? skins.GetProgramThemeFolder() + iconPath.Mid(2) : iconPath;
        HICON icon = (HICON)::LoadImageA(nullptr, file, IMAGE_ICON, 16, 16, LR_LOADFROMFILE);
        int added = icon ? images.m_imgButtons.Add(icon) : -1;
        if (icon) ::DestroyIcon(icon);
        if (added < 0) {
            // The emptied path is skipped on the next load, and the caller reduces its tool-icon
            // count by the returned number.
            iconPath.Empty();
            ++failed;
        }
    }

    // The toolbar needs the new handles because CreateSkinImageList replaced the old lists.
    if (toolBar && ::IsWindow(toolBar)) {
        ::SendMessageA(toolBar, TB_SETIMAGELIST, 0, (LPARAM)images.m_imgButtons.GetSafeHandle());
        ::SendMessageA(toolBar, TB_SETDISABLEDIMAGELIST, 0, (LPARAM)images.m_imgDisabled.GetSafeHandle());
        ::SendMessageA(toolBar, TB_SETHOTIMAGELIST, 0, (LPARAM)images.m_imgHot.GetSafeHandle());
    }
    return failed;
}

// ---- Themes and the Skins menu ------------------------------------------------------------------

void CSkins::FillSkinsMenu(HMENU menu)
{
    // A null or destroyed menu is left alone.
    if (!menu || !::IsMenu(menu)) return;
    EmptyMenu(menu);
    // One counter runs through both folders, program folder first, so id - ID_SKIN_FIRST + 1 is
    // the number FindThemeEntryByNumber counts to.
    UINT nextId = ID_SKIN_FIRST;
    AppendThemePopups(*this, Options(), menu, GetProgramThemeFolder(), nextId);
    // A separator between the two folders' popups.
    AppendOwnerDrawn(menu, 0, nullptr, NewMenuRecord(nullptr, nullptr, 0));
    AppendThemePopups(*this, Options(), menu, GetSystemThemeFolder(), nextId);
}

void CSkins::OnMenuButton(UINT id)
{
    // Positions in the main menu of the File, View, Tools and Skins popups, indexed by id -
    // ID_ADDRBAR_FILE_MENU; the range check below keeps the index within these four.
    static const int kPositions[] = {0, 2, 5, kSkinsMenuPosition};
    if (id < ID_ADDRBAR_FILE_MENU || id > ID_ADDRBAR_SKINS_MENU) return;
    // The menu bar's menu is the main menu; the frame itself shows none.
    CMenu* main = m_frame.GetMainMenu();
    HMENU mainMenu = main ? main->GetSafeHmenu() : nullptr;
    HMENU popup = mainMenu ? ::GetSubMenu(mainMenu, kPositions[id - ID_ADDRBAR_FILE_MENU]) : nullptr;
    if (!popup) return;
    // The Skins popup is refilled each time it opens, so theme files added since then appear.
    if (id == ID_ADDRBAR_SKINS_MENU) FillSkinsMenu(popup);

    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // The popup's bottom edge goes to the address bar's bottom (the cursor's height when
    // the bar is missing).
    int bottom = cursor.y;
    HWND bar = m_host.AddressBarWindow();
    RECT barRect;
    if (bar && ::IsWindow(bar) && ::GetWindowRect(bar, &barRect)) bottom = barRect.bottom;
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_LEFTBUTTON, cursor.x, bottom, 0,
                     FrameWindow(), nullptr);
}

void CSkins::OnSkinCommand(UINT id)
{
    if (id < ID_SKIN_FIRST || id > ID_SKIN_LAST) return;
    Guarded("CSkins::OnSkinCommand", [&] {
        CThemeRecord record;
        CThemeEntry* entry = nullptr;
        int location = 0;
        // Turns the id into an entry number from 1: ID_SKIN_FIRST gives 1, ID_SKIN_FIRST + 4 gives
        // 5.
        FindThemeEntryByNumber((int)(id - (ID_SKIN_FIRST - 1)), record, entry, location);
        CFrameOptions& options = Options();
        // 0 means the program folder and 1 the Windows theme folder, the values FindAndLoadSkin
        // accepts.
        options.m_bLocalSkins = location;
        if (entry) {
            // The file name is stored; FindAndLoadSkin matches it case-insensitively at the next
            // start.
            options.m_strSkinFile = record.GetFileName();
            XTPSkinManager()->LoadSkin(record.m_strPath, entry->m_strIniName);
            options.m_strSkinIni = entry->m_strIniName;
            options.m_strSkinFontSize = entry->m_strSize;
            RefreshAfterThemeChange();
        }
    });
    // Outside the guard, so the keys are written even when the lookup threw.
    WriteThemeSettings();
}

// The address bar's menu buttons and the Skins menu.
BEGIN_MESSAGE_MAP(CSkins, CCmdTarget)
    ON_COMMAND_RANGE(ID_ADDRBAR_FILE_MENU, ID_ADDRBAR_SKINS_MENU, OnMenuButton)
    ON_COMMAND_RANGE(ID_SKIN_FIRST, ID_SKIN_LAST, OnSkinCommand)
END_MESSAGE_MAP()

void CSkins::FindAndLoadSkin()
{
    Guarded("CSkins::FindAndLoadSkin", [&] {
        const CFrameOptions& options = Options();
        // Any value other than 0 or 1 loads no theme.
        if (options.m_bLocalSkins != 0 && options.m_bLocalSkins != 1) return;
        BOOL system = options.m_bLocalSkins == 1;
        // Sub-folders are walked only for the Windows theme folder here.
        WalkThemeFiles(system ? GetSystemThemeFolder() : GetProgramThemeFolder(), system,
                       [&](const CString& path, const CString& name) -> BOOL {
            if (name.CompareNoCase(options.m_strSkinFile) != 0) return TRUE;
            CThemeRecord record;
            if (!ReadThemeFile(path, record)) return TRUE;
            for (const auto& entry : record.m_entries) {
                if (entry->m_strIniName == options.m_strSkinIni &&
                    (options.m_strSkinFontSize.IsEmpty() || entry->m_strSize == options.m_strSkinFontSize)) {
                    // Colours are applied only when the load succeeds; either way the first
                    // matching entry ends the walk.
                    if (XTPSkinManager()->LoadSkin(path, options.m_strSkinIni)) ApplyThemeColors();
                    return FALSE;
                }
            }
            return TRUE;
        });
    });
}

void CSkins::ApplyThemeColors()
{
    HWND rebar = m_host.ReBarWindow();
    if (!rebar || !::IsWindow(rebar)) return;
    // Without a theme: the rebar's own defaults, and the system's colours for the bands.
    COLORREF face = CLR_NONE, text = CLR_NONE;
    CXTPPaintManager* paint = XTPPaintManager();
    // A paint manager is created when none exists, so its colours can be read.
    if (!paint) {
        paint = XTPCreatePaintManager();
        paint->RefreshMetrics();
    }
    if (XTPSkinManager()->IsSkinLoaded()) {
        face = paint->m_clrFace;
        text = paint->m_clrText;
    }
    ::SendMessageA(rebar, RB_SETBKCOLOR, 0, (LPARAM)face);
    ::SendMessageA(rebar, RB_SETTEXTCOLOR, 0, (LPARAM)text);
    // Bands take the rebar's colours when they are inserted; the existing ones are recoloured.
    int bands = (int)::SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0);
    for (int i = 0; i < bands; ++i) {
        REBARBANDINFOA band = {};
        // The version 6 structure size is used for the band info.
        band.cbSize = REBARBANDINFOA_V6_SIZE;
        band.fMask = RBBIM_COLORS;
        // Bands take CLR_DEFAULT where the rebar got CLR_NONE, i.e. the system colours.
        band.clrFore = text == CLR_NONE ? CLR_DEFAULT : text;
        band.clrBack = face == CLR_NONE ? CLR_DEFAULT : face;
        ::SendMessageA(rebar, RB_SETBANDINFOA, (WPARAM)i, (LPARAM)&band);
    }
}

void CSkins::RefreshAfterThemeChange()
{
    // The metrics are refreshed first so that ApplyThemeColors reads the new theme's colours.
    XTPCreatePaintManager()->RefreshMetrics();
    ApplyThemeColors();
    HWND frame = FrameWindow();
    if (!frame || !::IsWindow(frame)) return;
    const UINT kRedraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
    ::RedrawWindow(frame, nullptr, nullptr, kRedraw | RDW_ALLCHILDREN);
    // Each window directly under the MDI client is redrawn with its children as well.
    if (HWND client = m_host.MdiClientWindow()) {
        for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ::RedrawWindow(child, nullptr, nullptr, kRedraw | RDW_ALLCHILDREN);
    }
}

void CSkins::WriteThemeSettings()
{
    // The three string keys go through member pointers; the location integer is saved separately
    // below.
    for (CString CFrameOptions::*name : {&CFrameOptions::m_strSkinFile, &CFrameOptions::m_strSkinIni,
                                         &CFrameOptions::m_strSkinFontSize})
        SaveOptionOf(Options(), name);
    SaveOptionOf(Options(), &CFrameOptions::m_bLocalSkins);
}
