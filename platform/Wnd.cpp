/*
 * Keeps a map from each window handle to the C++ object that handles it, and routes Win32 messages
 * through that object. A thread-local CBT hook, installed only around CreateWindowExA or between
 * two AfxHookNextWindow calls, binds the waiting object to the new handle and subclasses it to
 * AfxWndProc before the window gets its first message. AfxWndProc looks the object up and calls
 * AfxCallWndProc, which records the current message for Default() and calls WindowProc. WindowProc
 * then tries reflection to the sending control, the message maps and command routing, and falls
 * back to the previous or default procedure. At WM_NCDESTROY the map entry is dropped and the
 * object is deleted or told through PostNcDestroy.
 */
#include "Wnd.h"
#include "Frame.h"
#include "WinApp.h"
#include <map>
#include <mutex>
#include <exception>

// ---- HWND -> object map ----------------------------------------------------------------
// All windows live on the one user-interface thread, but a lock keeps a worker's
// FromHandlePermanent lookup safe.
namespace {
// Guards every read and write of the map, including lookups from FromHandlePermanent.
std::mutex g_mapLock;
std::map<HWND, CWnd*>& WindowMap()
{
    // A function-local static is built on first use, so a window created during static
    // initialisation still finds a ready map.
    static std::map<HWND, CWnd*> m;
    return m;
}
// The object waiting for its handle on this thread; the hook clears it once used, so only the
// first window created afterwards is bound.
thread_local CWnd* t_wndInit = nullptr;
thread_local HHOOK t_cbtHook = nullptr;

void MapAdd(HWND h, CWnd* w)
{
    std::lock_guard<std::mutex> g(g_mapLock);
    // An existing entry for the handle is overwritten, not kept.
    WindowMap()[h] = w;
}
void MapRemove(HWND h)
{
    std::lock_guard<std::mutex> g(g_mapLock);
    WindowMap().erase(h);
}
}  // namespace

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    // A null handle never reaches the map.
    if (!hwnd) return nullptr;
    std::lock_guard<std::mutex> g(g_mapLock);
    auto it = WindowMap().find(hwnd);
    return it == WindowMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    // A wrapper that owns nothing: it is freed when the window is destroyed, or
    // stays (a few bytes) for windows of other processes.
    CWnd* w = new CWnd;
    // Temporary wrappers are mapped too, so a second FromHandle call for the same handle returns
    // the same wrapper.
    w->m_hWnd = hwnd;
    w->m_temporary = true;
    MapAdd(hwnd, w);
    return w;
}

CWnd::~CWnd()
{
    // Temporary wrappers and objects whose map entry belongs to another object leave the window
    // alone.
    if (m_hWnd && !m_temporary) {
        if (FromHandlePermanent(m_hWnd) == this) {
            // The handle is saved because UnsubclassWindow detaches, which clears m_hWnd.
            HWND h = m_hWnd;
            if (m_pfnSuper) UnsubclassWindow();
            // The map entry goes before DestroyWindow, so the destruction messages reach
            // AfxWndProc with no object and go to DefWindowProcA, not to this half-destroyed
            // object.
            MapRemove(h);
            // A window can be destroyed only by the thread that created it, so windows of other
            // threads or processes are left alone.
            if (::IsWindow(h) && ::GetWindowThreadProcessId(h, nullptr) == ::GetCurrentThreadId())
                ::DestroyWindow(h);
        }
    }
}

LRESULT CALLBACK AfxCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    // HCBT_CREATEWND arrives before WM_NCCREATE, so binding here lets the object see WM_NCCREATE
    // and WM_CREATE.
    if (code == HCBT_CREATEWND && t_wndInit) {
        HWND hwnd = (HWND)wParam;
        CWnd* w = t_wndInit;
        // Cleared at once, so child windows created during WM_CREATE are not bound to the same
        // object.
        t_wndInit = nullptr;
        w->m_hWnd = hwnd;
        MapAdd(hwnd, w);
        WNDPROC old = (WNDPROC)::GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
        // If the class already uses AfxWndProc, m_pfnSuper stays null and DefWindowProc falls back
        // to DefWindowProcA.
        if (old != AfxWndProc) {
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
            w->m_pfnSuper = old;
        }
    }
    // Other CBT hooks of the thread still see every event.
    return ::CallNextHookEx(t_cbtHook, code, wParam, lParam);
}

namespace {
struct CreationHook
{
    explicit CreationHook(CWnd* w)
    {
        t_wndInit = w;
        t_cbtHook = ::SetWindowsHookExA(WH_CBT, AfxCbtHook, nullptr, ::GetCurrentThreadId());
    }
    // Unhooks even when creation failed, so the hook never outlives one CreateWindowExA call.
    ~CreationHook()
    {
        if (t_cbtHook) ::UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
        t_wndInit = nullptr;
    }
};
}  // namespace

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int cx, int cy, HWND parent, HMENU idOrMenu, void* param)
{
    CREATESTRUCTA cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = (LONG)style;
    cs.x = x; cs.y = y; cs.cx = cx; cs.cy = cy;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // A derived class may change any field of cs or refuse creation; the fields after its return
    // are the ones used.
    if (!PreCreateWindow(cs)) return FALSE;
    HWND hwnd;
    {
        CreationHook hook(this);
        hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    }
    if (!hwnd) {
        // The hook may already have bound a handle before creation was refused; dropping it leaves
        // the object unattached.
        if (m_hWnd) { MapRemove(m_hWnd); m_hWnd = nullptr; }
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* param)
{
    // WS_CHILD is always added, and the rectangle becomes a position and size: left 10, right 110
    // gives cx 100.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    (HMENU)(UINT_PTR)id, param);
}

BOOL CWnd::Attach(HWND hwnd)
{
    if (!hwnd) return FALSE;
    // A temporary wrapper is replaced and deleted; another permanent object keeps the handle and
    // Attach fails; attaching the same object again succeeds.
    if (CWnd* old = FromHandlePermanent(hwnd)) {
        if (old->m_temporary) { MapRemove(hwnd); delete old; }
        else if (old != this) return FALSE;
    }
    m_hWnd = hwnd;
    MapAdd(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) MapRemove(h);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd)) return FALSE;
    // Runs after the object is mapped but while the window still has its old procedure.
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old != AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND h = parent ? ::GetDlgItem(parent->m_hWnd, (int)id) : nullptr;
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // Restores the old procedure before detaching, so later messages no longer reach AfxWndProc.
    if (m_pfnSuper && m_hWnd) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::GetWindowText(CString& text) const
{
    // One extra byte holds the terminator: for "Abc" n is 3 and the buffer is 4.
    int n = ::GetWindowTextLengthA(m_hWnd);
    char* p = text.GetBuffer(n + 1);
    ::GetWindowTextA(m_hWnd, p, n + 1);
    text.ReleaseBuffer();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = GetStyle();
    // Removal happens before addition, so a bit in both masks ends up set; if nothing changes
    // there is no write and no repositioning.
    DWORD next = (style & ~remove) | add;
    if (style == next) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)next);
    // The fixed flags keep size, position, Z order and activation, so swpFlags (such as
    // SWP_FRAMECHANGED) only makes the new style take effect.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = GetExStyle();
    DWORD next = (style & ~remove) | add;
    if (style == next) return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, (LONG)next);
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

CWnd* CWnd::GetOwner() const
{
    // An owner set through SetOwner wins over the parent.
    if (m_hWndOwner) return FromHandle(m_hWndOwner);
    return GetParent();
}

void CWnd::CenterWindow(HWND alternate)
{
    RECT r, pr;
    GetWindowRect(&r);
    HWND p = alternate ? alternate : ::GetWindow(m_hWnd, GW_OWNER);
    if (!p) p = ::GetParent(m_hWnd);
    // A hidden or minimised reference window gives way to the work area.
    if (p && ::IsWindowVisible(p) && !::IsIconic(p)) ::GetWindowRect(p, &pr);
    else ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &pr, 0);
    // Example: a reference 0 to 800 wide and a window 200 wide give x = 0 + (800 - 200) / 2 = 300.
    int x = pr.left + ((pr.right - pr.left) - (r.right - r.left)) / 2;
    int y = pr.top + ((pr.bottom - pr.top) - (r.bottom - r.top)) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Uses FromHandlePermanent, so ancestors without a permanent frame object are skipped and no
    // temporary wrappers are made.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (CFrameWnd* f = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return f;
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* top = dynamic_cast<CFrameWnd*>(FromHandlePermanent(m_hWnd));
    // Keeps climbing through frames of frames, so the outermost one wins; the window itself counts
    // when it is a frame and has none above.
    for (CFrameWnd* f = GetParentFrame(); f; f = f->GetParentFrame()) top = f;
    return top;
}

CWnd* CWnd::GetDescendantWindow(int id) const
{
    // This level first, then child by child.
    if (HWND h = ::GetDlgItem(m_hWnd, id)) return FromHandle(h);
    // Depth first: each child's whole subtree is searched before its next sibling.
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
        // A stack object gives the non-static method an m_hWnd to search under without mapping the
        // child.
        CWnd tmp;
        tmp.m_hWnd = c;
        CWnd* found = tmp.GetDescendantWindow(id);
        // Cleared so that tmp's destructor has no handle to act on.
        tmp.m_hWnd = nullptr;
        if (found) return found;
    }
    return nullptr;
}

// ---- Dispatch ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CWnd::Default()
{
    // m_currentMsg is set only inside AfxCallWndProc, so this is meaningful only while a message
    // is being handled.
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window passes the message on to its previous procedure.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // A routed command reports 1; an unrouted one returns FALSE so the default procedure runs.
        if (OnCommand(wParam, lParam)) { *result = 1; return TRUE; }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* nm = (NMHDR*)lParam;
        if (nm && nm->hwndFrom) {
            // The sending control gets its reflected copy first, unless it is this window itself.
            if (CWnd* child = FromHandlePermanent(nm->hwndFrom))
                if (child != this && child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
        }
        return OnNotify(wParam, lParam, result);
    }
    // Owner-draw and colour messages are offered to the control first.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // For colour messages lParam is the control's handle.
        if (CWnd* child = FromHandlePermanent((HWND)lParam))
            if (child != this && child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
    }
    // Everything not taken above goes through the message maps.
    return DispatchWindowMessage(message, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        NMHDR* nm = (NMHDR*)lParam;
        AFX_MSGARGS a = {message, wParam, lParam, (UINT)nm->idFrom, nm->code, nm, result};
        // Searches the most derived map first; the first reflect entry whose code matches settles
        // the result, and base maps are not consulted after it.
        for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
            for (const AFX_MSGMAP_ENTRY* e = map->entries; e->thunk; ++e) {
                if (e->message != WM_REFLECT_BASE + WM_NOTIFY || e->code != nm->code) continue;
                LRESULT r = e->thunk(this, a);
                // An extended reflect handler returning 0 lets the parent handle the notification
                // as well.
                if (e->kind == AfxEntry_ReflectEx && !r) return FALSE;
                return TRUE;
            }
        }
        return FALSE;
    }
    if (message == WM_COMMAND) {
        // For WM_COMMAND the notification code is HIWORD(wParam) and the control id
        // LOWORD(wParam).
        AFX_MSGARGS a = {message, wParam, lParam, LOWORD(wParam), HIWORD(wParam), nullptr, result};
        for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr)
            for (const AFX_MSGMAP_ENTRY* e = map->entries; e->thunk; ++e)
                if (e->message == WM_REFLECT_BASE + WM_COMMAND && e->code == HIWORD(wParam)) {
                    e->thunk(this, a);
                    // Any match ends the parent's handling, whatever the handler returned.
                    return TRUE;
                }
        return FALSE;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return DispatchWindowMessage(WM_REFLECT_BASE + message, wParam, lParam, result);
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    HWND ctl = (HWND)lParam;
    if (ctl) {
        // A control's own notification is offered to the control first. Code 0 equals
        // CN_COMMAND, so a posted WM_COMMAND carrying a control still reaches ON_COMMAND.
        if (CWnd* child = FromHandlePermanent(ctl)) {
            LRESULT r = 0;
            if (child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
        }
    } else {
        // Menus and accelerators have no control handle, so their code is replaced before routing.
        code = CN_COMMAND;  // menus and accelerators
    }
    LRESULT r = 0;
    return OnCmdMsg(id, (int)code, nullptr, &r);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* nm = (NMHDR*)lParam;
    if (!nm) return FALSE;
    AFX_MSGARGS a = {WM_NOTIFY, wParam, lParam, (UINT)nm->idFrom, nm->code, nm, result};
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->entries; e->thunk; ++e) {
            if (e->message != WM_NOTIFY || e->code != nm->code) continue;
            // Entries cover an inclusive id range: with 100 to 105, idFrom 103 matches and 106 is
            // skipped.
            if (a.id < e->id || a.id > e->lastId) continue;
            LRESULT r = e->thunk(this, a);
            // An extended handler returning 0 lets the search go on to later entries and base
            // maps.
            if (e->kind == AfxEntry_NotifyEx && !r) continue;
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Saved because a handler can send another message to the same window, and the outer handler's
    // Default() must still see its own message afterwards.
    MSG saved = wnd->m_currentMsg;
    wnd->m_currentMsg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT r = 0;
    try {
        r = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // A handler's exception ends that handler quietly; it never unwinds through Windows.
        r = 0;
    }
    if (message == WM_NCDESTROY) {
        // The window is gone: forget it, then let the object clean up after itself.
        WNDPROC super = wnd->m_pfnSuper;
        // The original procedure is put back only while the window still exists.
        if (super && ::IsWindow(hwnd)) ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)super);
        MapRemove(hwnd);
        wnd->m_hWnd = nullptr;
        wnd->m_pfnSuper = nullptr;
        if (CWinApp* app = AfxGetApp()) {
            if (app->m_pMainWnd == wnd) {
                // The main window is gone: the message loop ends.
                app->m_pMainWnd = nullptr;
                ::PostQuitMessage(0);
            }
        }
        // Nothing of wnd is touched after this point, since PostNcDestroy may delete the object;
        // m_currentMsg is therefore not restored.
        if (wnd->m_temporary) delete wnd;
        else wnd->PostNcDestroy();
        return r;
    }
    wnd->m_currentMsg = saved;
    return r;
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Handles without an object, and temporary wrappers, get only default processing.
    if (!wnd || wnd->m_temporary) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

BOOL AfxRegisterClass(WNDCLASSA* wc)
{
    WNDCLASSA existing;
    // An existing class is kept as it is, so the first registration's attributes stay in force.
    if (::GetClassInfoA(wc->hInstance, wc->lpszClassName, &existing)) return TRUE;
    return ::RegisterClassA(wc) != 0;
}

const char* AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::map<std::string, std::string> names;
    char buf[96];
    // The name is built from the instance and the four attributes, so equal attributes always give
    // the same class name.
    wsprintfA(buf, "Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), style, (void*)cursor,
              (void*)background, (void*)icon);
    auto it = names.find(buf);
    if (it != names.end()) return it->second.c_str();
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = buf;
    AfxRegisterClass(&wc);
    // The name lives in the static map, so the returned pointer stays valid after buf goes out of
    // scope.
    return names.emplace(buf, buf).first->second.c_str();
}

// ---- Menus -----------------------------------------------------------------------------

BOOL CMenu::LoadMenu(UINT id)
{
    // Any menu held before is destroyed first; if loading fails m_hMenu stays null and FALSE is
    // returned.
    DestroyMenu();
    return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    char buf[1024] = "";
    // Text longer than 1023 characters is cut, and the count comes straight from GetMenuStringA.
    int n = ::GetMenuStringA(m_hMenu, id, buf, sizeof buf, flags);
    text = buf;
    return n;
}

void CMenuCmdUI::Enable(BOOL on)
{
    // Records that a handler set the enabled state; disabling also greys the item, by position.
    m_bEnableChanged = TRUE;
    ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CMenuCmdUI::SetCheck(int check)
{
    ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetRadio(BOOL on)
{
    // Radio state is shown with the ordinary check mark.
    SetCheck(on ? 1 : 0);
}

void CMenuCmdUI::SetText(const char* text)
{
    MENUITEMINFOA mii = {sizeof mii};
    mii.fMask = MIIM_FTYPE;
    // The item type is read first so owner-drawn items can be left unchanged.
    if (!::GetMenuItemInfoA(m_hMenu, m_nIndex, TRUE, &mii)) return;
    if (mii.fType & MFT_OWNERDRAW) return;  // owner-drawn items keep their records
    MENUITEMINFOA set = {sizeof set};
    set.fMask = MIIM_STRING;
    set.dwTypeData = (char*)text;
    ::SetMenuItemInfoA(m_hMenu, m_nIndex, TRUE, &set);
}

void AfxUpdateMenuPopup(HMENU popup, CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!popup || !target) return;
    CMenu wrapper;
    // Lets handlers reach the popup through m_pMenu while the wrapper does not own it.
    wrapper.Attach(popup);
    CMenuCmdUI ui;
    ui.m_hMenu = popup;
    ui.m_pMenu = &wrapper;
    int count = ::GetMenuItemCount(popup);
    // GetMenuItemCount returns -1 on failure, which becomes 0 and runs no iterations.
    ui.m_nIndexMax = (UINT)(count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i) {
        UINT id = ::GetMenuItemID(popup, i);
        // Separators have id 0 and submenus report -1, so neither is offered to a handler.
        if (id == 0 || id == (UINT)-1) continue;  // separators and popups
        ui.m_nID = id;
        ui.m_nIndex = (UINT)i;
        ui.DoUpdate(target, disableIfNoHandler);
    }
    // Detached before the wrapper is destroyed, because CMenu's destructor would otherwise destroy
    // the popup.
    wrapper.Detach();
}

// Lets a window created by a message (WM_MDICREATE) be attached as it is born.
void AfxHookNextWindow(CWnd* wnd)
{
    // Works like CreationHook split into two calls: after the message that creates the window,
    // call again with null to unhook.
    if (wnd) {
        t_wndInit = wnd;
        t_cbtHook = ::SetWindowsHookExA(WH_CBT, AfxCbtHook, nullptr, ::GetCurrentThreadId());
    } else {
        if (t_cbtHook) ::UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
        t_wndInit = nullptr;
    }
}
