// The HTML tooltip window: tools, relaying, timers, showing, drawing and menu tips.
#include "controls/HtmlToolTip.h"
#include "platform/Frame.h"
#include <windowsx.h>

// Paint, timer and cursor messages go to the handlers below. Deactivating the application hides
// the tip at once, and the drawer's notify message triggers a redraw.
BEGIN_MESSAGE_MAP(CHtmlToolTip, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
    ON_MESSAGE(WM_HTML_DRAWER_NOTIFY, OnDrawerNotify)
END_MESSAGE_MAP()

namespace {

// The constructor registers this window class only when it does not exist yet, so each later
// tooltip reuses the class instead of failing to register it again.
const char kTipClass[] = "XSuperTooltip";

// A 32-bit top-down DIB section.
HBITMAP CreateDib(int cx, int cy)
{
    // Zero or negative sizes give null. Every caller checks the handle, either directly or through
    // BitmapDC::Ok.
    if (cx <= 0 || cy <= 0) return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    // A negative height makes the rows top-down, so bitmap coordinates match the window's client
    // coordinates.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// A memory DC with one bitmap selected for its lifetime.
class BitmapDC
{
public:
    // The bitmap that SelectObject returns is kept so the destructor can put it back before
    // DeleteDC. That leaves the caller's bitmap unselected, so it can be deleted afterwards.
    explicit BitmapDC(HBITMAP bitmap) : m_dc(::CreateCompatibleDC(nullptr))
    {
        if (m_dc && bitmap) m_old = ::SelectObject(m_dc, bitmap);
    }
    ~BitmapDC()
    {
        if (!m_dc) return;
        if (m_old) ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    operator HDC() const { return m_dc; }
    // Needs both the DC and a successful select. A null bitmap leaves m_old null, so callers skip
    // drawing instead of drawing into the DC's default bitmap.
    bool Ok() const { return m_dc && m_old; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// The result slot for FindMenuWindowProc, because an EnumWindows callback can return only its
// continue flag. FindMenuWindow clears it before each search.
HWND g_menuWindow = nullptr;

BOOL CALLBACK FindMenuWindowProc(HWND hwnd, LPARAM)
{
    // Sixteen characters hold "#32768", the system class of popup menu windows. Longer names are
    // cut short and never match.
    char cls[16] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (lstrcmpA(cls, "#32768") != 0) return TRUE;
    // Only a menu this thread opened: another program's menu never places a tip.
    if (::GetWindowThreadProcessId(hwnd, nullptr) != ::GetCurrentThreadId() || !::IsWindowVisible(hwnd)) return TRUE;
    g_menuWindow = hwnd;
    // FALSE stops the enumeration at the first visible menu window of this thread.
    return FALSE;
}

// Takes the signed coordinates from lParam, so points on monitors left of or above the primary
// stay negative. With a null hwnd the point is returned as it came.
POINT MessageScreenPoint(const MSG* msg)
{
    POINT pt = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    if (msg->hwnd) ::ClientToScreen(msg->hwnd, &pt);
    return pt;
}

}  // namespace

UINT CHtmlToolTip::KeyMessage()
{
    // The static registers the message once. The owner receives it when the current tool's key is
    // pressed.
    static const UINT message = ::RegisterWindowMessageA("WM_PPTOOLTIP_VIRTUAL_KEY_CODE");
    return message;
}

CHtmlToolTip::CHtmlToolTip()
{
    // All three default colours start as the system info background, so the default fill is flat.
    COLORREF background = ::GetSysColor(COLOR_INFOBK);
    m_defaults.colour1 = m_defaults.colour2 = m_defaults.colour3 = background;
    m_hBorderBrush = ::CreateSolidBrush(::GetSysColor(COLOR_INFOTEXT));
    m_nBorderX = m_nBorderY = 1;
    DefaultTipSizes(TRUE, m_sizes);
    // Called only so the message is registered before the first relay.
    KeyMessage();
    // A class that cannot be registered leaves the tooltip without a window: Create fails and
    // the owner runs without rich tips.
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS;
    // MFC's CreateEx subclasses the window as it is created, so the message map still receives
    // messages even with the default window procedure.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kTipClass;
    WNDCLASSA existing;
    // The class counts as registered when an earlier instance already registered it.
    m_bClassRegistered = ::GetClassInfoA(wc.hInstance, kTipClass, &existing) || ::RegisterClassA(&wc);
}

CHtmlToolTip::~CHtmlToolTip()
{
    // DestroyWindow frees the drawing objects too. FreeDrawing here still covers a tooltip whose
    // window is already gone, and repeated calls do nothing because it nulls the handles.
    RemoveAllTools();
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    FreeDrawing();
    if (m_hBorderBrush) ::DeleteObject(m_hBorderBrush);
}

BOOL CHtmlToolTip::Create(CWnd* owner, BOOL balloon)
{
    m_pOwner = owner;
    // The owner is stored even when creation fails. A second Create on a live window fails without
    // touching the window.
    if (!m_bClassRegistered || m_hWnd) return FALSE;
    // The popup starts empty and at zero size; each call to ShowTipNow sizes and places it.
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTipClass, nullptr, WS_POPUP, 0, 0, 0, 0,
                  owner ? owner->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;
    SetDefaultSizes(balloon);
    // The drawer reports changes with WM_HTML_DRAWER_NOTIFY, which OnDrawerNotify handles.
    m_drawer.SetHostNotify(m_hWnd, WM_HTML_DRAWER_NOTIFY, 0);
    // The animation timer runs for the life of the window. It drives both the drawer's animation
    // and CheckPointerLeft.
    if (m_nAnimation > 0) SetTimer(TimerAnimation, (UINT)m_nAnimation);
    return TRUE;
}

BOOL CHtmlToolTip::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    // Hides first, while the window exists, so capture is released and the fade timers are killed.
    HideTipNow();
    KillTimer(TimerAnimation);
    FreeDrawing();
    return CWnd::DestroyWindow();
}

// ---- Options ---------------------------------------------------------------------------------

void CHtmlToolTip::SetDefaultSizes(BOOL balloon) { DefaultTipSizes(balloon, m_sizes); }

void CHtmlToolTip::SetSize(int slot, int value)
{
    // Slots outside the range are ignored, and GetSize returns 0 for them.
    if (slot >= 0 && slot < kTipSizeSlots) m_sizes[slot] = value;
}

int CHtmlToolTip::GetSize(int slot) const { return slot >= 0 && slot < kTipSizeSlots ? m_sizes[slot] : 0; }

void CHtmlToolTip::SetColors(COLORREF c1, COLORREF c2, COLORREF c3)
{
    m_defaults.colour1 = c1;
    m_defaults.colour2 = c2;
    m_defaults.colour3 = c3;
}

void CHtmlToolTip::SetBorder(COLORREF colour, int cx, int cy) { SetBorderBrush(::CreateSolidBrush(colour), cx, cy); }

void CHtmlToolTip::SetBorderBrush(HBRUSH brush, int cx, int cy)
{
    // The tooltip owns the brush: the next call or the destructor deletes it. A null brush turns
    // the border off, because DrawTip checks for it.
    if (m_hBorderBrush) ::DeleteObject(m_hBorderBrush);
    m_hBorderBrush = brush;
    m_nBorderX = cx;
    m_nBorderY = cy;
}

void CHtmlToolTip::SetShadow(int offsetX, int offsetY, BYTE darkenPercent, BOOL gradient, int depthX, int depthY)
{
    m_nShadowX = offsetX;
    m_nShadowY = offsetY;
    // Darkening is capped at 100 percent. An offset of zero or below gives no shadow on that axis,
    // since ShowTipNow and DrawTip clamp it to 0.
    m_nShadowDarken = darkenPercent > 100 ? 100 : darkenPercent;
    m_bShadowGradient = gradient;
    m_nShadowDepthX = depthX;
    m_nShadowDepthY = depthY;
}

void CHtmlToolTip::SetDelayTime(int kind, int ms)
{
    switch (kind) {
    case DelayAutoPop: m_nAutoPop = ms; break;
    case DelayInitial: m_nInitial = ms; break;
    case DelayFadeIn: m_nFadeInStep = ms; break;
    case DelayFadeOut: m_nFadeOutStep = ms; break;
    // A new animation period restarts the timer only when the window exists; otherwise Create
    // starts it. A period of zero or below stops both the animation and the pointer polling.
    case DelayAnimation:
        m_nAnimation = ms;
        if (m_hWnd) {
            KillTimer(TimerAnimation);
            if (ms > 0) SetTimer(TimerAnimation, (UINT)ms);
        }
        break;
    default: break;
    }
}

int CHtmlToolTip::GetDelayTime(int kind) const
{
    switch (kind) {
    case DelayAutoPop: return m_nAutoPop;
    case DelayInitial: return m_nInitial;
    case DelayFadeIn: return m_nFadeInStep;
    case DelayFadeOut: return m_nFadeOutStep;
    case DelayAnimation: return m_nAnimation;
    default: return 0;
    }
}

// ---- Tools -----------------------------------------------------------------------------------

void CHtmlToolTip::AddTool(CWnd* window, const TooltipToolInfo& tool)
{
    HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    // Tools are keyed by window handle, so a null or window-less CWnd is ignored.
    if (!hwnd) return;
    std::vector<TooltipToolInfo>& list = m_tools[hwnd];
    // Within one window the rectangle is a tool's identity. Adding a tool with an existing
    // rectangle replaces that tool rather than adding a second one, and IsCurrentTool matches on
    // the same rectangle.
    for (TooltipToolInfo& t : list)
        if (::EqualRect(&t.rect, &tool.rect)) {
            t = tool;
            return;
        }
    list.push_back(tool);
}

void CHtmlToolTip::AddToolBar(CWnd* toolBar)
{
    HWND hwnd = toolBar ? toolBar->GetSafeHwnd() : nullptr;
    if (!hwnd) return;
    // Each toolbar is kept once. Its buttons are hit-tested live in FindToolBarTool instead of
    // being stored as tools.
    for (HWND h : m_toolBars)
        if (h == hwnd) return;
    m_toolBars.push_back(hwnd);
    // The bar shows no tips of its own any more.
    if (CControlBar* bar = dynamic_cast<CControlBar*>(toolBar)) bar->SetBarStyle(bar->GetBarStyle() & ~CBRS_TOOLTIPS);
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    // Only native toolbar windows have their own tooltip control deactivated and detached, so
    // those tips do not show next to these.
    if (lstrcmpiA(cls, TOOLBARCLASSNAMEA) == 0) {
        if (HWND tips = (HWND)::SendMessageA(hwnd, TB_GETTOOLTIPS, 0, 0)) ::SendMessageA(tips, TTM_ACTIVATE, FALSE, 0);
        ::SendMessageA(hwnd, TB_SETTOOLTIPS, 0, 0);
    }
}

void CHtmlToolTip::RemoveAllTools()
{
    // The current tool is kept, so a tip already showing stays until it is hidden.
    m_tools.clear();
    m_toolBars.clear();
}

BOOL CHtmlToolTip::FindToolBarTool(POINT screen, HWND* window, TooltipToolInfo* tool)
{
    if (m_toolBars.empty()) return FALSE;
    HWND hwnd = ::WindowFromPoint(screen);
    bool registered = false;
    // Only the window directly under the point counts; a child of a registered bar does not.
    for (HWND h : m_toolBars) registered = registered || (h == hwnd);
    if (!registered || !::IsWindow(hwnd)) return FALSE;
    POINT pt = screen;
    ::ScreenToClient(hwnd, &pt);
    int count = (int)::SendMessageA(hwnd, TB_BUTTONCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        RECT r = {};
        // The first button whose rectangle can be read and holds the point wins. The tool starts
        // as a copy of m_toolBarTemplate, with the button's id and rectangle filled in.
        if (!::SendMessageA(hwnd, TB_GETITEMRECT, (WPARAM)i, (LPARAM)&r) || !::PtInRect(&r, pt)) continue;
        TBBUTTON button = {};
        ::SendMessageA(hwnd, TB_GETBUTTON, (WPARAM)i, (LPARAM)&button);
        *tool = m_toolBarTemplate;
        tool->id = (UINT)button.idCommand;
        tool->rect = r;
        // Separators get empty text, and other buttons get part 1 of the command's string. Empty
        // text later makes ShowTipNow skip the tip, so BeginShow returns to idle.
        CString part = (button.fsStyle & TBSTYLE_SEP) ? CString()
                                                      : CHtmlDrawer::GetCommandStringPart((UINT)button.idCommand, 1);
        tool->text = part.IsEmpty() ? CString() : FormatToolBarTip(part);
        *window = hwnd;
        return TRUE;
    }
    return FALSE;
}

BOOL CHtmlToolTip::FindToolWindow(POINT screen, HWND* window, TooltipToolInfo* tool)
{
    HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
    if (!owner || !::IsWindow(owner)) return FALSE;
    HWND hwnd;
    // With m_bChildHitTest the search looks only at the owner's direct children. Otherwise it
    // takes any window on screen. Either way it then goes one level deeper below.
    if (m_bChildHitTest) {
        POINT pt = screen;
        ::ScreenToClient(owner, &pt);
        hwnd = ::ChildWindowFromPoint(owner, pt);
    } else {
        hwnd = ::WindowFromPoint(screen);
    }
    if (!hwnd) return FALSE;
    HWND parent = ::GetParent(hwnd);
    // A top-level window under the point never yields a tool.
    if (!parent) return FALSE;
    char cls[16] = {};
    ::GetClassNameA(parent, cls, sizeof cls);
    // The low two style bits hold a combo box's type, so only a drop-down with an edit field
    // matches. For the edit inside it, the search does not descend further.
    bool editableCombo = lstrcmpiA(cls, "combobox") == 0 && (::GetWindowLongA(parent, GWL_STYLE) & 3) == CBS_DROPDOWN;
    if (!editableCombo) {
        POINT pt = screen;
        ::ScreenToClient(hwnd, &pt);
        if (HWND child = ::ChildWindowFromPoint(hwnd, pt)) {
            // In screen mode a disabled child ends the search without a tip. In child mode the
            // disabled child is used.
            if (!m_bChildHitTest && !::IsWindowEnabled(child)) return FALSE;
            hwnd = child;
        }
    }
    auto it = m_tools.find(hwnd);
    if (it == m_tools.end()) return FALSE;
    POINT pt = screen;
    ::ScreenToClient(hwnd, &pt);
    // A negative index means no tool of this window holds the client point.
    int index = FindToolIndex(it->second, pt);
    if (index < 0) return FALSE;
    *window = hwnd;
    *tool = it->second[(size_t)index];
    return TRUE;
}

BOOL CHtmlToolTip::FindToolAt(POINT screen, HWND* window, TooltipToolInfo* tool)
{
    // Registered toolbars are tried first; the window's own tools are tried only when no toolbar
    // button is under the point.
    return FindToolBarTool(screen, window, tool) || FindToolWindow(screen, window, tool);
}

BOOL CHtmlToolTip::IsCurrentTool(HWND window, const TooltipToolInfo& tool) const
{
    // Identity is the window plus the rectangle, matching AddTool. Id and text are not compared.
    return m_bHasCurrent && window == m_curWnd && ::EqualRect(&tool.rect, &m_curTool.rect);
}

void CHtmlToolTip::ForgetCurrentTool()
{
    m_bHasCurrent = FALSE;
    m_curWnd = nullptr;
}

BOOL CHtmlToolTip::IsOverTip(POINT screen) const
{
    if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return FALSE;
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    // Uses the window rectangle, not the shaped region, so corners and the shadow area count as
    // over the tip.
    return ::PtInRect(&r, screen);
}

// ---- Relaying --------------------------------------------------------------------------------

BOOL CHtmlToolTip::PreTranslateMessage(MSG* msg) { return RelayEvent(msg); }

BOOL CHtmlToolTip::RelayEvent(MSG* msg)
{
    if (!msg) return FALSE;
    if (m_bVisible && m_curTool.key) {
        // Both the press and the release of the tool's key are swallowed while the tip shows. Only
        // the press posts KeyMessage to the owner, carrying the tool's keyParam and id.
        if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == m_curTool.key) {
            HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
            if (msg->message == WM_KEYDOWN && owner && ::IsWindow(owner))
                ::PostMessageA(owner, KeyMessage(), m_curTool.keyParam, (LPARAM)m_curTool.id);
            return TRUE;
        }
        // While the tool's key is F1, messages numbered 0x4D are swallowed as well.
        if (msg->message == 0x4D && m_curTool.key == VK_F1) return TRUE;
    }
    // Mouse handling needs the window. Each message below passes on (FALSE) after the tip is
    // updated.
    if (!m_hWnd) return FALSE;

    switch (msg->message) {
    case WM_MOUSEMOVE:
        OnRelayMouseMove(MessageScreenPoint(msg));
        break;
    case WM_LBUTTONDOWN: {
        POINT screen = MessageScreenPoint(msg);
        // A click on the visible tip goes to the drawer at the tip's client point, with the tool
        // id, before the tip hides. A left click anywhere hides it.
        if (m_bVisible && IsOverTip(screen)) {
            POINT pt = screen;
            ::ScreenToClient(m_hWnd, &pt);
            m_drawer.OnClick(pt, (int)m_curTool.id);
        }
        HideTipNow();
        break;
    }
    // Other button presses, key presses and the wheel hide the tip at once, without a fade.
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        HideTipNow();
        break;
    default:
        break;
    }
    return FALSE;
}

void CHtmlToolTip::OnRelayMouseMove(POINT screen)
{
    // While the current or pending mode is 1, mouse moves are ignored entirely.
    if (m_curMode == 1 || m_pendMode == 1) return;
    // A move to the same point changes nothing. m_lastPoint is also the point the show timer
    // compares the cursor against.
    if (screen.x == m_lastPoint.x && screen.y == m_lastPoint.y) return;
    m_lastPoint = screen;

    // Over the tip, a sticky tip stays and restarts its auto-pop, so the pointer can reach its
    // links, and a plain tip hides. A tracking tip falls through and is handled like its tool.
    if (m_bVisible && IsOverTip(screen)) {
        if (!(m_curTool.behaviour & TipBehaveTrack)) {
            if (m_curTool.behaviour & TipBehaveSticky) {
                if (m_state == Shown) StartAutoPop();
                POINT pt = screen;
                ::ScreenToClient(m_hWnd, &pt);
                m_drawer.OnMouseOver(pt);
            } else {
                HideTip();
            }
            return;
        }
    }

    HWND window = nullptr;
    TooltipToolInfo tool;
    // Off every tool: the current tool is forgotten and any delayed show is cancelled.
    if (!FindToolAt(screen, &window, &tool)) {
        ForgetCurrentTool();
        KillTimer(TimerShow);
        m_bShowPending = FALSE;
        HideTip();
        return;
    }
    // Still on the shown tool: a tracking tip follows the cursor. Keep holds the tip, but a tab
    // strip tool hides it, at once when it shows button text. Multiple holds it. Any other tool
    // hides on each move.
    if (IsCurrentTool(window, tool)) {
        const UINT behaviour = m_curTool.behaviour;
        if (behaviour & TipBehaveTrack) {
            if (m_state == Shown) StartAutoPop();
            MoveTipBy(screen);
        } else if (behaviour & TipBehaveKeep) {
            if (m_curTool.tabStripTool) {
                if (m_bCaptionText) HideTipNow();
                else HideTip();
            } else if (m_state == Shown) {
                StartAutoPop();
            }
        } else if (!(behaviour & TipBehaveMultiple)) {
            HideTip();
        }
        return;
    }
    // A new tool gets a delayed mouse-mode show.
    ScheduleTip(window, tool, TRUE, 0);
}

// ---- Scheduling, timers and hiding ------------------------------------------------------------

void CHtmlToolTip::ScheduleTip(HWND window, const TooltipToolInfo& tool, BOOL delayed, int mode)
{
    // A tip that is fading in or shown starts to hide first. Without a fade-out this finishes at
    // once, leaving the state idle.
    if (m_state == FadingIn || m_state == Shown) HideTip();
    // Set after the hide, because a fade-out that finishes immediately resets the modes in
    // FadeOutStep.
    m_pendWnd = window;
    m_pendTool = tool;
    m_pendMode = mode;
    const BOOL wait = delayed && m_nInitial != 0;
    KillTimer(TimerShow);
    // During a fade-out the show is deferred, and FadeOutStep starts it when the fade ends. For
    // example, moving to another tool with fade-out on: fade, then the show timer with m_nInitial.
    if (m_state != Idle) {
        m_bShowPending = TRUE;
        m_bPendingDelayed = wait;
    } else if (wait) {
        SetTimer(TimerShow, (UINT)m_nInitial);
    } else {
        BeginShow();
    }
}

void CHtmlToolTip::BeginShow()
{
    m_state = FadingIn;
    ShowTipNow();
    // ShowTipNow showed nothing: no window, empty text, or the pointer over a tab without button
    // text.
    if (!m_bVisible) {
        // Nothing to show (an empty text): the tooltip stays idle.
        m_state = Idle;
        return;
    }
    // With fading on, TimerFadeIn steps the transparency down. Otherwise the tip counts as shown
    // immediately and its auto-pop starts.
    if (m_bFadeIn && m_nFadeInStep) {
        SetTimer(TimerFadeIn, (UINT)m_nFadeInStep);
    } else {
        m_state = Shown;
        StartAutoPop();
    }
}

void CHtmlToolTip::StartAutoPop()
{
    KillTimer(TimerHide);
    // Each call postpones the hide by the full m_nAutoPop. With NoAutoPop, or a delay of zero or
    // below, the tip stays until something else hides it.
    if (m_nAutoPop > 0 && !(m_curTool.behaviour & TipBehaveNoAutoPop)) SetTimer(TimerHide, (UINT)m_nAutoPop);
}

void CHtmlToolTip::OnTimer(UINT_PTR id)
{
    switch (id) {
    case TimerShow: {
        // One-shot. For mouse tips the cursor must still be at the last relayed point, or the show
        // is dropped. Menu tips (mode 2) skip this check, because their point is computed rather
        // than taken from the cursor.
        KillTimer(TimerShow);
        POINT pt = m_lastPoint;
        if (m_pendMode != 2) ::GetCursorPos(&pt);
        if (pt.x != m_lastPoint.x || pt.y != m_lastPoint.y) {
            HideTip();
            break;
        }
        if (m_state == Idle) BeginShow();
        break;
    }
    case TimerHide:
        HideStep();
        break;
    case TimerFadeIn: {
        BOOL done = FALSE;
        // The transparency steps toward the tool's own value. The tip is redrawn on every tick,
        // including the last one.
        m_nTransparency = NextFadeInTransparency(m_nTransparency, m_curTool.transparency, &done);
        if (done) {
            KillTimer(TimerFadeIn);
            m_state = Shown;
            StartAutoPop();
        }
        DrawTip(nullptr, m_nTransparency);
        break;
    }
    case TimerFadeOut:
        FadeOutStep();
        break;
    case TimerAnimation:
        // Redraws only when the drawer reports a new frame. The pointer check runs on every tick
        // regardless.
        if (m_bVisible && m_state == Shown && m_drawer.OnAnimationTick()) DrawTip(nullptr, m_nTransparency);
        CheckPointerLeft();
        break;
    default:
        // Timers that are not the tooltip's get the default handling.
        Default();
        break;
    }
}

// A shown mouse tip goes once the pointer has left its tool and the tip, wherever it went:
// the windows it left for may relay nothing to this tooltip.
void CHtmlToolTip::CheckPointerLeft()
{
    // Only mouse-mode tips that are fading in or shown are checked.
    if (!m_bVisible || m_curMode != 0 || (m_state != FadingIn && m_state != Shown)) return;
    POINT cursor;
    if (!::GetCursorPos(&cursor)) return;
    if (IsOverTip(cursor)) return;
    HWND window = nullptr;
    TooltipToolInfo tool;
    // The pointer is still on the current tool, so the tip stays.
    if (FindToolAt(cursor, &window, &tool) && IsCurrentTool(window, tool)) return;
    ForgetCurrentTool();
    KillTimer(TimerShow);
    HideTip();
}

void CHtmlToolTip::HideStep()
{
    if (m_bVisible && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    // The flag clears at once, so relays and paints treat the tip as gone while it fades. Capture
    // is released only if this window holds it.
    m_bVisible = FALSE;
    KillTimer(TimerShow);
    KillTimer(TimerHide);
    KillTimer(TimerFadeIn);
    // Already fading out or idle: the timers are stopped, but no second fade starts.
    if (m_state == FadingOut || m_state == Idle) return;
    m_state = FadingOut;
    if (m_bFadeOut && m_nFadeOutStep) {
        SetTimer(TimerFadeOut, (UINT)m_nFadeOutStep);
    } else {
        // With no fade, the transparency is forced to 100 so the single step below finishes the
        // hide.
        m_nTransparency = 100;
        FadeOutStep();
    }
}

void CHtmlToolTip::FadeOutStep()
{
    // Each tick raises the transparency and redraws. At 100 the window hides and the state returns
    // to idle.
    if (m_nTransparency < 100) m_nTransparency = NextFadeOutTransparency(m_nTransparency);
    if (m_nTransparency < 100) {
        DrawTip(nullptr, m_nTransparency);
        return;
    }
    KillTimer(TimerFadeOut);
    // Only Multiple tools are forgotten here. Other tools stay current, so moving inside the same
    // tool after a hide does not show the tip again until the pointer leaves it.
    if (m_curTool.behaviour & TipBehaveMultiple) ForgetCurrentTool();
    if (m_hWnd) ShowWindow(SW_HIDE);
    m_state = Idle;
    m_bCaptionText = FALSE;
    // A show that ScheduleTip deferred during the fade starts now.
    if (m_bShowPending) {
        m_bShowPending = FALSE;
        if (m_bPendingDelayed) SetTimer(TimerShow, (UINT)m_nInitial);
        else BeginShow();
    } else {
        // With nothing pending, the modes reset to 0 and mouse relays work again.
        m_curMode = m_pendMode = 0;
    }
}

void CHtmlToolTip::HideTip()
{
    // Only a tip that is fading in or shown starts to hide. Idle and fading-out tips are left
    // alone.
    if (m_state == FadingIn) KillTimer(TimerFadeIn);
    if (m_state == FadingIn || m_state == Shown) HideStep();
}

void CHtmlToolTip::HideTipNow()
{
    // The instant hide: all state is reset and the timers from TimerShow through TimerFadeOut are
    // killed.
    if (m_bVisible && m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bVisible = FALSE;
    m_state = Idle;
    m_curMode = m_pendMode = 0;
    m_bShowPending = FALSE;
    if (!m_hWnd) return;
    for (UINT_PTR id = TimerShow; id <= TimerFadeOut; ++id) KillTimer(id);
    if (::IsWindowVisible(m_hWnd)) {
        // A Multiple tool is forgotten only when the window was actually visible.
        if (m_curTool.behaviour & TipBehaveMultiple) ForgetCurrentTool();
        ShowWindow(SW_HIDE);
    }
    m_bCaptionText = FALSE;
}

LRESULT CHtmlToolTip::OnActivateApp(WPARAM active, LPARAM)
{
    // Losing application activation hides the tip at once; activation itself passes through.
    if (!active) HideTipNow();
    return Default();
}

LRESULT CHtmlToolTip::OnDrawerNotify(WPARAM, LPARAM)
{
    // Redraws with transparency 0, which DrawTip turns into full opacity.
    if (m_bRedrawOnNotify && m_bVisible) DrawTip(nullptr, 0);
    return 0;
}

BOOL CHtmlToolTip::OnSetCursor(HWND, UINT, UINT)
{
    // The hand only where a click opens something: over a link with a target.
    POINT pt = {0, 0};
    HCURSOR cursor = nullptr;
    // When the cursor position or the conversion fails, the arrow is used. Returning TRUE keeps
    // default handling from overriding the cursor.
    if (::GetCursorPos(&pt) && ::ScreenToClient(m_hWnd, &pt) && m_drawer.IsOverTargetLink(pt))
        cursor = m_drawer.GetLinkCursor();
    ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// ---- Showing ---------------------------------------------------------------------------------

void CHtmlToolTip::ShowTipNow()
{
    if (!m_hWnd) return;
    TooltipToolInfo tool = MergeToolDefaults(m_pendTool, m_defaults);
    // The anchor starts at the last relayed point, or at the computed menu point for menu tips.
    POINT pt = m_lastPoint;
    m_bCaptionText = FALSE;

    HWND under = m_pendWnd && ::IsWindow(m_pendWnd) ? m_pendWnd : nullptr;
    if (tool.belowWindow) {
        bool placed = false;
        // On the tab strip, a button hit takes the button's own text, 4 pixels lower, and marks it
        // as caption text. A bare tab shows no tip at all.
        if (tool.tabStripTool && m_tabStripHitTest) {
            TabStripHit hit = m_tabStripHitTest(pt);
            if (const char* text = TabStripButtonText(hit)) {
                tool.text = text;
                pt.y += 4;
                m_bCaptionText = TRUE;
                placed = true;
            } else if (hit.spot == TabStripSpot::Tab) {
                return;
            }
        }
        if (!placed) {
            // Otherwise the tip goes under the tool's window, at the pointer's x. With no window
            // it goes 24 right of and 22 below the pointer.
            if (under) {
                RECT r;
                ::GetWindowRect(under, &r);
                pt.y = r.bottom;
            } else {
                pt.x += 24;
                pt.y += 22;
            }
        }
    }

    // The notify window may change the point and the tool through the pointers before anything is
    // measured. The call is synchronous, so its changes apply.
    if (m_pNotify && ::IsWindow(m_pNotify->GetSafeHwnd())) {
        NmBeforeShow nm = {};
        nm.hdr.hwndFrom = m_hWnd;
        nm.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(m_hWnd);
        nm.hdr.code = kBeforeShow;
        nm.toolWnd = m_pendWnd;
        nm.point = &pt;
        nm.tool = &tool;
        ::SendMessageA(m_pNotify->m_hWnd, WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
    }
    // Empty text, even after the notify, leaves the tip hidden.
    if (tool.text.IsEmpty()) return;

    // Measure the text.
    SIZE size = {0, 0};
    if (HDC dc = ::GetDC(m_hWnd)) {
        // The wrap width is set before measuring, so the size reflects the wrapped lines.
        m_drawer.SetWrapWidth(m_nTextWidth);
        m_drawer.Measure(dc, tool.text, &size);
        ::ReleaseDC(m_hWnd, dc);
    }
    // Slots 2 and 3 are used as margins. For example, text of 100×30 with margins 6 and 4 gives a
    // text rectangle (6,4)–(106,34) and bounds of 112×38.
    const int mx = m_sizes[2], my = m_sizes[3];
    m_rcText = {mx, my, mx + size.cx, my + size.cy};
    m_rcBounds = {0, 0, size.cx + 2 * mx, size.cy + 2 * my};
    // Tips below a window get one more top margin. In the example the text moves to y 8 and the
    // bounds become 112×42.
    if (tool.belowWindow) {
        ::OffsetRect(&m_rcText, 0, my);
        m_rcBounds.bottom += my;
    }

    // The whole virtual desktop across all monitors, whose origin can be negative.
    RECT screen = {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screen.right = screen.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    SIZE body = {m_rcBounds.right, m_rcBounds.bottom};
    // PlaceTip chooses the direction, the anchor and the full window size within the desktop. Its
    // shift moves the body inside the window to leave room for the anchor.
    TipPlacement place = PlaceTip(screen, pt, body, tool.direction, m_sizes[5], m_sizes[6], tool.belowWindow);
    ::OffsetRect(&m_rcText, place.shift.x, place.shift.y);
    ::OffsetRect(&m_rcBounds, place.shift.x, place.shift.y);
    tool.direction = place.direction;

    // The previous show's region and bitmaps are freed before new ones are made.
    FreeDrawing();
    TipRegionShape shape = TipRegionGeometry(place.window, place.direction, place.anchor, m_sizes);
    // Adds 1 because region edges exclude the right and bottom, so those edge pixels stay inside
    // the shape.
    m_hRegion = ::CreateRoundRectRgn(shape.body.left, shape.body.top, shape.body.right + 1, shape.body.bottom + 1,
                                     shape.cornerWidth, shape.cornerHeight);
    // The anchor triangle is joined to the body. If the triangle fails, the body is left without
    // it.
    if (m_hRegion && shape.hasTriangle) {
        if (HRGN triangle = ::CreatePolygonRgn(shape.triangle, 3, WINDING)) {
            ::CombineRgn(m_hRegion, m_hRegion, triangle, RGN_OR);
            ::DeleteObject(triangle);
        }
    }

    // The background: the effect over the body, the anchor's strip continued from its edge.
    const int W = place.window.right, H = place.window.bottom;
    m_hTipBitmap = CreateDib(W, H);
    if (m_hTipBitmap) {
        BitmapDC dc(m_hTipBitmap);
        if (dc.Ok()) {
            CDrawManager& dm = m_drawer.GetDrawManager();
            // The effect fills only the body's bounds; the anchor strip is filled below.
            dm.FillEffect(dc, (int)tool.effect, m_rcBounds, tool.colour1, tool.colour2, tool.colour3,
                          tool.granularity, 5);
            const int a = m_sizes[5];
            // With an anchor size above 0, the strip between the window edge and the body is
            // filled by tiling the body's edge row or column outward. The high nibble of the
            // direction picks the side.
            if (a > 0) {
                switch (place.direction & 0xF0) {
                case TipDirBelow: dm.TileBlt(dc, 0, 0, W, m_rcBounds.top, dc, 0, m_rcBounds.top, W, 1); break;
                case TipDirAbove:
                    dm.TileBlt(dc, 0, m_rcBounds.bottom, W, H - m_rcBounds.bottom, dc, 0, m_rcBounds.bottom - 1, W, 1);
                    break;
                case TipDirRight: dm.TileBlt(dc, 0, 0, m_rcBounds.left, H, dc, m_rcBounds.left, 0, 1, H); break;
                default:
                    dm.TileBlt(dc, m_rcBounds.right, 0, W - m_rcBounds.right, H, dc, m_rcBounds.right - 1, 0, 1, H);
                    break;
                }
            }
        }
    }

    // A fade-in starts fully transparent (100); otherwise the tool's own transparency is used.
    m_nTransparency = (m_bFadeIn && m_nFadeInStep) ? 100 : tool.transparency;

    // The window's shape: the tip and its shadow.
    const int sx = m_nShadowX > 0 ? m_nShadowX : 0, sy = m_nShadowY > 0 ? m_nShadowY : 0;
    m_rcWindow = {0, 0, W + sx, H + sy};
    HRGN windowRegion = ::CreateRectRgn(0, 0, 0, 0);
    if (windowRegion && m_hRegion) {
        ::CombineRgn(windowRegion, m_hRegion, nullptr, RGN_COPY);
        if (sx || sy) {
            HRGN shadow = ::CreateRectRgn(0, 0, 0, 0);
            if (shadow) {
                ::CombineRgn(shadow, m_hRegion, nullptr, RGN_COPY);
                ::OffsetRgn(shadow, sx, sy);
                ::CombineRgn(windowRegion, windowRegion, shadow, RGN_OR);
                ::DeleteObject(shadow);
            }
        }
    }

    // Places the window so the tip's anchor lands on the point.
    POINT at = {pt.x - place.anchor.x, pt.y - place.anchor.y};
    const bool menuTip = m_pendMode == 2;
    if (!menuTip) {
        HMONITOR monitor = ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        HWND below = under ? under : ::WindowFromPoint(pt);
        // A mouse tip that would run past the bottom of its monitor is moved above the window
        // under the point. For example, with that window's top at 500 and a bounds bottom of 42,
        // at.y becomes 459. Menu tips skip this.
        if (monitor && ::GetMonitorInfoA(monitor, &mi) && at.y + H > mi.rcMonitor.bottom && below) {
            RECT r;
            ::GetWindowRect(below, &r);
            at.y = r.top + 1 - m_rcBounds.bottom;
        }
    }
    m_ptWindow = at;

    // The screen under the window, taken before the window covers it.
    m_hScreen = CreateDib(m_rcWindow.right, m_rcWindow.bottom);
    if (m_hScreen) {
        BitmapDC dc(m_hScreen);
        HDC screenDC = ::GetDC(nullptr);
        if (dc.Ok() && screenDC) ::BitBlt(dc, 0, 0, m_rcWindow.right, m_rcWindow.bottom, screenDC, at.x, at.y, SRCCOPY);
        if (screenDC) ::ReleaseDC(nullptr, screenDC);
    }

    // The window owns the region it is given; the tooltip keeps its own.
    if (windowRegion && !::SetWindowRgn(m_hWnd, windowRegion, FALSE)) ::DeleteObject(windowRegion);

    m_curWnd = m_pendWnd;
    m_curTool = tool;
    // The pending rectangle is restored, because the notify may have changed the tool's rectangle
    // while IsCurrentTool needs the registered one.
    m_curTool.rect = m_pendTool.rect;
    m_curMode = m_pendMode;
    m_bHasCurrent = TRUE;
    m_bVisible = TRUE;

    // Both kinds show without activation. Mouse tips are raised to topmost; menu tips keep their
    // z-order.
    if (menuTip)
        ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, m_rcWindow.right, m_rcWindow.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, m_rcWindow.right, m_rcWindow.bottom,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
    DrawTip(nullptr, m_nTransparency);
    // The anchor is kept for MoveTipBy.
    m_anchor = place.anchor;
}

void CHtmlToolTip::MoveTipBy(POINT cursor)
{
    if (!m_bVisible || !m_hWnd) return;
    // Keeps the anchor under the cursor and leaves the size unchanged.
    m_ptWindow = {cursor.x - m_anchor.x, cursor.y - m_anchor.y};
    ::SetWindowPos(m_hWnd, nullptr, m_ptWindow.x, m_ptWindow.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHtmlToolTip::FreeDrawing()
{
    if (m_hRegion) ::DeleteObject(m_hRegion);
    if (m_hTipBitmap) ::DeleteObject(m_hTipBitmap);
    if (m_hScreen) ::DeleteObject(m_hScreen);
    // Nulled so repeated calls do nothing.
    m_hRegion = nullptr;
    m_hTipBitmap = nullptr;
    m_hScreen = nullptr;
}

// ---- Drawing ---------------------------------------------------------------------------------

void CHtmlToolTip::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // Paints only while visible. During a fade-out the flag is already clear, and the fade timer
    // draws instead.
    if (dc && m_bVisible) DrawTip(dc, m_nTransparency);
    ::EndPaint(m_hWnd, &ps);
}

void CHtmlToolTip::OnDrawBorder(HDC dc, HRGN region)
{
    // Frames the region with the border brush at the border widths.
    if (dc && region && m_hBorderBrush) ::FrameRgn(dc, region, m_hBorderBrush, m_nBorderX, m_nBorderY);
}

void CHtmlToolTip::DrawTip(HDC target, int transparency)
{
    if (!m_hWnd || !m_hTipBitmap || !m_hScreen || !m_hRegion) return;
    const int W = m_rcWindow.right, H = m_rcWindow.bottom;
    const int sx = m_nShadowX > 0 ? m_nShadowX : 0, sy = m_nShadowY > 0 ? m_nShadowY : 0;
    // The window size without the shadow, which is the W and H that ShowTipNow used.
    const int bw = W - sx, bh = H - sy;
    HBITMAP work = CreateDib(bw, bh), base = CreateDib(W, H), blended = CreateDib(bw, bh);
    HDC dc = target ? target : ::GetDC(m_hWnd);
    {
        // Scoped so each DC puts its bitmap back before the DeleteObject calls below. If any
        // bitmap or DC failed, this call draws nothing.
        BitmapDC workDC(work), baseDC(base), blendDC(blended), tipDC(m_hTipBitmap), screenDC(m_hScreen);
        if (dc && workDC.Ok() && baseDC.Ok() && blendDC.Ok() && tipDC.Ok() && screenDC.Ok()) {
            CDrawManager& dm = m_drawer.GetDrawManager();
            // The tip: background, text and border.
            ::BitBlt(workDC, 0, 0, bw, bh, tipDC, 0, 0, SRCCOPY);
            m_drawer.Draw(workDC, &m_rcText);
            if (m_hBorderBrush && m_nBorderX && m_nBorderY) OnDrawBorder(workDC, m_hRegion);
            // The screen under the window, darkened by the shadow.
            ::BitBlt(baseDC, 0, 0, W, H, screenDC, 0, 0, SRCCOPY);
            if (sx || sy) {
                HBITMAP mask = CreateDib(bw, bh);
                {
                    BitmapDC maskDC(mask);
                    if (maskDC.Ok()) {
                        ::PatBlt(maskDC, 0, 0, bw, bh, WHITENESS);
                        // The mask is white outside the shape and grey inside. The grey level
                        // comes from the darkening and the transparency, and DrawShadow uses it to
                        // darken the base at the offsets.
                        BYTE g = ShadowMaskGrey(m_nShadowDarken, transparency);
                        HBRUSH grey = ::CreateSolidBrush(RGB(g, g, g));
                        ::FillRgn(maskDC, m_hRegion, grey);
                        ::DeleteObject(grey);
                    }
                }
                if (mask) {
                    dm.DrawShadow(baseDC, sx, sy, bw, bh, mask, m_bShadowGradient, m_nShadowDepthX, m_nShadowDepthY);
                    ::DeleteObject(mask);
                }
            }
            // The tip over it with its opacity, inside the tip's shape only.
            ::BitBlt(blendDC, 0, 0, bw, bh, baseDC, 0, 0, SRCCOPY);
            // Opacity is 100 minus the transparency; for example, transparency 30 gives 70 percent
            // tip over the background.
            dm.AlphaBlend(blendDC, 0, 0, bw, bh, workDC, 0, 0, 100 - transparency);
            ::SelectClipRgn(baseDC, m_hRegion);
            ::BitBlt(baseDC, 0, 0, bw, bh, blendDC, 0, 0, SRCCOPY);
            ::SelectClipRgn(baseDC, nullptr);
            ::BitBlt(dc, 0, 0, W, H, baseDC, 0, 0, SRCCOPY);
        }
    }
    // A window DC is released only when this call fetched it itself.
    if (!target && dc) ::ReleaseDC(m_hWnd, dc);
    if (work) ::DeleteObject(work);
    if (base) ::DeleteObject(base);
    if (blended) ::DeleteObject(blended);
}

// ---- Menu tips -------------------------------------------------------------------------------

HWND CHtmlToolTip::FindMenuWindow()
{
    // Cleared so a failed search gives null, not the previous menu.
    g_menuWindow = nullptr;
    ::EnumWindows(FindMenuWindowProc, 0);
    return g_menuWindow;
}

void CHtmlToolTip::OnMenuSelect(UINT id, UINT flags, HMENU menu)
{
    // Flags of 0xFFFF mean the menu closed. Popup and separator items hide the tip as well.
    if (flags == 0xFFFF || (flags & MF_POPUP) || (flags & MF_SEPARATOR)) {
        HideTipNow();
        return;
    }
    if (!id || !menu) return;
    const bool disabled = (flags & (MF_DISABLED | MF_GRAYED)) != 0;
    // Disabled items take part 2 of the command string; other items take part 0.
    CString text = CHtmlDrawer::GetCommandStringPart(id, disabled ? 2 : 0);
    if (text.IsEmpty()) {
        // Nothing to show: what shows goes, without walking the items above this one.
        ScheduleTip(nullptr, TooltipToolInfo(), TRUE, 2);
        return;
    }
    HWND menuWnd = FindMenuWindow();
    if (!menuWnd) {
        HideTipNow();
        return;
    }
    RECT menuRect;
    ::GetWindowRect(menuWnd, &menuRect);
    // Starts just below the menu's top edge and adds each item's height until the item is found.
    // For example, a top of 200 and an edge of 2 give 203, and two 20-pixel items above it give
    // 243.
    int y = menuRect.top + ::GetSystemMetrics(SM_CYEDGE) + 1;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        RECT item = {};
        ::GetMenuItemRect(nullptr, menu, (UINT)i, &item);
        const int height = item.bottom - item.top, width = item.right - item.left;
        if (::GetMenuItemID(menu, i) == id) {
            POINT pt = {menuRect.left, y};
            // Bit 0x1 moves the point to the item's right edge and 0x2 to its middle. Bit 0x10
            // moves it to the bottom and 0x20 to half the height.
            if (m_nMenuAlign & 0x1) pt.x += width;
            else if (m_nMenuAlign & 0x2) pt.x += width / 2;
            if (m_nMenuAlign & 0x10) pt.y += height;
            else if (m_nMenuAlign & 0x20) pt.y += height / 2;
            TooltipToolInfo tool;
            tool.id = id;
            tool.rect = item;
            tool.text = text;
            // ShowTipNow anchors at this point, and the show timer does not compare it with the
            // cursor in mode 2.
            m_lastPoint = pt;
            ScheduleTip(menuWnd, tool, TRUE, 2);
            return;
        }
        y += height;
    }
    // An id not found among this menu's items hides the tip.
    HideTipNow();
}
