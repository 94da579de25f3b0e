/*
 * Owns the proxy list and the process-wide proxy switch. It keeps the list file in the user
 * folder, builds the proxy-server and per-tab web-proxy menus, and runs their commands. Every
 * change to the global proxy goes through the frame options (m_bEnableProxy, m_strCurrentProxy,
 * m_strCurrentProxyName, m_strProxyByPass) and then ApplyProxy, which passes them to WinINet for
 * the whole process. An empty m_strCurrentProxyName means the system proxy read by ReadSystemProxy
 * is chosen; a non-empty one names a list server. BuildProxyServerMenu numbers the entries' m_nId
 * in menu order, and OnSelectProxyServer hands the command-id offset to m_list.FindEntry. The
 * static function pointers let the option calls, the file chooser and the dialogs be replaced.
 */
#include "proxy/Proxies.h"
#include "platform/FileDialog.h"
#include "proxy/ProxyDlg.h"
#include "proxy/ProxyText.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "controls/OwnerDrawMenu.h"
#include "common/Options.h"
#include "res/proxy_res.h"
#include "session/SessionFiles.h"
#include <vector>

namespace {

const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// The filter comes from the language strings and the default extension is "txt". The save flag
// selects the save dialog, where overwriting prompts first.
BOOL ChooseTextFile(CWnd* owner, BOOL save, CString& path)
{
    FileDialogRequest request;
    request.owner = owner ? owner->GetSafeHwnd() : nullptr;
    LoadLangString(request.filter, IDS_PROXY_TEXT_FILTER);
    request.defaultExtension = "txt";
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.save = save != FALSE;
    return RunFileDialog(request, path);
}

INT_PTR RunModal(CDialog& dialog) { return dialog.DoModal(); }

}  // namespace

CProxies::InternetOptionProc CProxies::s_pfnSetOption = ::InternetSetOptionA;
CProxies::InternetQueryProc CProxies::s_pfnQueryOption = ::InternetQueryOptionA;
CProxies::ChooseFileProc CProxies::s_pfnChooseFile = ChooseTextFile;
CProxies::RunDialogProc CProxies::s_pfnRunDialog = RunModal;

CString ProxySpeedText(int speed)
{
    CString text;
    // The speed is clamped before being added to the first string id, so one string per speed must
    // follow consecutively.
    LoadLangString(text, IDS_PROXY_SPEED_FIRST + ClampProxySpeed(speed));
    return text;
}

// For example, the alias "Office" with the speed text "Fast" gives "Office(Fast)".
CString ProxyMenuText(const CString& cutAlias, int speed) { return cutAlias + "(" + ProxySpeedText(speed) + ")"; }

BEGIN_MESSAGE_MAP(CProxies, CCmdTarget)
    ON_COMMAND(ID_ENABLE_PROXY, OnEnableProxy)
    ON_UPDATE_COMMAND_UI(ID_ENABLE_PROXY, OnUpdateEnableProxy)
    ON_COMMAND(ID_SET_PROXY, OnSetProxy)
    ON_COMMAND(ID_USE_IE_PROXY, OnUseIeProxy)
    ON_UPDATE_COMMAND_UI(ID_USE_IE_PROXY, OnUpdateUseIeProxy)
    ON_COMMAND(ID_IMPORT_PROXY, OnImportProxy)
    ON_COMMAND(ID_EXPORT_PROXY, OnExportProxy)
    ON_COMMAND_RANGE(ID_PROXY_SERVER_FIRST, ID_PROXY_SERVER_LAST, OnSelectProxyServer)
    ON_COMMAND_RANGE(ID_TRANSLATION_PROXY_FIRST, ID_WEB_PROXY_LAST, OnSelectWebProxy)
END_MESSAGE_MAP()

// ---- The list and its file --------------------------------------------------------------------

CString CProxies::GetListPath() { return m_host.GetUserFolder() + "Proxy.ini"; }

void CProxies::Load() { m_list.Load(GetListPath(), m_host.FrameOptions().m_strProxyByPass); }

BOOL CProxies::Save()
{
    // The changed flag is cleared only after a successful write, so a failed save leaves the list
    // marked as changed.
    if (!m_list.Save(GetListPath())) return FALSE;
    g_bProxyListChanged = 0;
    return TRUE;
}

// ---- The switch ---------------------------------------------------------------------------------

void CProxies::ApplyProxy()
{
    CFrameOptions& o = m_host.FrameOptions();
    // When the switch is on but has no address, the system proxy is taken, or the switch is turned
    // off if there is none.
    if (o.m_bEnableProxy && o.m_strCurrentProxy.IsEmpty()) {
        if (m_strIeProxy.IsEmpty()) {
            // Nothing to go through: the switch goes off, and the process goes direct, so a
            // proxy deleted while in use is not kept behind the switch's back.
            o.m_bEnableProxy = 0;
        } else {
            o.m_strCurrentProxy = m_strIeProxy;
            // An empty name marks the system proxy as the current choice.
            o.m_strCurrentProxyName.Empty();
            o.m_strProxyByPass = m_strIeByPass;
        }
    }
    // Zero-initialised, so a direct connection passes null proxy and bypass strings.
    INTERNET_PROXY_INFO info = {};
    if (o.m_bEnableProxy) {
        info.dwAccessType = INTERNET_OPEN_TYPE_PROXY;
        // These point into the option strings, which stay alive through the call.
        info.lpszProxy = (LPCTSTR)o.m_strCurrentProxy.GetString();
        info.lpszProxyBypass = (LPCTSTR)o.m_strProxyByPass.GetString();
    } else {
        info.dwAccessType = INTERNET_OPEN_TYPE_DIRECT;
    }
    // A null handle sets the option for the whole process. On failure a message is shown and the
    // options keep their new values.
    if (!s_pfnSetOption(nullptr, INTERNET_OPTION_PROXY, &info, sizeof info))
        LangMessageBox(IDS_PROXY_SET_FAILED, MB_OK);
}

void CProxies::ReadSystemProxy()
{
    m_strIeProxy = ReadRegString(HKEY_CURRENT_USER, kInternetSettings, "ProxyServer");
    m_strIeByPass = ReadRegString(HKEY_CURRENT_USER, kInternetSettings, "ProxyOverride");
    // WinINet is asked only when the registry holds no server. The first call, with a null buffer,
    // only reports the size needed.
    if (m_strIeProxy.IsEmpty()) {
        DWORD size = 0;
        s_pfnQueryOption(nullptr, INTERNET_OPTION_PROXY, nullptr, &size);
        // The reported size must be at least the structure's size and below 1 MiB before anything
        // is allocated.
        if (size >= sizeof(INTERNET_PROXY_INFO) && size < (1u << 20)) {
            std::vector<BYTE> buffer(size);
            if (s_pfnQueryOption(nullptr, INTERNET_OPTION_PROXY, buffer.data(), &size)) {
                const INTERNET_PROXY_INFO* info = (const INTERNET_PROXY_INFO*)buffer.data();
                // Only the proxy access type replaces the strings. Otherwise the bypass read from
                // the registry stays.
                if (info->dwAccessType == INTERNET_OPEN_TYPE_PROXY) {
                    m_strIeProxy = info->lpszProxy ? (const char*)info->lpszProxy : "";
                    m_strIeByPass = info->lpszProxyBypass ? (const char*)info->lpszProxyBypass : "";
                }
            }
        }
    }
}

void CProxies::ReadIeProxy()
{
    ReadSystemProxy();
    CFrameOptions& o = m_host.FrameOptions();
    // Only when the system proxy is the current choice is it refreshed and applied; a chosen list
    // server is left alone.
    if (o.m_strCurrentProxyName.IsEmpty()) {
        o.m_strCurrentProxy = m_strIeProxy;
        o.m_strProxyByPass = m_strIeByPass;
        ApplyProxy();
    }
}

CString CProxies::GetProxyDisplayName(const CString& address)
{
    // An empty address, or the system proxy's address, gives an empty name, which the options read
    // as the system proxy. An address not in the list gives the address itself.
    if (address.IsEmpty() || address == m_strIeProxy) return CString();
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const CProxyCategory* c = m_list.GetCategory(i);
        int k = c->FindEntry(address);
        // The first category holding the address wins.
        if (k >= 0) return c->GetEntry(k)->m_strAlias;
    }
    return address;
}

// ---- Menus ----------------------------------------------------------------------------------------

void CProxies::BuildProxyServerMenu(CMenu* menu)
{
    if (!menu || !menu->m_hMenu) return;
    CString text;
    LoadLangString(text, ID_SET_PROXY);
    m_host.AppendOwnerDrawItem(menu, MF_STRING, ID_SET_PROXY, text);
    m_host.AppendOwnerDrawSeparator(menu);

    // The system proxy is read again each time this menu is built, and that can call ApplyProxy.
    ReadIeProxy();
    m_host.AppendOwnerDrawItem(menu, MF_STRING, ID_USE_IE_PROXY, "(" + m_strIeProxy + ")");
    m_host.AppendOwnerDrawSeparator(menu);

    const CFrameOptions& o = m_host.FrameOptions();
    std::vector<CProxyCategory*> plain = m_list.GetPlainCategories();
    // Every entry is reset to -1 first, so entries without an item (special categories, or entries
    // past the limit) cannot match a number.
    for (int i = 0; i < m_list.GetCount(); ++i)
        for (int k = 0; k < m_list.GetCategory(i)->GetCount(); ++k) m_list.GetCategory(i)->GetEntry(k)->m_nId = -1;
    int number = 0;
    for (CProxyCategory* c : plain) {
        CMenu sub;
        CMenu* target = menu;
        // With more than one plain category, each gets its own submenu named after it. With
        // exactly one, its items go straight into the menu.
        if (plain.size() > 1) {
            if (!sub.CreatePopupMenu()) continue;
            target = &sub;
        }
        for (int k = 0; k < c->GetCount(); ++k) {
            CProxyEntry* e = c->GetEntry(k);
            if (e->IsSeparator()) {
                m_host.AppendOwnerDrawSeparator(target);
                continue;
            }
            // Once the limit is reached, each later category stops at its first non-separator
            // entry.
            if (number >= kMaxProxyServerItems) break;
            e->m_nId = number;
            CString alias = e->m_strAlias;
            m_host.CutMenuText(alias);
            UINT flags = MF_STRING;
            // Both address and alias must match, so two entries with the same address are told
            // apart by their alias.
            if (e->m_strAddress == o.m_strCurrentProxy && e->m_strAlias == o.m_strCurrentProxyName) flags |= MF_CHECKED;
            m_host.AppendOwnerDrawItem(target, flags, ID_PROXY_SERVER_FIRST + number, ProxyMenuText(alias, e->m_nSpeed));
            ++number;
        }
        // Detach hands the submenu handle to the parent menu; otherwise the CMenu destructor would
        // destroy it.
        if (target == &sub) m_host.AppendOwnerDrawItem(menu, MF_POPUP, (UINT_PTR)sub.Detach(), c->m_strCategoryName);
    }
}

void CProxies::BuildWebProxyMenu(CMenu* menu, int kind)
{
    if (!menu || !menu->m_hMenu) return;
    // The owner-draw item data is freed before the items are deleted, and the menu is then rebuilt
    // from scratch.
    FreeOwnerDrawMenuItems(menu->m_hMenu, 0);
    while (::GetMenuItemCount(menu->m_hMenu) > 0) ::DeleteMenu(menu->m_hMenu, 0, MF_BYPOSITION);

    CString text;
    LoadLangString(text, ID_SET_PROXY);
    m_host.AppendOwnerDrawItem(menu, MF_STRING, ID_SET_PROXY, text);
    m_host.AppendOwnerDrawSeparator(menu);

    CString inForce;
    if (CPlenqExplorerView* view = m_host.GetActivePageView()) {
        int on = 0;
        CString proxyTemplate;
        m_host.GetTabWebProxy(view, on, proxyTemplate);
        if (on) inForce = proxyTemplate;
    }
    auto addCategory = [&](const CProxyCategory* c, UINT first) {
        if (!c) return;
        // Separators count toward the limit and use up ids, because each id is first plus the
        // entry's position, matching GetEntry in OnSelectWebProxy.
        for (int i = 0; i < c->GetCount() && i < kMaxWebProxyItems; ++i) {
            const CProxyEntry* e = c->GetEntry(i);
            if (e->IsSeparator()) {
                m_host.AppendOwnerDrawSeparator(menu);
                continue;
            }
            CString alias = e->m_strAlias;
            m_host.CutMenuText(alias);
            UINT flags = MF_STRING | (e->m_strAddress == inForce ? MF_CHECKED : 0);
            m_host.AppendOwnerDrawItem(menu, flags, first + i, ProxyMenuText(alias, e->m_nSpeed));
        }
    };
    // Kind 0 shows web proxies only, kind 1 shows translation proxies only, and kind 2 shows both
    // with a separator between them.
    if (kind == 0 || kind == 2) {
        addCategory(m_list.FindSpecialCategory(FALSE), ID_WEB_PROXY_FIRST);
        if (kind == 2) m_host.AppendOwnerDrawSeparator(menu);
    }
    if (kind == 1 || kind == 2) addCategory(m_list.FindSpecialCategory(TRUE), ID_TRANSLATION_PROXY_FIRST);
}

// ---- Commands -------------------------------------------------------------------------------------

void CProxies::OnEnableProxy()
{
    CFrameOptions& o = m_host.FrameOptions();
    // After the toggle, ApplyProxy may turn the switch off again if there is nothing to go
    // through.
    o.m_bEnableProxy = !o.m_bEnableProxy;
    ApplyProxy();
}

void CProxies::OnUpdateEnableProxy(CCmdUI* ui) { m_host.SetCmdUICheck(ui, m_host.FrameOptions().m_bEnableProxy ? 1 : 0); }

void CProxies::OnUseIeProxy()
{
    // The command is also in the Tools menu, so the drop-down that reads the system proxy may
    // never have opened: decide on the setting as it is now.
    ReadSystemProxy();
    CFrameOptions& o = m_host.FrameOptions();
    if (m_strIeProxy.IsEmpty()) {
        LangMessageBox(IDS_IE_PROXY_EMPTY, MB_OK);
        return;
    }
    // On with the system proxy turns the switch off. Any other state turns it on with the system
    // proxy.
    if (o.m_bEnableProxy && o.m_strCurrentProxyName.IsEmpty()) {
        o.m_bEnableProxy = 0;
    } else {
        o.m_bEnableProxy = 1;
        o.m_strCurrentProxy = m_strIeProxy;
        o.m_strCurrentProxyName.Empty();
        o.m_strProxyByPass = m_strIeByPass;
    }
    ApplyProxy();
}

void CProxies::OnUpdateUseIeProxy(CCmdUI* ui)
{
    // Checked exactly when choosing it switches the proxy off: the switch is on and no list
    // server is chosen. The system's address is read only when a menu is built or the command
    // runs, so comparing with it would answer from whatever was read last (or nothing since the
    // start), and a list server at the system's address is not the system proxy.
    const CFrameOptions& o = m_host.FrameOptions();
    m_host.SetCmdUICheck(ui, o.m_bEnableProxy && o.m_strCurrentProxyName.IsEmpty() ? 1 : 0);
}

void CProxies::OnSelectProxyServer(UINT id)
{
    CProxyCategory* category = nullptr;
    CProxyEntry* entry = m_list.FindEntry((int)(id - ID_PROXY_SERVER_FIRST), &category);
    if (!entry || !category) return;
    CFrameOptions& o = m_host.FrameOptions();
    // The server in use chosen again switches the proxy off; chosen once more, on.
    if (o.m_bEnableProxy && entry->m_strAddress == o.m_strCurrentProxy && entry->m_strAlias == o.m_strCurrentProxyName) {
        o.m_bEnableProxy = 0;
    } else {
        o.m_bEnableProxy = 1;
        o.m_strCurrentProxy = entry->m_strAddress;
        o.m_strCurrentProxyName = entry->m_strAlias;
        // The bypass list comes from the category that holds the entry.
        o.m_strProxyByPass = category->m_strProxyByPass;
    }
    ApplyProxy();
}

void CProxies::OnSelectWebProxy(UINT id)
{
    CPlenqExplorerView* view = m_host.GetActivePageView();
    if (!view) return;
    // Translation ids lie below web-proxy ids in the single range of the message map.
    BOOL translation = id < ID_WEB_PROXY_FIRST;
    CProxyCategory* category = m_list.FindSpecialCategory(translation);
    if (!category) return;
    CProxyEntry* entry = category->GetEntry((int)(id - (translation ? ID_TRANSLATION_PROXY_FIRST : ID_WEB_PROXY_FIRST)));
    if (!entry) return;
    int on = 0;
    CString proxyTemplate;
    m_host.GetTabWebProxy(view, on, proxyTemplate);
    // Choosing the tab's current template again turns that tab's web proxy off.
    if (on && proxyTemplate == entry->m_strAddress) {
        m_host.SetTabWebProxy(view, 0, proxyTemplate);
        return;
    }
    m_host.SetTabWebProxy(view, 1, entry->m_strAddress);
    m_host.FrameOptions().m_strDefaultWebProxy = entry->m_strAddress;
    // The drop-down button last used decides the follow-up. The web-proxy button reloads the page.
    // IDOK runs the address entry and then turns the tab's web proxy off again while keeping its
    // template.
    UINT button = m_host.GetLastDropDownButton();
    if (button == ID_ENABLE_WEB_PROXY) {
        m_host.ReloadThroughWebProxy(view);
    } else if (button == IDOK) {
        m_host.RunAddressEnter();
        int nowOn = 0;
        CString nowTemplate;
        m_host.GetTabWebProxy(view, nowOn, nowTemplate);
        m_host.SetTabWebProxy(view, 0, nowTemplate);
    }
}

// ---- Set Proxy --------------------------------------------------------------------------------------

void CProxies::PrepareSetProxy(SetProxyChoice& choice)
{
    const CFrameOptions& o = m_host.FrameOptions();
    choice = SetProxyChoice();
    choice.bEnableProxy = o.m_bEnableProxy ? 1 : 0;
    choice.nChosenCategory = 2;
    // The server is filled in only for a list server; the system proxy leaves it empty.
    if (!o.m_strCurrentProxyName.IsEmpty()) choice.strChosenServer = o.m_strCurrentProxy;
    if (CPlenqExplorerView* view = m_host.GetActivePageView()) {
        m_host.GetTabWebProxy(view, choice.bEnableWebProxy, choice.strChosenTemplate);
        choice.bEnableWebProxy = choice.bEnableWebProxy ? 1 : 0;
    }
    // A tab without a template shows the remembered default.
    if (choice.strChosenTemplate.IsEmpty()) choice.strChosenTemplate = o.m_strDefaultWebProxy;
}

void CProxies::ApplySetProxy(SetProxyChoice choice, const CProxyList& edited)
{
    CFrameOptions& o = m_host.FrameOptions();
    // The edited list replaces the whole list, and the list is marked as changed.
    m_list.CopyFrom(edited);
    g_bProxyListChanged = 1;

    choice.strChosenTemplate.Trim();
    if (CPlenqExplorerView* view = m_host.GetActivePageView()) {
        m_host.SetTabWebProxy(view, choice.bEnableWebProxy, choice.strChosenTemplate);
        // An empty trimmed template turns the tab's web proxy off even if the dialog said on.
        if (choice.strChosenTemplate.IsEmpty()) m_host.SetTabWebProxy(view, 0, choice.strChosenTemplate);
    }
    // An empty template keeps the previous default.
    if (!choice.strChosenTemplate.IsEmpty()) o.m_strDefaultWebProxy = choice.strChosenTemplate;

    // This branch runs only when a list server was current before the dialog. Otherwise only the
    // switch state is compared.
    if (!o.m_strCurrentProxyName.IsEmpty()) {
        o.m_bEnableProxy = choice.bEnableProxy;
        CString server = choice.strChosenServer;
        server.Trim();
        // The bypass list of the category that holds the server: the chosen one when it
        // does, else the first proxy-server category that does.
        const CProxyCategory* holder = nullptr;
        const CProxyCategory* chosen = m_list.GetCategory(choice.nChosenCategory);
        auto holds = [&](const CProxyCategory* c) {
            // Only proxy-server categories count, and addresses are compared without regard to
            // case.
            if (!c || !c->IsProxyServers() || server.IsEmpty()) return false;
            for (int k = 0; k < c->GetCount(); ++k)
                if (c->GetEntry(k)->m_strAddress.CompareNoCase(server) == 0) return true;
            return false;
        };
        if (holds(chosen)) holder = chosen;
        for (int i = 0; !holder && i < m_list.GetCount(); ++i)
            if (holds(m_list.GetCategory(i))) holder = m_list.GetCategory(i);
        // The address is stored in lowercase, and its name is then looked up with
        // GetProxyDisplayName.
        server.MakeLower();
        o.m_strCurrentProxy = server;
        o.m_strCurrentProxyName = GetProxyDisplayName(server);
        // Without a holder, the previous bypass list stays.
        if (holder) o.m_strProxyByPass = holder->m_strProxyByPass;
        // For example, "*.lan" becomes "*.lan <local>".
        if (o.m_strProxyByPass.Find("<local>") < 0) o.m_strProxyByPass += " <local>";
        ApplyProxy();
    } else if ((choice.bEnableProxy ? 1 : 0) != (o.m_bEnableProxy ? 1 : 0)) {
        o.m_bEnableProxy = choice.bEnableProxy;
        ApplyProxy();
    }
    // The confirmed lists are kept at once, not only at a clean close.
    Save();
}

void CProxies::OnSetProxy()
{
    CProxyDlg dialog(m_host.GetFrameWnd());
    PrepareSetProxy(dialog.m_choice);
    // The dialog reads the list from m_pSource. Its edits in m_working are applied only on IDOK.
    dialog.m_pSource = &m_list;
    if (s_pfnRunDialog(dialog) != IDOK) return;
    ApplySetProxy(dialog.m_choice, dialog.m_working);
}

// ---- Export and import ------------------------------------------------------------------------------

BOOL CProxies::ExportCategory(const CProxyCategory& category, const char* path)
{
    CString text;
    for (int k = 0; k < category.GetCount(); ++k) {
        const CProxyEntry* e = category.GetEntry(k);
        CString line = FormatProxyTextLine(e->m_strAddress, e->m_strAlias);
        // Entries whose formatted line is empty are left out.
        if (line.IsEmpty()) continue;
        text += line + "\r\n";
    }
    return ReplaceFileText(path, text);
}

BOOL CProxies::ImportFile(CProxyCategory& target, const char* path, BOOL clean)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The file is opened before the target is cleared, so a missing file leaves the category as it
    // was.
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    if (clean) target.RemoveAllEntries();
    CProxyTextImport import(target);
    std::vector<char> buffer(64 * 1024);
    DWORD got = 0;
    while (::ReadFile(file, buffer.data(), (DWORD)buffer.size(), &got, nullptr) && got > 0) import.Feed(buffer.data(), got);
    import.Finish();
    ::CloseHandle(file);
    // TRUE once the file opened, whatever the reads returned.
    return TRUE;
}

void CProxies::OnExportProxy()
{
    CSelectProxyCategoryDlg choose(m_host.GetFrameWnd());
    choose.m_bCleanDisabled = TRUE;
    choose.m_pList = &m_list;
    if (s_pfnRunDialog(choose) != IDOK) return;
    std::vector<CProxyCategory*> plain = m_list.GetPlainCategories();
    CProxyCategory* category = nullptr;
    // The index selects among the plain categories. A negative index is matched by exact name
    // against the typed text, and no match exports nothing.
    if (choose.m_nIndex >= 0 && choose.m_nIndex < (int)plain.size()) {
        category = plain[choose.m_nIndex];
    } else if (choose.m_nIndex < 0) {
        for (CProxyCategory* c : plain)
            if (c->m_strCategoryName == choose.m_strText) {
                category = c;
                break;
            }
    }
    if (!category) return;
    CString path;
    if (!s_pfnChooseFile(m_host.GetFrameWnd(), TRUE, path)) return;
    ExportCategory(*category, path);
}

void CProxies::OnImportProxy()
{
    CString path;
    // The file is chosen first; cancelling here changes nothing.
    if (!s_pfnChooseFile(m_host.GetFrameWnd(), FALSE, path)) return;
    CSelectProxyCategoryDlg choose(m_host.GetFrameWnd());
    choose.m_pList = &m_list;
    if (s_pfnRunDialog(choose) == IDOK) {
        m_host.SaveSettings();
        std::vector<CProxyCategory*> plain = m_list.GetPlainCategories();
        CProxyCategory* target = nullptr;
        if (choose.m_nIndex >= 0 && choose.m_nIndex < (int)plain.size()) {
            target = plain[choose.m_nIndex];
        } else if (choose.m_nIndex < 0 && !choose.m_strText.IsEmpty()) {
            // A negative index with a typed name adds a new category whose bypass list is
            // "<local>".
            target = m_list.AddCategory(choose.m_strText, 0, 0, "<local>");
        }
        if (target) ImportFile(*target, path, choose.m_bClean);
    }
    // The list is marked as changed and saved even when the category dialog was cancelled.
    g_bProxyListChanged = 1;
    Save();
}
