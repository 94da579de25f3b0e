// Taking the page of a tab out of the browser: Save Whole Content, the page as a JPEG
// picture, the page and its link by e-mail, the mail programs and the HTML editor, and the
// picture of the visible page for the tab strip.
#pragma once
#include "platform/Afx.h"

class CPlenqExplorerView;
class IPageToolsHost;

// The save dialog (a test may put its own here): default extension, default name and filter
// ("a|b||" form) in, the chosen path out; FALSE when cancelled.
typedef BOOL (*SavePathDialogProc)(const char* defaultExtension, const CString& defaultName, const CString& filter,
                                   CString& path);
extern SavePathDialogProc g_pfnSavePathDialog;
// MAPISendDocuments (a test may put its own here; null: the one of mapi32.dll).
typedef ULONG(WINAPI* MapiSendDocumentsProc)(ULONG_PTR, LPSTR, LPSTR, LPSTR, ULONG);
extern MapiSendDocumentsProc g_pfnMapiSendDocuments;
// The question after a page picture was saved (a test may put its own here): IDYES or IDNO.
typedef int (*SaveQuestionProc)(const char* text);
extern SaveQuestionProc g_pfnSaveQuestion;

// One "&Page by Email..." request: the file and whether it is the page's own local file.
struct MailJob
{
    CString strPath;
    int bLocal = 0;
};
// The mail worker: hands the file to the mail program and deletes it unless it is local.
UINT SendDocumentThread(LPVOID job);

class CSaveSendPart
{
public:
    explicit CSaveSendPart(IPageToolsHost& host) : m_host(host) {}

    // 32987: the active tab's page. SaveWholeContent with a folder is the automatic mode for
    // view; TRUE when the page file was written.
    void OnSaveWholeContent();
    BOOL SaveWholeContent(CPlenqExplorerView* view, const CString* automaticFolder, CString* target = nullptr);
    void OnSavePageAsPicture();    // 33256
    void OnSendPageByEmail();      // 32986
    void OnSendLinkByEmail();      // 32988
    void OpenMailClient(const CString& name);
    void EditPageExternally(const CString& command, const CString& address);
    void OpenMailtoLink(const CString& text);
    // A bitmap of the visible part of the active page (the caller owns it); null without one.
    CBitmap* CaptureActivePage();

private:
    IPageToolsHost& m_host;
};
