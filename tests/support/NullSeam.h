// A frame seam that answers every call with nothing: for parts whose tests look only at the
// part's own host.
#pragma once
#include "common/FrameSeam.h"
#include "common/Options.h"
#include "proxy/ProxyList.h"

namespace plenqtest {

class NullSeam : public IFrameSeam
{
public:
    CWnd* GetFrameWnd() override { return nullptr; }
    CFrameOptions& FrameOptions() override
    {
        static CFrameOptions options;
        return options;
    }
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
    CString ProgramFolder() override { return CString(); }
    void FillFeatureMenu(FeatureMenu, CMenu*) override {}
    BOOL RouteCommand(UINT) override { return FALSE; }
    void SetCmdUICheck(CCmdUI*, int) override {}
    void SearchText(const CString&, int) override {}
    void SetAddressText(const CString&) override {}
    BOOL OpenDroppedFavorite(IDataObject*, UINT) override { return FALSE; }
    HBITMAP LoadSkinBitmap(const char*) override { return nullptr; }
    BOOL PostToUiThread(std::function<void()>) override { return FALSE; }
    BOOL ConfirmCommand(UINT) override { return FALSE; }
    void AddFavoriteViaShell(BSTR, VARIANT) override {}
    CProxyList& ProxyList() override
    {
        static CProxyList list;
        return list;
    }
};

}  // namespace plenqtest
