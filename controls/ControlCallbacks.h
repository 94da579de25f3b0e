// What the reusable controls ask of the program. The controls include no feature of the
// program: the program wires these in (the main frame when it is made, the application for
// its language). A control whose callback is missing does the least: nothing opens, a job is
// dropped, no picture, the standard look, no translation.
#pragma once
#include "platform/Afx.h"

struct FavoritesOrderJob;
struct MenuIconTable;
class COwnerDrawMenuItem;
class COleDataObject;

// What the chevron menu of a band lists.
struct ChevronBand
{
    enum Kind
    {
        kOther = 0,          // lists nothing
        kLinksBar,           // the favorites bars: their buttons' favorites and folders
        kFavoritesBar,
        kExternalToolsBar,   // the external tools by name
    };
    Kind nKind = kOther;
    const CStringArray* pTexts = nullptr;  // a favorites bar's button texts, in button order
    BOOL bShowUrls = TRUE;                 // favorites-bar items other than folders are listed
    HWND hOwner = nullptr;                 // owner of the menu, which gets its commands
    int* pRunningNumber = nullptr;         // put back after the menu closes (the favorites bar's)
    UINT nFolderFirst = 0;                 // the command ids of a favorites bar's folder buttons
    UINT nFolderLast = 0;
};

struct ControlCallbacks
{
    // CHyperlinkStatic: its address opened in a new tab.
    void (*pfnOpenLink)(const CString& address);
    // CHalvexCustomToolbar: a reorder of a favorites folder; the callee owns the job.
    void (*pfnStartOrderJob)(FavoritesOrderJob* job);
    // CHalvexCustomToolbar: the favorite that this process's favorites-menu drag names; null
    // for any other data.
    COwnerDrawMenuItem* (*pfnGetFavoritesDragItem)(COleDataObject* data);
    // CStatusBarWithProgress and the program's dialogs: a bitmap of the current skin, deleted by the caller;
    // null for none.
    HBITMAP (*pfnLoadSkinBitmap)(const char* fileName);
    // COwnerDrawMenu: the menu style, read at every item drawn (0 standard, other the flat look).
    int (*pfnMenuStyle)();
    // CChevBar: what the band's chevron menu lists; FALSE when nothing is to be shown.
    BOOL (*pfnDescribeChevronBand)(UINT bandId, ChevronBand& band);
    // CChevBar: the name of the external tool of a button; empty when there is none.
    CString (*pfnExternalToolName)(int index);
    // Dialogs and the menu bar: TRUE while the texts come from a language file.
    BOOL (*pfnLanguageLoaded)();
    // CMenuBar: a popup of the menu bar is about to be tracked.
    void (*pfnMenuBarTracking)();
    // The menu texts (GetMenuCommandText): the main window's menu, or null.
    HMENU (*pfnMainMenu)();
    // The owner-drawn menus' pictures (TranslateOwnerDrawMenu): the program's table of them.
    const MenuIconTable* pMenuIcons;
};

// Constant-initialised (all null) before any code runs.
extern ControlCallbacks g_controlCallbacks;

inline BOOL ControlLanguageLoaded()
{
    return g_controlCallbacks.pfnLanguageLoaded && g_controlCallbacks.pfnLanguageLoaded();
}
