/*
 * Holds serializable records of toolbar buttons for CHalvexCustomToolbar. A plain record can open
 * a drop-down menu. The edit, combo and progress records each host a child control over a
 * separator. AddToBar makes sure the button exists before placing a control on it, Reposition
 * moves the control to the item's rectangle, and SaveState reads state back from the bar and
 * control. Each Serialize writes the base fields first and then appends its own, so loading must
 * meet the fields in the same order.
 */
#include "controls/ToolBarButton.h"
#include "controls/HalvexCustomToolbar.h"

IMPLEMENT_SERIAL(CToolBarButton, 0)
IMPLEMENT_SERIAL(CToolBarEditButton, 0)
IMPLEMENT_SERIAL(CToolBarComboBoxButton, 0)
IMPLEMENT_SERIAL(CToolBarProgressButton, 0)

const CRuntimeClass* const g_toolBarRecordClasses[4] = {
    RUNTIME_CLASS(CToolBarButton), RUNTIME_CLASS(CToolBarEditButton), RUNTIME_CLASS(CToolBarComboBoxButton),
    RUNTIME_CLASS(CToolBarProgressButton)};

// ---- CToolBarButton ---------------------------------------------------------------------

CToolBarButton::~CToolBarButton() {}

void CToolBarButton::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Store and load use the same field order; derived records add their fields after these.
        ar << m_nID << m_nIndex << m_nThird << m_nFourth << m_nStyle << m_strText << m_rect << m_nMenuId << m_nLast;
    } else {
        ar >> m_nID >> m_nIndex >> m_nThird >> m_nFourth >> m_nStyle >> m_strText >> m_rect >> m_nMenuId >> m_nLast;
    }
}

// Plain buttons ignore enabling and text.
void CToolBarButton::Enable(BOOL) {}
void CToolBarButton::SetText(const char*) {}

int CToolBarButton::EnsureButton(CHalvexCustomToolbar* bar)
{
    if (!bar || !bar->m_hWnd) return -1;
    // A negative m_nIndex means the button is looked up by command id. If the index is out of
    // range, for example 5 on a bar with 3 buttons, a new button is appended and index 3 is
    // returned.
    int index = m_nIndex < 0 ? bar->CommandToIndex(m_nID) : m_nIndex;
    if (index >= 0 && index < bar->GetCount()) return index;
    TBBUTTON b = {};
    b.iBitmap = I_IMAGENONE;
    b.idCommand = (int)m_nID;
    b.fsState = 0;
    // The button style is the low byte of m_nStyle; the button has no image and no string.
    b.fsStyle = (BYTE)LOBYTE(LOWORD(m_nStyle));
    b.iString = -1;
    if (!bar->SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b)) return -1;
    return bar->GetCount() - 1;
}

BOOL CToolBarButton::AddToBar(CHalvexCustomToolbar* bar)
{
    if (!bar || !bar->m_hWnd) return FALSE;
    // Only plain buttons with both a menu and a command qualify. The extended style makes the bar
    // draw drop-down arrows.
    if (m_nMenuId && m_nID && !IsControl()) {
        bar->SendMessage(TB_SETEXTENDEDSTYLE, 0, bar->SendMessage(TB_GETEXTENDEDSTYLE) | TBSTYLE_EX_DRAWDDARROWS);
        int index = EnsureButton(bar);
        if (index >= 0) bar->SetButtonStyle(index, bar->GetButtonStyle(index));
    }
    return TRUE;
}

BOOL CToolBarButton::OnDropDown(CHalvexCustomToolbar* bar, NMTOOLBARA* nm)
{
    // Answers only the notification for its own command.
    if (!bar || !nm || !m_nMenuId || !m_nID || IsControl() || (UINT)nm->iItem != m_nID) return FALSE;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nMenuId));
    if (!menu) return FALSE;
    HMENU popup = ::GetSubMenu(menu, 0);
    if (popup) {
        RECT rc = {0, 0, 0, 0};
        bar->SendMessage(TB_GETRECT, m_nID, (LPARAM)&rc);
        // The menu opens below the button's bottom-left corner, converted to screen coordinates.
        POINT pt = {rc.left, rc.bottom};
        ::ClientToScreen(bar->m_hWnd, &pt);
        CWnd* owner = AfxGetMainWnd();
        ::TrackPopupMenu(popup, TPM_VERTICAL, pt.x, pt.y, 0, owner && owner->m_hWnd ? owner->m_hWnd : bar->m_hWnd,
                         nullptr);
    }
    ::DestroyMenu(menu);
    // Returns TRUE even when the resource has no submenu, so the notification counts as handled.
    return TRUE;
}

void CToolBarButton::SaveState(CHalvexCustomToolbar* bar)
{
    if (!bar || !bar->m_hWnd) return;
    // Looked up by command id, whereas Reposition uses the stored index.
    int index = bar->CommandToIndex(m_nID);
    if (index < 0) return;
    m_nStyle = bar->GetButtonStyle(index);
    bar->GetItemRect(index, &m_rect);
}

void CToolBarButton::Reposition(CHalvexCustomToolbar* bar)
{
    if (!bar || !bar->m_hWnd || m_nIndex < 0) return;
    bar->GetItemRect(m_nIndex, &m_rect);
}

// ---- records with a control ------------------------------------------------------------

void CToolBarControlButton::Serialize(CArchive& ar)
{
    CToolBarButton::Serialize(ar);
    // The width follows the base fields.
    if (ar.IsStoring()) ar << m_nWidth;
    else ar >> m_nWidth;
}

void CToolBarControlButton::Enable(BOOL)
{
    if (HasControlWindow()) ::EnableWindow(m_wndControl.m_hWnd, TRUE);
}

void CToolBarControlButton::SetText(const char* text)
{
    if (HasControlWindow()) ::SetWindowTextA(m_wndControl.m_hWnd, text ? text : "");
}

void CToolBarControlButton::DestroyControl()
{
    if (HasControlWindow()) m_wndControl.DestroyWindow();
    // The handle is cleared even when there was no window, so the record is left detached.
    m_wndControl.m_hWnd = nullptr;
}

BOOL CToolBarControlButton::AddToBar(CHalvexCustomToolbar* bar)
{
    int index = EnsureButton(bar);
    if (index < 0) return FALSE;
    // An existing control is not recreated; Reposition moves it.
    if (HasControlWindow()) return TRUE;
    // A nonzero width turns the button into a separator of that width; with 0 the item keeps its
    // own size.
    if (m_nWidth != 0) bar->SetButtonInfo(index, m_nID, TBBS_SEPARATOR, m_nWidth);
    RECT rc;
    bar->GetItemRect(index, &rc);
    // A failed control still returns TRUE, leaving the button on the bar without a control.
    if (!CreateControl(bar, rc)) return TRUE;
    m_wndControl.SetFont((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
    return TRUE;
}

void CToolBarControlButton::Reposition(CHalvexCustomToolbar* bar)
{
    if (!bar || !bar->m_hWnd || m_nIndex < 0) return;
    RECT rc;
    bar->GetItemRect(m_nIndex, &rc);
    // If m_nWidth is 120 and the item is 100 wide, the separator is widened again and its
    // rectangle read anew.
    if (m_nWidth != 0 && rc.right - rc.left != m_nWidth) {
        bar->SetButtonInfo(m_nIndex, m_nID, TBBS_SEPARATOR, m_nWidth);
        bar->GetItemRect(m_nIndex, &rc);
    }
    if (HasControlWindow())
        ::MoveWindow(m_wndControl.m_hWnd, rc.left, rc.top, rc.right - rc.left, ControlHeight(rc.bottom - rc.top), TRUE);
    m_rect = rc;
}

// ---- edit box --------------------------------------------------------------------------

void CToolBarEditButton::Serialize(CArchive& ar)
{
    CToolBarControlButton::Serialize(ar);
    if (ar.IsStoring()) ar << m_dwEditStyle;
    else ar >> m_dwEditStyle;
}

BOOL CToolBarEditButton::CreateControl(CHalvexCustomToolbar* bar, RECT rc)
{
    // The caller's style loses WS_POPUP and is forced to be a visible tab-stop child. The command
    // id becomes the control id, so the control's notifications carry it.
    DWORD style = (m_dwEditStyle & ~(DWORD)(WS_POPUP | WS_CHILD)) | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    return m_wndControl.CreateEx(WS_EX_CLIENTEDGE, "EDIT", nullptr, style, rc.left, rc.top, rc.right - rc.left,
                                 rc.bottom - rc.top, bar->m_hWnd, (HMENU)(UINT_PTR)m_nID);
}

// ---- combo box -------------------------------------------------------------------------

void CToolBarComboBoxButton::Serialize(CArchive& ar)
{
    CToolBarControlButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nDropHeight << m_dwComboStyle << m_items;
    } else {
        ar >> m_nDropHeight >> m_dwComboStyle >> m_items;
    }
}

BOOL CToolBarComboBoxButton::CreateControl(CHalvexCustomToolbar* bar, RECT rc)
{
    // For a combo the height covers the dropped list, measured from the item's top.
    if (m_nDropHeight != 0) rc.bottom = rc.top + m_nDropHeight;
    DWORD style = (m_dwComboStyle & ~(DWORD)(WS_POPUP | WS_CHILD)) | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (!m_wndControl.CreateEx(0, "COMBOBOX", nullptr, style, rc.left, rc.top, rc.right - rc.left,
                               rc.bottom - rc.top, bar->m_hWnd, (HMENU)(UINT_PTR)m_nID))
        return FALSE;
    for (int i = 0; i < m_items.GetSize(); ++i)
        m_wndControl.SendMessage(CB_ADDSTRING, 0, (LPARAM)(const char*)m_items[i]);
    m_wndControl.SendMessage(CB_SETCURSEL, (WPARAM)m_nCurSel);
    return TRUE;
}

void CToolBarComboBoxButton::SaveState(CHalvexCustomToolbar* bar)
{
    CToolBarControlButton::SaveState(bar);
    if (!HasControlWindow()) return;
    // The stored list is rebuilt from the control.
    m_items.RemoveAll();
    int count = (int)m_wndControl.SendMessage(CB_GETCOUNT);
    for (int i = 0; i < count; ++i) {
        int len = (int)m_wndControl.SendMessage(CB_GETLBTEXTLEN, (WPARAM)i);
        // A negative length means the item could not be read, so it is skipped.
        if (len < 0) continue;
        CString text;
        char* buf = text.GetBuffer(len + 1);
        int got = (int)m_wndControl.SendMessage(CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
        // A failed read leaves an empty string.
        text.ReleaseBuffer(got < 0 ? 0 : got);
        m_items.Add(text);
    }
    m_nCurSel = (int)m_wndControl.SendMessage(CB_GETCURSEL);
}

// ---- progress bar ----------------------------------------------------------------------

void CToolBarProgressButton::Serialize(CArchive& ar)
{
    CToolBarControlButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nLower << m_nUpper << m_nStep << m_dwExtraStyle;
    } else {
        ar >> m_nLower >> m_nUpper >> m_nStep >> m_dwExtraStyle;
    }
}

BOOL CToolBarProgressButton::CreateControl(CHalvexCustomToolbar* bar, RECT rc)
{
    ::InflateRect(&rc, -3, -1);
    DWORD style = (m_dwExtraStyle & ~(DWORD)(WS_POPUP | WS_CHILD)) | WS_CHILD | WS_VISIBLE;
    if (!m_wndControl.CreateEx(0, PROGRESS_CLASSA, nullptr, style, rc.left, rc.top, rc.right - rc.left,
                               rc.bottom - rc.top, bar->m_hWnd, (HMENU)(UINT_PTR)m_nID))
        return FALSE;
    // The range is set only when a bound is nonzero; otherwise the control keeps its default of 0
    // to 100.
    if (m_nLower != 0 || m_nUpper != 0) m_wndControl.SendMessage(PBM_SETRANGE32, (WPARAM)m_nLower, (LPARAM)m_nUpper);
    if (m_nStep != 0) m_wndControl.SendMessage(PBM_SETSTEP, (WPARAM)m_nStep);
    return TRUE;
}
