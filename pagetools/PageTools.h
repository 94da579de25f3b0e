// The parts of downloads, saving and sending pages, and automatic saving, owned by the frame
// and reaching it only through their host.
#pragma once
#include "platform/Afx.h"
#include "pagetools/AutoSavePart.h"
#include "pagetools/DownloadPart.h"
#include "pagetools/PageToolsHost.h"
#include "pagetools/SaveSendPart.h"

class CPageTools : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    // Takes the host over; the tab set shows the saved state of a page's tab.
    CPageTools(IPageToolsHost* host, ITabSet& tabs)
        : m_pHost(host), m_downloads(*host), m_saveSend(*host), m_autoSave(*host, m_saveSend, tabs)
    {
    }
    ~CPageTools() { delete m_pHost; }
    CPageTools(const CPageTools&) = delete;
    CPageTools& operator=(const CPageTools&) = delete;

    CDownloadPart& Downloads() { return m_downloads; }
    CSaveSendPart& SaveSend() { return m_saveSend; }
    CAutoSavePart& AutoSave() { return m_autoSave; }
    IPageToolsHost& Host() { return *m_pHost; }

    // The frame's commands of the parts (their message map): saving and sending pages, the
    // automatic saves with the save submenu's categories (rebuilt by the update of
    // Save All), and Save As of the save menu and its key, which goes to the active tab's view.
    void OnUpdateAutoSaveAll(CCmdUI* ui);
    void OnSaveToCategory(UINT id);
    void OnViewSaveAs();

private:
    IPageToolsHost* m_pHost;
    CDownloadPart m_downloads;
    CSaveSendPart m_saveSend;
    CAutoSavePart m_autoSave;
};
