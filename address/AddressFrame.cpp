// The address input's side of the address box: Enter, drop-down picks, completion-list picks,
// the small commands of the box and the Open and alias dialogs. What Enter decides is
// DecideAddress (address/AddressInput.cpp); the typed addresses are kept by
// address/TypedUrls.cpp.
#include "address/AddressInputPart.h"
#include "address/AddressInput.h"
#include "address/AliasDlg.h"
#include "address/SearchEngineList.h"
#include "common/RunState.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "address/OpenDlg.h"
#include "common/LinkHandOff.h"
#include "view/ChildFrame.h"
#include "view/OpenTabRequest.h"
#include "view/PlenqExplorerView.h"
#include "res/addrbar_res.h"
#include "common/Paths.h"
#include "common/Guard.h"

// Longest item text read when a drop-down item is picked.
static const int kPickedItemBytes = 260;

BEGIN_MESSAGE_MAP(CAddressInputPart, CCmdTarget)
    // Enter and Go, a drop-down pick of the address box 59393, a completion-list pick, F9,
    // Alt+D, the alias switch.
    ON_COMMAND(IDOK, OnAddressEnter)
    ON_CBN_SELENDOK(ID_ADDRESS_BOX, OnAddressSelEndOk)
    ON_COMMAND(ID_ADDRESS_ITEM_ACTIVATE, OnAddressItemActivate)
    ON_COMMAND(ID_ADDRESS_DROPDOWN, OnAddressDropDown)
    ON_COMMAND(ID_ADDRESS_FOCUS, OnAddressFocus)
    ON_COMMAND(ID_USE_ALIAS, OnToggleUseAlias)
    ON_UPDATE_COMMAND_UI(ID_USE_ALIAS, OnUpdateToggleUseAlias)
    // The commands of the address toolbar's dialogs.
    ON_COMMAND(ID_OPEN_ADDRESS, OnOpenAddress)
    ON_COMMAND(ID_SET_ALIAS, OnSetAliases)
    ON_COMMAND(ID_TAB_ALIAS, OnAliasTab)
END_MESSAGE_MAP()

CAddressInputPart::~CAddressInputPart()
{
    delete m_pEngines;
    delete m_pBoxLink;
}

CFrameOptions& CAddressInputPart::Options() { return m_frame.FrameOptions(); }

int CAddressInputPart::SiteIconOfHost(const CString& url, void* host)
{
    return static_cast<IAddressInputHost*>(host)->SiteIconIndex(url);
}

CSearchEngineList& CAddressInputPart::SearchEngines()
{
    CSearchEngineList*& engines = m_pEngines;
    if (!engines) engines = new CSearchEngineList;
    if (!engines->IsLoaded()) engines->Load(ProgramPaths().userFolder + "SearchEngine.ini");
    return *engines;
}

IAddressBox* CAddressInputPart::AddressInput()
{
    if (m_pAddressInput) return m_pAddressInput;
    HWND address = m_host.AddressBoxWindow();
    if (!address) return nullptr;
    CAddressBoxLink*& link = m_pBoxLink;
    if (!link) {
        link = new CAddressBoxLink;
        link->SetSiteIconLookup(SiteIconOfHost, &m_host);
    }
    link->Attach(address, m_host.SearchBoxWindow());
    return link;
}

void CAddressInputPart::OnAddressEnter()
{
    EnterAddress(::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_MENU) < 0);
}

void CAddressInputPart::EnterAddress(bool ctrl, bool shift, bool alt)
{
    Guarded("CAddressInputPart::EnterAddress", [&] {
        IAddressBox* box = AddressInput();
        if (!box) return;
        CString text = CutAddressText(box->GetText());
        if (text.IsEmpty()) return;
        box->SetFocus();
        if (m_links.OpenLinkTarget(text, TRUE)) return;

        AddressInputContext context;
        context.pOptions = &Options();
        context.pAliases = &m_urlAliases;
        context.pEngines = &SearchEngines();
        context.bHasActiveTab = m_host.HasActiveChild();
        context.bAddressInNewWindow = g_bAddressInNewWindow;
        AddressDecision d = DecideAddress(text, ctrl, shift, alt, context);
        if (d.bShow) box->SetText(d.strShow);

        if (d.action == AddressAction::Search) {
            box->SetSearchText(d.strUrl);
            m_nSearchOpenMode = d.nSearchMode;
            CWnd* frame = m_frame.GetFrameWnd();
            if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, AddressCommand::kSearch);
            return;
        }
        if (d.action == AddressAction::EngineSearch) {
            SearchWithTemplate(d.strUrl, d.strTemplate);
            return;
        }
        if (d.action != AddressAction::Open) return;
        OpenAddressInTab(d.strUrl, d.bNewTab);
        RecordTypedAddress(d.strRecord);
    });
}

void CAddressInputPart::OnAddressSelEndOk()
{
    IAddressBox* box = AddressInput();
    if (!box) return;
    CString text;
    int selected = box->GetCurSel();
    if (selected >= 0 && box->GetItemText(selected, text, kPickedItemBytes))
        text = GetAddressPart(text);
    else
        text = box->GetText();
    if (text.IsEmpty() || m_links.OpenLinkTarget(text, TRUE)) return;
    text = ApplyErrorPageRule(text);
    OpenAddressInTab(text, g_bAddressInNewWindow);
    box->SetText(text);
}

void CAddressInputPart::OnAddressItemActivate()
{
    IAddressBox* box = AddressInput();
    if (!box) return;
    CString text = box->GetText();
    if (text.IsEmpty() || m_links.OpenLinkTarget(text, TRUE)) return;
    OpenAddressInTab(ApplyErrorPageRule(text), g_bAddressInNewWindow);
}

void CAddressInputPart::OpenAddressInTab(const CString& url, BOOL newTab)
{
    CChildFrame* previous = m_frame.GetActiveChildFrame();
    CChildFrame* tab = previous;
    if (!tab || newTab) {
        OpenTabRequest request;
        request.nOpenMode = kOpenTabOnly;  // create the tab only; the address follows
        // With ActiveNewAddress the new tab's frame carries the flag that shows it in front.
        request.bActivate = Options().m_bActiveNewAddress;
        // The new tab goes through the web proxy of the tab the address was typed in.
        request.pWebProxyFrom = previous ? previous->m_pView : nullptr;
        tab = m_frame.OpenUrlInNewTab(request);
    }
    if (tab) NavigateAddressTab(tab, url);
}

// The address loads in the tab's view; the tab shown gets the focus.
void CAddressInputPart::NavigateAddressTab(CChildFrame* tab, const CString& url)
{
    if (!tab || !tab->m_pView) return;
    tab->m_pView->Navigate(url);
    if (CChildFrame* active = m_frame.GetActiveChildFrame()) active->PostFocusView();
}

void CAddressInputPart::SetAddressText(const CString& url)
{
    IAddressBox* box = AddressInput();
    if (!box) return;
    box->SetText(url);
    box->SetEditImage(box->GetSiteIconIndex(url));
}

void CAddressInputPart::OnAddressDropDown()
{
    IAddressBox* box = AddressInput();
    if (!box) return;
    box->SetFocus();
    box->ToggleDropDown();
}

void CAddressInputPart::OnAddressFocus()
{
    if (IAddressBox* box = AddressInput()) box->SetFocus();
}

void CAddressInputPart::OnToggleUseAlias()
{
    CFrameOptions& options = Options();
    options.m_bUseAlias = !options.m_bUseAlias;
}

void CAddressInputPart::OnUpdateToggleUseAlias(CCmdUI* cmdUI)
{
    if (cmdUI) cmdUI->SetCheck(Options().m_bUseAlias ? 1 : 0);
}

void CAddressInputPart::OnOpenAddress()
{
    CFrameOptions& options = Options();
    COpenFileDlg dlg(m_frame.GetFrameWnd(), m_frame.LoadSkinBitmap("FavBar.bmp"));
    dlg.m_bOpenInNew = options.m_bOpenInNew;
    dlg.m_bDirectOpenFile = options.m_bDirectOpenFile;
    if (dlg.DoModal() != IDOK) return;
    options.m_bOpenInNew = dlg.m_bOpenInNew;
    options.m_bDirectOpenFile = dlg.m_bDirectOpenFile;
    CString address = dlg.m_strAddress;
    address.Trim();
    if (address.IsEmpty() || m_links.OpenLinkTarget(address, TRUE)) return;
    CChildFrame* tab = m_frame.GetActiveChildFrame();
    if (!tab || options.m_bOpenInNew) {
        // A tab created for the address, not brought to the front by itself.
        OpenTabRequest request;
        request.nOpenMode = kOpenTabOnly;
        request.nViewMode = kViewHomePage;
        request.bActivate = FALSE;
        tab = m_frame.OpenUrlInNewTab(request);
    }
    // The address becomes the tab's own and the view goes there.
    if (tab && tab->m_pView) tab->m_pView->Navigate(address);
}

void CAddressInputPart::OnSetAliases()
{
    CAliasDlg dlg(m_urlAliases, m_frame.GetFrameWnd());
    if (dlg.DoModal() == IDOK) SaveAliases();
}

void CAddressInputPart::OnAliasTab()
{
    CChildFrame* tab = m_host.GetCommandTarget();
    if (!tab || !tab->m_pView) return;
    CInputAliasDlg dlg(m_frame.GetFrameWnd());
    dlg.m_strAlias = tab->m_strTitle;
    dlg.m_strUrl = tab->m_pView->GetLocationURL();
    if (dlg.DoModal() != IDOK) return;
    CString alias = dlg.m_strAlias, url = dlg.m_strUrl;
    if (!CleanAliasInput(alias, url)) return;
    SetAlias(alias, url);
}
