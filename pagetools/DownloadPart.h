// Downloads, FTP addresses and link targets: a link to a watched file type goes to the chosen
// download manager through its script template, an FTP address to the chosen program, a local
// folder to the file explorer. The rules are in pagetools/DownloadRules.h.
#pragma once
#include "platform/Afx.h"
#include "common/LinkHandOff.h"
#include "pagetools/DownloadRules.h"

class CChildFrame;
class IPageToolsHost;

class CDownloadPart : public ILinkHandOff
{
public:
    explicit CDownloadPart(IPageToolsHost& host) : m_host(host) {}

    // The chosen manager and its watched types; LoadManager reads them from DownManager.ini.
    DownloadManagerSettings& Manager() { return m_manager; }
    void LoadManager(const CString& downManagerIni) { LoadDownloadManager(downManagerIni, m_manager); }

    // FALSE while Ctrl is held; else whether the address ends in a watched type.
    BOOL IsMonitoredFileType(const CString& url);
    // A manager is chosen and the address is of a type it watches.
    BOOL TakesDownload(const CString& url) { return m_manager.index != 0 && IsMonitoredFileType(url); }
    // Runs the download template in a tab for the link under the cursor (or the address).
    void HandOffDownload(const CString& url, CChildFrame* frame);
    // Hands an FTP address to the program of FtpOpenType; TRUE when one took it.
    BOOL OpenFtpUrl(const CString& url);
    // The download hand-off and the local-folder rule for an address about to open in a tab;
    // TRUE when no tab opens. userInput: the address is the user's own, not a page's.
    BOOL OpenLinkTarget(const CString& url, BOOL userInput) override;
    // 33230: the link of the last link action as an FTP address.
    void OnOpenFtpUrl();

private:
    IPageToolsHost& m_host;
    DownloadManagerSettings m_manager;
};
