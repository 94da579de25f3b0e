// The main window as the tabs see it (tabs/TabsHost.h).
#pragma once
#include "tabs/TabsHost.h"

class CMainFrame;

// Answers the tabs' ITabsHost calls for one CMainFrame by forwarding them to the frame or to one
// of its parts, such as navigation, groups or skins.
class CFrameTabsHost : public ITabsHost
{
public:
    // explicit keeps a frame from converting silently into a host.
    explicit CFrameTabsHost(CMainFrame& frame) : m_frame(frame) {}
    CBrowserTabCtrl& Strip() override;
    // Returns the frame's own lock, so every caller locks the same object.
    CCriticalSection& TabLock() override;
    HWND MdiClient() override;
    CWnd* MDIGetActive() override;
    void MDIActivate(CWnd* child) override;
    BOOL CreateChildFrame(CChildFrame* frame) override;
    CReBarCtrl* ReBar() override;
    void UpdateBarsNow() override;
    BOOL AddressBoxIcons(HIMAGELIST& list, CIconIndexCache*& cache) override;
    void SetAddressText(const CString& url) override;
    BOOL OpenLinkTarget(const CString& url, BOOL userInput) override;
    int FindTabByUrl(const CString& url, CChildFrame* excluded) override;
    void FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw) override;
    CImageList* MenuImages() override;
    CImageList* TabStripImages() override;
    void CutMenuText(CString& text) override;
    void SplitMenuColumns(HMENU menu) override;
    void ResetShownProgress() override;
    int GetShownProgress() override;
    void SetShownProgress(int progress) override;
    void SetSecurePage(BOOL secure) override;
    void FocusAddressBox() override;
    BOOL IsAutoScrollAll() override;
    CBitmap* CaptureActivePage() override;
    void MarkTabsChanged() override;
    void RunTextDragAction(int action, const CString& text) override;
    void OpenDraggedText(const CString& text, BOOL activate) override;

private:
    // A reference, never owned: the frame must outlive this host, which cannot be rebound to
    // another frame.
    CMainFrame& m_frame;
};
