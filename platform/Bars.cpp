/*
 * Implements the frame's control bars over the common controls: a toolbar, a status bar and a
 * rebar. CreateBar creates each one as a child window whose place and size the frame sets from
 * CalcFixedLayout. All three draw their inner borders in the non-client area through BarNcCalcSize
 * and BarNcPaint. AfxUpdateChildBars sends WM_IDLEUPDATECMDUI to child bars. OnUpdateCmdUI walks
 * the buttons or panes with a CToolCmdUI or CStatusCmdUI, so each command's handler can enable,
 * check or relabel them, while the rebar only passes the pass on to its bands' bars. The status
 * bar keeps its panes' ids, styles, widths and texts itself and rebuilds the control's parts from
 * them whenever widths or stretching change.
 */
#include "Bars.h"
#include <cstring>

namespace {
// Control styles every bar gets: the frame places and sizes it, the control never does.
const DWORD kBarControlStyles = CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
// Space around a status pane's text (three pixels on each side).
const int kPanePadding = 6;

BOOL CreateBar(CControlBar* bar, CWnd* parent, const char* cls, DWORD ctrlStyle, DWORD style, UINT id)
{
    if (!parent || !parent->m_hWnd) return FALSE;
    // Only the CBRS_ bits are kept as the bar's style; the rest of style, plus the control styles,
    // goes to the window.
    bar->m_dwStyle = style & CBRS_ALL;
    // The dock site is the parent when that is a frame, otherwise the parent's frame.
    bar->m_pDockSite = dynamic_cast<CFrameWnd*>(parent);
    if (!bar->m_pDockSite) bar->m_pDockSite = parent->GetParentFrame();
    bar->SetOwner(parent);
    DWORD windowStyle = (style & ~(DWORD)CBRS_ALL) | ctrlStyle | kBarControlStyles | WS_CHILD;
    // Created with an empty rectangle; the frame's layout gives the bar its place and size later.
    RECT empty = {0, 0, 0, 0};
    return bar->CWnd::Create(cls, nullptr, windowStyle, empty, parent, id);
}

// The inner borders take their share of the window before the control's client area.
LRESULT BarNcCalcSize(CControlBar* bar, WPARAM wParam, LPARAM lParam)
{
    // The default handling computes the window's own non-client area first; the inner borders are
    // then taken from what remains.
    LRESULT r = bar->Default();
    if (lParam) {
        // With wParam TRUE, lParam is an NCCALCSIZE_PARAMS whose first rectangle is the proposed
        // client area; otherwise it is a plain RECT.
        RECT* rc = wParam ? &((NCCALCSIZE_PARAMS*)lParam)->rgrc[0] : (RECT*)lParam;
        rc->left += bar->m_cxLeftBorder;
        rc->top += bar->m_cyTopBorder;
        rc->right -= bar->m_cxRightBorder;
        rc->bottom -= bar->m_cyBottomBorder;
        // The client area is never inverted: a bar 10 pixels wide with 6-pixel left and right
        // borders gets a client area of zero width.
        if (rc->right < rc->left) rc->right = rc->left;
        if (rc->bottom < rc->top) rc->bottom = rc->top;
    }
    return r;
}

LRESULT BarNcPaint(CControlBar* bar)
{
    LRESULT r = bar->Default();
    // Without inner borders there is nothing to paint beyond the default.
    if (!bar->m_cxLeftBorder && !bar->m_cxRightBorder && !bar->m_cyTopBorder && !bar->m_cyBottomBorder) return r;
    RECT wr;
    bar->GetWindowRect(&wr);
    ::OffsetRect(&wr, -wr.left, -wr.top);
    RECT inner = {wr.left + bar->m_cxLeftBorder, wr.top + bar->m_cyTopBorder, wr.right - bar->m_cxRightBorder,
                  wr.bottom - bar->m_cyBottomBorder};
    HDC dc = ::GetWindowDC(bar->m_hWnd);
    if (!dc) return r;
    ::ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    ::FillRect(dc, &wr, ::GetSysColorBrush(COLOR_BTNFACE));
    ::ReleaseDC(bar->m_hWnd, dc);
    return r;
}

HFONT FontOf(HWND h)
{
    HFONT f = h ? (HFONT)::SendMessageA(h, WM_GETFONT, 0, 0) : nullptr;
    // WM_GETFONT gives null for a control that draws with the system font; DEFAULT_GUI_FONT is
    // used for measuring then.
    return f ? f : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}
}  // namespace

void AfxUpdateChildBars(CWnd* parent, BOOL disableIfNoHandler)
{
    if (!parent || !parent->m_hWnd) return;
    // Only direct children are walked, and only those with a permanent CControlBar object get
    // WM_IDLEUPDATECMDUI, with disableIfNoHandler as its wParam.
    for (HWND c = ::GetTopWindow(parent->m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT))
        if (dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(c)))
            ::SendMessageA(c, WM_IDLEUPDATECMDUI, (WPARAM)disableIfNoHandler, 0);
}

// ---- CToolBar ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeMsg)
    ON_MESSAGE(WM_NCPAINT, OnNcPaintMsg)
END_MESSAGE_MAP()

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // No extra control styles and no inner borders.
    return CreateEx(parent, 0, style, RECT{0, 0, 0, 0}, id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, const RECT& borders, UINT id)
{
    // Registers the toolbar window class before the window is created.
    AfxInitCommonControls(ICC_BAR_CLASSES);
    SetBorders(borders);
    // CBRS_TOOLTIPS is a bar style and becomes the control's own tooltip style here.
    if (style & CBRS_TOOLTIPS) ctrlStyle |= TBSTYLE_TOOLTIPS;
    if (!CreateBar(this, parent, TOOLBARCLASSNAMEA, ctrlStyle, style, id)) return FALSE;
    // The control must know the TBBUTTON size before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    // The borders were set before the window existed: have the client area follow them.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

LRESULT CToolBar::OnNcCalcSizeMsg(WPARAM wParam, LPARAM lParam) { return BarNcCalcSize(this, wParam, lParam); }
LRESULT CToolBar::OnNcPaintMsg(WPARAM, LPARAM) { return BarNcPaint(this); }

CToolBarCtrl& CToolBar::GetToolBarCtrl() const
{
    // The same wrapper object comes back on every call, pointed at this bar's window each time.
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (!m_hWnd || count < 0) return FALSE;
    // Deleting index 0 once for each existing button empties the bar.
    for (int n = GetCount(); n > 0; --n) SendMessage(TB_DELETEBUTTON, 0);
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = {};
        b.fsState = TBSTATE_ENABLED;
        b.iString = -1;
        if (ids && ids[i] == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            // A separator carries its width in iBitmap: 6 pixels on a flat bar, 8 otherwise.
            b.iBitmap = (GetStyle() & TBSTYLE_FLAT) ? 6 : 8;
        } else if (ids) {
            b.idCommand = (int)ids[i];
            b.fsStyle = TBSTYLE_BUTTON;
            // Images are numbered over the buttons only: ids {A, separator, B} give A image 0 and
            // B image 1.
            b.iBitmap = image++;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;  // blank: filled in by SetButtonInfo
        }
        // A failure stops here and keeps the buttons already added.
        if (!SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b)) return FALSE;
    }
    return TRUE;
}

BOOL CToolBar::GetButtonRaw(int index, TBBUTTON& button) const
{
    memset(&button, 0, sizeof button);
    // The button is zeroed first, so a bad index leaves a zeroed TBBUTTON behind.
    if (!m_hWnd || index < 0 || index >= GetCount()) return FALSE;
    return (BOOL)SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)&button);
}

BOOL CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (!m_hWnd || index < 0 || index >= GetCount()) return FALSE;
    // style carries the button style in its low word and the state, with TBSTATE_ENABLED flipped,
    // in its high word. A high word of 0 therefore means an enabled button, and a high word of
    // TBSTATE_ENABLED means a disabled one.
    BYTE buttonStyle = (BYTE)LOWORD(style);
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE | TBIF_SIZE;
    info.idCommand = (int)id;
    info.fsStyle = buttonStyle;
    info.fsState = (BYTE)(HIWORD(style) ^ TBSTATE_ENABLED);
    info.iImage = image;
    // A separator with a positive image takes that many pixels as its width; every other button is
    // given cx 0.
    info.cx = (WORD)((buttonStyle & TBSTYLE_SEP) && image > 0 ? image : 0);  // a separator's width
    return (BOOL)SendMessage(TB_SETBUTTONINFOA, (WPARAM)index, (LPARAM)&info);
}

BOOL CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    TBBUTTON b;
    if (!GetButtonRaw(index, b)) {
        id = 0;
        style = 0;
        image = 0;
        return FALSE;
    }
    id = (UINT)b.idCommand;
    // The inverse of SetButtonInfo's packing, so this result can be passed back to it unchanged.
    style = MAKELONG(b.fsStyle, (BYTE)(b.fsState ^ TBSTATE_ENABLED));
    image = b.iBitmap;
    return TRUE;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    TBBUTTON b;
    if (!GetButtonRaw(index, b)) return 0;
    return MAKELONG(b.fsStyle, (BYTE)(b.fsState ^ TBSTATE_ENABLED));
}

BOOL CToolBar::SetButtonStyle(int index, UINT style)
{
    TBBUTTON b;
    if (!GetButtonRaw(index, b)) return FALSE;
    BYTE newStyle = (BYTE)LOWORD(style);
    BYTE newState = (BYTE)(HIWORD(style) ^ TBSTATE_ENABLED);
    // An unchanged style and state send no message.
    if (b.fsStyle == newStyle && b.fsState == newState) return TRUE;
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = newStyle;
    info.fsState = newState;
    return (BOOL)SendMessage(TB_SETBUTTONINFOA, (WPARAM)index, (LPARAM)&info);
}

BOOL CToolBar::GetButtonState(int index, BYTE& state) const
{
    TBBUTTON b;
    if (!GetButtonRaw(index, b)) return FALSE;
    state = b.fsState;
    return TRUE;
}

BOOL CToolBar::SetButtonState(int index, BYTE state)
{
    BYTE old;
    if (!GetButtonState(index, old)) return FALSE;
    if (old == state) return TRUE;  // idle updates repeat themselves: no needless repaint
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_STATE;
    info.fsState = state;
    return (BOOL)SendMessage(TB_SETBUTTONINFOA, (WPARAM)index, (LPARAM)&info);
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON b;
    return GetButtonRaw(index, b) ? (UINT)b.idCommand : 0;
}

void CToolBar::GetItemRect(int index, RECT* rc) const
{
    if (!rc) return;
    // An unknown index or a missing window gives an empty rectangle.
    if (!m_hWnd || !SendMessage(TB_GETITEMRECT, (WPARAM)index, (LPARAM)rc)) ::SetRectEmpty(rc);
}

int CToolBar::CommandToIndex(UINT id) const
{
    // -1 when the command has no button or the bar has no window.
    return m_hWnd ? (int)SendMessage(TB_COMMANDTOINDEX, id) : -1;
}

BOOL CToolBar::SetButtonText(int index, const char* text)
{
    if (!m_hWnd || index < 0 || index >= GetCount()) return FALSE;
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = (LPSTR)(text ? text : "");
    return (BOOL)SendMessage(TB_SETBUTTONINFOA, (WPARAM)index, (LPARAM)&info);
}

CString CToolBar::GetButtonText(int index) const
{
    if (!m_hWnd || index < 0 || index >= GetCount()) return CString();
    // The buffer doubles from 256 up to 64 KB. A text whose length reaches size - 2 may have been
    // cut short, so the next size is tried. A text that never fits gives an empty string.
    for (int size = 256; size <= 64 * 1024; size *= 2) {
        std::vector<char> buf((size_t)size + 1, '\0');
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
        info.pszText = buf.data();
        info.cchText = size;
        // A negative result means the control could not give the text.
        if (SendMessage(TB_GETBUTTONINFOA, (WPARAM)index, (LPARAM)&info) < 0) return CString();
        int len = (int)strnlen(buf.data(), (size_t)size);
        if (len < size - 2) return CString(buf.data(), len);
    }
    return CString();
}

BOOL CToolBar::SetSizes(SIZE button, SIZE image)
{
    if (!m_hWnd) return FALSE;
    // The image size is set first; the return value reflects only the button size.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
    return (BOOL)SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(button.cx, button.cy));
}

SIZE CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    SIZE ideal = {0, 0};
    // TB_GETMAXSIZE gives the total size of the visible buttons, so an empty bar measures just its
    // borders.
    if (m_hWnd && GetCount() > 0) SendMessage(TB_GETMAXSIZE, 0, (LPARAM)&ideal);
    SIZE sz = {ideal.cx + m_cxLeftBorder + m_cxRightBorder, ideal.cy + m_cyTopBorder + m_cyBottomBorder};
    if (stretch) {
        // Stretching asks for 32767 pixels along the bar's length.
        if (horz) sz.cx = 32767;
        else sz.cy = 32767;
    }
    return sz;
}

SIZE CToolBar::CalcDynamicLayout(int, DWORD mode)
{
    // Toolbars never wrap: every docked or floating layout is the one-row layout.
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0 || !(mode & LM_VERTDOCK));
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolCmdUI ui;
    ui.m_pOther = this;
    int count = GetCount();
    // m_nIndexMax is the button count; a negative count counts as none.
    ui.m_nIndexMax = (UINT)(count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i) {
        TBBUTTON b;
        // Separators and buttons without a command id are never updated.
        if (!GetButtonRaw(i, b) || (b.fsStyle & TBSTYLE_SEP) || b.idCommand == 0) continue;
        ui.m_nIndex = (UINT)i;
        ui.m_nID = (UINT)b.idCommand;
        // A toolbar subclass may keep its buttons' state itself.
        LRESULT r = 0;
        // Routing is cleared for each button before the bar's own handlers are asked.
        ui.m_bContinueRouting = FALSE;
        // When a handler in the bar's own message map takes the update, the frame is not asked
        // about that button.
        if (CWnd::OnCmdMsg(ui.m_nID, (int)CN_UPDATE_COMMAND_UI, &ui, &r)) continue;
        // Otherwise DoUpdate routes the update to target, and disableIfNoHandler decides what
        // happens to buttons nobody handles.
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

void CToolCmdUI::Enable(BOOL on)
{
    // Marked as changed even when the button cannot be found.
    m_bEnableChanged = TRUE;
    CToolBar* bar = dynamic_cast<CToolBar*>(m_pOther);
    BYTE state;
    if (!bar || !bar->GetButtonState((int)m_nIndex, state)) return;
    if (on) state |= TBSTATE_ENABLED;
    else state = (BYTE)(state & ~(TBSTATE_ENABLED | TBSTATE_PRESSED));  // a disabled button never stays pressed
    bar->SetButtonState((int)m_nIndex, state);
}

void CToolCmdUI::SetCheck(int check)
{
    CToolBar* bar = dynamic_cast<CToolBar*>(m_pOther);
    BYTE state;
    if (!bar || !bar->GetButtonState((int)m_nIndex, state)) return;
    // Both marks are cleared first: 0 leaves the button unchecked, 1 checks it, 2 makes it
    // indeterminate, and any other value acts as 0.
    state = (BYTE)(state & ~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE));
    if (check == 1) state |= TBSTATE_CHECKED;
    else if (check == 2) state |= TBSTATE_INDETERMINATE;
    bar->SetButtonState((int)m_nIndex, state);
}

// ---- CStatusBar -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(SB_SETMINHEIGHT, OnSetMinHeight)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeMsg)
    ON_MESSAGE(WM_NCPAINT, OnNcPaintMsg)
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, id);
}

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    AfxInitCommonControls(ICC_BAR_CLASSES);
    return CreateBar(this, parent, STATUSCLASSNAMEA, ctrlStyle, style, id);
}

LRESULT CStatusBar::OnNcCalcSizeMsg(WPARAM wParam, LPARAM lParam) { return BarNcCalcSize(this, wParam, lParam); }
LRESULT CStatusBar::OnNcPaintMsg(WPARAM, LPARAM) { return BarNcPaint(this); }

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const
{
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}

HFONT CStatusBar::BarFont() const
{
    return FontOf(m_hWnd);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (count < 0 || count > 255) return FALSE;  // the control holds at most 256 parts
    // All earlier panes are replaced.
    m_panes.assign((size_t)count, Pane());
    HDC dc = ::GetDC(m_hWnd);
    // The DC measures the texts in the bar's font; without a DC every width is 0.
    HGDIOBJ oldFont = dc ? ::SelectObject(dc, BarFont()) : nullptr;
    for (int i = 0; i < count; ++i) {
        Pane& p = m_panes[(size_t)i];
        p.id = ids ? ids[i] : ID_SEPARATOR;
        if (p.id != ID_SEPARATOR) {
            p.text.LoadString(p.id);  // a pane without a string starts empty
            SIZE sz = {0, 0};
            if (dc && !p.text.IsEmpty()) ::GetTextExtentPoint32A(dc, p.text, p.text.GetLength(), &sz);
            p.cx = sz.cx;
        } else {
            // A separator pane starts a quarter of the screen wide; the first one also stretches
            // to take the spare width and has no border.
            p.cx = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0) p.style |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
    }
    if (dc) {
        ::SelectObject(dc, oldFont);
        ::ReleaseDC(m_hWnd, dc);
    }
    // With the widths known, the control's parts are laid out from them.
    UpdateAllPanes();
    return TRUE;
}

void CStatusBar::UpdateAllPanes()
{
    if (!m_hWnd) return;
    int n = (int)m_panes.size();
    if (n == 0) {
        // With no panes, the control shows one part across the whole bar, because -1 runs to the
        // right edge.
        int all = -1;
        SendMessage(SB_SETPARTS, 1, (LPARAM)&all);
        return;
    }
    RECT rc;
    GetClientRect(&rc);
    int borders[3] = {0, 0, 0};
    // borders[0] is the horizontal edge, borders[1] the vertical edge and borders[2] the gap
    // between parts.
    SendMessage(SB_GETBORDERS, 0, (LPARAM)borders);
    // used adds up the outer edges, the gaps, and each pane's width plus its padding; whatever is
    // left of the client width is extra.
    int used = 2 * borders[0] + borders[2] * (n - 1);
    int stretching = 0;
    for (const Pane& p : m_panes) {
        used += p.cx + kPanePadding;
        if (p.style & SBPS_STRETCH) ++stretching;
    }
    int extra = (rc.right - rc.left) - used;
    if (extra < 0) extra = 0;
    std::vector<int> rights((size_t)n);
    int right = borders[0];
    for (int i = 0; i < n; ++i) {
        const Pane& p = m_panes[(size_t)i];
        if (i > 0) right += borders[2];
        right += p.cx + kPanePadding;
        if ((p.style & SBPS_STRETCH) && stretching > 0) {
            // Spare width is split among the stretching panes from left to right, and the
            // remainder goes to later ones: 10 pixels over 3 panes gives 3, 3 and 4.
            int share = extra / stretching;
            right += share;
            extra -= share;
            --stretching;
        }
        // rights holds each part's right edge, which is what SB_SETPARTS takes.
        rights[(size_t)i] = right;
    }
    SendMessage(SB_SETPARTS, (WPARAM)n, (LPARAM)rights.data());
    // Every pane's text and drawing type is sent again after the parts are reset.
    for (int i = 0; i < n; ++i) ShowPaneText(i);
}

void CStatusBar::ShowPaneText(int index)
{
    if (!m_hWnd || index < 0 || index >= (int)m_panes.size()) return;
    const Pane& p = m_panes[(size_t)index];
    int type = 0;
    // Pane styles map onto the control's drawing types, which travel in wParam together with the
    // index.
    if (p.style & SBPS_NOBORDERS) type |= SBT_NOBORDERS;
    if (p.style & SBPS_POPOUT) type |= SBT_POPOUT;
    if (p.style & SBPS_OWNERDRAW) type |= SBT_OWNERDRAW;
    // A disabled pane shows nothing but keeps its text for when it is enabled again.
    const char* text = (p.style & SBPS_DISABLED) ? "" : (const char*)p.text;
    SendMessage(SB_SETTEXTA, (WPARAM)(index | type), (LPARAM)text);
}

BOOL CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= (int)m_panes.size()) return FALSE;
    Pane& p = m_panes[(size_t)index];
    p.id = id;
    p.style = style;
    // A negative width counts as 0, and the whole bar is laid out again.
    p.cx = width < 0 ? 0 : width;
    UpdateAllPanes();
    return TRUE;
}

BOOL CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    // A bad index sets every out value to 0.
    if (index < 0 || index >= (int)m_panes.size()) {
        id = 0;
        style = 0;
        width = 0;
        return FALSE;
    }
    const Pane& p = m_panes[(size_t)index];
    id = p.id;
    style = p.style;
    width = p.cx;
    return TRUE;
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < (int)m_panes.size() ? m_panes[(size_t)index].style : 0;
}

BOOL CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= (int)m_panes.size()) return FALSE;
    Pane& p = m_panes[(size_t)index];
    if (p.style == style) return TRUE;
    // Only a change of SBPS_STRETCH moves the parts; any other style change just redraws this
    // pane.
    bool relayout = ((p.style ^ style) & SBPS_STRETCH) != 0;
    p.style = style;
    if (relayout) UpdateAllPanes();
    else ShowPaneText(index);
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < (int)m_panes.size() ? m_panes[(size_t)index].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id) return (int)i;
    return -1;
}

void CStatusBar::GetItemRect(int index, RECT* rc) const
{
    if (!rc) return;
    if (!m_hWnd || index < 0 || index >= (int)m_panes.size() ||
        !SendMessage(SB_GETRECT, (WPARAM)index, (LPARAM)rc))
        ::SetRectEmpty(rc);
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update)
{
    if (index < 0 || index >= (int)m_panes.size()) return FALSE;
    Pane& p = m_panes[(size_t)index];
    CString next(text);
    if (p.text == next) return TRUE;  // idle updates repeat themselves: no needless repaint
    p.text = next;
    // The control keeps the text and repaints the pane itself, so it always gets it.
    ShowPaneText(index);
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < (int)m_panes.size() ? m_panes[(size_t)index].text : CString();
}

SIZE CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    int borders[3] = {0, 0, 0};
    int lineHeight = 0;
    if (m_hWnd) {
        SendMessage(SB_GETBORDERS, 0, (LPARAM)borders);
        HDC dc = ::GetDC(m_hWnd);
        if (dc) {
            HGDIOBJ old = ::SelectObject(dc, BarFont());
            TEXTMETRICA tm = {};
            ::GetTextMetricsA(dc, &tm);
            lineHeight = tm.tmHeight;
            ::SelectObject(dc, old);
            ::ReleaseDC(m_hWnd, dc);
        }
    }
    int inner = lineHeight + 4;  // the text plus the panes' own edges
    if (inner < m_nMinHeight) inner = m_nMinHeight;
    SIZE sz;
    // The height is the inner part (at least m_nMinHeight), plus the control's vertical edge above
    // and below, plus the bar's own borders.
    sz.cy = inner + 2 * borders[1] + m_cyTopBorder + m_cyBottomBorder;
    RECT wr = {0, 0, 0, 0};
    if (m_hWnd) GetWindowRect(&wr);
    // Without stretch the width is the current one, which is 0 before the window exists.
    sz.cx = stretch ? 32767 : wr.right - wr.left;
    return sz;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CStatusCmdUI ui;
    ui.m_pOther = this;
    ui.m_nIndexMax = (UINT)m_panes.size();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        // Separator panes carry no command and are skipped.
        if (m_panes[i].id == ID_SEPARATOR) continue;
        ui.m_nIndex = (UINT)i;
        ui.m_nID = m_panes[i].id;
        // Panes are never disabled for want of a handler: most show state, not commands.
        ui.DoUpdate(target, FALSE);
    }
    // Child bars of the status bar get their own update pass.
    AfxUpdateChildBars(this, disableIfNoHandler);
}

void CStatusBar::OnSize(UINT type, int cx, int cy)
{
    // The control resizes itself first; the parts are then fitted to the new width.
    Default();
    UpdateAllPanes();
}

LRESULT CStatusBar::OnSetMinHeight(WPARAM wParam, LPARAM)
{
    // Recorded for CalcFixedLayout, then passed on so that the control keeps its own minimum.
    m_nMinHeight = (int)wParam;
    return Default();
}

void CStatusCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    CStatusBar* bar = dynamic_cast<CStatusBar*>(m_pOther);
    if (!bar) return;
    UINT style = bar->GetPaneStyle((int)m_nIndex);
    // Disabling sets SBPS_DISABLED, which ShowPaneText shows as an empty pane.
    bar->SetPaneStyle((int)m_nIndex, on ? (style & ~(UINT)SBPS_DISABLED) : (style | SBPS_DISABLED));
}

void CStatusCmdUI::SetCheck(int check)
{
    CStatusBar* bar = dynamic_cast<CStatusBar*>(m_pOther);
    if (!bar) return;
    UINT style = bar->GetPaneStyle((int)m_nIndex);
    // Any non-zero check pops the pane out; 0 puts it back.
    bar->SetPaneStyle((int)m_nIndex, check ? (style | SBPS_POPOUT) : (style & ~(UINT)SBPS_POPOUT));
}

void CStatusCmdUI::SetText(const char* text)
{
    // The text reaches the control only when it differs from the pane's stored text.
    if (CStatusBar* bar = dynamic_cast<CStatusBar*>(m_pOther)) bar->SetPaneText((int)m_nIndex, text);
}

// ---- CReBar -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_MESSAGE(RB_SHOWBAND, OnShowBand)
    ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChange)
    ON_NOTIFY_REFLECT(RBN_ENDDRAG, OnHeightChange)
    ON_MESSAGE(WM_RECALCPARENT, OnRecalcParentMsg)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnMessageStringMsg)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnMessageStringMsg)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeMsg)
    ON_MESSAGE(WM_NCPAINT, OnNcPaintMsg)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    AfxInitCommonControls(ICC_COOL_CLASSES);
    // The frame's main rebar gets CBRS_HIDE_INPLACE, and every rebar has rows of variable height.
    if (id == AFX_IDW_REBAR) style |= CBRS_HIDE_INPLACE;
    return CreateBar(this, parent, REBARCLASSNAMEA, ctrlStyle | RBS_VARHEIGHT, style, id);
}

LRESULT CReBar::OnNcCalcSizeMsg(WPARAM wParam, LPARAM lParam) { return BarNcCalcSize(this, wParam, lParam); }
LRESULT CReBar::OnNcPaintMsg(WPARAM, LPARAM) { return BarNcPaint(this); }

CReBarCtrl& CReBar::GetReBarCtrl() const
{
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}

BOOL CReBar::InsertBar(CWnd* bar, REBARBANDINFOA& band)
{
    if (!m_hWnd || !bar || !bar->m_hWnd) return FALSE;
    SIZE size;
    if (CControlBar* cb = dynamic_cast<CControlBar*>(bar)) {
        // A control bar's size comes from its own layout, horizontal unless the rebar is vertical;
        // any other window's size comes from its current window rectangle.
        size = cb->CalcFixedLayout(FALSE, (GetStyle() & CCS_VERT) == 0);
    } else {
        RECT r;
        bar->GetWindowRect(&r);
        size = SIZE{r.right - r.left, r.bottom - r.top};
    }
    band.fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_IDEALSIZE;
    band.hwndChild = bar->m_hWnd;
    // Negative sizes count as 0, and the minimum width also serves as the band's ideal width.
    band.cxMinChild = (UINT)(size.cx < 0 ? 0 : size.cx);
    band.cyMinChild = (UINT)(size.cy < 0 ? 0 : size.cy);
    band.cxIdeal = band.cxMinChild;
    // The band's id is the child's control id.
    band.wID = (UINT)bar->GetDlgCtrlID();
    if (!(bar->GetStyle() & WS_VISIBLE)) band.fStyle |= RBBS_HIDDEN;
    // -1 appends the band at the end, which is why the band count minus one names it below.
    if (!GetReBarCtrl().InsertBand(-1, &band)) return FALSE;
    // The control shows every child it takes in: a band added hidden hides its bar again.
    if (band.fStyle & RBBS_HIDDEN) SendMessage(RB_SHOWBAND, SendMessage(RB_GETBANDCOUNT) - 1, FALSE);
    // The frame lays out again to make room for the new band.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* bar, const char* text, CBitmap* background, DWORD bandStyle)
{
    REBARBANDINFOA band = {};
    band.cbSize = AFX_REBARBANDINFO_SIZE;
    band.fStyle = bandStyle;
    if (text) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = (LPSTR)text;
    }
    // A bitmap object without a handle adds no background.
    if (background && background->m_hObject) {
        band.fMask |= RBBIM_BACKGROUND;
        band.hbmBack = (HBITMAP)background->m_hObject;
    }
    return InsertBar(bar, band);
}

BOOL CReBar::AddBar(CWnd* bar, COLORREF fore, COLORREF back, const char* text, DWORD bandStyle)
{
    REBARBANDINFOA band = {};
    band.cbSize = AFX_REBARBANDINFO_SIZE;
    band.fStyle = bandStyle;
    // This overload always sets the band's colours; the other one sets only text and background.
    band.fMask = RBBIM_COLORS;
    band.clrFore = fore;
    band.clrBack = back;
    if (text) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = (LPSTR)text;
    }
    return InsertBar(bar, band);
}

LRESULT CReBar::OnShowBand(WPARAM wParam, LPARAM)
{
    // The band is shown or hidden first, and its child follows only when that succeeded.
    LRESULT r = Default();
    if (!r) return r;
    // The band's child follows the band.
    REBARBANDINFOA band = {};
    band.cbSize = AFX_REBARBANDINFO_SIZE;
    band.fMask = RBBIM_CHILD | RBBIM_STYLE;
    if (SendMessage(RB_GETBANDINFOA, wParam, (LPARAM)&band) && band.hwndChild) {
        bool bandShown = (band.fStyle & RBBS_HIDDEN) == 0;
        bool childShown = (::GetWindowLongA(band.hwndChild, GWL_STYLE) & WS_VISIBLE) != 0;
        // Only a mismatch shows or hides the child, so the RB_SHOWBAND sent by
        // SyncBandsWithChildren does not bounce back and forth.
        if (bandShown != childShown) ::ShowWindow(band.hwndChild, bandShown ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    return r;
}

void CReBar::SyncBandsWithChildren()
{
    int count = (int)SendMessage(RB_GETBANDCOUNT);
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band = {};
        band.cbSize = AFX_REBARBANDINFO_SIZE;
        band.fMask = RBBIM_CHILD | RBBIM_STYLE;
        if (!SendMessage(RB_GETBANDINFOA, (WPARAM)i, (LPARAM)&band) || !band.hwndChild) continue;
        // The child's own visible flag, not IsWindowVisible: a hidden frame hides everything.
        bool childShown = (::GetWindowLongA(band.hwndChild, GWL_STYLE) & WS_VISIBLE) != 0;
        bool bandShown = (band.fStyle & RBBS_HIDDEN) == 0;
        // Bands follow their children: a bar hidden with ShowWindow hides its band here, and the
        // resulting pass through OnShowBand then finds both in step.
        if (childShown != bandShown) SendMessage(RB_SHOWBAND, (WPARAM)i, childShown);
    }
}

SIZE CReBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    SIZE sz = {0, 0};
    if (!m_hWnd) return sz;
    // Synced first, so a hidden bar takes no space in the result.
    SyncBandsWithChildren();
    bool vertical = (GetStyle() & CCS_VERT) != 0;
    int count = (int)SendMessage(RB_GETBANDCOUNT);
    RECT all = {0, 0, 0, 0};
    bool anyVisible = false;
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band = {};
        band.cbSize = AFX_REBARBANDINFO_SIZE;
        band.fMask = RBBIM_STYLE;
        // Hidden bands and bands without a rectangle are left out of the union.
        if (!SendMessage(RB_GETBANDINFOA, (WPARAM)i, (LPARAM)&band) || (band.fStyle & RBBS_HIDDEN)) continue;
        RECT r;
        if (!SendMessage(RB_GETRECT, (WPARAM)i, (LPARAM)&r)) continue;
        if (anyVisible) ::UnionRect(&all, &all, &r);
        else all = r;
        anyVisible = true;
    }
    int thickness = anyVisible ? (int)SendMessage(RB_GETBARHEIGHT) : 0;
    // length runs from the rebar's origin to the far edge of the visible bands; thickness is the
    // control's height across all its rows.
    int length = anyVisible ? (vertical ? all.bottom : all.right) : 0;
    if (vertical) {
        sz.cx = thickness + m_cxLeftBorder + m_cxRightBorder;
        // Stretching along the length asks for 32767 pixels; the other side is the rows' thickness
        // plus the borders.
        sz.cy = (stretch && !horz) ? 32767 : length + m_cyTopBorder + m_cyBottomBorder;
    } else {
        sz.cx = (stretch && horz) ? 32767 : length + m_cxLeftBorder + m_cxRightBorder;
        sz.cy = thickness + m_cyTopBorder + m_cyBottomBorder;
    }
    return sz;
}

void CReBar::OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler)
{
    // A rebar has no commands of its own, so only its bands' bars are updated.
    AfxUpdateChildBars(this, disableIfNoHandler);
}

void CReBar::OnHeightChange(NMHDR*, LRESULT* result)
{
    // The frame lays out again once the rebar has settled.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_RECALCPARENT);
    if (result) *result = 0;
}

LRESULT CReBar::OnRecalcParentMsg(WPARAM, LPARAM)
{
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    return 0;
}

LRESULT CReBar::OnMessageStringMsg(WPARAM wParam, LPARAM lParam)
{
    // Prompts from the bars in the bands go to whoever shows them (the frame).
    CWnd* owner = GetOwner();
    if (owner && owner->m_hWnd && owner != this)
        return owner->SendMessage(m_currentMsg.message, wParam, lParam);
    return 0;
}
