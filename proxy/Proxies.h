// The proxies of the program: the proxy lists (Proxy.ini), the process's proxy switch, the
// tab's web and translation proxies, their drop-down menus, Set Proxy, import and export.
// The frame owns one CProxies; it reaches the window only through IProxyHost.
#pragma once
#include "platform/Afx.h"
#include <wininet.h>
#include "proxy/ProxyList.h"
#include "common/FrameSeam.h"

struct CFrameOptions;
class CPlenqExplorerView;

// What the proxies ask of the main window beyond the frame seam, whose window owns their
// dialogs and menus, whose options hold EnableProxy, CurrentProxy, CurrentProxyName,
// ProxyByPass and DefaultWebProxy, and whose menu helpers make their menus.
class IProxyHost : public IFrameSeam
{
public:
    // The user-data folder with its trailing backslash.
    virtual CString GetUserFolder() = 0;
    // The active tab's view (the seam's GetActivePageView) web-proxy switch and template; the
    // part never looks inside the view itself.
    virtual void GetTabWebProxy(CPlenqExplorerView* view, int& on, CString& proxyTemplate) = 0;
    virtual void SetTabWebProxy(CPlenqExplorerView* view, int on, const CString& proxyTemplate) = 0;
    // Loads the tab's page again through its template (nothing for an empty or blank page).
    virtual void ReloadThroughWebProxy(CPlenqExplorerView* view) = 0;
    // The address bar's Enter (the typed address opens).
    virtual void RunAddressEnter() = 0;
    // The toolbar button whose drop-down opened last.
    virtual UINT GetLastDropDownButton() = 0;
    // The settings store's save (the option keys it keeps in memory).
    virtual void SaveSettings() = 0;

protected:
    ~IProxyHost() = default;
};

// What Set Proxy starts with and gives back, beside its working copy of the list.
struct SetProxyChoice
{
    int bEnableProxy = 0;      // box 1006: the proxy switch
    int bEnableWebProxy = 0;   // box 1008: the active tab's web-proxy switch
    int nChosenCategory = 2;   // the category of the chosen server (-1 none)
    CString strChosenServer;   // address of the chosen proxy server
    CString strChosenTemplate; // the chosen web or translation template
};

// The text of speed 0-5 (strings 769-774).
CString ProxySpeedText(int speed);
// A menu item's text: the (already cut) alias and the speed text in brackets.
CString ProxyMenuText(const CString& cutAlias, int speed);

class CProxies : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CProxies(IProxyHost& host) : m_host(host) {}


    CProxyList& List() { return m_list; }
    CString GetListPath();
    // Proxy.ini into the list.
    void Load();
    // The list into Proxy.ini; the changed flag is cleared once the file is written.
    BOOL Save();

    // Sets the process's proxy from the switch; message 145 when that fails.
    void ApplyProxy();
    // The system proxy from the registry (else the process's proxy option) into m_strIeProxy
    // and m_strIeByPass; nothing else changes.
    void ReadSystemProxy();
    // ReadSystemProxy, then follows the system proxy when it is the one chosen.
    void ReadIeProxy();
    // The alias of the proxy with that address; empty for none and for the system proxy.
    CString GetProxyDisplayName(const CString& address);
    void BuildProxyServerMenu(CMenu* menu);
    // kind 0 web, 1 translation, 2 both.
    void BuildWebProxyMenu(CMenu* menu, int kind);

    // Set Proxy in two halves around the dialog: what it starts with, and what its OK does
    // with the choice and the edited list.
    void PrepareSetProxy(SetProxyChoice& choice);
    void ApplySetProxy(SetProxyChoice choice, const CProxyList& edited);

    // Export and import of one category (the file dialogs and the category choice done):
    // FALSE when the file cannot be written or read.
    static BOOL ExportCategory(const CProxyCategory& category, const char* path);
    static BOOL ImportFile(CProxyCategory& target, const char* path, BOOL clean);

    afx_msg void OnEnableProxy();
    afx_msg void OnUpdateEnableProxy(CCmdUI* ui);
    afx_msg void OnSetProxy();
    afx_msg void OnUseIeProxy();
    afx_msg void OnUpdateUseIeProxy(CCmdUI* ui);
    afx_msg void OnSelectProxyServer(UINT id);
    afx_msg void OnSelectWebProxy(UINT id);
    afx_msg void OnImportProxy();
    afx_msg void OnExportProxy();

    // The system proxy as last read.
    CString m_strIeProxy;
    CString m_strIeByPass;

    // Seams for tests: the process's proxy option is set and queried through these, the
    // dialogs run through these.
    typedef BOOL(WINAPI* InternetOptionProc)(HINTERNET, DWORD, LPVOID, DWORD);
    typedef BOOL(WINAPI* InternetQueryProc)(HINTERNET, DWORD, LPVOID, LPDWORD);
    static InternetOptionProc s_pfnSetOption;
    static InternetQueryProc s_pfnQueryOption;
    // The open (save FALSE) or save dialog for a text file: TRUE with the path chosen.
    typedef BOOL (*ChooseFileProc)(CWnd* owner, BOOL save, CString& path);
    static ChooseFileProc s_pfnChooseFile;
    // A modal dialog (Set Proxy, the category choice): its result.
    typedef INT_PTR (*RunDialogProc)(class CDialog& dialog);
    static RunDialogProc s_pfnRunDialog;

private:
    IProxyHost& m_host;
    CProxyList m_list;
};
