// The system's favorites dialogs and its shell helper object, behind one seam that tests
// replace, and the rules for a favorite's proposed file name.
#pragma once
#include "platform/Afx.h"
#include <shlobj.h>
#include <exdisp.h>

class IFavoritesShell
{
public:
    virtual ~IFavoritesShell() {}
    // shdocvw's add-favorite dialog: folder260 holds the start folder and receives the chosen
    // file's path, title260 the proposed name. 1 confirmed, 0 cancelled, -1 when the dialog is
    // not available (the library or its export is missing, or the export only raises).
    virtual int AddToFavoritesDialog(HWND owner, char* folder260, char* title260, LPITEMIDLIST folder) = 0;
    // shdocvw's organise dialog on the folder; -1 when it is not available, else 0.
    virtual int OrganizeFavoritesDialog(HWND owner, char* folder260) = 0;
    // A new instance of the shell's helper object, or null when it cannot be created.
    virtual IShellUIHelper* CreateShellUIHelper() = 0;
};

// The seam in use (the system's own unless a test set another).
IFavoritesShell& FavoritesShell();
// Puts shell in place (null: the system's again); returns the one it replaces.
IFavoritesShell* SetFavoritesShell(IFavoritesShell* shell);

// The folder as an item-id list (free it with CoTaskMemFree), or null.
LPITEMIDLIST ParseShellPath(const char* path);

// A page title as a file name: \ / : * ? " < > | and control characters become "_", the
// name is cut to 259 bytes on a character boundary, and a reserved device name (CON, PRN,
// AUX, NUL, COM1-9, LPT1-9, also with an extension) gets a leading "_".
CString ProposeFavoriteFileName(const CString& title);
// TRUE when path lies inside folder (after both are made full paths) and ends in ".url".
BOOL IsFavoriteFileInFolder(const CString& path, const CString& folder);
