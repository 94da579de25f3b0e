// The parts of downloads, saving and sending pages, and automatic saving, owned by the frame
// and reaching it only through their host.
#pragma once
#include "platform/Afx.h"
#include "tools/AutoSavePart.h"
#include "tools/DownloadPart.h"
#include "tools/PageToolsHost.h"
#include "view/SaveSendPart.h"

class CPageTools
{
public:
    // Takes the host over.
    explicit CPageTools(IPageToolsHost* host)
        : m_pHost(host), m_downloads(*host), m_saveSend(*host), m_autoSave(*host, m_saveSend)
    {
    }
    ~CPageTools() { delete m_pHost; }
    CPageTools(const CPageTools&) = delete;
    CPageTools& operator=(const CPageTools&) = delete;

    CDownloadPart& Downloads() { return m_downloads; }
    CSaveSendPart& SaveSend() { return m_saveSend; }
    CAutoSavePart& AutoSave() { return m_autoSave; }
    IPageToolsHost& Host() { return *m_pHost; }

    // The frame's commands of the parts: 32987, 33256, 32986, 32988, 33028, 33123 (with its
    // update, which rebuilds the save submenu's categories), 33206, 31488-31743 and Save As
    // (32777) of the save menu and its key, which goes to the active tab's view.
    // TRUE when handled; with extra == AFX_CMD_PROBE only reports that they are handled.
    BOOL HandleCommand(UINT id, int code, void* extra, LRESULT* result);

private:
    IPageToolsHost* m_pHost;
    CDownloadPart m_downloads;
    CSaveSendPart m_saveSend;
    CAutoSavePart m_autoSave;
};
