// The frame's commands on its bars as a whole: bands shown, hidden and locked, the right
// click on the rebar, the drop-down menus of toolbar buttons with an arrow, the secure-page
// icon and the restore and minimise buttons of the active tab window.
#pragma once
#include "platform/Afx.h"

// What a button's drop-down shows.
enum DropDownMenu
{
    kDropMainPopup,     // a popup of the main menu (nPopup, nItem)
    kDropProxyServers,  // a new popup filled by CProxies::BuildProxyServerMenu
    kDropWebProxy,      // a new popup filled by CProxies::BuildWebProxyMenu (web and translation)
    kDropTravelLog,     // the active tab's back or forward list
    kDropMailClients,   // the mail programs of the machine
    kDropEditors,       // the page editors of the machine
    kDropUpList,        // a new popup filled by BuildUpMenu (the parent addresses)
};

// Where a drop-down opens, relative to the pressed button.
enum DropDownPlacement
{
    kPlaceBelow,          // top-left corner one pixel under the button's bottom-left corner
    kPlaceAboveBottom,    // bottom-left corner at the button's bottom-left corner
    kPlaceAboveBottom19,  // bottom-left corner 19 pixels above the button's bottom
};

// nItem of a main-menu row: the top-level popup itself, or its first item with a submenu.
const int kWholePopup = -1;
const int kFirstSubmenu = -2;

struct DropDownEntry
{
    UINT nButton;
    int nGoProxyMenu;  // the GoProxyMenu value the row is for; -1 for any
    DropDownMenu menu;
    int nPopup;        // main-menu rows: the top-level popup's position
    int nItem;         // and the item whose submenu opens (or kWholePopup, kFirstSubmenu)
    DropDownPlacement placement;
    int nEngineMenuMode;  // set before the engine submenu opens; 0 leaves it
    BOOL bDragDrop;       // the popup takes menu drag and drop
};

// The row of a button, or null for a button without a drop-down.
const DropDownEntry* FindDropDownEntry(UINT button, BOOL goProxyMenu);
// The popup a main-menu row names in the main menu; null when the menu lacks it (or for rows
// of built menus).
HMENU FindDropDownPopup(HMENU mainMenu, const DropDownEntry& entry);
// The point and TrackPopupMenu alignment flags of a placement for a button rectangle (screen).
void DropDownPosition(DropDownPlacement placement, const RECT& button, POINT& at, UINT& flags);

// How the search-engine submenu was opened: 2 from the Go button, 1 from the search button.
extern int g_nEngineMenuMode;

// The names of the mail programs (the subkeys of HKEY_LOCAL_MACHINE "SOFTWARE\Clients\Mail"),
// in the registry's order; none without the key.
void ReadMailClients(CStringArray& names);
// The page editors of ".htm\OpenWithList" (HKEY_CLASSES_ROOT) that name a program: their
// display names ("FriendlyCache") and the registry keys of their "shell" verbs.
void ReadPageEditors(CStringArray& names, CStringArray& shellKeys);
// The command line of an editor's "edit" verb (its shell key + "\edit\command"); empty when
// there is none.
CString ReadEditorCommand(const CString& shellKey);
