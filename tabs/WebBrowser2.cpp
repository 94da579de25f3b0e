/*
 * Hosts the browser control as a plain window. Create makes it by CLSID_WebBrowser, and Navigate
 * calls the control's Navigate through IDispatch::Invoke with arguments packed by hand. The panel
 * browser takes NewWindow2 for two control ids and hands back the application object of the view
 * that OpenBlankTabView returns, so the new window's page loads there.
 */
#include "tabs/WebBrowser2.h"
#include "tabs/TabOpen.h"
#include "view/PlenqExplorerView.h"
#include <exdisp.h>
#include "common/Guard.h"

namespace {

const DISPID kDispidNavigate = 104;

}  // namespace

BOOL CWebBrowser2::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl(CLSID_WebBrowser, nullptr, style, rect, parent, id);
}

BOOL CWebBrowser2::Navigate(const char* url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers)
{
    IUnknown* control = GetControlUnknown();
    IDispatch* disp = nullptr;
    // Navigate returns FALSE without a url, a control or its IDispatch. Once obtained, disp is
    // released on every later path.
    if (!url || !control || FAILED(control->QueryInterface(IID_IDispatch, (void**)&disp)) || !disp) return FALSE;

    // Arguments go last first; the optional ones by reference, empty when not given.
    VARIANT empty[4];
    // DISPPARAMS takes the arguments in reverse order, so args[0] is headers and args[4] the url.
    // Each optional argument goes by reference to the caller's VARIANT, or to a local VT_EMPTY one
    // when none is given.
    VARIANT* given[4] = {headers, postData, target, flags};
    VARIANT args[5];
    for (int i = 0; i < 4; ++i) {
        VariantInit(&empty[i]);
        VariantInit(&args[i]);
        args[i].vt = VT_BYREF | VT_VARIANT;
        args[i].pvarVal = given[i] ? given[i] : &empty[i];
    }
    VariantInit(&args[4]);
    args[4].vt = VT_BSTR;
    args[4].bstrVal = CString(url).AllocSysString();
    DISPPARAMS params = {args, nullptr, 5, 0};
    // When the BSTR is null, Invoke is skipped and the result is E_OUTOFMEMORY, so Navigate
    // returns FALSE.
    HRESULT hr = args[4].bstrVal ? disp->Invoke(kDispidNavigate, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                                &params, nullptr, nullptr, nullptr)
                                 : E_OUTOFMEMORY;
    // Only the BSTR is owned here; the by-reference arguments point at VARIANTs that this call
    // does not free.
    VariantClear(&args[4]);
    disp->Release();
    return SUCCEEDED(hr);
}

void CPanelWebBrowser::OnNewWindow2(IDispatch** dispatchOut, BOOL* cancel)
{
    // cancel is always set to FALSE. dispatchOut stays as it was when no view comes back.
    if (cancel) *cancel = FALSE;
    if (!dispatchOut) return;
    if (CPlenqExplorerView* view = OpenBlankTabView()) *dispatchOut = view->GetApplication();
}

BOOL CPanelWebBrowser::OnBrowserNewWindow2(UINT id, IDispatch** dispOut, BOOL* cancel)
{
    // Any other id returns FALSE with nothing done; for the two known ids the call returns TRUE
    // after the handler runs.
    if (id != kPanelBrowserId && id != kSpareBrowserId) return FALSE;
    Guarded("CPanelWebBrowser::OnBrowserNewWindow2", [&] {
        OnNewWindow2(dispOut, cancel);
    });
    return TRUE;
}
