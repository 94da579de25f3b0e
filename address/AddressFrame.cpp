// The frame's side of the address box: Enter, drop-down picks, completion-list picks and the
// small commands of the box. What Enter decides is DecideAddress (address/AddressInput.cpp);
// the typed addresses are kept by address/TypedUrls.cpp.
#include "address/AddressInput.h"
#include "address/SearchEngineList.h"
#include "app/Globals.h"
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"
#include "view/PlenqExplorerView.h"

// Longest item text read when a drop-down item is picked.
static const int kPickedItemBytes = 260;

CMainFrame::AddressInputParts::~AddressInputParts()
{
    delete pEngines;
    delete pBoxLink;
}

CSearchEngineList& CMainFrame::SearchEngines()
{
    CSearchEngineList*& engines = m_addressInputParts.pEngines;
    if (!engines) engines = new CSearchEngineList;
    if (!engines->IsLoaded()) engines->Load(theApp.m_strUserPath + "SearchEngine.ini");
    return *engines;
}

IAddressBox* CMainFrame::AddressInput()
{
    if (m_pAddressInput) return m_pAddressInput;
    if (!m_pAddressBox || !m_pAddressBox->GetSafeHwnd()) return nullptr;
    CAddressBoxLink*& link = m_addressInputParts.pBoxLink;
    if (!link) {
        link = new CAddressBoxLink;
        link->SetSiteIconLookup(CTabs::SiteIconForAddressBox, &m_tabs);
    }
    link->Attach(m_pAddressBox->GetSafeHwnd(), m_pSearchBox ? m_pSearchBox->GetSafeHwnd() : nullptr);
    return link;
}

void CMainFrame::OnAddressEnter()
{
    EnterAddress(::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_MENU) < 0);
}

void CMainFrame::EnterAddress(bool ctrl, bool shift, bool alt)
{
    try {
        IAddressBox* box = AddressInput();
        if (!box) return;
        CString text = CutAddressText(box->GetText());
        if (text.IsEmpty()) return;
        box->SetFocus();
        if (OpenLinkTarget(text)) return;

        AddressInputContext context;
        context.pOptions = this;
        context.pEngines = &SearchEngines();
        context.bHasActiveTab = MDIGetActive() != nullptr;
        context.bAddressInNewWindow = g_bAddressInNewWindow;
        AddressDecision d = DecideAddress(text, ctrl, shift, alt, context);
        if (d.bShow) box->SetText(d.strShow);

        if (d.action == AddressAction::Search) {
            box->SetSearchText(d.strUrl);
            m_nSearchOpenMode = d.nSearchMode;
            if (m_hWnd) SendMessage(WM_COMMAND, AddressCommand::kSearch);
            return;
        }
        if (d.action == AddressAction::EngineSearch) {
            SearchWithTemplate(d.strUrl, d.strTemplate);
            return;
        }
        if (d.action != AddressAction::Open) return;
        OpenAddressInTab(d.strUrl, d.bNewTab);
        RecordTypedAddress(d.strRecord);
    } catch (...) {
    }
}

void CMainFrame::OnAddressSelEndOk()
{
    try {
        IAddressBox* box = AddressInput();
        if (!box) return;
        CString text;
        int selected = box->GetCurSel();
        if (selected >= 0 && box->GetItemText(selected, text, kPickedItemBytes))
            text = GetAddressPart(text);
        else
            text = box->GetText();
        if (text.IsEmpty() || OpenLinkTarget(text)) return;
        text = ApplyErrorPageRule(text);
        OpenAddressInTab(text, g_bAddressInNewWindow);
        box->SetText(text);
    } catch (...) {
    }
}

void CMainFrame::OnAddressItemActivate()
{
    try {
        IAddressBox* box = AddressInput();
        if (!box) return;
        CString text = box->GetText();
        if (text.IsEmpty() || OpenLinkTarget(text)) return;
        OpenAddressInTab(ApplyErrorPageRule(text), g_bAddressInNewWindow);
    } catch (...) {
    }
}

void CMainFrame::OpenAddressInTab(const CString& url, BOOL newTab)
{
    CChildFrame* previous = GetActiveChildFrame();
    CChildFrame* tab = previous;
    if (!tab || newTab) {
        OpenTabRequest request;
        request.nOpenMode = kOpenTabOnly;  // create the tab only; the address follows
        // With ActiveNewAddress the new tab's frame carries the flag that shows it in front.
        request.bActivate = m_bActiveNewAddress;
        tab = OpenUrlInNewTab(request);
        if (tab) {
            // A page typed from a tab that goes through the web proxy goes through it too.
            CPlenqExplorerView* from = previous ? previous->m_pView : nullptr;
            if (from && tab->m_pView && tab != previous && from->m_bWebProxy && !from->m_strWebProxy.IsEmpty()) {
                tab->m_pView->m_bWebProxy = 1;
                tab->m_pView->m_strWebProxy = from->m_strWebProxy;
            }
        }
    }
    if (tab) NavigateAddressTab(tab, url);
}

// The address loads in the tab's view; the tab shown gets the focus.
void CMainFrame::NavigateAddressTab(CChildFrame* tab, const CString& url)
{
    if (!tab || !tab->m_pView) return;
    tab->m_pView->Navigate(url);
    if (CChildFrame* active = GetActiveChildFrame()) active->PostFocusView();
}

void CMainFrame::SetAddressText(const CString& url)
{
    IAddressBox* box = AddressInput();
    if (!box) return;
    box->SetText(url);
    box->SetEditImage(box->GetSiteIconIndex(url));
}

void CMainFrame::OnAddressDropDown()
{
    IAddressBox* box = AddressInput();
    if (!box) return;
    box->SetFocus();
    box->ToggleDropDown();
}

void CMainFrame::OnAddressFocus()
{
    if (IAddressBox* box = AddressInput()) box->SetFocus();
}

void CMainFrame::OnToggleUseAlias()
{
    m_bUseAlias = !m_bUseAlias;
}

void CMainFrame::OnUpdateToggleUseAlias(CCmdUI* cmdUI)
{
    if (cmdUI) cmdUI->SetCheck(m_bUseAlias ? 1 : 0);
}
