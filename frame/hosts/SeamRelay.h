// The frame's side of a part's host whose interface extends IFrameSeam: the seam's calls go
// to the frame's own seam, so an adapter writes only the calls of its part.
#pragma once
#include "common/FrameSeam.h"
#include <utility>

// Host is an interface that extends IFrameSeam; this class answers each seam call by forwarding it
// to another IFrameSeam and leaves Host's own calls for a subclass. For example,
// CFramePageToolsHost passes the frame as the seam and writes only the page-tools calls.
template <class Host>
class CSeamRelay : public Host
{
public:
    // The seam is held by reference and not owned, so it must outlive the relay; the frame hosts
    // pass the frame itself.
    explicit CSeamRelay(IFrameSeam& seam) : m_seam(seam) {}

    CWnd* GetFrameWnd() override { return m_seam.GetFrameWnd(); }
    CFrameOptions& FrameOptions() override { return m_seam.FrameOptions(); }
    CString ProgramFolder() override { return m_seam.ProgramFolder(); }
    CChildFrame* GetActiveChildFrame() override { return m_seam.GetActiveChildFrame(); }
    CPlenqExplorerView* GetActivePageView() override { return m_seam.GetActivePageView(); }
    // The request goes on by reference, unchanged, and the seam's new tab frame is returned.
    CChildFrame* OpenUrlInNewTab(const OpenTabRequest& request) override { return m_seam.OpenUrlInNewTab(request); }
    CChildFrame* ActivateTabShowingUrl(const CString& address) override
    {
        return m_seam.ActivateTabShowingUrl(address);
    }
    void PostStatusText(const char* text) override { m_seam.PostStatusText(text); }
    CStatusBarWithProgress* GetStatusBar() override { return m_seam.GetStatusBar(); }
    void AddFilterLogLine(const CString& text, int kind) override { m_seam.AddFilterLogLine(text, kind); }
    CMenu* GetMainMenu() override { return m_seam.GetMainMenu(); }
    void AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text) override
    {
        m_seam.AppendOwnerDrawItem(menu, flags, id, text);
    }
    // The extended form passes its extra target string on to the seam as given.
    void AppendOwnerDrawItemEx(CMenu* menu, UINT flags, UINT_PTR id, const char* text, const char* target) override
    {
        m_seam.AppendOwnerDrawItemEx(menu, flags, id, text, target);
    }
    void AppendOwnerDrawSeparator(CMenu* menu) override { m_seam.AppendOwnerDrawSeparator(menu); }
    void CutMenuText(CString& text) override { m_seam.CutMenuText(text); }
    void SplitMenuColumns(HMENU menu) override { m_seam.SplitMenuColumns(menu); }
    void FillFeatureMenu(FeatureMenu which, CMenu* menu) override { m_seam.FillFeatureMenu(which, menu); }
    BOOL RouteCommand(UINT id) override { return m_seam.RouteCommand(id); }
    void SetCmdUICheck(CCmdUI* ui, int check) override { m_seam.SetCmdUICheck(ui, check); }
    void SearchText(const CString& text, int openMode) override { m_seam.SearchText(text, openMode); }
    void SetAddressText(const CString& url) override { m_seam.SetAddressText(url); }
    BOOL OpenDroppedFavorite(IDataObject* data, UINT format) override { return m_seam.OpenDroppedFavorite(data, format); }
    HBITMAP LoadSkinBitmap(const char* fileName) override { return m_seam.LoadSkinBitmap(fileName); }
    BOOL ConfirmCommand(UINT id) override { return m_seam.ConfirmCommand(id); }
    void AddFavoriteViaShell(BSTR address, VARIANT title) override { m_seam.AddFavoriteViaShell(address, title); }
    CProxyList& ProxyList() override { return m_seam.ProxyList(); }
    CString& LockedHomePage() override { return m_seam.LockedHomePage(); }
    // The task is moved into the seam's call, so the relay keeps nothing of it; the result is
    // whatever the seam returns.
    BOOL PostToUiThread(std::function<void()> task) override { return m_seam.PostToUiThread(std::move(task)); }

protected:
    // Protected so that subclasses can reach the seam directly as well.
    IFrameSeam& m_seam;
};
