#include "tabs/TabDropTarget.h"
#include "common/Utils.h"
#include "frame/MainFrame.h"
#include "gesture/DragActions.h"
#include "tabs/BrowserTabCtrl.h"
#include "tabs/ChildFrame.h"
#include "tabs/TabOpen.h"
#include "view/PlenqExplorerView.h"

TabDropDecision DecideTabDrop(const CString& dropped, BOOL onTab, BOOL useAlias, const CMapStringToString& aliases)
{
    TabDropDecision d;
    if (BeginsWithScriptOrMailPrefix(dropped)) return d;
    CString text = dropped;
    CString aliasUrl;
    if (useAlias && aliases.Lookup(text, aliasUrl)) text = aliasUrl;
    if (IsAddressText(text)) {
        d.action = onTab ? TabDropAction::OpenInTab : TabDropAction::OpenInNewTab;
        d.strText = StripAddressQuotes(text);
    } else {
        d.action = TabDropAction::TextAction;
        d.strText = text;
    }
    return d;
}

BOOL CTabDropTarget::Register(CBrowserTabCtrl* strip)
{
    m_pStrip = strip;
    return strip && SUCCEEDED(COleDropTarget::Register(strip));
}

BOOL CTabDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, POINT point)
{
    CMainFrame* main = g_pMainFrame;
    CString text;
    if (!main || !data ||
        !data->ReadGlobalData(CF_TEXT, [&text](const void* p, SIZE_T size) { text = TextFromAnsiBlock(p, size); }))
        return FALSE;
    try {
        CChildFrame* tab = nullptr;
        if (m_pStrip && m_pStrip->GetSafeHwnd()) {
            int index = m_pStrip->HitTest(point);
            if (index >= 0) tab = main->GetTabFrame(index);
        }
        const TabDropDecision d = DecideTabDrop(text, tab != nullptr, main->m_bUseAlias, main->m_urlAliases);
        switch (d.action) {
        case TabDropAction::Refuse:
            return FALSE;
        case TabDropAction::OpenInTab:
            if (tab->m_pView) tab->m_pView->Navigate(d.strText);
            break;
        case TabDropAction::OpenInNewTab:
            if (CPlenqExplorerView* view = OpenBlankTabView()) view->Navigate(d.strText);
            break;
        case TabDropAction::TextAction:
            RunTextAction(d.strText);
            break;
        }
    } catch (...) {
    }
    return TRUE;
}

void CTabDropTarget::RunTextAction(const CString& text)
{
    if (g_pMainFrame) g_pMainFrame->m_gestures.RunTextDragAction(3, text);
}

// ---- The main window's target ----------------------------------------------------------------

void CMainFrame::RegisterTabDropTarget()
{
    if (m_pTabDropTarget || !m_wndTab.GetSafeHwnd()) return;
    m_pTabDropTarget = new CTabDropTarget;
    m_pTabDropTarget->Register(&m_wndTab);
}

void CMainFrame::DeleteTabDropTarget()
{
    delete m_pTabDropTarget;  // revokes its registration
    m_pTabDropTarget = nullptr;
}
