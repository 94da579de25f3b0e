// ActiveX control hosting, built for the web browser control.
//
// How it fits together
// - A window that hosts controls (the "container window", e.g. a view) gets one
//   COleControlContainer with its first control. The container is the in-place frame
//   (IOleInPlaceFrame) and the OLE container (IOleContainer) of its controls. It lives until
//   its last control is destroyed; destroying the container window destroys its controls.
// - Every control gets one COleControlSite, made by the process-wide COccManager. The program
//   installs a derived manager once at start (AfxEnableControlContainer) whose CreateSite
//   returns a derived site; without one the base manager makes plain sites.
// - The site is the control's client site, in-place site and control site, and answers
//   ambient properties through its IDispatch by asking the container window's virtual
//   CWnd::OnAmbientProperty. A derived site adds interfaces (IDocHostUIHandler,
//   IOleCommandTarget ...) by overriding QueryInterfaceEx; their IUnknown methods must forward
//   to ExternalQueryInterface/ExternalAddRef/ExternalRelease so that QI(IID_IUnknown) through
//   any of them returns the site.
// - CWnd::CreateControl creates the control into a wrapper CWnd: the wrapper is attached to the
//   control's own window (not subclassed: its message map sees no messages) and keeps the site
//   in m_pCtrlSite. Moving or sizing the control's window, by any means, is passed on to the
//   control with IOleInPlaceObject::SetObjectRects.
// - Events: the site advises a sink on the control's DWebBrowserEvents2 connection point (when
//   the control has one). The sink decodes each event (arguments arrive last first, by value or
//   by reference) and offers it as a typed call, first to the wrapper window and then to the
//   container window, to whichever of them derives from IWebBrowserEventsHandler. Each handler
//   gets the control id and returns TRUE when it took the event, which ends the offer; events
//   nobody takes, and DISPIDs the sink does not decode, are ignored. Cancel flags and the
//   NewWindow2 dispatch are written back to the control after the handler returns. A C++
//   exception thrown by a handler ends that event quietly.
// - Teardown (COleControlSite::DestroyControl): Close(OLECLOSE_NOSAVE), unadvise the sink,
//   SetClientSite(NULL), release. It runs for every control when the container window is
//   destroyed (after the window's own WM_DESTROY handling, while the controls' windows still
//   exist), or when called directly. When the control's window goes away on its own (the page
//   closed it, or DestroyWindow on the wrapper) the wrapper forgets the window at once; the
//   parent gets WM_PARENTNOTIFY(WM_DESTROY) as for any child; the control object stays loaded
//   until its container window goes.
// - Keyboard: the container window's PreTranslateMessage can hand keystrokes to the UI-active
//   control with COleControlContainer::PreTranslateMessage.
//
// Creating a control:
//     CWnd browser;
//     if (browser.CreateControl(CLSID_WebBrowser, nullptr, WS_CHILD | WS_VISIBLE, rect, &view, 100999)) {
//         IWebBrowser2* wb = nullptr;
//         browser.GetControlUnknown()->QueryInterface(IID_IWebBrowser2, (void**)&wb);
//     }
//
// Everything here runs on the user-interface thread that created the control.
#pragma once
#include <ole2.h>
#include <olectl.h>
#include <ocidl.h>
#include <vector>
#include "Wnd.h"

class COleControlContainer;
class COleControlSite;

// DWebBrowserEvents2 DISPIDs the event sink decodes.
#define AFX_DISPID_STATUSTEXTCHANGE    102
#define AFX_DISPID_COMMANDSTATECHANGE  105
#define AFX_DISPID_PROGRESSCHANGE      108
#define AFX_DISPID_TITLECHANGE         113
#define AFX_DISPID_BEFORENAVIGATE2     250
#define AFX_DISPID_NEWWINDOW2          251
#define AFX_DISPID_NAVIGATECOMPLETE2   252
#define AFX_DISPID_DOCUMENTCOMPLETE    259

// Typed receivers of the web browser control's events. Derive a window class (the wrapper of
// the control or its container window) from this as well as from CWnd, and override what you
// need. id is the control id given to CreateControl; strings are never null (empty when the
// control passed none); return TRUE when the event was handled for that control.
class IWebBrowserEventsHandler
{
public:
    virtual ~IWebBrowserEventsHandler() {}
    // StatusTextChange (102).
    virtual BOOL OnBrowserStatusTextChange(UINT id, const wchar_t* text) { return FALSE; }
    // CommandStateChange (105): command is CSC_NAVIGATEFORWARD (1), CSC_NAVIGATEBACK (2) or -1.
    virtual BOOL OnBrowserCommandStateChange(UINT id, long command, BOOL enable) { return FALSE; }
    // ProgressChange (108): progress is -1 when the download is complete.
    virtual BOOL OnBrowserProgressChange(UINT id, long progress, long progressMax) { return FALSE; }
    // TitleChange (113).
    virtual BOOL OnBrowserTitleChange(UINT id, const wchar_t* title) { return FALSE; }
    // BeforeNavigate2 (250). disp is the frame's dispatch (no reference for the handler);
    // postData is the control's post-data variant with references followed (VT_EMPTY when
    // none, normally VT_ARRAY|VT_UI1). Setting *cancel to TRUE stops the navigation.
    virtual BOOL OnBrowserBeforeNavigate2(UINT id, IDispatch* disp, const wchar_t* url, long flags,
                                          const wchar_t* targetFrameName, const VARIANT* postData,
                                          const wchar_t* headers, BOOL* cancel) { return FALSE; }
    // NewWindow2 (251). To let the page open in a browser of your own, store its IDispatch
    // with a reference in *dispOut; the control takes that reference. *cancel = TRUE stops it.
    virtual BOOL OnBrowserNewWindow2(UINT id, IDispatch** dispOut, BOOL* cancel) { return FALSE; }
    // NavigateComplete2 (252).
    virtual BOOL OnBrowserNavigateComplete2(UINT id, IDispatch* disp, const wchar_t* url) { return FALSE; }
    // DocumentComplete (259).
    virtual BOOL OnBrowserDocumentComplete(UINT id, IDispatch* disp, const wchar_t* url) { return FALSE; }
};

// Makes the site of every control. Derive and override CreateSite to use a site of your own.
class COccManager
{
public:
    virtual ~COccManager() {}
    // A new site (one reference, owned by the container) for a control of the container; null
    // refuses the control.
    virtual COleControlSite* CreateSite(COleControlContainer* container);
};

// Installs the manager for the whole process (null puts back the built-in one). The caller
// keeps ownership and keeps the manager alive while controls exist.
void AfxEnableControlContainer(COccManager* manager = nullptr);
// The manager in use (never null).
COccManager* AfxGetOccManager();

// The OLE side of one container window: the in-place frame and container of its controls.
class COleControlContainer : public IOleInPlaceFrame, public IOleContainer
{
public:
    // The container of a window, or null when the window hosts no control (no reference).
    static COleControlContainer* FromWindow(HWND hwnd);

    HWND GetHwnd() const { return m_hWnd; }
    // The container window's object, or null when the window has none or is gone.
    CWnd* GetWnd() const;
    // The site of the control with this id, or null.
    COleControlSite* FindSite(UINT id) const;
    int GetSiteCount() const { return (int)m_sites.size(); }
    // The control that is UI active (IOleInPlaceFrame::SetActiveObject), or null; no reference.
    IOleInPlaceActiveObject* GetActiveObject() const { return m_pActiveObject; }
    // Offers a keystroke to the UI-active control; TRUE when the control took it.
    BOOL PreTranslateMessage(MSG* msg);
    // Closes every control of the container.
    void DestroyAllControls();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleWindow
    STDMETHODIMP GetWindow(HWND* hwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceUIWindow
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override { return widths ? INPLACE_E_NOTOOLSPACE : S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
    // IOleInPlaceFrame: no menu merging, no frame status text.
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
    // IOleContainer (IParseDisplayName)
    STDMETHODIMP ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumObjects(DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP LockContainer(BOOL) override { return S_OK; }

private:
    friend class COleControlSite;
    friend class CWnd;
    explicit COleControlContainer(HWND hwnd);
    virtual ~COleControlContainer();
    // The container of the window, made (and hooked to the window) when there is none.
    static COleControlContainer* Obtain(HWND hwnd);
    void AddSite(COleControlSite* site);
    void RemoveSite(COleControlSite* site);
    void RetireIfEmpty();
    static LRESULT CALLBACK WindowHook(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    LONG m_ref = 1;  // held by the window's entry while the container has controls
    HWND m_hWnd = nullptr;
    bool m_hooked = false;
    std::vector<COleControlSite*> m_sites;
    IOleInPlaceActiveObject* m_pActiveObject = nullptr;
};

// The site of one control. Derive to add interfaces (see QueryInterfaceEx).
class COleControlSite : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite,
                        public IDispatch
{
public:
    explicit COleControlSite(COleControlContainer* container);

    // The identity of the site: derived interfaces forward their IUnknown methods here.
    HRESULT ExternalQueryInterface(REFIID iid, void** out);
    ULONG ExternalAddRef();
    ULONG ExternalRelease();
    // Asked for interfaces the base does not have; return E_NOINTERFACE for the rest. On success
    // store the interface in *out and AddRef it.
    virtual HRESULT QueryInterfaceEx(REFIID iid, void** out);

    // Closes and releases the control (see the note at the top); safe to call twice.
    virtual void DestroyControl();

    COleControlContainer* GetControlContainer() const { return m_pCtrlCont; }
    UINT GetID() const { return m_nID; }
    HWND GetControlHwnd() const { return m_hWnd; }
    IOleObject* GetControlObject() const { return m_pObject; }  // no reference
    // Position and size of the control in the container's client area, as last told to it.
    const RECT& GetRect() const { return m_rect; }
    // Tells the control where it is now (IOleInPlaceObject::SetObjectRects).
    BOOL MoveControl(const RECT& rect);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow
    STDMETHODIMP GetWindow(HWND* hwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT posRect,
                                  LPRECT clipRect, LPOLEINPLACEFRAMEINFO frameInfo) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT posRect) override;
    // IOleControlSite
    STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
    STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
    STDMETHODIMP GetExtendedControl(IDispatch** out) override;
    STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
    STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }
    // IDispatch: ambient properties, answered by the container window's OnAmbientProperty.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;

protected:
    virtual ~COleControlSite();

private:
    friend class CWnd;
    friend class COleControlContainer;
    class EventSink : public IDispatch
    {
    public:
        COleControlSite* m_site = nullptr;
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_site->ExternalAddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_site->ExternalRelease(); }
        STDMETHODIMP GetTypeInfoCount(UINT* count) override;
        STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        STDMETHODIMP Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                            VARIANT* result, EXCEPINFO* excep, UINT* argErr) override;
    };

    // Creates, activates and attaches the control (CWnd::CreateControl does the rest).
    HRESULT CreateControl(CWnd* wrapper, REFCLSID clsid, DWORD style, const RECT& rect, UINT id);
    void AttachWindow(CWnd* wrapper, HWND hwnd);
    void DetachWindow();
    void FireEvent(DISPID dispid, DISPPARAMS* params);
    static LRESULT CALLBACK WindowHook(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    LONG m_ref = 1;
    COleControlContainer* m_pCtrlCont = nullptr;  // with a reference until DestroyControl
    UINT m_nID = 0;
    HWND m_hWnd = nullptr;            // the control's window while it exists
    RECT m_rect = {0, 0, 0, 0};
    IOleObject* m_pObject = nullptr;
    IOleInPlaceObject* m_pInPlaceObject = nullptr;
    IConnectionPoint* m_pEventPoint = nullptr;
    DWORD m_dwEventCookie = 0;
    EventSink m_eventSink;
    int m_eventDepth = 0;             // events being delivered right now
    IOleObject* m_pReleaseLater = nullptr;  // released when the outermost event returns
    bool m_destroyed = false;
    bool m_movingControl = false;
};
