// The yardstick of the start-up benchmark that makes what the browser shows: a plain Win32
// program with the browser's manifest and resources that creates the same window composition
// in the same order, with nothing of the browser's own work. The MDI frame in its final style,
// the rebar with the skin's image lists, the hidden menu bar, both favorites bars, the
// external-tools bar with the system small-icon list, the address toolbar with two
// ComboBoxEx, the status bar with its toolbar, the tab strip, and one MDI child hosting the
// browser control on about:blank, posted before the frame is shown.
// It runs from a copy of the program folder, whose skin bitmaps it loads.
#include <windows.h>
#include <commctrl.h>
#include <exdisp.h>
#include <ole2.h>
#include <shellapi.h>
#include <string>

namespace {

// WinMain posts this before the frame is shown; because posted messages wait for the loop, the MDI
// child and its browser control are created only after ShowWindow and UpdateWindow have run.
const UINT kOpenFirstTab = WM_APP + 1;
const int kMainFrameIcon = 127;  // the program's icon and menu
// Pixels of this colour in a skin bitmap become transparent when SkinList adds the bitmap to an
// image list.
const COLORREF kSkinMask = RGB(255, 0, 255);

HINSTANCE g_inst;
// CreateComposition sets g_client and g_rebar, and both stay null until it runs, which the WM_SIZE
// check in FrameProc relies on; Site::GetWindowContext reads g_frame.
HWND g_frame, g_client, g_rebar;
// Set in WinMain before any window is created; SkinList puts it in front of every bitmap name.
std::string g_skin;

// Builds one masked image list of size-by-size images; count is only the starting capacity, and
// the list grows one image at a time beyond it.
HIMAGELIST SkinList(int size, int count, const char* file, const char* second = nullptr)
{
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLORDDB | ILC_MASK, count, 1);
    // The second name defaults to null and is skipped, so most calls load one file; MainTool16.bmp
    // and MainMenu.bmp end up in one list in that order.
    for (const char* name : {file, second}) {
        if (!name) continue;
        // With zero width and height and LR_DEFAULTSIZE, the bitmap loads from the skin folder at
        // its own size as a DIB section.
        HBITMAP b = (HBITMAP)LoadImageA(nullptr, (g_skin + name).c_str(), IMAGE_BITMAP, 0, 0,
                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
        // A missing or unreadable bitmap is skipped, so the caller still gets a list, possibly one
        // with no images.
        if (!b) continue;
        // The strip is cut into size-wide images: a 320-pixel-wide bitmap in a 16-pixel list gives
        // 20 images. The images are copied into the list, which is why the bitmap can be deleted
        // at once.
        ImageList_AddMasked(list, b, kSkinMask);
        DeleteObject(b);
    }
    return list;
}

// Creates a toolbar with no size or position of its own; CCS_NORESIZE and CCS_NOPARENTALIGN leave
// placement to the rebar band or parent that holds it.
HWND Toolbar(HWND parent, DWORD style, UINT id, bool visible = true)
{
    HWND h = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                             WS_CHILD | (visible ? WS_VISIBLE : 0) | WS_CLIPSIBLINGS | CCS_NODIVIDER | CCS_NORESIZE |
                                 CCS_NOPARENTALIGN | style,
                             0, 0, 0, 0, parent, (HMENU)(UINT_PTR)id, g_inst, nullptr);
    // The toolbar has to learn the size of TBBUTTON before any TB_ADDBUTTONS message, or it cannot
    // read the button array.
    SendMessageA(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return h;
}

// Appends a band at the end of g_rebar (index -1) holding child. height becomes the band's minimum
// child height and 100 its starting width, so the order of the calls in CreateComposition sets the
// band order.
void AddBand(HWND child, UINT id, UINT style, int height)
{
    REBARBANDINFOA band = {};
    // The version 6 size of the structure, so the rebar reads the fields of that version.
    band.cbSize = REBARBANDINFOA_V6_SIZE;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    band.fStyle = style;
    band.hwndChild = child;
    band.cyMinChild = height;
    band.cx = 100;
    band.wID = id;
    SendMessageA(g_rebar, RB_INSERTBANDA, (WPARAM)-1, (LPARAM)&band);
}

// The smallest site a browser control needs to activate in place.
class Site : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame
{
public:
    explicit Site(HWND h) : m_hwnd(h) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        // Each interface the control asks for maps to one of the three bases. IOleWindow comes
        // through IOleInPlaceSite, and IOleInPlaceUIWindow comes through IOleInPlaceFrame, which
        // derives from it.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) *out = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow) *out = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IOleInPlaceFrame || riid == IID_IOleInPlaceUIWindow) *out = static_cast<IOleInPlaceFrame*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }  // lives as long as its window
    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    // There is no container: the control gets a null pointer and E_NOINTERFACE.
    STDMETHODIMP GetContainer(IOleContainer** c) override { *c = nullptr; return E_NOINTERFACE; }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow
    STDMETHODIMP GetWindow(HWND* h) override { *h = m_hwnd; return S_OK; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // Tells the control where to sit. The site itself serves as the frame, there is no separate
    // document window, and both the position and the clip rectangle are the child window's whole
    // client area.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** f, IOleInPlaceUIWindow** d, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override
    {
        *f = this;
        // The frame pointer handed out counts as a reference the control will release.
        AddRef();
        *d = nullptr;
        GetClientRect(m_hwnd, pos);
        *clip = *pos;
        info->fMDIApp = FALSE;
        // The control reports to the MDI frame window, which WinMain creates before any child
        // exists.
        info->hwndFrame = g_frame;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }
    // IOleInPlaceUIWindow / IOleInPlaceFrame
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE means the frame translates no keys for the control, so they go through the normal
    // message loop.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    HWND m_hwnd;
    ULONG m_refs = 1;
};

// On WM_CREATE the child hosts a browser control: it is created in-process, given the site,
// activated in place over the child's client area and sent to about:blank. If creation fails, the
// child stays empty.
LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_CREATE) {
        auto* site = new Site(h);
        IOleObject* object = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                       (void**)&object))) {
            // The site is set before DoVerb so the control has a site to activate in place with.
            object->SetClientSite(site);
            RECT r;
            GetClientRect(h, &r);
            object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, h, &r);
            IWebBrowser2* browser = nullptr;
            // Navigation goes through IWebBrowser2, which is reached from the same object; the URL
            // string is freed right after the call.
            if (SUCCEEDED(object->QueryInterface(IID_IWebBrowser2, (void**)&browser))) {
                BSTR url = SysAllocString(L"about:blank");
                browser->Navigate(url, nullptr, nullptr, nullptr, nullptr);
                SysFreeString(url);
                browser->Release();
            }
        }
    }
    // Every message, WM_CREATE included, also goes to the default MDI child procedure, which MDI
    // children need for sizing, activation and closing.
    return DefMDIChildProcA(h, m, w, l);
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    // Creates the single MDI child, maximized, as the first tab. SendMessage returns only after
    // the child's WM_CREATE has made its browser control.
    case kOpenFirstTab: {
        MDICREATESTRUCTA mc = {};
        mc.szClass = "PlenqBenchChild";
        mc.szTitle = "about:blank";
        mc.hOwner = g_inst;
        mc.x = mc.y = mc.cx = mc.cy = CW_USEDEFAULT;
        mc.style = WS_MAXIMIZE;
        SendMessageA(g_client, WM_MDICREATE, 0, (LPARAM)&mc);
        return 0;
    }
    case WM_SIZE:
        // The rebar is resized along with the frame. g_rebar is null until CreateComposition runs,
        // so earlier size messages are not forwarded; the break lets DefFrameProcA size the MDI
        // client.
        if (g_rebar) SendMessageA(g_rebar, WM_SIZE, w, l);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    // DefFrameProcA gets the MDI client so it can size it and route MDI messages; before
    // CreateComposition that handle is still null.
    return DefFrameProcA(h, g_client, m, w, l);
}

// Builds every child of the frame in a fixed order: MDI client, rebar, menu bar, the three
// favorites-type bars, address bar, status bar, tab strip, and last the rebar bands that adopt the
// bars.
void CreateComposition(HWND frame)
{
    CLIENTCREATESTRUCT ccs = {};
    // MDI children take identifiers counting up from this one.
    ccs.idFirstChild = 0xFF00;
    g_client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                               0, frame, (HMENU)0xE900, g_inst, &ccs);
    g_rebar = CreateWindowExA(0, REBARCLASSNAMEA, "",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | CCS_NODIVIDER | CCS_TOP |
                                  RBS_TOOLTIPS | RBS_VARHEIGHT | RBS_FIXEDORDER | RBS_REGISTERDROP,
                              0, 0, 0, 0, frame, (HMENU)59396, g_inst, nullptr);

    // The hidden menu bar with the main menu's popups, and the menu images.
    HWND menuBar = Toolbar(frame, TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT, 59392);
    // The menu shares the resource identifier of the icon. If the menu is missing, menu is null
    // and the loop adds no buttons.
    HMENU menu = LoadMenuA(g_inst, MAKEINTRESOURCEA(kMainFrameIcon));
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        // Adds one drop-down button per top-level popup, with no image and command 1000 plus the
        // popup's position; the third popup, for example, becomes command 1002. text holds the
        // popup's caption.
        TBBUTTON b = {I_IMAGENONE, 1000 + i, TBSTATE_ENABLED, BTNS_DROPDOWN | BTNS_AUTOSIZE, {}, 0, (INT_PTR)text};
        SendMessageA(menuBar, TB_ADDBUTTONSA, 1, (LPARAM)&b);
    }
    // The links bar and the favorites bar below both use favIcons.
    HIMAGELIST favIcons = SkinList(16, 2, "FavBar.bmp");
    SkinList(16, 80, "MainTool16.bmp", "MainMenu.bmp");
    // The menu bar is hidden only after its buttons and image lists exist.
    ShowWindow(menuBar, SW_HIDE);

    // The links bar, the favorites bar and the external-tools bar with the system's icons.
    const DWORD favStyle = TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS;
    // The links, favorites and external-tools bars take identifiers 100, 101 and 102 above a
    // common base.
    HWND links = Toolbar(frame, favStyle, 32891 + 100);
    SendMessageA(links, TB_SETIMAGELIST, 0, (LPARAM)favIcons);
    HWND favorites = Toolbar(frame, favStyle, 32891 + 101);
    SendMessageA(favorites, TB_SETIMAGELIST, 0, (LPARAM)favIcons);
    HWND tools = Toolbar(frame, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS, 32891 + 102);
    SHFILEINFOA info = {};
    // With SHGFI_SYSICONINDEX the return value is the system image list, the small one because of
    // SHGFI_SMALLICON. The path only chooses the icon index written to info. When the call returns
    // 0, the tools bar keeps no list.
    if (HIMAGELIST icons =
            (HIMAGELIST)SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        SendMessageA(tools, TB_SETIMAGELIST, 0, (LPARAM)icons);

    // The address bar: its buttons, the address and search boxes, its image lists.
    HWND address = Toolbar(frame, TBSTYLE_FLAT, 59393);
    // Drop-down buttons on this toolbar draw their arrow as a separate part.
    SendMessageA(address, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    HIMAGELIST buttons = SkinList(24, 17, "MainTool24.bmp");
    SendMessageA(address, TB_SETIMAGELIST, 0, (LPARAM)buttons);
    // The disabled and hot lists each come from their own 24-pixel skin bitmap, alongside the
    // normal list set just above.
    SendMessageA(address, TB_SETDISABLEDIMAGELIST, 0, (LPARAM)SkinList(24, 17, "MainTool24dis.bmp"));
    SendMessageA(address, TB_SETHOTIMAGELIST, 0, (LPARAM)SkinList(24, 17, "MainTool24hot.bmp"));
    for (int i = 0; i < 10; ++i) {
        // Adds ten buttons with images 0 to 9 and commands 33000 to 33009. The sixth is a
        // separator, whose iBitmap is its width, so it becomes 300 pixels wide.
        TBBUTTON b = {i, 33000 + i, TBSTATE_ENABLED, (BYTE)(i == 5 ? BTNS_SEP : BTNS_BUTTON), {}, 0, 0};
        if (i == 5) b.iBitmap = 300;
        SendMessageA(address, TB_ADDBUTTONSA, 1, (LPARAM)&b);
    }
    for (int i = 0; i < 2; ++i) {
        // Places two ComboBoxEx controls inside the address toolbar at fixed positions: the first
        // at x 130 and 280 wide, the second at x 420 and 160 wide. Both have a 300-pixel-tall
        // drop-down and take identifiers 1001 and 1002.
        HWND box = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, i ? 420 : 130,
                                   2, i ? 160 : 280, 300, address, (HMENU)(UINT_PTR)(1001 + i), g_inst, nullptr);
        // Each box gets its own fresh image list built from FavBar.bmp.
        SendMessageA(box, CBEM_SETIMAGELIST, 0, (LPARAM)SkinList(16, 4, "FavBar.bmp"));
    }

    // The status bar with its toolbar, hidden until a status text shows it.
    HWND status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, frame,
                                  (HMENU)100, g_inst, nullptr);
    // The right edges of the four parts, in client pixels; -1 stretches the last part to the
    // window's right edge.
    int parts[4] = {500, 580, 680, -1};
    SendMessageA(status, SB_SETPARTS, 4, (LPARAM)parts);
    // This toolbar is a child of the status bar, not of the frame.
    HWND statusTools = Toolbar(status, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, 101);
    SendMessageA(statusTools, TB_SETIMAGELIST, 0, (LPARAM)SkinList(16, 8, "StatusTool.bmp"));
    // A 16-by-16 version of the program's icon, shown in part 0.
    HICON page = (HICON)LoadImageA(g_inst, MAKEINTRESOURCEA(kMainFrameIcon), IMAGE_ICON, 16, 16, 0);
    SendMessageA(status, SB_SETICON, 0, (LPARAM)page);
    // A progress bar inside the status bar, 80 by 16, created without WS_VISIBLE.
    CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD, 0, 0, 80, 16, status, nullptr, g_inst, nullptr);
    // The status bar is hidden only after its children are built.
    ShowWindow(status, SW_HIDE);

    // The tab strip with its images.
    HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "",
                                WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | TCS_BUTTONS |
                                    TCS_TOOLTIPS | TCS_FOCUSNEVER,
                                0, 0, 200, 24, frame, (HMENU)59394, g_inst, nullptr);
    SendMessageA(tabs, TCM_SETIMAGELIST, 0, (LPARAM)SkinList(16, 11, "TaskBar.bmp"));
    SkinList(16, 10, "TaskBar.bmp");

    // The bands in the default order: tab strip, address bar, then the three hidden bars.
    AddBand(tabs, 1, RBBS_BREAK | RBBS_FIXEDBMP | RBBS_USECHEVRON, 24);
    // Every band starts a new row (RBBS_BREAK), and the address bar's band is 28 pixels tall.
    // Bands 3 to 5 are inserted hidden, so only the tab strip and the address bar show.
    AddBand(address, 2, RBBS_BREAK | RBBS_FIXEDBMP, 28);
    AddBand(links, 3, RBBS_BREAK | RBBS_HIDDEN | RBBS_FIXEDBMP | RBBS_USECHEVRON, 22);
    AddBand(favorites, 4, RBBS_BREAK | RBBS_HIDDEN | RBBS_FIXEDBMP | RBBS_USECHEVRON, 22);
    AddBand(tools, 5, RBBS_BREAK | RBBS_HIDDEN | RBBS_FIXEDBMP | RBBS_USECHEVRON, 22);
}

}  // namespace

// Startup follows the composition's order: skin folder, common controls, OLE, window classes,
// frame, children, the posted first tab, then show and the message loop.
int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show)
{
    g_inst = inst;
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    g_skin = exe;
    // Keeps the executable's folder and appends skin\default\, so D:\b\a.exe gives
    // D:\b\skin\default\. With no backslash, rfind yields npos, npos + 1 is 0, and the path
    // becomes relative.
    g_skin = g_skin.substr(0, g_skin.rfind('\\') + 1) + "skin\\default\\";

    // Registers the control classes CreateComposition uses: toolbar, rebar, status bar,
    // ComboBoxEx, tab strip and progress bar.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_BAR_CLASSES |
                                                ICC_USEREX_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    // OLE is set up on this thread before any child creates the browser control with
    // CoCreateInstance.
    OleInitialize(nullptr);

    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(kMainFrameIcon));
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = "XTPMainFrame";
    RegisterClassA(&wc);
    // The child class reuses wc, so it keeps the frame's style, instance, icon and cursor and
    // changes only the procedure, background and name. The frame class has no background brush.
    wc.lpfnWndProc = ChildProc;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "PlenqBenchChild";
    RegisterClassA(&wc);

    // The frame in its final style: no caption and no window menu.
    g_frame = CreateWindowExA(0, "XTPMainFrame", "Plenq", (WS_OVERLAPPEDWINDOW & ~WS_CAPTION) | WS_CLIPCHILDREN, 100,
                              100, 960, 660, nullptr, nullptr, inst, nullptr);
    // Every child exists before the frame is first shown.
    CreateComposition(g_frame);
    PostMessageA(g_frame, kOpenFirstTab, 0, 0);
    // The default and normal show commands become maximized; any other, such as minimized, is used
    // as given.
    ShowWindow(g_frame, show == SW_SHOWDEFAULT || show == SW_SHOWNORMAL ? SW_SHOWMAXIMIZED : show);
    UpdateWindow(g_frame);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // TranslateMDISysAccel handles the MDI child's system keys such as Ctrl+F4; a message it
        // handles is not translated or dispatched again.
        if (TranslateMDISysAccel(g_client, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Pairs with OleInitialize once the loop has ended on WM_QUIT.
    OleUninitialize();
    return 0;
}
