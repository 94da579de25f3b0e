/*
 * Keeps some addresses out of tabs. A link of a watched file type goes to the download manager's
 * filled script, which runs in a tab's view. An FTP address goes to a browser program or to the
 * FTP program chosen in the options. An address that the link rule marks for the shell is opened
 * there. OpenLinkTarget checks the download hand-off first, so a watched file never reaches the
 * folder rule. TakesDownload stays FALSE until the manager settings carry a nonzero index.
 */
#include "pagetools/DownloadPart.h"
#include "pagetools/DownloadRules.h"
#include "pagetools/PageToolsHost.h"
#include "common/Options.h"
#include "common/ShellStart.h"
#include "common/Language.h"
#include "res/pagetools_res.h"
#include "view/ChildFrame.h"
#include "view/PageDocument.h"
#include "view/PlenqExplorerView.h"

BOOL CDownloadPart::IsMonitoredFileType(const CString& url)
{
    // With Ctrl held no address counts as watched, so the link opens as usual.
    if (m_host.IsKeyDown(VK_CONTROL)) return FALSE;
    return MatchesWatchedType(url, m_manager.watchedTypes);
}

void CDownloadPart::HandOffDownload(const CString& url, CChildFrame* frame)
{
    CString link, text;
    CPlenqExplorerView* view = nullptr;
    if (frame && frame->m_pView) {
        view = frame->m_pView;
        if (!GetPageLinkUnderCursor(view, link, text)) {
            // A tab opened only for the download: it goes, and the active tab runs the script.
            m_host.CloseTab(frame);
            frame = m_host.ActiveTab();
            view = frame ? frame->m_pView : nullptr;
            if (!view) return;
        }
    } else {
        frame = m_host.ActiveTab();
        view = frame ? frame->m_pView : nullptr;
        if (!view) return;
    }
    // The link under the cursor wins over the given address; with neither there is nothing to hand
    // off.
    if (link.IsEmpty()) link = url;
    if (link.IsEmpty()) return;
    m_host.RunScriptInView(FillDownloadScript(m_manager.script, link, text), frame);
}

BOOL CDownloadPart::OpenFtpUrl(const CString& url)
{
    CFrameOptions& o = m_host.Options();
    switch (o.m_nFtpOpenType) {
    case 1:
        FrameShellExecute(m_host.FrameWindow(), "open", "IEXPLORE.EXE", QuotedUrlArgument(url), "", SW_SHOWNORMAL);
        return TRUE;
    case 2: {
        // Type 2 without a program path declines, and FALSE leaves the address to the caller.
        if (o.m_strFtpExePath.IsEmpty()) return FALSE;
        HINSTANCE r = FrameShellExecute(m_host.FrameWindow(), "open", o.m_strFtpExePath,
                                        QuotedUrlArgument(FtpClientAddress(url)),
                                        ProgramFolderOf(o.m_strFtpExePath), SW_SHOW);
        // Shell execution results of 32 or less are failures; the failure is only reported, and
        // TRUE is returned either way.
        if ((INT_PTR)r <= 32) LangMessageBox(IDS_FTP_OPEN_FAILED, MB_OK);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CDownloadPart::OpenLinkTarget(const CString& url, BOOL userInput)
{
    if (TakesDownload(url)) {
        HandOffDownload(url, nullptr);
        return TRUE;
    }
    CString target;
    // Only the shell choice is acted on; the tab choice returns FALSE.
    if (DecideLinkTarget(url, userInput, m_host.Options().m_bOpenFolderOut, m_host.ProgramFolder(), target) != kLinkOpensInShell)
        return FALSE;
    FrameShellExecute(m_host.FrameWindow(), "open", target, nullptr, nullptr, SW_SHOW);
    return TRUE;
}

void CDownloadPart::OnOpenFtpUrl()
{
    CString address = m_host.DragActionAddress();
    // An empty drag-action address is ignored.
    if (!address.IsEmpty()) OpenFtpUrl(address);
}
