// The browser control outside a tab: a plain wrapper window (CWebBrowser2) and the side-bar
// panel's browser (CPanelWebBrowser), whose pages open their new windows as tabs.
#pragma once
#include "platform/Afx.h"

// The control ids whose NewWindow2 the panel browser takes: the resource panel's browser
// (782), and 154, an id kept from the event table that no control of the program uses.
const UINT kPanelBrowserId = 782;
const UINT kSpareBrowserId = 154;

class CWebBrowser2 : public CWnd
{
public:
    using CWnd::Create;
    // Creates the web browser control as the child id of parent.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The control's Navigate (by its DISPID 104) with the address as a string; the other
    // arguments are optional. FALSE when there is no control or it refused.
    BOOL Navigate(const char* url, VARIANT* flags = nullptr, VARIANT* target = nullptr, VARIANT* postData = nullptr,
                  VARIANT* headers = nullptr);
};

class CPanelWebBrowser : public CWebBrowser2, public IWebBrowserEventsHandler
{
public:
    // A window that the panel's page opens becomes a new blank tab, which receives the page.
    virtual void OnNewWindow2(IDispatch** dispatchOut, BOOL* cancel);

    BOOL OnBrowserNewWindow2(UINT id, IDispatch** dispOut, BOOL* cancel) override;
};
