// Message maps, command targets and command-state updates.
//
// A message map is a static table of entries; each entry carries a small captureless
// lambda ("thunk") that casts the target to the class that declared the map and calls
// the handler with the arguments decoded from the message. Handlers are named bare:
//   ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
#pragma once
#include "String.h"

#ifndef afx_msg
#define afx_msg
#endif

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;

// Routing codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define AFX_CMD_PROBE ((void*)(INT_PTR)-1)  // OnCmdMsg extra: only ask whether a handler exists

// The layer's own private messages live in 0x0360-0x037F.
#define WM_SIZEPARENT       0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI  0x0363
#define WM_INITIALUPDATE    0x0364
#define WM_RECALCPARENT     0x0368
#define WM_KICKIDLE         0x036A
#define WM_POPMESSAGESTRING 0x0375
#define WM_REFLECT_BASE     0xBC00  // reflected control notifications: WM_REFLECT_BASE + message

struct AFX_MSGARGS
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;      // command or control id
    UINT code;    // notification code
    void* extra;  // CCmdUI* for update handlers, NMHDR* for notifications
    LRESULT* result;
};

typedef LRESULT (*AFX_THUNK)(CCmdTarget* target, AFX_MSGARGS& args);

enum AfxEntryKind
{
    AfxEntry_Message = 0,   // a window message: the thunk's value is the message result
    AfxEntry_Command,       // WM_COMMAND: handled once found
    AfxEntry_CommandEx,     // WM_COMMAND: handled when the thunk returns non-zero
    AfxEntry_UpdateUI,      // CN_UPDATE_COMMAND_UI
    AfxEntry_Notify,        // WM_NOTIFY from a child: thunk writes *result
    AfxEntry_NotifyEx,      // WM_NOTIFY: handled when the thunk returns non-zero
    AfxEntry_Reflect,       // a notification reflected to the control itself
    AfxEntry_ReflectEx,
};

struct AFX_MSGMAP_ENTRY
{
    UINT message;
    UINT code;
    UINT id;
    UINT lastId;
    int kind;
    AFX_THUNK thunk;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*baseMap)();
    const AFX_MSGMAP_ENTRY* entries;
};

#define DECLARE_MESSAGE_MAP()                                   \
public:                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                 \
    {                                                                               \
        typedef theClass ThisClass;                                                 \
        typedef baseClass TheBaseClass;                                             \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                       \
            {0, 0, 0, 0, 0, nullptr}};                                          \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        (void)sizeof(ThisClass*);                                               \
        return &map;                                                            \
    }

#define AFX_T(body) [](CCmdTarget* p_, AFX_MSGARGS& a_) -> LRESULT { ThisClass* t_ = static_cast<ThisClass*>(p_); (void)t_; (void)a_; body }

// Commands and their update handlers.
#define ON_COMMAND(id_, fn_) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id_), (UINT)(id_), AfxEntry_Command, AFX_T(t_->fn_(); return 1;)},
#define ON_COMMAND_EX(id_, fn_) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id_), (UINT)(id_), AfxEntry_CommandEx, AFX_T(return t_->fn_(a_.id);)},
#define ON_COMMAND_RANGE(id_, idLast_, fn_) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id_), (UINT)(idLast_), AfxEntry_Command, AFX_T(t_->fn_(a_.id); return 1;)},
#define ON_COMMAND_EX_RANGE(id_, idLast_, fn_) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id_), (UINT)(idLast_), AfxEntry_CommandEx, AFX_T(return t_->fn_(a_.id);)},
#define ON_UPDATE_COMMAND_UI(id_, fn_) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id_), (UINT)(id_), AfxEntry_UpdateUI, AFX_T(t_->fn_((CCmdUI*)a_.extra); return 1;)},
#define ON_UPDATE_COMMAND_UI_RANGE(id_, idLast_, fn_) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id_), (UINT)(idLast_), AfxEntry_UpdateUI, AFX_T(t_->fn_((CCmdUI*)a_.extra); return 1;)},
#define ON_CONTROL(code_, id_, fn_) \
    {WM_COMMAND, (UINT)(code_), (UINT)(id_), (UINT)(id_), AfxEntry_Command, AFX_T(t_->fn_(); return 1;)},
#define ON_BN_CLICKED(id_, fn_) ON_CONTROL(BN_CLICKED, id_, fn_)
#define ON_EN_CHANGE(id_, fn_) ON_CONTROL(EN_CHANGE, id_, fn_)
#define ON_CBN_SELCHANGE(id_, fn_) ON_CONTROL(CBN_SELCHANGE, id_, fn_)
#define ON_CBN_SELENDOK(id_, fn_) ON_CONTROL(CBN_SELENDOK, id_, fn_)
#define ON_CBN_EDITCHANGE(id_, fn_) ON_CONTROL(CBN_EDITCHANGE, id_, fn_)
#define ON_CBN_DROPDOWN(id_, fn_) ON_CONTROL(CBN_DROPDOWN, id_, fn_)
#define ON_LBN_SELCHANGE(id_, fn_) ON_CONTROL(LBN_SELCHANGE, id_, fn_)
#define ON_LBN_DBLCLK(id_, fn_) ON_CONTROL(LBN_DBLCLK, id_, fn_)

// Notifications (WM_NOTIFY) from children, and reflected to the control itself.
#define ON_NOTIFY(code_, id_, fn_) \
    {WM_NOTIFY, (UINT)(code_), (UINT)(id_), (UINT)(id_), AfxEntry_Notify, AFX_T(t_->fn_((NMHDR*)a_.extra, a_.result); return 1;)},
#define ON_NOTIFY_RANGE(code_, id_, idLast_, fn_) \
    {WM_NOTIFY, (UINT)(code_), (UINT)(id_), (UINT)(idLast_), AfxEntry_Notify, AFX_T(t_->fn_(a_.id, (NMHDR*)a_.extra, a_.result); return 1;)},
#define ON_NOTIFY_EX_RANGE(code_, id_, idLast_, fn_) \
    {WM_NOTIFY, (UINT)(code_), (UINT)(id_), (UINT)(idLast_), AfxEntry_NotifyEx, AFX_T(return t_->fn_(a_.id, (NMHDR*)a_.extra, a_.result);)},
#define ON_NOTIFY_REFLECT(code_, fn_) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code_), 0, 0, AfxEntry_Reflect, AFX_T(t_->fn_((NMHDR*)a_.extra, a_.result); return 1;)},
#define ON_NOTIFY_REFLECT_EX(code_, fn_) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code_), 0, 0, AfxEntry_ReflectEx, AFX_T(return t_->fn_((NMHDR*)a_.extra, a_.result);)},
#define ON_CONTROL_REFLECT(code_, fn_) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code_), 0, 0, AfxEntry_Reflect, AFX_T(t_->fn_(); return 1;)},

// Plain and registered window messages: handler LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg_, fn_) \
    {(UINT)(msg_), 0, 0, 0, AfxEntry_Message, AFX_T(return t_->fn_(a_.wParam, a_.lParam);)},
#define ON_REGISTERED_MESSAGE(msgVar_, fn_) \
    {(UINT)(msgVar_), 0, 0, 0, AfxEntry_Message, AFX_T(return t_->fn_(a_.wParam, a_.lParam);)},

// The common window messages with decoded arguments.
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, AfxEntry_Message, AFX_T(return t_->OnCreate((LPCREATESTRUCT)a_.lParam);)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnDestroy(); return 0;)},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnClose(); return 0;)},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnSize((UINT)a_.wParam, (short)LOWORD(a_.lParam), (short)HIWORD(a_.lParam)); return 0;)},
#define ON_WM_SETTINGCHANGE() {WM_SETTINGCHANGE, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnSettingChange((UINT)a_.wParam, (LPCSTR)a_.lParam); return 0;)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnTimer((UINT_PTR)a_.wParam); return 0;)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnPaint(); return 0;)},
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, 0, AfxEntry_Message, AFX_T(return t_->OnEraseBkgnd((HDC)a_.wParam);)},
#define ON_WM_GETMINMAXINFO() {WM_GETMINMAXINFO, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnGetMinMaxInfo((MINMAXINFO*)a_.lParam); return 0;)},
#define ON_WM_ENDSESSION() {WM_ENDSESSION, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnEndSession((BOOL)a_.wParam); return 0;)},
#define ON_WM_QUERYENDSESSION() {WM_QUERYENDSESSION, 0, 0, 0, AfxEntry_Message, AFX_T(return t_->OnQueryEndSession();)},
#define ON_WM_HOTKEY() {WM_HOTKEY, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnHotKey((UINT)a_.wParam, LOWORD(a_.lParam), HIWORD(a_.lParam)); return 0;)},
#define ON_WM_MEASUREITEM() {WM_MEASUREITEM, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnMeasureItem((int)a_.wParam, (LPMEASUREITEMSTRUCT)a_.lParam); return TRUE;)},
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnDrawItem((int)a_.wParam, (LPDRAWITEMSTRUCT)a_.lParam); return TRUE;)},
#define ON_WM_CTLCOLOR() \
    {WM_CTLCOLORSTATIC, 0, 0, 0, AfxEntry_Message, AFX_T(return (LRESULT)t_->OnCtlColor((HDC)a_.wParam, (HWND)a_.lParam, CTLCOLOR_STATIC);)}, \
    {WM_CTLCOLORDLG, 0, 0, 0, AfxEntry_Message, AFX_T(return (LRESULT)t_->OnCtlColor((HDC)a_.wParam, (HWND)a_.lParam, CTLCOLOR_DLG);)}, \
    {WM_CTLCOLOREDIT, 0, 0, 0, AfxEntry_Message, AFX_T(return (LRESULT)t_->OnCtlColor((HDC)a_.wParam, (HWND)a_.lParam, CTLCOLOR_EDIT);)}, \
    {WM_CTLCOLORBTN, 0, 0, 0, AfxEntry_Message, AFX_T(return (LRESULT)t_->OnCtlColor((HDC)a_.wParam, (HWND)a_.lParam, CTLCOLOR_BTN);)},
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, 0, 0, AfxEntry_Message, AFX_T(return (LRESULT)t_->CtlColor((HDC)a_.wParam, CTLCOLOR_STATIC);)},
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, AfxEntry_Message, AFX_T(return t_->OnSetCursor((HWND)a_.wParam, LOWORD(a_.lParam), HIWORD(a_.lParam));)},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnMouseMove((UINT)a_.wParam, POINT{(short)LOWORD(a_.lParam), (short)HIWORD(a_.lParam)}); return 0;)},
#define AFX_MOUSE_ENTRY(msg_, fn_) {msg_, 0, 0, 0, AfxEntry_Message, AFX_T(t_->fn_((UINT)a_.wParam, POINT{(short)LOWORD(a_.lParam), (short)HIWORD(a_.lParam)}); return 0;)},
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_DROPFILES() {WM_DROPFILES, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnDropFiles((HDROP)a_.wParam); return 0;)},
#define ON_WM_MENUSELECT() {WM_MENUSELECT, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnMenuSelect(LOWORD(a_.wParam), HIWORD(a_.wParam), (HMENU)a_.lParam); return 0;)},
#define ON_WM_INITMENUPOPUP() {WM_INITMENUPOPUP, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnInitMenuPopup((HMENU)a_.wParam, LOWORD(a_.lParam), HIWORD(a_.lParam)); return 0;)},
#define ON_WM_ACTIVATE() {WM_ACTIVATE, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnActivate(LOWORD(a_.wParam), (HWND)a_.lParam, HIWORD(a_.wParam)); return 0;)},
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnSysCommand((UINT)a_.wParam, a_.lParam); return 0;)},
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnSetFocus((HWND)a_.wParam); return 0;)},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnKillFocus((HWND)a_.wParam); return 0;)},
#define ON_WM_WINDOWPOSCHANGED() {WM_WINDOWPOSCHANGED, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnWindowPosChanged((WINDOWPOS*)a_.lParam); return 0;)},
#define ON_WM_MOVE() {WM_MOVE, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnMove((short)LOWORD(a_.lParam), (short)HIWORD(a_.lParam)); return 0;)},
#define ON_WM_SHOWWINDOW() {WM_SHOWWINDOW, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnShowWindow((BOOL)a_.wParam, (UINT)a_.lParam); return 0;)},
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnKeyDown((UINT)a_.wParam, LOWORD(a_.lParam), HIWORD(a_.lParam)); return 0;)},
#define ON_WM_CONTEXTMENU() {WM_CONTEXTMENU, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnContextMenu((HWND)a_.wParam, POINT{(short)LOWORD(a_.lParam), (short)HIWORD(a_.lParam)}); return 0;)},
#define ON_WM_NCDESTROY() {WM_NCDESTROY, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnNcDestroy(); return 0;)},
#define ON_WM_MOUSEWHEEL() {WM_MOUSEWHEEL, 0, 0, 0, AfxEntry_Message, AFX_T(return t_->OnMouseWheel(GET_KEYSTATE_WPARAM(a_.wParam), GET_WHEEL_DELTA_WPARAM(a_.wParam), POINT{(short)LOWORD(a_.lParam), (short)HIWORD(a_.lParam)});)},
#define ON_WM_APPCOMMAND() {WM_APPCOMMAND, 0, 0, 0, AfxEntry_Message, AFX_T(t_->OnAppCommand((HWND)a_.wParam, GET_APPCOMMAND_LPARAM(a_.lParam), GET_DEVICE_LPARAM(a_.lParam), GET_KEYSTATE_LPARAM(a_.lParam)); return TRUE;)},

// The state of one user-interface element (menu item, toolbar button, status pane)
// while its command's update handler runs.
class CCmdUI
{
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    HMENU m_hMenu = nullptr;  // the menu being updated (menu variant)

    virtual ~CCmdUI() {}
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const char* text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks target for the state; with disableIfNoHandler an unhandled item is disabled.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

class CArchive;
struct CRuntimeClass;

class CObject
{
public:
    virtual ~CObject() {}
    // Serialisable classes (DECLARE_SERIAL, platform/Archive.h) name their class and
    // read or write their fields.
    virtual const CRuntimeClass* GetRuntimeClass() const { return nullptr; }
    virtual void Serialize(CArchive& ar) {}
};

class CCmdTarget : public CObject
{
public:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Looks the command up in this target's map chain. nCode is CN_COMMAND, a control
    // notification, CN_UPDATE_COMMAND_UI (extra = CCmdUI*) or CN_NOTIFY.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result);

    // Finds the entry for a window message in the map chain; TRUE when one handled it.
    BOOL DispatchWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// The process-wide "command not found" walk used by OnCmdMsg of every target.
BOOL AfxDispatchCommand(CCmdTarget* target, const AFX_MSGMAP* map, UINT nID, int nCode,
                        void* extra, LRESULT* result);
