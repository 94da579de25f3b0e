// The scripting object a page gets as window.external. Every control site hands out its own
// (CCustomControlSite::GetExternal), bound to that site; the site detaches it when it goes,
// and pages may hold counted references to it for as long as they like.
//
// Seven methods, by DISPID:
//   20 addFavorite(address [, title])            the shell's add-favorite dialog
//   21 addProxy(alias, address, speed, kind)     a web (kind 1) or translation proxy
//   22 gZezuvezExec(command id)                   a command of the main window
//   23 gZezuvezIsAdContent(address) -> boolean    the URL filter's verdict
//   24 IsPlenqE() -> true
//   25 SaveSetting(key, value) -> boolean         one value of section "Settings"
//   26 GetSetting(key) -> string
// addProxy, gZezuvezExec, SaveSetting and GetSetting serve only a trusted caller: the frame
// whose script calls (InvokeEx's caller), or without a caller the site's top-level document
// when it has no frames, must lie in the local-machine, intranet or trusted-sites zone.
// A detached object trusts nobody. Without a host (the main window the site reports to) every
// call succeeds doing nothing.
#pragma once
#include "platform/Afx.h"
#include <oaidl.h>
#include <dispex.h>

class COleControlSite;
class IViewHost;

enum ExternalDispid : DISPID
{
    kDispAddFavorite = 20,
    kDispAddProxy = 21,
    kDispExec = 22,
    kDispIsAdContent = 23,
    kDispIsPlenqE = 24,
    kDispSaveSetting = 25,
    kDispGetSetting = 26,
};

// ---- The rules, without windows ----------------------------------------------------------

// The DISPID of a method name: "addFavorite" in any case, the others exactly; -1 for none.
DISPID ExternalNameToDispid(const wchar_t* name);
// Zones 0, 1 and 2 (local machine, local intranet, trusted sites) are trusted.
bool IsTrustedZone(DWORD zone);
// An address that is trusted by no zone: empty, about: or javascript:.
bool IsUntrustedAddressForm(const wchar_t* url);
// The zone the system's URL security manager gives an address; trusted or not.
bool IsTrustedCallerUrl(const wchar_t* url);
// A key SaveSetting may write: not empty, without "=", "[", "]" or control characters.
bool IsWritableSettingKey(const CString& key);
// The commands that clean private data, asked before a page runs them.
bool IsCleaningCommand(UINT id);

// ---- The object ---------------------------------------------------------------------------

class CExternalDispatch : public IDispatchEx
{
public:
    // Starts with one reference, the site's; host may be null.
    CExternalDispatch(COleControlSite* site, IViewHost* host) : m_site(site), m_host(host) {}
    CExternalDispatch(const CExternalDispatch&) = delete;
    CExternalDispatch& operator=(const CExternalDispatch&) = delete;

    // The site goes: from now on no caller is trusted.
    void Detach() { m_site = nullptr; }
    bool IsAttached() const { return m_site != nullptr; }
    // The main window the calls go to; null for none.
    void SetHost(IViewHost* host) { m_host = host; }
    LONG GetRefCount() const { return m_ref; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;
    // IDispatchEx: the caller's service provider tells which frame calls.
    STDMETHODIMP GetDispID(BSTR name, DWORD flags, DISPID* id) override;
    STDMETHODIMP InvokeEx(DISPID id, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                          IServiceProvider* caller) override;
    STDMETHODIMP DeleteMemberByName(BSTR, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteMemberByDispID(DISPID) override { return E_NOTIMPL; }
    STDMETHODIMP GetMemberProperties(DISPID, DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMemberName(DISPID, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetNextDispID(DWORD, DISPID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetNameSpaceParent(IUnknown** out) override;

private:
    virtual ~CExternalDispatch() {}
    // The call is judged by the calling frame's document (caller's SID_SHTMLWindow), else by
    // the top-level document when it has no frames; untrusted when neither is known.
    bool IsTrustedCaller(IServiceProvider* caller) const;
    HRESULT Call(DISPID id, DISPPARAMS* params, VARIANT* result, IServiceProvider* caller);

    volatile LONG m_ref = 1;
    COleControlSite* m_site;  // no reference: the site owns the object and detaches it
    IViewHost* m_host;        // as the site hands it
};
