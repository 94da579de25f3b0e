/*
 * Decides what a text dropped on the tab strip does, then carries it out. DecideTabDrop makes the
 * decision from the text, whether a tab lies under the drop point, and the alias table.
 * CTabDropTarget::OnDrop reads the CF_TEXT and hit-tests the strip for a tab. It then navigates
 * that tab, opens a blank tab and navigates that, or runs text drag action 3. CTabs creates the
 * target once the strip window exists and deletes it again.
 */
#include "tabs/TabDropTarget.h"
#include "common/Utils.h"
#include "tabs/Tabs.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "view/ChildFrame.h"
#include "tabs/TabOpen.h"
#include "view/PlenqExplorerView.h"
#include "common/Guard.h"
#include <stdexcept>

TabDropDecision DecideTabDrop(const CString& dropped, BOOL onTab, BOOL useAlias, const CMapStringToString& aliases)
{
    TabDropDecision d;
    // Refuse is the default action, so a script or mail text returns the decision untouched.
    if (BeginsWithScriptOrMailPrefix(dropped)) return d;
    CString text = dropped;
    CString aliasUrl;
    // The alias replaces the text before the address test, so an alias that names an address opens
    // that address.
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

const CMapStringToString& CTabs::UrlAliases()
{
    // OnDrop calls this on every drop, even with the alias option off, so it throws until the
    // table is handed over.
    if (!m_pUrlAliases) throw std::logic_error("the URL aliases were not handed to the tabs");
    return *m_pUrlAliases;
}

BOOL CTabDropTarget::Register(CBrowserTabCtrl* strip, CTabs* tabs)
{
    m_pStrip = strip;
    m_pTabs = tabs;
    return strip && SUCCEEDED(COleDropTarget::Register(strip));
}

BOOL CTabDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, POINT point)
{
    CTabs* main = m_pTabs;
    CString text;
    if (!main || !data ||
        !data->ReadGlobalData(CF_TEXT, [&text](const void* p, SIZE_T size) { text = TextFromAnsiBlock(p, size); }))
        return FALSE;
    return Guarded("CTabDropTarget::OnDrop", TRUE, [&]() -> BOOL {
        CChildFrame* tab = nullptr;
        if (m_pStrip && m_pStrip->GetSafeHwnd()) {
            int index = m_pStrip->HitTest(point);
            // A point beside the items gives a negative index and leaves tab null, so an address
            // opens in a new tab.
            if (index >= 0) tab = main->GetTabFrame(index);
        }
        const TabDropDecision d = DecideTabDrop(text, tab != nullptr, main->Frame().FrameOptions().m_bUseAlias,
                                                  main->UrlAliases());
        switch (d.action) {
        case TabDropAction::Refuse:
            return FALSE;
        case TabDropAction::OpenInTab:
            // OpenInTab is only chosen when onTab was TRUE, so tab is not null here.
            if (tab->m_pView) tab->m_pView->Navigate(d.strText);
            break;
        case TabDropAction::OpenInNewTab:
            if (CPlenqExplorerView* view = OpenBlankTabView(&main->Frame())) view->Navigate(d.strText);
            break;
        case TabDropAction::TextAction:
            RunTextAction(d.strText);
            break;
        }
        return TRUE;
    });
}

void CTabDropTarget::RunTextAction(const CString& text)
{
    if (m_pTabs) m_pTabs->Host().RunTextDragAction(3, text);
}

// ---- The main window's target ----------------------------------------------------------------

void CTabs::RegisterTabDropTarget()
{
    // A second call keeps the existing target.
    if (m_pTabDropTarget || !Strip().GetSafeHwnd()) return;
    m_pTabDropTarget = new CTabDropTarget;
    m_pTabDropTarget->Register(&Strip(), this);
}

void CTabs::DeleteTabDropTarget()
{
    delete m_pTabDropTarget;  // revokes its registration
    m_pTabDropTarget = nullptr;
}
