// The form filler: saves the fields of the active tab's page into FormData.ini and fills
// them again, guards pages and the Set Form Data dialog with password verifiers, and keeps
// secret field values sealed for the Windows account (pagetools/FormRules.h).
#pragma once
#include "platform/Afx.h"
#include "pagetools/FormRules.h"

class IToolsHost;

class CFormFiller
{
public:
    explicit CFormFiller(IToolsHost& host) : m_host(host) {}

    // The commands: 33015, 33013 (page) and 33014 (general), 33128, 33026.
    void OnFillForm();
    void SaveForm(BOOL general);
    void OnSetFormData();
    void OnCleanSavedFormData();

    // FormData.ini.
    static CString DataFile();
    // One row per section of the file, in file order.
    static void ListFormDataPages(CStringArray& list);
    // The first section of the site of topLevel (see FindFormSectionInList); empty when none.
    static CString FindFormSectionBySite(const CString& topLevel);
    // A value of the file (whole, however long); FALSE when the key is missing.
    static BOOL ReadValue(const CString& section, const CString& key, CString& value);
    static void WriteValue(const CString& section, const CString& key, const char* value);
    // The keys and values of a section in file order.
    static void ReadSection(const CString& section, CStringArray& keys, CStringArray& values);

    // Asks for a password against a verifier: TRUE when it matches; FALSE when cancelled or
    // wrong (the wrong one is told with message 32893).
    BOOL AskPassword(const CString& verifier);

    // Runs the filler's dialogs (a test may put its own here).
    typedef INT_PTR (*RunDialogProc)(CDialog& dialog);
    static RunDialogProc s_pfnRunDialog;

    IToolsHost& Host() { return m_host; }

private:
    IToolsHost& m_host;
};
