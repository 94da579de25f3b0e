// The fake web browser control: a COM object that a host embeds exactly like the real one.
// See FakeBrowserProtocol.h for how tests drive it.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <ocidl.h>
#include <exdisp.h>
#include <mshtml.h>
#include <string>
#include <vector>
#include <map>
#include "FakePage.h"

// Module bookkeeping (FakeBrowser.cpp).
extern HINSTANCE g_fakeModule;
void FakeModuleLock();
void FakeModuleUnlock();
extern LONG g_liveControls;

extern const IID kDIID_DWebBrowserEvents2;

class FakeControl;

// The IUnknown of a fake object with one interface besides IUnknown; it starts with one
// reference and deletes itself with the last.
template <class Interface>
class SingleInterfaceObject : public Interface
{
public:
    explicit SingleInterfaceObject(REFIID iid) : m_iid(iid) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != m_iid) return E_NOINTERFACE;
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = InterlockedDecrement(&m_ref);
        if (n == 0) delete this;
        return (ULONG)n;
    }

protected:
    virtual ~SingleInterfaceObject() = default;

private:
    IID m_iid;
    LONG m_ref = 1;
};

// Members the fake does not have.
#define NI(name, params) STDMETHODIMP name params override { return E_NOTIMPL; }
#define NI_VAR(name) NI(name, (VARIANT))
#define NI_PVAR(name) NI(name, (VARIANT*))
#define NI_BSTR(name) NI(name, (BSTR))
#define NI_PBSTR(name) NI(name, (BSTR*))
#define NI_COLL(name) NI(name, (IHTMLElementCollection**))
#define NI_BSTR_PBOOL(name) NI(name, (BSTR, VARIANT_BOOL*))


// The document of the current page: title, URL and readyState; the body, selection, links,
// charset and window of the page (FakePage.h); the commands run on it (IOleCommandTarget);
// everything else E_NOTIMPL.
class FakeDocument final : public IHTMLDocument2, public IOleCommandTarget, public IPersistFile
{
public:
    // IPersistFile: Save writes the page's save text (channel "savetext") to the file.
    STDMETHODIMP GetClassID(CLSID* id) override
    {
        if (!id) return E_POINTER;
        *id = CLSID_NULL;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Save(LPCOLESTR path, BOOL remember) override;
    STDMETHODIMP SaveCompleted(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP GetCurFile(LPOLESTR*) override { return E_NOTIMPL; }
    explicit FakeDocument(FakeControl* control);
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) override;
    STDMETHODIMP get_title(BSTR* p) override;
    STDMETHODIMP get_URL(BSTR* p) override;
    STDMETHODIMP get_readyState(BSTR* p) override;
    STDMETHODIMP get_body(IHTMLElement** p) override;
    STDMETHODIMP get_selection(IHTMLSelectionObject** p) override;
    STDMETHODIMP get_links(IHTMLElementCollection** p) override;
    STDMETHODIMP put_charset(BSTR v) override;
    STDMETHODIMP get_parentWindow(IHTMLWindow2** p) override;
    STDMETHODIMP QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) override { return E_NOTIMPL; }
    STDMETHODIMP Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in, VARIANT* out) override;
    NI(get_Script, (IDispatch**))
    STDMETHODIMP get_all(IHTMLElementCollection** p) override;
    STDMETHODIMP get_images(IHTMLElementCollection** p) override;
    NI_COLL(get_applets)
    NI_COLL(get_forms) NI_COLL(get_anchors) NI_COLL(get_scripts) NI_COLL(get_embeds)
    NI_COLL(get_plugins)
    NI(get_activeElement, (IHTMLElement**))
    NI_BSTR(put_title) NI_BSTR(put_designMode) NI_BSTR(put_URL) NI_BSTR(put_domain)
    NI_BSTR(put_cookie) NI_BSTR(put_defaultCharset)
    NI_PBSTR(get_designMode) NI_PBSTR(get_referrer) NI_PBSTR(get_lastModified) NI_PBSTR(get_domain)
    NI_PBSTR(get_cookie) NI_PBSTR(get_charset) NI_PBSTR(get_defaultCharset) NI_PBSTR(get_mimeType)
    NI_PBSTR(get_fileSize) NI_PBSTR(get_fileCreatedDate) NI_PBSTR(get_fileModifiedDate) NI_PBSTR(get_fileUpdatedDate)
    NI_PBSTR(get_security) NI_PBSTR(get_protocol) NI_PBSTR(get_nameProp) NI_PBSTR(toString)
    STDMETHODIMP get_frames(IHTMLFramesCollection2** p) override;
    NI_VAR(put_alinkColor) NI_VAR(put_bgColor) NI_VAR(put_fgColor) NI_VAR(put_linkColor)
    NI_VAR(put_vlinkColor) NI_VAR(put_onhelp) NI_VAR(put_onclick) NI_VAR(put_ondblclick)
    NI_VAR(put_onkeyup) NI_VAR(put_onkeydown) NI_VAR(put_onkeypress) NI_VAR(put_onmouseup)
    NI_VAR(put_onmousedown) NI_VAR(put_onmousemove) NI_VAR(put_onmouseout) NI_VAR(put_onmouseover)
    NI_VAR(put_onreadystatechange) NI_VAR(put_onafterupdate) NI_VAR(put_onrowexit) NI_VAR(put_onrowenter)
    NI_VAR(put_ondragstart) NI_VAR(put_onselectstart) NI_VAR(put_onbeforeupdate) NI_VAR(put_onerrorupdate)
    NI_PVAR(get_alinkColor) NI_PVAR(get_bgColor) NI_PVAR(get_fgColor) NI_PVAR(get_linkColor)
    NI_PVAR(get_vlinkColor) NI_PVAR(get_onhelp) NI_PVAR(get_onclick) NI_PVAR(get_ondblclick)
    NI_PVAR(get_onkeyup) NI_PVAR(get_onkeydown) NI_PVAR(get_onkeypress) NI_PVAR(get_onmouseup)
    NI_PVAR(get_onmousedown) NI_PVAR(get_onmousemove) NI_PVAR(get_onmouseout) NI_PVAR(get_onmouseover)
    NI_PVAR(get_onreadystatechange) NI_PVAR(get_onafterupdate) NI_PVAR(get_onrowexit) NI_PVAR(get_onrowenter)
    NI_PVAR(get_ondragstart) NI_PVAR(get_onselectstart) NI_PVAR(get_onbeforeupdate) NI_PVAR(get_onerrorupdate)
    NI(get_location, (IHTMLLocation**))
    NI(put_expando, (VARIANT_BOOL))
    NI(get_expando, (VARIANT_BOOL*))
    NI(write, (SAFEARRAY*))
    NI(writeln, (SAFEARRAY*))
    NI(open, (BSTR, VARIANT, VARIANT, VARIANT, IDispatch**))
    NI(close, ())
    NI(clear, ())
    NI_BSTR_PBOOL(queryCommandSupported) NI_BSTR_PBOOL(queryCommandEnabled)
    NI_BSTR_PBOOL(queryCommandState) NI_BSTR_PBOOL(queryCommandIndeterm) NI_BSTR_PBOOL(execCommandShowHelp)
    NI(queryCommandText, (BSTR, BSTR*))
    NI(queryCommandValue, (BSTR, VARIANT*))
    NI(execCommand, (BSTR, VARIANT_BOOL, VARIANT, VARIANT_BOOL*))
    NI(createElement, (BSTR, IHTMLElement**))
    NI(elementFromPoint, (LONG, LONG, IHTMLElement**))
    NI(get_styleSheets, (IHTMLStyleSheetsCollection**))
    NI(createStyleSheet, (BSTR, LONG, IHTMLStyleSheet**))

private:
    ~FakeDocument();
    LONG m_ref = 1;
    FakeControl* m_control;
};

// The document's window ("parentWindow") and its "history", reached by name through IDispatch
// as the program reads them: window.history has "length", the number of entries of the
// control's history.
class FakeDomObject final : public IDispatch
{
public:
    enum Kind { kWindow, kHistory, kElement };
    FakeDomObject(FakeControl* control, Kind kind);
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    NI(GetTypeInfo, (UINT, LCID, ITypeInfo**))
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override;

private:
    ~FakeDomObject();
    LONG m_ref = 1;
    FakeControl* m_control;
    Kind m_kind;
};

// The dispatch of a frame inside the page: an object of its own with no members.
class FakeFrame final : public IDispatch
{
public:
    FakeFrame() { FakeModuleLock(); }
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override;
    NI(GetTypeInfoCount, (UINT*))
    NI(GetTypeInfo, (UINT, LCID, ITypeInfo**))
    NI(GetIDsOfNames, (REFIID, LPOLESTR*, UINT, LCID, DISPID*))
    NI(Invoke, (DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*))

private:
    ~FakeFrame() { FakeModuleUnlock(); }
    LONG m_ref = 1;
};

class FakeControl final : public IWebBrowser2,
                    public IOleObject,
                    public IOleInPlaceObject,
                    public IOleInPlaceActiveObject,
                    public IPersistStreamInit,
                    public IConnectionPointContainer,
                    public IOleControl
{
public:
    FakeControl();

    // The page as the document sees it.
    std::wstring CurrentUrl() const;
    std::wstring CurrentTitle() const;
    // The number of entries of the history (window.history.length).
    long HistoryLength() const { return (long)m_history.size(); }
    // What the document says of itself: its protocol text and its focused element (no
    // element while the tag is empty).
    const std::wstring& Protocol() const { return m_protocol; }
    const std::wstring& ActiveTag() const { return m_activeTag; }
    const std::wstring& ActiveType() const { return m_activeType; }
    // The elements under every point of the page, innermost first: tag names with the href
    // of each (empty for none); and the point of the last elementFromPoint ("x,y").
    std::vector<std::pair<std::wstring, std::wstring>> m_elementChain;
    std::wstring m_elementPoint;
    // The page window's drop target (FakeDropTarget.cpp): the fake's own, what is registered
    // ("host", "own", "failed" or "none") and the drops its own target received.
    IDropTarget* m_dropTarget = nullptr;
    std::wstring m_dropTargetKind = L"none";
    int m_pageDrops = 0;
    // The number of frames the document has (document.frames.length; FakeExternal.cpp) and
    // what the last "external" call gave ("0x%08X,<result>").
    long m_docFrames = 0;
    std::wstring m_external;
    // window.scrollBy(dx, dy) of the document's window: kept as totals.
    void ScrollBy(long dx, long dy)
    {
        m_scrollX += dx;
        m_scrollY += dy;
        ++m_scrollCalls;
    }
    // The page's content and what the program did to it.
    FakePage& Page() { return m_page; }
    void RunSaveAsDialog();
    // History entry i (false past the ends) and the current position.
    bool HistoryEntry(int i, std::wstring& url, std::wstring& title) const;
    int HistoryPos() const { return m_pos; }
    // A script of the page opens a window (NewWindow2 as for "newwindow").
    void OpenWindowFromScript(const std::wstring& url) { FireNewWindow(url); }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch (the automation members the program reaches by DISPID)
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) override;
    // IWebBrowser
    STDMETHODIMP GoBack() override;
    STDMETHODIMP GoForward() override;
    STDMETHODIMP GoHome() override;
    NI(GoSearch, ())
    STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers) override;
    STDMETHODIMP Refresh() override;
    STDMETHODIMP Refresh2(VARIANT* level) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP get_Application(IDispatch** p) override;
    NI(get_Parent, (IDispatch**))
    NI(get_Container, (IDispatch**))
    STDMETHODIMP get_Document(IDispatch** p) override;
    NI(get_TopLevelContainer, (VARIANT_BOOL*))
    NI(get_Type, (BSTR*))
    NI(get_Left, (LONG*))
    NI(put_Left, (LONG))
    NI(get_Top, (LONG*))
    NI(put_Top, (LONG))
    STDMETHODIMP get_Width(LONG* p) override;
    STDMETHODIMP put_Width(LONG v) override;
    STDMETHODIMP get_Height(LONG* p) override;
    STDMETHODIMP put_Height(LONG v) override;
    STDMETHODIMP get_LocationName(BSTR* p) override;
    STDMETHODIMP get_LocationURL(BSTR* p) override;
    STDMETHODIMP get_Busy(VARIANT_BOOL* p) override;
    // IWebBrowserApp
    NI(Quit, ())
    NI(ClientToWindow, (int*, int*))
    NI(PutProperty, (BSTR, VARIANT))
    NI(GetProperty, (BSTR, VARIANT*))
    NI(get_Name, (BSTR*))
    NI(get_HWND, (SHANDLE_PTR*))
    NI(get_FullName, (BSTR*))
    NI(get_Path, (BSTR*))
    NI(get_Visible, (VARIANT_BOOL*))
    NI(put_Visible, (VARIANT_BOOL))
    NI(get_StatusBar, (VARIANT_BOOL*))
    NI(put_StatusBar, (VARIANT_BOOL))
    NI(get_StatusText, (BSTR*))
    NI(put_StatusText, (BSTR))
    NI(get_ToolBar, (int*))
    NI(put_ToolBar, (int))
    NI(get_MenuBar, (VARIANT_BOOL*))
    NI(put_MenuBar, (VARIANT_BOOL))
    NI(get_FullScreen, (VARIANT_BOOL*))
    NI(put_FullScreen, (VARIANT_BOOL))
    // IWebBrowser2
    STDMETHODIMP Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers) override;
    NI(QueryStatusWB, (OLECMDID, OLECMDF*))
    STDMETHODIMP ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out) override;
    NI(ShowBrowserBar, (VARIANT*, VARIANT*, VARIANT*))
    STDMETHODIMP get_ReadyState(READYSTATE* p) override;
    NI(get_Offline, (VARIANT_BOOL*))
    NI(put_Offline, (VARIANT_BOOL))
    NI(get_Silent, (VARIANT_BOOL*))
    NI(put_Silent, (VARIANT_BOOL))
    NI(get_RegisterAsBrowser, (VARIANT_BOOL*))
    NI(put_RegisterAsBrowser, (VARIANT_BOOL))
    NI(get_RegisterAsDropTarget, (VARIANT_BOOL*))
    NI(put_RegisterAsDropTarget, (VARIANT_BOOL))
    NI(get_TheaterMode, (VARIANT_BOOL*))
    NI(put_TheaterMode, (VARIANT_BOOL))
    NI(get_AddressBar, (VARIANT_BOOL*))
    NI(put_AddressBar, (VARIANT_BOOL))
    NI(get_Resizable, (VARIANT_BOOL*))
    NI(put_Resizable, (VARIANT_BOOL))
    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    NI(SetMoniker, (DWORD, IMoniker*))
    NI(GetMoniker, (DWORD, DWORD, IMoniker**))
    NI(InitFromData, (IDataObject*, BOOL, DWORD))
    NI(GetClipboardData, (DWORD, IDataObject**))
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override;
    NI(EnumVerbs, (IEnumOLEVERB**))
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    NI(GetUserType, (DWORD, LPOLESTR*))
    STDMETHODIMP SetExtent(DWORD, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD, SIZEL* size) override;
    NI(Advise, (IAdviseSink*, DWORD*))
    NI(Unadvise, (DWORD))
    NI(EnumAdvise, (IEnumSTATDATA**))
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override;
    NI(SetColorScheme, (LOGPALETTE*))
    // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
    STDMETHODIMP GetWindow(HWND* hwnd) override;
    NI(ContextSensitiveHelp, (BOOL))
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT clip) override;
    NI(ReactivateAndUndo, ())
    STDMETHODIMP TranslateAccelerator(LPMSG msg) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    NI(Load, (LPSTREAM))
    NI(Save, (LPSTREAM, BOOL))
    NI(GetSizeMax, (ULARGE_INTEGER*))
    STDMETHODIMP InitNew() override;
    // IConnectionPointContainer
    NI(EnumConnectionPoints, (IEnumConnectionPoints**))
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;
    // IOleControl
    NI(GetControlInfo, (CONTROLINFO*))
    NI(OnMnemonic, (MSG*))
    STDMETHODIMP OnAmbientPropertyChange(DISPID dispid) override;
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

    // The scripting channel: a command line, split at tabs.
    bool RunCommand(const std::vector<std::wstring>& args);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    friend void FakeRegisterDropTarget(FakeControl* control);
    friend void FakeRevokeDropTarget(FakeControl* control);
    friend bool FakeCallExternal(FakeControl* control, const std::vector<std::wstring>& args);

private:
    class EventPoint : public IConnectionPoint
    {
    public:
        FakeControl* m_control = nullptr;
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_control->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_control->Release(); }
        STDMETHODIMP GetConnectionInterface(IID* iid) override;
        STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
        STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
        STDMETHODIMP Unadvise(DWORD cookie) override;
        STDMETHODIMP EnumConnections(IEnumConnections** out) override;
    };
    // The control's services (IServiceProvider): a travel log while "travellog 1" is set.
    class Services : public IServiceProvider
    {
    public:
        FakeControl* m_control = nullptr;
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return m_control->QueryInterface(iid, out); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_control->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_control->Release(); }
        STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override;
    };
    struct Entry
    {
        std::wstring url, title;
    };
    struct Pending
    {
        bool active = false;
        std::wstring url;
        int travelTo = -1;  // history index for back/forward, -1 for a new page
        UINT seq = 0;
    };

    ~FakeControl();
    HRESULT InPlaceActivate(bool show);
    void UIActivate();
    void Deactivate(bool destroyWindow);
    void OnWindowGone();
    HRESULT StartNavigation(const std::wstring& url, long flags, const std::wstring& target, const VARIANT* postData,
                            const std::wstring& headers, int travelTo);
    void CompleteNavigation(UINT seq);
    HRESULT Travel(int step);
    void ReadAmbient();
    // The host's download-control ambient value, "none" without one.
    std::wstring QueryDlControl(HRESULT* hr);
    void ReadHostInfo();
    void FireNewWindow(const std::wstring& url);
    void FireScriptError();
    void FrameComplete(const std::wstring& url);
    std::wstring State() const;
    std::wstring TitleFor(const std::wstring& url) const;

    // Events, with the argument types the real control uses.
    void Fire(DISPID dispid, VARIANT* args, UINT count);
    bool FireBeforeNavigate2(const std::wstring& url, long flags, const std::wstring& target, const VARIANT* postData,
                             const std::wstring& headers);
    void FireUrlEvent(DISPID dispid, IDispatch* disp, const std::wstring& url);
    void FireNavigateError(const std::wstring& url, long status);
    bool FireWindowClosing();  // true when the host cancelled
    void FireText(DISPID dispid, const std::wstring& text);
    void FireProgress(long progress, long progressMax);
    void FireCommandState(long command, bool enable);

    LONG m_ref = 1;
    EventPoint m_eventPoint;
    Services m_services;
    bool m_travelLog = false;
    std::wstring m_protocol = L"HyperText Transfer Protocol", m_activeTag, m_activeType;
    // How the next navigation goes ("" as always; redirect, error, latetitle, frames).
    std::wstring m_nextKind, m_nextArg;
    int m_travelLogQueries = 0;
    std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
    DWORD m_nextCookie = 1;

    IOleClientSite* m_site = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    IOleInPlaceFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;     // "Shell Embedding"
    HWND m_docView = nullptr;  // "Shell DocObject View"
    HWND m_server = nullptr;   // "Internet Explorer_Server"
    bool m_inPlace = false;
    bool m_uiActive = false;
    bool m_initNew = false;
    SIZEL m_extent = {0, 0};

    std::vector<Entry> m_history;
    int m_pos = -1;
    Pending m_pending;
    UINT m_seq = 0;
    std::map<std::wstring, std::wstring> m_pageTitles;
    bool m_busy = false;

    // What tests read back.
    int m_navigations = 0, m_cancelled = 0, m_refreshes = 0, m_stops = 0, m_accelerators = 0, m_ambientReads = 0;
    int m_objectRects = 0;
    long m_scrollX = 0, m_scrollY = 0;
    int m_scrollCalls = 0;
    int m_wheelRolls = 0;           // "MSWHEEL_ROLLMSG" messages to the control's window
    std::wstring m_lastWheelRoll;   // their last "wParam,lParam"
    long m_refreshLevel = -1, m_lastFlags = 0, m_lastPostSize = 0, m_zoom = 2;
    std::wstring m_lastTarget, m_lastHeaders, m_execWB, m_newWindow, m_scriptError;
    std::wstring m_dlControl = L"none", m_hostFlags = L"none";
    std::wstring m_navDlControl = L"none";  // the ambient value when the last navigation started
    HRESULT m_dlControlHr = S_OK;
    FakePage m_page;
};

// document.elementFromPoint (FakeElements.cpp): the first element of the control's element
// chain, recording the point; null when the chain is empty.
HRESULT FakeElementFromPoint(FakeControl* control, DISPPARAMS* params, VARIANT* result);
// Sets the element chain from "tag" or "tag=href" fields.
void FakeSetElementChain(FakeControl* control, const std::vector<std::wstring>& fields);

// Offers the fake's own drop target to the host and registers the answer on the page window
// (FakeDropTarget.cpp); revoked before the window goes.
void FakeRegisterDropTarget(FakeControl* control);
void FakeRevokeDropTarget(FakeControl* control);

// "external <caller> <frames> <name> <args...>" (FakeExternal.cpp): a page script calls
// window.external; false when the host gives no external object.
bool FakeCallExternal(FakeControl* control, const std::vector<std::wstring>& args);
