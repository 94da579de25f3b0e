// Applying the language file to menus (the texts themselves come from common/Language.h).
// Popup items of menus are keyed by their position path: "X2" for the third popup of the top
// level, "X2X0" for the first popup in it.
#pragma once
#include "platform/Afx.h"

class CImageList;

// The display text of a command of the main menu (the callbacks' pfnMainMenu), without "&"
// and cut before the first tab; id 0 gives string 61348 ("None"). Empty when the command's
// item is missing or not owner-drawn.
void GetMenuCommandText(CString& out, UINT id);
// Fills a combo box with string 61348 and then every command of the menu, each as the path
// of popup names and its text ("View \ Full Screen"), with the command id as item data. A
// command for which endsPopup (when given) is true ends the listing of the popup that holds it.
void FillCommandCombo(HMENU menu, HWND combo, bool (*endsPopup)(UINT id));

// Replaces the texts of a plain menu and of its submenus from a section (only while a
// language file is loaded).
void TranslateMenu(HMENU menu, const char* section);
// Turns every item of a menu and of its submenus into an owner-drawn item carrying a new
// COwnerDrawMenuItem with its text (from the section while a language file is loaded, else
// the item's own text), the image list and the item's icon (from the callbacks' pMenuIcons).
// Release the records with FreeOwnerDrawMenuItems before the menu is destroyed.
void TranslateOwnerDrawMenu(HMENU menu, const char* section, CImageList* imageList);

// The deepest popup path the menu walkers follow.
const int kMaxMenuDepth = 7;
