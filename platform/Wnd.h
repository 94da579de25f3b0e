// Windows: the C++ object beside each HWND, message dispatch and command routing.
#pragma once
#include "CmdTarget.h"
#include "Ids.h"
#include <commctrl.h>
#include <ole2.h>

class COleControlSite;

class CWnd : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    HWND m_hWnd = nullptr;

    CWnd() {}
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    operator HWND() const { return this ? m_hWnd : nullptr; }
    HWND GetSafeHwnd() const { return this ? m_hWnd : nullptr; }

    // The permanent object of a window, or null when the program has none for it.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The permanent object, else a temporary wrapper kept until the window is destroyed.
    static CWnd* FromHandle(HWND hwnd);

    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs) { return TRUE; }
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          int x, int y, int cx, int cy, HWND parent, HMENU idOrMenu, void* param = nullptr);
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* param = nullptr);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow() {}
    virtual BOOL DestroyWindow();
    virtual void PostNcDestroy() {}

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offers a notification from this control back to itself (reflection).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    // Calls the default procedure with the message being handled now.
    LRESULT Default();

    // Thin wrappers.
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL on = TRUE) { return ::EnableWindow(m_hWnd, on); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const { CString s; GetWindowText(s); return s; }
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
    void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
    void MoveWindow(const RECT* r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) { return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags); }
    LRESULT SendMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageA(m_hWnd, m, w, l); }
    BOOL PostMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageA(m_hWnd, m, w, l); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    DWORD GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    HWND GetDlgItemHwnd(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
    HFONT GetFont() const { return (HFONT)SendMessage(WM_GETFONT); }
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, (WPARAM)font, redraw); }
    void DragAcceptFiles(BOOL accept = TRUE) { ::DragAcceptFiles(m_hWnd, accept); }
    void CenterWindow(HWND alternate = nullptr);
    // The frame that contains this window (null when none).
    class CFrameWnd* GetParentFrame() const;
    class CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetDescendantWindow(int id) const;

    // Default handlers that message-map entries of derived classes chain to.
    afx_msg int OnCreate(LPCREATESTRUCT) { return (int)Default(); }
    afx_msg void OnDestroy() { Default(); }
    afx_msg void OnClose() { Default(); }
    afx_msg void OnSize(UINT, int, int) { Default(); }
    afx_msg void OnTimer(UINT_PTR) { Default(); }
    afx_msg void OnPaint() { Default(); }
    afx_msg BOOL OnEraseBkgnd(HDC) { return (BOOL)Default(); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    afx_msg void OnEndSession(BOOL) { Default(); }
    afx_msg BOOL OnQueryEndSession() { return (BOOL)Default(); }
    afx_msg void OnHotKey(UINT, UINT, UINT) { Default(); }
    afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
    afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
    afx_msg HBRUSH OnCtlColor(HDC, HWND, UINT) { return (HBRUSH)Default(); }
    afx_msg BOOL OnSetCursor(HWND, UINT, UINT) { return (BOOL)Default(); }
    afx_msg void OnMouseMove(UINT, POINT) { Default(); }
    afx_msg void OnLButtonDown(UINT, POINT) { Default(); }
    afx_msg void OnLButtonUp(UINT, POINT) { Default(); }
    afx_msg void OnLButtonDblClk(UINT, POINT) { Default(); }
    afx_msg void OnRButtonDown(UINT, POINT) { Default(); }
    afx_msg void OnRButtonUp(UINT, POINT) { Default(); }
    afx_msg void OnMButtonDown(UINT, POINT) { Default(); }
    afx_msg void OnMButtonUp(UINT, POINT) { Default(); }
    afx_msg void OnDropFiles(HDROP) { Default(); }
    afx_msg void OnInitMenuPopup(HMENU, UINT, BOOL) { Default(); }
    afx_msg void OnMenuSelect(UINT, UINT, HMENU) { Default(); }
    afx_msg void OnActivate(UINT, HWND, BOOL) { Default(); }
    afx_msg BOOL OnMouseWheel(UINT, short, POINT) { return (BOOL)Default(); }
    afx_msg void OnAppCommand(HWND, UINT, UINT, UINT) { Default(); }
    afx_msg void OnSysCommand(UINT, LPARAM) { Default(); }
    afx_msg void OnSetFocus(HWND) { Default(); }
    afx_msg void OnKillFocus(HWND) { Default(); }
    afx_msg void OnWindowPosChanged(WINDOWPOS*) { Default(); }
    afx_msg void OnMove(int, int) { Default(); }
    afx_msg void OnShowWindow(BOOL, UINT) { Default(); }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { Default(); }
    afx_msg void OnContextMenu(HWND, POINT) { Default(); }
    afx_msg void OnNcDestroy() { Default(); }
    afx_msg void OnSettingChange(UINT, LPCSTR) { Default(); }

    // ActiveX control hosting (Occ.h, Occ.cpp). CreateControl makes this object the wrapper of a
    // new control's window, a child of parent with the given id; of style, WS_VISIBLE, WS_DISABLED,
    // WS_TABSTOP and WS_GROUP apply, the rest belongs to the control. name is not used.
    BOOL CreateControl(REFCLSID clsid, const char* name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The hosted control's IUnknown (no reference added), or null.
    IUnknown* GetControlUnknown() const;
    COleControlSite* GetControlSite() const { return m_pCtrlSite; }
    // Asked, on the container window, for an ambient property by a control it hosts. Store the
    // value in *var and return TRUE to answer; FALSE leaves the property unanswered.
    virtual BOOL OnAmbientProperty(COleControlSite* site, DISPID dispid, VARIANT* var) { return FALSE; }
    COleControlSite* m_pCtrlSite = nullptr;  // set while this object wraps a control's window

    WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before it was subclassed
    HWND m_hWndOwner = nullptr;

    // Layer internals: the message being handled (for Default()) and whether this object
    // is only a temporary wrapper of a window the program does not own.
    MSG m_currentMsg = {};
    bool m_temporary = false;
};

// Every window the layer manages runs this procedure.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers (once) a window class named after its attributes and returns the name.
const char* AfxRegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
// Registers a class whose procedure is AfxWndProc; TRUE when it exists afterwards.
BOOL AfxRegisterClass(WNDCLASSA* wc);
// Calls fn with every window procedure exception caught, so none crosses a Win32 frame.
LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A menu handle with the operations the program uses. The destructor destroys an attached menu.
class CMenu : public CObject
{
public:
    HMENU m_hMenu = nullptr;
    CMenu() {}
    ~CMenu() override { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    operator HMENU() const { return this ? m_hMenu : nullptr; }
    HMENU GetSafeHmenu() const { return this ? m_hMenu : nullptr; }
    BOOL Attach(HMENU h) { m_hMenu = h; return h != nullptr; }
    HMENU Detach() { HMENU h = m_hMenu; m_hMenu = nullptr; return h; }
    BOOL LoadMenu(UINT id);
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL DestroyMenu() { BOOL ok = m_hMenu ? ::DestroyMenu(m_hMenu) : FALSE; m_hMenu = nullptr; return ok; }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    HMENU GetSubMenuHandle(int pos) const { return ::GetSubMenu(m_hMenu, pos); }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) { return ::AppendMenuA(m_hMenu, flags, id, text); }
    BOOL InsertMenu(UINT pos, UINT flags, UINT_PTR id = 0, const char* text = nullptr) { return ::InsertMenuA(m_hMenu, pos, flags, id, text); }
    BOOL ModifyMenu(UINT pos, UINT flags, UINT_PTR id = 0, const char* text = nullptr) { return ::ModifyMenuA(m_hMenu, pos, flags, id, text); }
    BOOL RemoveMenu(UINT pos, UINT flags) { return ::RemoveMenu(m_hMenu, pos, flags); }
    BOOL DeleteMenu(UINT pos, UINT flags) { return ::DeleteMenu(m_hMenu, pos, flags); }
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect = nullptr)
    { return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->m_hWnd : nullptr, rect); }
    // Owner-drawn items: what a menu class of the program measures and paints.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
};

// The menu variant of CCmdUI: works on the item at m_nIndex of m_hMenu by position and
// leaves owner-drawn items as they are.
class CMenuCmdUI : public CCmdUI
{
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override;
    void SetText(const char* text) override;
};
// Updates every item of a popup that is about to open, asking target.
void AfxUpdateMenuPopup(HMENU popup, CCmdTarget* target, BOOL disableIfNoHandler);

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Where dialogs, menus, bitmaps and strings are loaded from (null: the program itself).
void AfxSetResourceHandle(HINSTANCE resources);
CWnd* AfxGetMainWnd();
