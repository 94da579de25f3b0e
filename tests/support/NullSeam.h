// A part's host whose interface extends the frame seam, as a test's fake starts from: every
// call of the seam answers "nothing" (no window, no tab, no menu, FALSE), and the fake
// overrides the calls its test looks at.
#pragma once
#include "common/FrameSeam.h"
#include "common/Options.h"
#include "proxy/ProxyList.h"

namespace plenqtest {

template <class Host>
class CNullSeam : public Host
{
public:
    CWnd* GetFrameWnd() override { return nullptr; }
    CFrameOptions& FrameOptions() override { return m_nullOptions; }
    CString ProgramFolder() override { return CString(); }
    CChildFrame* GetActiveChildFrame() override { return nullptr; }
    CPlenqExplorerView* GetActivePageView() override { return nullptr; }
    CChildFrame* OpenUrlInNewTab(const OpenTabRequest&) override { return nullptr; }
    CChildFrame* ActivateTabShowingUrl(const CString&) override { return nullptr; }
    void PostStatusText(const char*) override {}
    CStatusBarWithProgress* GetStatusBar() override { return nullptr; }
    void AddFilterLogLine(const CString&, int) override {}
    CMenu* GetMainMenu() override { return nullptr; }
    void AppendOwnerDrawItem(CMenu*, UINT, UINT_PTR, const char*) override {}
    void AppendOwnerDrawItemEx(CMenu*, UINT, UINT_PTR, const char*, const char*) override {}
    void AppendOwnerDrawSeparator(CMenu*) override {}
    void CutMenuText(CString&) override {}
    void SplitMenuColumns(HMENU) override {}
    void FillFeatureMenu(FeatureMenu, CMenu*) override {}
    BOOL RouteCommand(UINT) override { return FALSE; }
    void SetCmdUICheck(CCmdUI*, int) override {}
    void SearchText(const CString&, int) override {}
    void SetAddressText(const CString&) override {}
    BOOL OpenDroppedFavorite(IDataObject*, UINT) override { return FALSE; }
    HBITMAP LoadSkinBitmap(const char*) override { return nullptr; }
    BOOL ConfirmCommand(UINT) override { return FALSE; }
    void AddFavoriteViaShell(BSTR, VARIANT) override {}
    CProxyList& ProxyList() override { return m_nullProxies; }
    CString& LockedHomePage() override { return m_nullHomePage; }
    BOOL PostToUiThread(std::function<void()>) override { return FALSE; }

private:
    CFrameOptions m_nullOptions;
    CProxyList m_nullProxies;
    CString m_nullHomePage;
};

// The seam alone, for parts whose tests look only at the part's own host.
using NullSeam = CNullSeam<IFrameSeam>;

}  // namespace plenqtest
