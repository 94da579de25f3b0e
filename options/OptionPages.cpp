// The rows of the options command. One table binds each control's value on a page to its
// option row (common/OptionTable.cpp): one Fill puts the running value into the page, one
// Apply, after OK, compares them and, for a value that differs, stores it where it lives,
// writes its key and runs what applies it. Values of another shape (folders, registry
// values, lists, the theme) are rows with code of their own. The rows run in the order they
// stand, which is the order of the writes to the profile.
#include "options/OptionPages.h"
#include "address/AddressInput.h"
#include "common/FrameSeam.h"
#include "common/NewWindowMode.h"
#include "common/Options.h"
#include "common/Paths.h"
#include "common/Registry.h"
#include "common/Utils.h"
#include "favorites/Favorites.h"
#include "filter/FiltersPart.h"
#include "gesture/GestureList.h"
#include "options/HomePage.h"
#include "session/GroupsPart.h"
#include "skin/Skins.h"
#include "view/ChildFrame.h"
#include <mbstring.h>
#include "common/Guard.h"

namespace {

// The system browser's main key, which holds both the script-debugger value and the animations
// value used below.
const char kIeMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kScriptDebuggerValue[] = "Disable Script Debugger";
// The machine-wide Run key; the value named by kRunValue under it is what RunsAtLogOn reads and
// ApplyRunAtLogOn writes or deletes.
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunValue[] = "Plenq浏览器";

// What a row works on: the pages, the frame's option values, the window and its host.
struct RowScope
{
    // References only: a scope is built for one Fill or Apply pass and must not outlive the
    // objects it names.
    COptionPages& pages;
    // The frame's option values, taken from frame.FrameOptions() when the pass starts; bound rows
    // compare against and store into these.
    CFrameOptions& values;
    IFrameSeam& frame;
    IOptionPagesHost& host;
};

// ---- Helpers ---------------------------------------------------------------------------------

void WriteTextKey(const char* key, const CString& text)
{
    // Writes under the Settings section; used for the skin and groups folder keys, which are not
    // members of the frame's values.
    WriteOptionText(OptionKey("Settings", key), text);
}

// The favorites menus and bars are built again at the next idle pass.
void MarkFavoritesChanged(RowScope& s) { s.host.Favorites().m_nFavoritesChanged = 1; }

bool EndsWithBackslash(const CString& text)
{
    // Empty text has no last character, so it never ends with a backslash.
    if (text.IsEmpty()) return false;
    const unsigned char* s = (const unsigned char*)text.GetString();
    // _mbsdec steps back over a whole multibyte character, so the trail byte of a double-byte
    // character that happens to equal the backslash byte is not mistaken for one.
    const unsigned char* last = _mbsdec(s, s + text.GetLength());
    // The last character is a backslash only when it is a single byte at the very end: for
    // "C:\Skins\" last points at the final byte and the test holds.
    return last && *last == '\\' && last == s + text.GetLength() - 1;
}

// Adds one backslash only when missing: "C:\Skins" becomes "C:\Skins\", while "C:\Skins\" comes
// back unchanged.
CString WithTrailingBackslash(const CString& text) { return EndsWithBackslash(text) ? text : text + "\\"; }

CString WithoutTrailingBackslash(const CString& text)
{
    // Drops exactly one byte, which EndsWithBackslash has just shown to be a lone backslash.
    return EndsWithBackslash(text) ? text.Left(text.GetLength() - 1) : text;
}

// The monitor window, when there is one, takes the transparency.
void ApplyMonitorTransparency(CWnd* monitor, int alpha)
{
    // Returns without change when there is no monitor or its window is already gone.
    HWND h = monitor ? monitor->GetSafeHwnd() : nullptr;
    if (!h || !::IsWindow(h)) return;
    // The layered extended style is added first, since SetLayeredWindowAttributes only works on a
    // layered window; the alpha is passed as a byte, 255 being opaque.
    LONG_PTR ex = ::GetWindowLongPtrA(h, GWL_EXSTYLE);
    ::SetWindowLongPtrA(h, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(h, 0, (BYTE)alpha, LWA_ALPHA);
}

// The File > New submenu of the main menu: the popup that holds the blank-page command.
HMENU FindNewSubmenu(HMENU menu, int depth = 0)
{
    // Null menus give null; depth above 2 stops the search, so popups up to three levels below the
    // starting menu are tested.
    if (!menu || depth > 2) return nullptr;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = ::GetSubMenu(menu, i);
        if (!sub) continue;
        // A popup matches when both the command NewWindowCommand gives for 0 and the one it gives
        // for 8 are found; GetMenuState returns (UINT)-1 for a command it cannot find.
        if (::GetMenuState(sub, NewWindowCommand(0), MF_BYCOMMAND) != (UINT)-1 &&
            ::GetMenuState(sub, NewWindowCommand(8), MF_BYCOMMAND) != (UINT)-1)
            return sub;
        // The search is depth first in menu order, so the first matching popup wins.
        if (HMENU inner = FindNewSubmenu(sub, depth + 1)) return inner;
    }
    return nullptr;
}

// The main menu's handle, or null.
HMENU MainMenuOf(IFrameSeam& frame)
{
    CMenu* menu = frame.GetMainMenu();
    return menu ? menu->m_hMenu : nullptr;
}

void MarkNewWindowDefault(IFrameSeam& frame, int choice)
{
    // The File menu is taken to be the main menu's first popup; without a main menu, nothing is
    // marked.
    HMENU main = MainMenuOf(frame);
    HMENU file = main ? ::GetSubMenu(main, 0) : nullptr;
    HMENU submenu = FindNewSubmenu(file);
    if (!submenu) return;
    // A choice without a command clears the default, since SetMenuDefaultItem with (UINT)-1 leaves
    // the popup with no default item.
    UINT command = NewWindowCommand(choice);
    if (command) ::SetMenuDefaultItem(submenu, command, FALSE);
    else ::SetMenuDefaultItem(submenu, (UINT)-1, FALSE);
}

// ---- What a changed value applies ------------------------------------------------------------

void ScriptDebuggerFollowsSilent(RowScope&)
{
    // Writes "yes" while g_bSilent is on and "no" otherwise; it runs only after the Silent row
    // took a changed value.
    WriteRegString(HKEY_CURRENT_USER, kIeMainKey, kScriptDebuggerValue, g_bSilent ? "yes" : "no");
}

// A locked home page is the system browser's start page of the moment.
void TakeLockedHomePage(RowScope& s)
{
    // Runs after the lock switch changed; when it is now on, the frame's locked page is read from
    // the start page (GetIeStartPage writes about:blank there first if it is empty), and turning
    // it off leaves the stored page alone.
    if (g_bLockHomepage) GetIeStartPage(s.frame.LockedHomePage());
}

void ShowMainTitle(RowScope& s)
{
    // Only the active child frame's window text changes: empty while the main title is forbidden,
    // else the child's own title; without an active child nothing happens.
    CChildFrame* child = s.frame.GetActiveChildFrame();
    if (child && child->GetSafeHwnd())
        ::SetWindowTextA(child->m_hWnd, s.values.m_bForbidMainTitle ? "" : child->m_strTitle.GetString());
}

void RebuildFavoritesAndGroups(RowScope& s)
{
    // Single-menu mode changes both menus: the favorites ones are rebuilt at the next idle pass,
    // the groups menu at once.
    MarkFavoritesChanged(s);
    s.host.Groups().BuildGroupsMenu();
}

void RebuildFavoritesWithBarImages(RowScope& s)
{
    // The compact bar switch also sets the images of both the links bar and the favorites bar
    // again.
    MarkFavoritesChanged(s);
    s.host.Favorites().SetLinksBarImages();
    s.host.Favorites().SetFavoritesBarImages();
}

// These hooks run only after their row took and wrote a changed value, and each reads the new
// value from s.values, not from the page.
void ShowTrayIcon(RowScope& s) { s.host.ShowTrayIcon(s.values.m_bShowTrayIcon != 0); }
void NewWindowDefault(RowScope& s) { MarkNewWindowDefault(s.frame, s.values.m_nNewWindow); }
void CollectorAlpha(RowScope& s) { s.host.SetCollectorAlpha(s.values.m_nCollectorTrans); }
void MonitorAlpha(RowScope& s) { ApplyMonitorTransparency(s.host.GetMonitorWindow(), s.values.m_nMonitorTrans); }
void RegisterContentFilter(RowScope& s) { s.host.Filters().RegisterContentFilter(); }

// ---- Rows of their own shape -------------------------------------------------------------------

const char kAnimationsValue[] = "Play_Animations";
const char kFlashKey[] =
    "Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
const char kFlashValue[] = "Compatibility Flags";
const DWORD kFlashKillBit = 1024;

// Animations count as on only when the value reads exactly "yes"; any other text counts as off.
bool AnimationsOn() { return ReadRegString(HKEY_CURRENT_USER, kIeMainKey, kAnimationsValue) == "yes"; }
// Flash counts as on unless the flags equal kFlashKillBit exactly.
bool FlashOn() { return ReadRegDword(HKEY_LOCAL_MACHINE, kFlashKey, kFlashValue) != kFlashKillBit; }

// The Download page: the download-control flags, and the system browser's animations and Flash.
void FillDownload(RowScope& s)
{
    CDownProp& d = s.pages.down;
    // DownloadSwitchesOf splits the flags into the page's switches; ApplyDownload joins them back
    // with DownloadControlOf.
    d.m_switches = DownloadSwitchesOf(s.values.m_dwDefaultProperty);
    d.m_bAnimations = AnimationsOn() ? 1 : 0;
    d.m_bFlash = FlashOn() ? 1 : 0;
    // The manager and the watched types: the page reads and writes them itself.
    d.m_pManager = &s.host.DownloadManager();
    // Without a user folder the page's ini path is left as it was.
    if (!ProgramPaths().userFolder.IsEmpty()) d.m_strDownManagerIni = ProgramPaths().userFolder + "DownManager.ini";
}

void ApplyDownload(RowScope& s)
{
    CDownProp& d = s.pages.down;
    // The flags rebuilt from the switches are stored and written only when they differ from the
    // running ones; SaveOptionAt finds the option row by the member's address.
    UINT flags = DownloadControlOf(d.m_switches);
    if (flags != s.values.m_dwDefaultProperty) {
        s.values.m_dwDefaultProperty = flags;
        SaveOptionAt(s.values, &s.values.m_dwDefaultProperty);
    }
    // Each registry value is written only when the box differs from what the registry holds at
    // this moment.
    if ((d.m_bAnimations != 0) != AnimationsOn())
        WriteRegString(HKEY_CURRENT_USER, kIeMainKey, kAnimationsValue, d.m_bAnimations ? "yes" : "no");
    if ((d.m_bFlash != 0) != FlashOn())
        WriteRegDword(HKEY_LOCAL_MACHINE, kFlashKey, kFlashValue, d.m_bFlash ? 0 : kFlashKillBit);
}

// The skin or groups folder: the key and the folder in use follow a resolved folder that
// differs from the one in use. TRUE when it did.
bool TakeAppFolder(const char* key, const CString& typed, CString& folderInUse)
{
    // Resolves the typed folder against the program folder: ".\Skin" with program folder C:\P
    // gives typed ".\Skin\" and resolved "C:\P\Skin\".
    NormalizedFolder folder = NormalizeFolder(typed, ProgramPaths().programFolder);
    // An unchanged resolved folder writes nothing and returns false, so the caller's follow-up
    // work is skipped.
    if (folder.resolved == folderInUse) return false;
    // The key keeps the typed form, so a relative folder stays relative in the profile, while the
    // folder in use gets the resolved path.
    WriteTextKey(key, folder.typed);
    folderInUse = folder.resolved;
    // The new folder chain is created so the folder exists before it is used.
    CreateDirectoryChain(folderInUse);
    return true;
}

void ApplyFavoritesPath(RowScope& s, int CFrameOptions::*useDefault, CString CFrameOptions::*path, int newSwitch,
                        const CString& typedPath)
{
    CFrameOptions& options = s.values;
    // Both the typed and the current path are compared in typed form, so "C:\Fav" and "C:\Fav\"
    // count as the same path.
    CString normalized = NormalizeFolder(typedPath, ProgramPaths().programFolder).typed;
    CString current = NormalizeFolder(options.*path, ProgramPaths().programFolder).typed;
    FavoritesPathDecision d = DecideFavoritesPath(options.*useDefault, current, newSwitch, normalized);
    if (d.takeSwitch) {
        options.*useDefault = newSwitch;
        // SaveOptionOf writes the switch's own option row.
        SaveOptionOf(options, useDefault);
    }
    if (d.takePath) {
        // The frame keeps its folders without the trailing backslash, as the start reads them.
        options.*path = WithoutTrailingBackslash(normalized);
        // The stored key keeps the trailing backslash that the member drops; a path member without
        // an option row is taken but not written.
        if (const OptionRow* row = FindOptionOf(path)) WriteOptionText(*row, normalized);
    }
    // Any taken switch or path makes the favorites menus and bars rebuild at the next idle pass.
    if (d.rebuild) MarkFavoritesChanged(s);
}

// The General page's four folders: skin, groups, favorites and links.
void FillFolders(RowScope& s)
{
    CGeneralProp& g = s.pages.general;
    // An empty stored key shows the folder in use instead, which is the resolved default.
    CString skin = ReadOptionText("Settings", "SkinPath");
    g.m_strSkinPath = skin.IsEmpty() ? ProgramPaths().skinFolder : skin;
    CString groups = ReadOptionText("Settings", "GroupPath");
    g.m_strGroupPath = groups.IsEmpty() ? ProgramPaths().groupFolder : groups;
    // The favorites and links paths and switches come from the frame's running values, not from
    // the profile.
    g.m_strFavPath = s.values.m_strFavPath;
    g.m_bUseDefaultFavPath = s.values.m_bUseDefaultFavPath;
    g.m_strLinkPath = s.values.m_strLinkPath;
    g.m_bUseDefaultLinkPath = s.values.m_bUseDefaultLinkPath;
}

void ApplyFolders(RowScope& s)
{
    CGeneralProp& g = s.pages.general;
    // The skin folder needs no rebuild here; the theme row, last in kRows, calls FindAndLoadSkin
    // after this row.
    TakeAppFolder("SkinPath", g.m_strSkinPath, ProgramPaths().skinFolder);
    // Only a changed groups folder rebuilds the groups menu at once.
    if (TakeAppFolder("GroupPath", g.m_strGroupPath, ProgramPaths().groupFolder)) s.host.Groups().BuildGroupsMenu();
    // The favorites and links folders share one rule, passed as member pointers to the switch and
    // the path.
    ApplyFavoritesPath(s, &CFrameOptions::m_bUseDefaultFavPath, &CFrameOptions::m_strFavPath, g.m_bUseDefaultFavPath,
                       g.m_strFavPath);
    ApplyFavoritesPath(s, &CFrameOptions::m_bUseDefaultLinkPath, &CFrameOptions::m_strLinkPath,
                       g.m_bUseDefaultLinkPath, g.m_strLinkPath);
}

// The value is judged by IsRunAtLogOnValue, not by its mere presence; a value that fails that test
// counts as off.
bool RunsAtLogOn() { return IsRunAtLogOnValue(ReadRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue)) != 0; }

void FillRunAtLogOn(RowScope& s) { s.pages.general.m_bAutoRun = RunsAtLogOn() ? 1 : 0; }

void ApplyRunAtLogOn(RowScope& s)
{
    // The box is compared with what the registry says now, so nothing is written when they already
    // agree.
    int now = RunsAtLogOn() ? 1 : 0;
    if (s.pages.general.m_bAutoRun == now) return;
    HKEY key = nullptr;
    // The Run key lies under the machine hive; when it cannot be opened for writing, the box's
    // value is dropped and no message is shown.
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (s.pages.general.m_bAutoRun) {
        char exe[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        // The value is the running program's path in quotes, so a path with spaces stays one
        // command; the written length counts the terminating null, as REG_SZ data needs.
        CString value = RunAtLogOnValue(exe);
        ::RegSetValueExA(key, kRunValue, 0, REG_SZ, (const BYTE*)value.GetString(), (DWORD)value.GetLength() + 1);
    } else {
        ::RegDeleteValueA(key, kRunValue);
    }
    ::RegCloseKey(key);
}

// A save folder: the key as stored, else the folder in use.
CString StoredFolder(CString CFrameOptions::*member, const CString& folderInUse)
{
    // A member without an option row, or an empty key, shows the folder in use.
    const OptionRow* row = FindOptionOf(member);
    CString stored = row ? ReadOptionText(*row) : CString();
    return stored.IsEmpty() ? folderInUse : stored;
}

// The folder rule for a save folder: a resolved folder that differs from the one in use is
// taken, and its key written as typed.
void TakeSaveFolder(RowScope& s, CString CFrameOptions::*member, const CString& typed, CString& folderInUse)
{
    // Same resolution as TakeAppFolder, but the typed form goes into the frame's member and its
    // option row, and no folder is created.
    NormalizedFolder folder = NormalizeFolder(typed, ProgramPaths().programFolder);
    if (folder.resolved == folderInUse) return;
    // The member keeps the typed form (possibly relative), while folderInUse gets the resolved
    // path.
    s.values.*member = folder.typed;
    SaveOptionOf(s.values, member);
    folderInUse = folder.resolved;
}

void FillSaveFolders(RowScope& s)
{
    CSaveProp& p = s.pages.save;
    // The page shows the stored key as typed when there is one, else the resolved default folder.
    p.m_strDefaultDir = StoredFolder(&CFrameOptions::m_strDefaultDir, ProgramPaths().saveFolder);
    p.m_strDefaultDirSort = StoredFolder(&CFrameOptions::m_strDefaultDirSort, ProgramPaths().sortSaveFolder);
    p.m_strImagePath = StoredFolder(&CFrameOptions::m_strStoredImagePath, ProgramPaths().imageFolder);
}

void ApplySaveFolders(RowScope& s)
{
    CSaveProp& p = s.pages.save;
    TakeSaveFolder(s, &CFrameOptions::m_strDefaultDir, p.m_strDefaultDir, ProgramPaths().saveFolder);
    TakeSaveFolder(s, &CFrameOptions::m_strDefaultDirSort, p.m_strDefaultDirSort, ProgramPaths().sortSaveFolder);
    TakeSaveFolder(s, &CFrameOptions::m_strStoredImagePath, p.m_strImagePath, ProgramPaths().imageFolder);
}

// Each Fill stores a host made by MakeOtherPageHost in the Other page; the row has no apply step
// in this table.
void FillOtherPageHost(RowScope& s) { s.pages.other.m_pHost = s.host.MakeOtherPageHost(); }

void FillGestureList(RowScope& s)
{
    // The page edits the frame's live gesture list, and its own OnOK writes it, so this row needs
    // no apply step.
    s.pages.gesture.m_pGestureList = &s.host.GestureList();
    // The main menu supplies the commands that the gesture page's combo lists.
    s.pages.gesture.m_hCommandMenu = MainMenuOf(s.frame);
}

void FillUrlFilterLists(RowScope& s)
{
    CUrlFilterProp& c = s.pages.urlFilter;
    FilterLists& lists = s.host.Filters().Lists();
    // The page edits the live filter lists through these pointers, so no copy is applied back.
    c.m_pUrlFilter = &lists.m_urlFilter;
    c.m_pUrlUnFilter = &lists.m_urlUnFilter;
    IOptionPagesHost* host = &s.host;
    // The callback captures the host by pointer, so the host must outlive the page's use of it; it
    // flags the lists for a rebuild, rebuilds the URL tables and starts the file writer with 1.
    c.m_listsStored = [host] {
        host->Filters().Lists().m_bUrlFilterRebuild = 1;
        host->Filters().RebuildUrlFilterTables();
        host->Filters().StartFilterFileWriter(1);
    };
}

// KillBlank and BlankContent: the script that hides blocked content is built once for both.
void FillKillBlank(RowScope& s)
{
    s.pages.urlFilter.m_bKillBlank = s.values.m_bKillBlank;
    s.pages.urlFilter.m_strBlankContent = s.values.m_strBlankContent;
}

void ApplyKillBlank(RowScope& s)
{
    // Each of the two values is compared and written on its own; the kill script is built once if
    // either changed.
    CUrlFilterProp& c = s.pages.urlFilter;
    bool changed = false;
    if (c.m_bKillBlank != s.values.m_bKillBlank) {
        s.values.m_bKillBlank = c.m_bKillBlank;
        SaveOptionOf(s.values, &CFrameOptions::m_bKillBlank);
        changed = true;
    }
    // The content is cleaned by CleanProfileText before the compare, so a difference the cleaning
    // removes counts as no change.
    CString content = CleanProfileText(c.m_strBlankContent);
    if (content != s.values.m_strBlankContent) {
        s.values.m_strBlankContent = content;
        SaveOptionOf(s.values, &CFrameOptions::m_strBlankContent);
        changed = true;
    }
    if (changed) s.host.Filters().BuildKillTagScript();
}

void FillPopupFilterLists(RowScope& s)
{
    CPopupDlg& d = s.pages.popup;
    FilterLists& lists = s.host.Filters().Lists();
    d.m_pPopFilter = &lists.m_popFilter;
    d.m_pPopUnFilter = &lists.m_popUnFilter;
    IOptionPagesHost* host = &s.host;
    // Unlike the content-filter lists, the popup lists only start the file writer, with 0, and
    // rebuild nothing here.
    d.m_writeLists = [host] { host->Filters().StartFilterFileWriter(0); };
}

// The popup bound: a position of the slider, kept in hundredths of a second.
void FillPopupBound(RowScope& s) { s.pages.popup.m_nPopupBound = s.values.m_nPopupBound; }

void ApplyPopupBound(RowScope& s)
{
    int position = s.pages.popup.m_nPopupBound;
    // Nothing is stored or written while the slider position is unchanged.
    if (position == s.values.m_nPopupBound) return;
    s.values.m_nPopupBound = position;
    SaveOptionOf(s.values, &CFrameOptions::m_nPopupBound);
}

void FillTheme(RowScope& s)
{
    CThemeDlg& t = s.pages.theme;
    // The theme page works on the host's live skins object.
    t.m_pSkins = &s.host.Skins();
    t.m_strSkinFile = s.values.m_strSkinFile;
    t.m_strSkinIni = s.values.m_strSkinIni;
    t.m_nLocalSkins = s.values.m_bLocalSkins;
    t.m_strFontSize = s.values.m_strSkinFontSize;
}

// The theme values are taken and written whether they changed or not.
void ApplyTheme(RowScope& s)
{
    CThemeDlg& t = s.pages.theme;
    s.values.m_strSkinFile = t.m_strSkinFile;
    s.values.m_strSkinIni = t.m_strSkinIni;
    s.values.m_strSkinFontSize = t.m_strFontSize;
    s.values.m_bLocalSkins = t.m_nLocalSkins;
    // The four values are placed in s.values before WriteThemeSettings and FindAndLoadSkin run.
    s.host.Skins().WriteThemeSettings();
    s.host.Skins().FindAndLoadSkin();
}

// ---- The table ---------------------------------------------------------------------------------

enum FieldRule : unsigned
{
    // Rule bits combine with |; kWritten is the absence of every bit, the plain case: compare with
    // the running value, take, write.
    kWritten = 0,
    kNotWritten = 1,      // taken, its key not written here (the settings save writes it, or none)
    // Used where the running value may differ from the profile, so the page shows and is judged
    // against the stored value instead.
    kFromProfile = 2,     // filled from, and compared with, the profile's value
    // Checked only when the option row is found; the row's upper bound is not checked here.
    kNotBelowRange = 4,   // a value below its option row's range is not taken
};

// One row: a page's value bound to the value of an option row, or code of its own.
struct PageRow
{
    // A label: for bound rows the macro's member path, for own rows a description.
    const char* what;
    // An int row sets pageInt and valueInt, a text row pageText and valueText, an own row none of
    // the four; each returns an address, so one entry reaches the same member in any pages or
    // values object.
    int* (*pageInt)(COptionPages&);
    int* (*valueInt)(CFrameOptions&);
    CString* (*pageText)(COptionPages&);
    CString* (*valueText)(CFrameOptions&);
    // A combination of FieldRule bits; own rows always carry kWritten.
    unsigned rule;
    void (*applied)(RowScope&);  // after a changed value was taken and written
    // When fill or apply is set, FillRow or ApplyRow runs it instead of the bound handling.
    void (*fill)(RowScope&);     // a row of its own shape
    void (*apply)(RowScope&);
};

// Where the value of an option row lives: a member of the frame's values or a process-wide value.
#define FRAME_INT(m) [](CFrameOptions& o) -> int* { return &o.m; }
// Captureless lambdas, so each converts to the plain function pointer PageRow holds; GLOBAL_INT
// ignores the values object and points at the process-wide variable.
#define GLOBAL_INT(g) [](CFrameOptions&) -> int* { return &g; }
#define FRAME_TEXT(m) [](CFrameOptions& o) -> CString* { return &o.m; }

// A page's member bound to a value.
#define INT_FIELD(page, value, rule, applied) \
    {#page, [](COptionPages& p) -> int* { return &p.page; }, value, nullptr, nullptr, rule, applied, nullptr, nullptr}
// #page turns the member path into the row's label, for example "ftp.m_strFtpExePath".
#define TEXT_FIELD(page, value, rule, applied) \
    {#page, nullptr, nullptr, [](COptionPages& p) -> CString* { return &p.page; }, value, rule, applied, nullptr, nullptr}
// A row of its own shape; fill or apply may be null.
#define OWN_ROW(what, fill, apply) {what, nullptr, nullptr, nullptr, nullptr, kWritten, nullptr, fill, apply}

// The rows in the order OK handles them.
const PageRow kRows[] = {
    // Download and FTP pages
    OWN_ROW("Download page: DefaultProperty, animations, Flash", FillDownload, ApplyDownload),
    INT_FIELD(down.m_nDownAll, FRAME_INT(m_bDownAll), kWritten, nullptr),
    INT_FIELD(ftp.m_nFtpOpenType, FRAME_INT(m_nFtpOpenType), kWritten, nullptr),
    TEXT_FIELD(ftp.m_strFtpExePath, FRAME_TEXT(m_strFtpExePath), kWritten, nullptr),
    // General page
    INT_FIELD(general.m_bAnimateIcon, FRAME_INT(m_bAnimateIcon), kNotWritten, nullptr),
    INT_FIELD(general.m_bSilent, GLOBAL_INT(g_bSilent), kWritten, ScriptDebuggerFollowsSilent),
    INT_FIELD(general.m_bForbidMult, GLOBAL_INT(g_bForbidMult), kWritten, nullptr),
    INT_FIELD(general.m_bLockHomepage, GLOBAL_INT(g_bLockHomepage), kNotWritten, TakeLockedHomePage),
    // Confirm page
    INT_FIELD(confirm.m_bConfirmExit, GLOBAL_INT(g_bConfirmExit), kWritten, nullptr),
    INT_FIELD(confirm.m_bConfirmExitDowning, GLOBAL_INT(g_bConfirmExitDowning), kWritten, nullptr),
    INT_FIELD(confirm.m_bConfirmCloseAll, GLOBAL_INT(g_bConfirmCloseAll), kWritten, nullptr),
    INT_FIELD(confirm.m_bConfirmCloseAllKeepCur, GLOBAL_INT(g_bConfirmCloseAllKeepCur), kWritten, nullptr),
    INT_FIELD(confirm.m_bConfirmCloseLock, GLOBAL_INT(g_bConfirmCloseLock), kWritten, nullptr),
    INT_FIELD(confirm.m_bConfirmUnsafePage, FRAME_INT(m_bConfirmUnsafePage), kWritten, nullptr),
    INT_FIELD(general.m_bForbidMainTitle, FRAME_INT(m_bForbidMainTitle), kWritten, ShowMainTitle),
    // Menu page
    INT_FIELD(menu.m_bSingleMenu, GLOBAL_INT(g_bSingleMenu), kWritten, RebuildFavoritesAndGroups),
    INT_FIELD(menu.m_bShowHiddenFav, FRAME_INT(m_bShowHiddenFav), kWritten, MarkFavoritesChanged),
    INT_FIELD(menu.m_bFavShowUrl, FRAME_INT(m_bFavShowUrl), kWritten, MarkFavoritesChanged),
    INT_FIELD(menu.m_bCompactFavBar, GLOBAL_INT(g_bCompactFavBar), kWritten, RebuildFavoritesWithBarImages),
    INT_FIELD(menu.m_nMenuSize, FRAME_INT(m_nMenuSize), kWritten, nullptr),
    // General page: folders and the run at log-on
    OWN_ROW("General page: the four folders", FillFolders, ApplyFolders),
    OWN_ROW("General page: run at log-on", FillRunAtLogOn, ApplyRunAtLogOn),
    // Save page
    OWN_ROW("Save page: the three folders", FillSaveFolders, ApplySaveFolders),
    INT_FIELD(save.m_nAutoSave, FRAME_INT(m_nAutoSave), kWritten, nullptr),
    INT_FIELD(save.m_bCateWithSite, FRAME_INT(m_bCateWithSite), kWritten, nullptr),
    INT_FIELD(save.m_bImgCateWithSite, FRAME_INT(m_bImgCateWithSite), kWritten, nullptr),
    INT_FIELD(save.m_bNameByTitle, FRAME_INT(m_bNameByTitle), kWritten, nullptr),
    INT_FIELD(save.m_bSavePageByDate, FRAME_INT(m_bSavePageByDate), kWritten, nullptr),
    INT_FIELD(save.m_bShowSortSaveDlg, FRAME_INT(m_bShowSortSaveDlg), kNotWritten, nullptr),
    // Other page
    OWN_ROW("Other page: hot key and default browser", FillOtherPageHost, nullptr),
    TEXT_FIELD(other.m_strCE1, FRAME_TEXT(m_strCE1), kWritten, nullptr),
    TEXT_FIELD(other.m_strCE2, FRAME_TEXT(m_strCE2), kWritten, nullptr),
    TEXT_FIELD(other.m_strSE1, FRAME_TEXT(m_strSE1), kWritten, nullptr),
    TEXT_FIELD(other.m_strSE2, FRAME_TEXT(m_strSE2), kWritten, nullptr),
    TEXT_FIELD(other.m_strCSE1, FRAME_TEXT(m_strCSE1), kWritten, nullptr),
    TEXT_FIELD(other.m_strCSE2, FRAME_TEXT(m_strCSE2), kWritten, nullptr),
    INT_FIELD(other.m_nMenuStyle, FRAME_INT(m_nMenuStyle), kWritten, nullptr),
    INT_FIELD(other.m_bShowTrayIcon, FRAME_INT(m_bShowTrayIcon), kWritten, ShowTrayIcon),
    INT_FIELD(other.m_bMinimizeToTray, FRAME_INT(m_bMinimizeToTray), kWritten, nullptr),
    INT_FIELD(other.m_bCloseToTray, FRAME_INT(m_bCloseToTray), kWritten, nullptr),
    INT_FIELD(other.m_bCloseAllWhenCloseToTray, FRAME_INT(m_bCloseAllWhenCloseToTray), kWritten, nullptr),
    // Window page
    INT_FIELD(window.m_nNewWindow, FRAME_INT(m_nNewWindow), kWritten, NewWindowDefault),
    INT_FIELD(window.m_nInterval, FRAME_INT(m_nInterval), kWritten, nullptr),
    INT_FIELD(window.m_nMaxWins, GLOBAL_INT(g_nMaxWins), kWritten, nullptr),
    INT_FIELD(window.m_nCloseSequence, FRAME_INT(m_nCloseSequence), kWritten, nullptr),
    INT_FIELD(window.m_bOpenFolderOut, FRAME_INT(m_bOpenFolderOut), kWritten, nullptr),
    INT_FIELD(window.m_bActiveNew, FRAME_INT(m_bActiveNew), kNotWritten, nullptr),
    INT_FIELD(window.m_nNewSequence, FRAME_INT(m_nNewTabPos), kNotWritten, nullptr),
    INT_FIELD(window.m_nCollectorTrans, FRAME_INT(m_nCollectorTrans), kNotBelowRange, CollectorAlpha),
    INT_FIELD(window.m_nMonitorTrans, FRAME_INT(m_nMonitorTrans), kNotBelowRange, MonitorAlpha),
    INT_FIELD(window.m_bAddressInNewWindow, GLOBAL_INT(g_bAddressInNewWindow), kWritten, nullptr),
    INT_FIELD(window.m_bFavInNewWindow, GLOBAL_INT(g_bFavInNewWindow), kWritten, nullptr),
    INT_FIELD(window.m_bHisInNewWindow, GLOBAL_INT(g_bHisInNewWindow), kWritten, nullptr),
    INT_FIELD(window.m_bLinkInNewWindow, GLOBAL_INT(g_bLinkInNewWindow), kWritten, nullptr),
    INT_FIELD(window.m_bFileInNewWindow, GLOBAL_INT(g_bFileInNewWindow), kWritten, nullptr),
    INT_FIELD(window.m_bHomeInNewWindow, GLOBAL_INT(g_bHomeInNewWindow), kWritten, nullptr),
    INT_FIELD(window.m_bActiveFileNew, FRAME_INT(m_bActiveFileNew), kWritten, nullptr),
    INT_FIELD(window.m_bAutoRefreshActive, FRAME_INT(m_bAutoRefreshActive), kNotWritten, nullptr),
    INT_FIELD(window.m_bKeepOnePage, FRAME_INT(m_bKeepOnePage), kWritten, nullptr),
    INT_FIELD(window.m_bBlankMonitorClip, FRAME_INT(m_bBlankMonitorClip), kWritten, nullptr),
    INT_FIELD(window.m_bActiveNewAddress, FRAME_INT(m_bActiveNewAddress), kWritten, nullptr),
    INT_FIELD(window.m_bUseTargetFrameName, FRAME_INT(m_bUseTargetFrameName), kWritten, nullptr),
    INT_FIELD(window.m_bReloadUnShownImage, FRAME_INT(m_bReloadUnShownImage), kWritten, nullptr),
    // Start/Close page
    INT_FIELD(start.m_nStartupMode, FRAME_INT(m_nStartupMode), kFromProfile, nullptr),
    INT_FIELD(start.m_bMenuLoadLastClose, FRAME_INT(m_bMenuLoadLastClose), kWritten, nullptr),
    INT_FIELD(start.m_bCloseCleanCache, FRAME_INT(m_bCloseCleanCache), kWritten, nullptr),
    INT_FIELD(start.m_bCloseCleanCookies, FRAME_INT(m_bCloseCleanCookies), kWritten, nullptr),
    INT_FIELD(start.m_bCloseCleanFormData, FRAME_INT(m_bCloseCleanFormData), kWritten, nullptr),
    INT_FIELD(start.m_bCloseCleanHistory, FRAME_INT(m_bCloseCleanHistory), kWritten, nullptr),
    INT_FIELD(start.m_bCloseCleanTypedAddress, FRAME_INT(m_bCloseCleanTypedAddress), kWritten, nullptr),
    INT_FIELD(start.m_bCloseCleanTypedSearch, FRAME_INT(m_bCloseCleanTypedSearch), kWritten, nullptr),
    INT_FIELD(start.m_bCloseCleanUndoClose, FRAME_INT(m_bCloseCleanUndoClose), kWritten, nullptr),
    // Status bar page
    TEXT_FIELD(statusBar.m_strStatusDispFormat, FRAME_TEXT(m_strStatusDispFormat), kWritten, nullptr),
    // Collector page
    INT_FIELD(collector.m_bOutputSaveTime, FRAME_INT(m_bOutputSaveTime), kWritten, nullptr),
    INT_FIELD(collector.m_bOutputSaveFilter, FRAME_INT(m_bOutputSaveFilter), kWritten, nullptr),
    INT_FIELD(collector.m_bOutputSaveUrlFilter, FRAME_INT(m_bOutputSaveUrlFilter), kWritten, nullptr),
    INT_FIELD(collector.m_bOutputSavePage, FRAME_INT(m_bOutputSavePage), kWritten, nullptr),
    INT_FIELD(collector.m_bOutputSaveImg, FRAME_INT(m_bOutputSaveImg), kWritten, nullptr),
    INT_FIELD(collector.m_bOutputSaveText, FRAME_INT(m_bOutputSaveText), kWritten, nullptr),
    INT_FIELD(collector.m_bOutputAutoClean, FRAME_INT(m_bOutputAutoClean), kWritten, nullptr),
    INT_FIELD(collector.m_nCollectorAddtoBottom, FRAME_INT(m_bCollectorAddtoBottom), kWritten, nullptr),
    // Gesture page: the list and the mouse-button actions of its fixed rows
    OWN_ROW("gesture page: the gesture list", FillGestureList, nullptr),
    INT_FIELD(gesture.m_nButtonCommands[1], FRAME_INT(m_nLDbClick), kWritten, nullptr),
    INT_FIELD(gesture.m_nButtonCommands[0], FRAME_INT(m_nLButtonDown), kWritten, nullptr),
    INT_FIELD(gesture.m_nButtonCommands[2], FRAME_INT(m_nMButtonDown), kWritten, nullptr),
    INT_FIELD(gesture.m_nButtonCommands[3], FRAME_INT(m_nRButtonDown), kWritten, nullptr),
    INT_FIELD(gesture.m_nButtonCommands[4], FRAME_INT(m_nLeftRight), kWritten, nullptr),
    INT_FIELD(gesture.m_nButtonCommands[5], FRAME_INT(m_nRightLeft), kWritten, nullptr),
    INT_FIELD(gesture.m_bShowGesture, FRAME_INT(m_bShowGesture), kWritten, nullptr),
    // Drag page
    INT_FIELD(mouse.m_nImgUp, FRAME_INT(m_nImgUp), kWritten, nullptr),
    INT_FIELD(mouse.m_nImgDown, FRAME_INT(m_nImgDown), kWritten, nullptr),
    INT_FIELD(mouse.m_nImgLeft, FRAME_INT(m_nImgLeft), kWritten, nullptr),
    INT_FIELD(mouse.m_nImgRight, FRAME_INT(m_nImgRight), kWritten, nullptr),
    INT_FIELD(mouse.m_nTextUp, FRAME_INT(m_nTextUp), kWritten, nullptr),
    INT_FIELD(mouse.m_nTextDown, FRAME_INT(m_nTextDown), kWritten, nullptr),
    INT_FIELD(mouse.m_nTextLeft, FRAME_INT(m_nTextLeft), kWritten, nullptr),
    INT_FIELD(mouse.m_nTextRight, FRAME_INT(m_nTextRight), kWritten, nullptr),
    INT_FIELD(mouse.m_nLinkUp, FRAME_INT(m_nLinkUp), kWritten, nullptr),
    INT_FIELD(mouse.m_nLinkDown, FRAME_INT(m_nLinkDown), kWritten, nullptr),
    INT_FIELD(mouse.m_nLinkLeft, FRAME_INT(m_nLinkLeft), kWritten, nullptr),
    INT_FIELD(mouse.m_nLinkRight, FRAME_INT(m_nLinkRight), kWritten, nullptr),
    INT_FIELD(mouse.m_bSimuDragLink, FRAME_INT(m_bSimuDragLink), kWritten, nullptr),
    // Content-filter page (UseUrlFilter is written by the settings save)
    OWN_ROW("content-filter lists", FillUrlFilterLists, nullptr),
    INT_FIELD(urlFilter.m_bUseUrlFilter, FRAME_INT(m_bUseUrlFilter), kNotWritten, RegisterContentFilter),
    OWN_ROW("KillBlank and BlankContent", FillKillBlank, ApplyKillBlank),
    // Popup-filter page (the four switches are written by the settings save)
    OWN_ROW("popup-filter lists", FillPopupFilterLists, nullptr),
    INT_FIELD(popup.m_bKillPop, GLOBAL_INT(g_bKillPop), kNotWritten, nullptr),
    INT_FIELD(popup.m_bKillAutoWin, GLOBAL_INT(g_bKillAutoWin), kNotWritten, nullptr),
    INT_FIELD(popup.m_bKillListWin, GLOBAL_INT(g_bKillListWin), kNotWritten, nullptr),
    INT_FIELD(popup.m_bKillDupWin, GLOBAL_INT(g_bKillDupWin), kNotWritten, nullptr),
    INT_FIELD(popup.m_bNotConfirmPopupFilter, FRAME_INT(m_bNotConfirmPopupFilter), kWritten, nullptr),
    INT_FIELD(popup.m_bPlayPopupFilterSound, FRAME_INT(m_bPlayPopupFilterSound), kWritten, nullptr),
    INT_FIELD(popup.m_bFilterRefresh, FRAME_INT(m_bFilterRefresh), kWritten, nullptr),
    INT_FIELD(popup.m_bNotFilterClickDialog, FRAME_INT(m_bNotFilterClickDialog), kWritten, nullptr),
    OWN_ROW("PopupBound", FillPopupBound, ApplyPopupBound),
    // Theme page
    OWN_ROW("theme values", FillTheme, ApplyTheme),
};

// The option row of a value: a member of the frame's values, else a process-wide value.
const OptionRow* RowOf(const CFrameOptions& values, const void* place)
{
    // Looks first among the frame's value members by address, then among process-wide values; null
    // when the value has no option row.
    if (const OptionRow* row = FindOptionAt(values, place)) return row;
    return FindOptionOf(place);
}

void FillRow(const PageRow& r, RowScope& s)
{
    // An own row's fill takes priority; own rows with a null fill do nothing here.
    if (r.fill) {
        r.fill(s);
    } else if (r.pageInt) {
        int* value = r.valueInt(s.values);
        // Only kFromProfile rows read the profile, and they fall back to the running value when
        // the value has no option row.
        const OptionRow* row = (r.rule & kFromProfile) ? RowOf(s.values, value) : nullptr;
        *r.pageInt(s.pages) = row ? ReadOptionInt(*row) : *value;
    } else if (r.pageText) {
        *r.pageText(s.pages) = *r.valueText(s.values);
    }
}

void ApplyRow(const PageRow& r, RowScope& s)
{
    if (r.apply) {
        r.apply(s);
        return;
    }
    // An own row without apply, such as the gesture list, has nothing to take.
    if (!r.pageInt && !r.pageText) return;
    // The value's address is what RowOf matches against the option rows.
    void* place = r.pageInt ? (void*)r.valueInt(s.values) : (void*)r.valueText(s.values);
    const OptionRow* row = RowOf(s.values, place);
    if (r.pageInt) {
        int typed = *r.pageInt(s.pages);
        int* value = r.valueInt(s.values);
        // The compare baseline follows the fill: the profile for kFromProfile rows, else the
        // running value.
        int now = (r.rule & kFromProfile) && row ? ReadOptionInt(*row) : *value;
        // An unchanged value writes nothing and runs no applied hook.
        if (typed == now) return;
        // A value below the row's low bound is dropped without a message and the running value
        // stays, so a collector transparency typed below the range leaves the old one in place.
        if ((r.rule & kNotBelowRange) && row && typed < row->low) return;
        *value = typed;
    } else {
        const CString& typed = *r.pageText(s.pages);
        CString* value = r.valueText(s.values);
        // Text compares exactly and case-sensitively, so a change of letter case alone counts as a
        // change.
        if (typed == *value) return;
        *value = typed;
    }
    // kNotWritten rows and values without an option row change only the running value.
    if (!(r.rule & kNotWritten) && row) SaveOption(*row, &s.values);
    // The applied hook runs after the write, and also for kNotWritten rows, whenever the value
    // changed.
    if (r.applied) r.applied(s);
}

}  // namespace

NormalizedFolder NormalizeFolder(const CString& text, const CString& programFolder)
{
    NormalizedFolder folder;
    // Text shorter than two characters becomes the program folder ".\"; longer text gains a
    // trailing backslash, so "D:\Fav" gives "D:\Fav\".
    folder.typed = text.GetLength() < 2 ? CString(".\\") : WithTrailingBackslash(text);
    // Only a leading ".\" is resolved: ".\Skin\" with program folder C:\P gives "C:\P\Skin\"; any
    // other text, absolute or not, resolves to itself.
    folder.resolved = folder.typed.Left(2) == ".\\" ? WithTrailingBackslash(programFolder) + folder.typed.Mid(2)
                                                    : folder.typed;
    return folder;
}

FavoritesPathDecision DecideFavoritesPath(int oldSwitch, const CString& oldPath, int newSwitch, const CString& newPath)
{
    FavoritesPathDecision d;
    // Cases: switch changed to 0 with a new path takes both; switch changed to 1 takes only the
    // switch; switch kept at 0 with a new path takes the path; switch kept at 1 ignores the typed
    // path. Every taking case rebuilds.
    bool pathDiffers = newPath != oldPath;
    if (newSwitch != oldSwitch) {
        d.takeSwitch = true;
        d.takePath = !newSwitch && pathDiffers;
        d.rebuild = true;
    } else if (!newSwitch && pathDiffers) {
        d.takePath = true;
        d.rebuild = true;
    }
    return d;
}

// Wraps the path in double quotes: C:\P\x.exe becomes "C:\P\x.exe".
CString RunAtLogOnValue(const CString& exePath) { return "\"" + exePath + "\""; }

void FillOptionPages(COptionPages& pages, IFrameSeam& frame, IOptionPagesHost& host)
{
    // One scope serves every row of the pass.
    RowScope scope{pages, frame.FrameOptions(), frame, host};
    // Rows fill in table order; fill steps read running values, the profile or the registry and
    // touch no saved state.
    for (const PageRow& row : kRows) FillRow(row, scope);
}

void ApplyOptionPages(COptionPages& pages, IFrameSeam& frame, IOptionPagesHost& host)
{
    RowScope scope{pages, frame.FrameOptions(), frame, host};
    // Rows apply in table order, which is the order of the writes to the profile.
    for (const PageRow& row : kRows) {
        // One page value that fails to apply leaves the others to apply.
        Guarded("ApplyOptionPages", [&] {
            // A row that fails stops only itself; rows before it stay applied and rows after it
            // still run.
            ApplyRow(row, scope);
        });
    }
}
