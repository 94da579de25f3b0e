// The seventeen pages of the options dialog, and the rows of the options command: each row
// fills its pages' values from the running program and, after OK, compares each value with
// what it was filled from and stores, writes and applies what changed.
#pragma once
#include "options/GeneralProp.h"
#include "options/ConfirmProp.h"
#include "options/StartProp.h"
#include "options/DeleteProp.h"
#include "options/ThemeDlg.h"
#include "options/WindowProp.h"
#include "options/MenuProp.h"
#include "options/StatusBarProp.h"
#include "options/CollectorProp.h"
#include "options/SaveProp.h"
#include "options/DownProp.h"
#include "options/FtpProp.h"
#include "options/GestureProp.h"
#include "options/MouseProp.h"
#include "options/PopupDlg.h"
#include "options/UrlFilterProp.h"
#include "options/OtherProp.h"
#include "options/OptionPagesHost.h"
#include <memory>

class IFrameSeam;

// The pages, built on the options command's stack, in the order of construction.
struct COptionPages
{
    CGeneralProp general;
    CConfirmProp confirm;
    CStartProp start;
    CDeleteProp deleteRecords;
    CThemeDlg theme;
    CWindowProp window;
    CMenuProp menu;
    CStatusBarProp statusBar;
    CCollectorProp collector;
    CSaveProp save;
    CDownProp down;
    CFtpProp ftp;
    CGestureProp gesture;
    CMouseProp mouse;
    CPopupDlg popup;
    CUrlFilterProp urlFilter;
    COtherProp other;
};

// Puts the running program's values into the pages.
void FillOptionPages(COptionPages& pages, IFrameSeam& frame, IOptionPagesHost& host);
// After OK: every value that differs from its source is stored, written and applied, in
// the order of the options command's rows.
void ApplyOptionPages(COptionPages& pages, IFrameSeam& frame, IOptionPagesHost& host);

// A folder typed on a page: the text a key keeps, and the folder it stands for.
struct NormalizedFolder
{
    CString typed;     // ".\" for a text shorter than 2 characters, always ending with "\"
    CString resolved;  // typed, a leading ".\" replaced by the program folder
};
NormalizedFolder NormalizeFolder(const CString& text, const CString& programFolder);

// What the favorites or links folder and its switch do after OK.
struct FavoritesPathDecision
{
    bool takeSwitch = false;  // the frame takes the switch, and its key is written
    bool takePath = false;    // the frame takes the path, and its key is written
    bool rebuild = false;     // the favorites menus and bars are built again
};
// oldPath is the frame's path, newPath the page's, both in their normalized form.
FavoritesPathDecision DecideFavoritesPath(int oldSwitch, const CString& oldPath, int newSwitch, const CString& newPath);

// The value of the Run key that starts the program with Windows: its full path in quotes.
CString RunAtLogOnValue(const CString& exePath);
// TRUE when the value read from the Run key says the program starts with Windows.
inline BOOL IsRunAtLogOnValue(const CString& value) { return value.GetLength() > 8; }
