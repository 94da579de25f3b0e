// The main window as the tabs see it (tabs/TabsHost.h).
#pragma once
#include "tabs/TabsHost.h"

class CMainFrame;

// Tabs host that forwards each call to the main frame: its strip, MDI client and rebar, the
// address box, the skins' image lists, navigation, groups, page tools and gestures.
class CFrameTabsHost : public ITabsHost
{
public:
    explicit CFrameTabsHost(CMainFrame& frame) : m_frame(frame) {}
    CBrowserTabCtrl& Strip() override;
    HWND MdiClient() override;
    CWnd* MDIGetActive() override;
    void MDIActivate(CWnd* child) override;
    BOOL CreateChildFrame(CChildFrame* frame) override;
    CReBarCtrl* ReBar() override;
    void UpdateBarsNow() override;
    BOOL AddressBoxIcons(HIMAGELIST& list, CIconIndexCache*& cache) override;
    int FindTabByUrl(const CString& url, CChildFrame* excluded) override;
    void FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw) override;
    CImageList* MenuImages() override;
    CImageList* TabStripImages() override;
    void SetSecurePage(BOOL secure) override;
    void FocusAddressBox() override;
    BOOL IsAutoScrollAll() override;
    CBitmap* CaptureActivePage() override;
    void MarkTabsChanged() override;
    void RunTextDragAction(int action, const CString& text) override;
    void OpenDraggedText(const CString& text, BOOL activate) override;

private:
    // Held by reference, not owned; the frame must outlive this host.
    CMainFrame& m_frame;
};
