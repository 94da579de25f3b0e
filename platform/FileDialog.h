// The system's dialogs that choose one file to open or to save.
#pragma once
#include "platform/String.h"
#include <commdlg.h>
#include <string>

struct FileDialogRequest
{
    HWND owner = nullptr;
    // "name|patterns|name|patterns||"; empty: no filter list.
    CString filter;
    // Added to a typed name without one; null: none.
    const char* defaultExtension = nullptr;
    // The name the dialog proposes (cut to the dialog's room on a character boundary).
    CString proposedName;
    DWORD flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    bool save = false;
};

// Shows the dialog; FALSE when the user cancels it.
BOOL RunFileDialog(const FileDialogRequest& request, CString& path);

// The "a|b||" filter as the dialog takes it: every "|" that starts a character becomes a NUL
// (the second byte of a double-byte character may be "|" and stays), and two NULs end it.
std::string MakeFileDialogFilter(const CString& filter);
