// The side bar's resource panel: the local page Resource\resource.htm in a browser control.
#pragma once
#include "favorites/SideBarPanel.h"
#include "tabs/WebBrowser2.h"

class CResourcePanel : public CSideBarPanel
{
public:
    ~CResourcePanel() override;
    void Refresh(BOOL full) override {}
    void Clear() override {}
    // Shows the page beside the program, else "about:blank".
    void Load() override;
    BOOL Create(CWnd* sideBar) override;
    CWnd* GetWnd() override { return &m_wndBrowser; }
    CString GetTitle() override;

    CPanelWebBrowser m_wndBrowser;
};
