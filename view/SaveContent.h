// Save Whole Content: the page file with its pictures, backgrounds, scripts and style sheets
// copied from the internet cache into a companion folder, and the page's references to them
// rewritten. The command (pagetools/SaveSendPart.cpp) writes the page and fills the job; the worker
// owns the job and deletes it.
#pragma once
#include "platform/Afx.h"

struct CSaveContentJob
{
    CString strBase;       // the page's address up to and including its last "/"
    CString strTarget;     // the saved page file
    CMapStringToString resources;  // absolute address -> file name in the companion folder
    CString strCompanion;  // the companion folder, ending with "_files\"

    // Adds an address to the resources unless it is there already.
    void AddResource(const CString& address)
    {
        CString ignored;
        if (!address.IsEmpty() && !resources.Lookup(address, ignored)) resources.SetAt(address, "");
    }
};

// The worker of Save Whole Content (runs the job at once when called directly).
UINT SaveContentThread(LPVOID job);
// Copies the internet cache's file of address to path; FALSE when there is no entry or the
// copy failed.
BOOL CopyFromUrlCache(const CString& address, const CString& path);
