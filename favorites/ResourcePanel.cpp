#include "favorites/ResourcePanel.h"
#include "common/Language.h"
#include "res/resource.h"

CResourcePanel::~CResourcePanel()
{
    if (m_wndBrowser.m_hWnd) m_wndBrowser.DestroyWindow();
}

BOOL CResourcePanel::Create(CWnd* sideBar)
{
    return m_wndBrowser.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, sideBar, kPanelBrowserId);
}

void CResourcePanel::Load()
{
    // The page lies in the folder of the module that holds the program's resources.
    char module[MAX_PATH] = "";
    DWORD length = ::GetModuleFileNameA(AfxGetResourceHandle(), module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    CString page(module);
    page = page.Left(page.ReverseFind('\\') + 1) + "Resource\\resource.htm";
    // The file's attributes rather than OpenFile, whose path is limited to 128 characters.
    DWORD attributes = ::GetFileAttributesA(page);
    BOOL exists = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    m_wndBrowser.Navigate(exists ? (const char*)page : "about:blank");
}

CString CResourcePanel::GetTitle()
{
    CString title;
    LoadLangString(title, IDS_RESOURCE_PANEL);
    return title;
}

CSideBarPanel* NewResourcePanel(IFrameSeam* frame)
{
    return new CResourcePanel(frame);
}
