// The site of every control the program hosts. Besides the platform's client, in-place and
// control site it answers the web browser control's two host interfaces:
// - IDocHostUIHandler: host flags (themes, form auto-complete), the page drop target and the
//   page's "external" scripting object (the site's own, bound to it and detached when the site
//   goes); the control keeps its own menus and keys;
// - IOleCommandTarget: script errors and script messages (CGID_DocHostCommandHandler 40 and
//   41), which are kept off the screen while the Silent switch is on.
// Their IUnknown methods forward to the site's identity.
#pragma once
#include "platform/Afx.h"
#include <mshtmhst.h>
#include <docobj.h>

class CExternalDispatch;
class IViewHost;

// The host flags given to the control: DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE.
const DWORD kDocHostFlags = 0x44000;

// Makes the drop target a page's control uses in place of its own one (controlTarget, which
// the new target falls back to); null for none. The application installs it.
typedef IDropTarget* (*PageDropTargetMaker)(IDropTarget* controlTarget);
void SetPageDropTargetMaker(PageDropTargetMaker maker);

class CCustomControlSite : public COleControlSite, public IOleCommandTarget, public IDocHostUIHandler
{
public:
    explicit CCustomControlSite(COleControlContainer* container) : COleControlSite(container) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return ExternalQueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return ExternalAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ExternalRelease(); }
    HRESULT QueryInterfaceEx(REFIID iid, void** out) override;

    // IOleCommandTarget
    STDMETHODIMP QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT* text) override;
    STDMETHODIMP Exec(const GUID* group, DWORD id, DWORD options, VARIANT* in, VARIANT* out) override;

    // IDocHostUIHandler
    STDMETHODIMP ShowContextMenu(DWORD id, POINT* pt, IUnknown* target, IDispatch* reserved) override;
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
    STDMETHODIMP ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target,
                        IOleInPlaceFrame* frame, IOleInPlaceUIWindow* doc) override;
    STDMETHODIMP HideUI() override;
    STDMETHODIMP UpdateUI() override;
    STDMETHODIMP EnableModeless(BOOL enable) override;
    STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    STDMETHODIMP TranslateAccelerator(LPMSG msg, const GUID* group, DWORD id) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
    STDMETHODIMP GetDropTarget(IDropTarget* controlTarget, IDropTarget** out) override;
    STDMETHODIMP GetExternal(IDispatch** out) override;
    STDMETHODIMP TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* out) override;
    STDMETHODIMP FilterDataObject(IDataObject* data, IDataObject** out) override;

    // The main window that script errors and the pages' scripting object report to: a tab
    // view hands its host, any other window (the side bar's browser) the main window that
    // holds it. Null: nothing is reported, and the scripting object does nothing.
    void SetHost(IViewHost* host);
    IViewHost* GetHost() const;

    // The control site's TranslateAccelerator (IOleControlSite) shares the name: keep it.
    using COleControlSite::TranslateAccelerator;

protected:
    ~CCustomControlSite() override;

private:
    // The pages' scripting object, made on first request; the site keeps one reference.
    CExternalDispatch* m_pExternal = nullptr;
    IViewHost* m_pHost = nullptr;
    bool m_bHostGiven = false;  // SetHost was called: m_pHost holds, even when null
};
