// The frame's side of the options commands: the parts and windows the option pages' rows
// apply their values to, the Other page's hot key, and the Delete records page's lists in the
// address and search boxes.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameOptionsCommandsHost.h"
#include "frame/hosts/ToolsFrame.h"
#include "address/AddressInput.h"
#include "options/OptionPages.h"
#include "pagetools/PageTools.h"

namespace {

// The Other page's hot key and default-browser button act on the frame at once.
class CFrameOtherPageHost : public IOtherPageHost
{
public:
    // Only a reference to the frame is kept, so the frame must outlive this host.
    explicit CFrameOtherPageHost(CMainFrame& frame) : m_frame(frame) {}

    BOOL RegisterBossKey(UINT modifiers, UINT key) override
    {
        // Hot key id 0 is unregistered first, so a new registration replaces the old one rather
        // than being refused.
        HWND h = m_frame.GetSafeHwnd();
        ::UnregisterHotKey(h, 0);
        // A key of 0 only unregisters and records FALSE. Otherwise the result of RegisterHotKey is
        // both stored and returned.
        m_frame.m_bBossKeyRegistered = key ? ::RegisterHotKey(h, 0, modifiers, key) : FALSE;
        return m_frame.m_bBossKeyRegistered;
    }
    void SaveBossKey(int modifiers, int key) override
    {
        // Both fields are set before either is saved, and each is then saved on its own.
        m_frame.FrameOptions().m_nShowHideModifiers = modifiers;
        m_frame.FrameOptions().m_nShowHideKey = key;
        SaveOptionOf(m_frame.FrameOptions(), &CFrameOptions::m_nShowHideModifiers);
        SaveOptionOf(m_frame.FrameOptions(), &CFrameOptions::m_nShowHideKey);
    }
    void RegisterFileTypes() override { m_frame.RegisterFileTypes(); }

private:
    CMainFrame& m_frame;
};

// ---- The Delete records page's lists in the frame --------------------------------------------

const int kItemBytes = 261;
// This is the default title for an address that has no entry in the title section.
const char kNoTitle[] = "_";

// Reads and replaces the address box's and search box's lists for the Delete records page,
// together with the frame's tables behind them.
class CFrameTypedRecords : public ITypedRecords
{
public:
    explicit CFrameTypedRecords(CMainFrame& frame) : m_frame(frame) {}

    void GetTypedAddressTexts(CStringArray& texts) override
    {
        // The output is emptied first, so a missing address input returns an empty list.
        texts.RemoveAll();
        IAddressBox* box = m_frame.AddressInputPart().AddressInput();
        if (!box) return;
        int count = box->GetCount();
        for (int i = 0; i < count; ++i) {
            CString text;
            // Each item is read with a buffer of kItemBytes. An item whose read fails is left out,
            // not added as an empty string.
            if (box->GetItemText(i, text, kItemBytes)) texts.Add(text);
        }
    }

    void GetSearchKeywordTexts(CStringArray& texts) override
    {
        texts.RemoveAll();
        HWND search = m_frame.AddressInputPart().GetSearchBoxWindow();
        // Without a search box window, the stored keyword list is copied in order instead.
        if (!search) {
            for (POSITION pos = m_frame.AddressInputPart().m_searchKeywords.GetHeadPosition(); pos;)
                texts.Add(m_frame.AddressInputPart().m_searchKeywords.GetNext(pos));
            return;
        }
        int count = (int)::SendMessageA(search, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            // Each item is read into a buffer of 261 characters including the terminator. A failed
            // CBEM_GETITEMA skips that item.
            char text[kItemBytes] = "";
            COMBOBOXEXITEMA item = {};
            item.mask = CBEIF_TEXT;
            item.iItem = i;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            if (::SendMessageA(search, CBEM_GETITEMA, 0, (LPARAM)&item)) texts.Add(text);
        }
    }

    void ReplaceTypedAddresses(const CStringArray& rows) override
    {
        IAddressBox* box = m_frame.AddressInputPart().AddressInput();
        // The box's items are reset only when the address input is a CAddressBoxLink that has a
        // window.
        if (auto* link = dynamic_cast<CAddressBoxLink*>(box))
            if (HWND address = link->GetAddressBox()) ::SendMessageA(address, CB_RESETCONTENT, 0, 0);
        m_frame.AddressInputPart().m_typedUrlTitles.RemoveAll();
        for (int i = 0; i < rows.GetSize(); ++i) {
            // Each row is cut to 260 characters before use.
            CString row = rows[i].Left(kItemBytes - 1);
            CString key = row;
            // For the title lookup, '=' in the key is replaced by '('. If no entry is found,
            // kNoTitle is used.
            key.Replace('=', '(');
            CString stored = AfxGetApp()->GetProfileString(kTypedUrlTitleSection, key, kNoTitle);
            if (box) box->InsertItem(i, TypedAddressItemText(row, stored), 1);
            // The table that the typed addresses are saved from holds exactly the rows.
            CString address = GetAddressPart(row);
            // A row with no address part stays in the box but is left out of the table.
            if (address.IsEmpty()) continue;
            // The title for the table is looked up again under the address's own key, not under
            // the whole row.
            m_frame.AddressInputPart().m_typedUrlTitles[address] = AfxGetApp()->GetProfileString(kTypedUrlTitleSection, TypedUrlKey(address), kNoTitle);
        }
        // The table is saved once, after all rows are in.
        m_frame.AddressInputPart().SaveTypedUrls();
    }

    void ReplaceSearchKeywords(const CStringArray& rows) override
    {
        HWND search = m_frame.AddressInputPart().GetSearchBoxWindow();
        // The combo is reset only when a search box window exists. The stored list is cleared
        // either way.
        if (search) ::SendMessageA(search, CB_RESETCONTENT, 0, 0);
        m_frame.AddressInputPart().m_searchKeywords.RemoveAll();
        for (int i = 0; i < rows.GetSize(); ++i) {
            // The box and the stored list get the rows in the same order, at the same indices.
            m_frame.AddressInputPart().InsertSearchBoxItem(search, i, rows[i]);
            m_frame.AddressInputPart().m_searchKeywords.AddTail(rows[i]);
        }
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

// A new object is made on each call, and the caller owns it.
std::unique_ptr<ITypedRecords> CFrameOptionsCommandsHost::MakeTypedRecords()
{
    return std::unique_ptr<ITypedRecords>(new CFrameTypedRecords(m_frame));
}
void CFrameOptionsCommandsHost::ReloadSkinImages() { m_frame.Skins().ReloadSkinImages(); }
void CFrameOptionsCommandsHost::FindAndLoadSkin() { m_frame.Skins().FindAndLoadSkin(); }
void CFrameOptionsCommandsHost::RefreshAfterThemeChange() { m_frame.Skins().RefreshAfterThemeChange(); }

CGroups& CFrameOptionsCommandsHost::Groups() { return m_frame.Groups(); }
CFavorites& CFrameOptionsCommandsHost::Favorites() { return m_frame.Favorites(); }
CFilters& CFrameOptionsCommandsHost::Filters() { return m_frame.Filters(); }
// The settings are reached through the frame's page tools and their downloads part.
DownloadManagerSettings& CFrameOptionsCommandsHost::DownloadManager() { return m_frame.PageTools().Downloads().Manager(); }
CSkins& CFrameOptionsCommandsHost::Skins() { return m_frame.Skins(); }
CGestureList& CFrameOptionsCommandsHost::GestureList() { return m_frame.Gestures().m_gestureList; }

void CFrameOptionsCommandsHost::SetCollectorAlpha(int alpha)
{
    // The alpha is set only when the collector window is a CCollectorDlg and has a window.
    // Otherwise the call does nothing.
    if (auto* collector = dynamic_cast<CCollectorDlg*>(m_frame.ToolParts().GetCollectorWindow()))
        if (collector->GetSafeHwnd()) collector->SetAlpha(alpha);
}

CWnd* CFrameOptionsCommandsHost::GetMonitorWindow() { return m_frame.ShowHide().GetMonitorWindow(); }

void CFrameOptionsCommandsHost::ShowTrayIcon(bool show)
{
    // true adds the tray icon and false removes it.
    if (show) m_frame.ShowHide().AddTrayIcon();
    else m_frame.ShowHide().RemoveTrayIcon();
}

std::unique_ptr<IOtherPageHost> CFrameOptionsCommandsHost::MakeOtherPageHost()
{
    // A new host is made on each call and owned by the caller. It acts on the frame as soon as its
    // methods are called.
    return std::unique_ptr<IOtherPageHost>(new CFrameOtherPageHost(m_frame));
}

void FillOptionPages(COptionPages& pages, CMainFrame& frame)
{
    // The frame's own options commands host is passed on with the pages and the frame.
    FillOptionPages(pages, frame, frame.m_optionsCommandsHost);
}

void ApplyOptionPages(COptionPages& pages, CMainFrame& frame)
{
    // The pages are applied through the same host as FillOptionPages.
    ApplyOptionPages(pages, frame, frame.m_optionsCommandsHost);
}
