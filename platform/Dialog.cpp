/*
 * Runs Win32 dialogs built from dialog templates, both modeless (Create) and modal (DoModal), plus
 * a layer that moves values between controls and member variables. Both entry points load a
 * template, arm AfxHookNextWindow with the object around CreateDialogIndirectParamA, and rely on
 * AfxDlgProc to route WM_INITDIALOG to OnInitDialog. DoModal runs its own message loop with the
 * owner disabled until EndDialog sets m_ended or the window is gone. OnInitDialog fills lists from
 * init-data resources and then calls UpdateData(FALSE), while OnOK calls UpdateData(TRUE), where
 * the DDX/DDV helpers abort through CDataExchange::Fail throwing CUserException.
 */
#include "Dialog.h"
#include "DialogInit.h"
#include "WinApp.h"
#include "Ids.h"
#include <commctrl.h>
#include <cstring>
#include <cstdlib>

extern void AfxHookNextWindow(CWnd*);

namespace {
// Returns FALSE for every message except WM_INITDIALOG, so default dialog handling takes them. The
// object is found through the permanent handle map, so the hook must attach it before this runs.
// Exceptions from OnInitDialog are caught and turned into TRUE so they do not unwind through the
// Win32 callback.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) return FALSE;
    CDialog* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (!dlg) return TRUE;
    try {
        return dlg->OnInitDialog();
    } catch (...) {
        return TRUE;
    }
}

// Returns null when the template resource cannot be found or loaded, and callers treat that as
// failure.
const DLGTEMPLATE* LoadTemplate(UINT id)
{
    HINSTANCE res = AfxGetResourceHandle();
    HRSRC r = ::FindResourceA(res, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG);
    if (!r) return nullptr;
    HGLOBAL g = ::LoadResource(res, r);
    return g ? (const DLGTEMPLATE*)::LockResource(g) : nullptr;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOKCommand)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return Default();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window (m_pfnSuper set) passes messages to its previous procedure, and any
    // other window uses DefDlgProcA.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefDlgProcA(m_hWnd, message, wParam, lParam);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    return CWnd::OnCmdMsg(nID, nCode, extra, result);
}

BOOL CDialog::Create(UINT idTemplate, CWnd* parent)
{
    m_nIDTemplate = idTemplate;
    if (parent) m_pParentWnd = parent;
    const DLGTEMPLATE* tpl = LoadTemplate(idTemplate);
    if (!tpl) return FALSE;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // The hook is armed only around the creation call and is cleared afterwards whether or not
    // creation succeeded.
    AfxHookNextWindow(this);
    HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), tpl, owner, AfxDlgProc, 0);
    AfxHookNextWindow(nullptr);
    return h != nullptr;
}

INT_PTR CDialog::DoModal()
{
    // An in-memory template takes precedence over the resource id.
    const DLGTEMPLATE* tpl = m_lpDialogTemplate ? m_lpDialogTemplate : LoadTemplate(m_nIDTemplate);
    if (!tpl) return -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
    }
    // Taking the owner's last active popup makes a nested modal dialog owned by the topmost one.
    if (owner) owner = ::GetLastActivePopup(owner);
    // Records the owner's enabled state so that only an owner disabled here is re-enabled
    // afterwards.
    BOOL ownerEnabled = owner && ::IsWindowEnabled(owner);
    m_modal = true;
    m_ended = false;
    m_result = -1;
    AfxHookNextWindow(this);
    HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), tpl, owner, AfxDlgProc, 0);
    AfxHookNextWindow(nullptr);
    if (!h) { m_modal = false; return -1; }
    if (ownerEnabled) ::EnableWindow(owner, FALSE);
    // OnInitDialog may already have called EndDialog, and in that case the dialog is never shown
    // and the loop is skipped.
    if (!m_ended) ::ShowWindow(h, SW_SHOW);

    MSG msg;
    while (!m_ended && ::IsWindow(h)) {
        // WM_KICKIDLE is sent only when the queue is empty, just before GetMessageA would block.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) ::SendMessageA(h, WM_KICKIDLE, 0, 0);
        int got = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessageA returns 0 for WM_QUIT and -1 on error, and reposting the quit lets the outer
        // loop end too.
        if (got <= 0) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        BOOL handled = FALSE;
        // Offers the message to each attached window from the target up to the dialog. The break
        // at h keeps the walk from reaching the dialog's owner, which GetParent would return next.
        for (HWND w = msg.hwnd; w && !handled; w = ::GetParent(w)) {
            if (CWnd* obj = CWnd::FromHandlePermanent(w)) handled = obj->PreTranslateMessage(&msg);
            if (w == h) break;
        }
        if (!handled && !::IsDialogMessageA(h, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The owner is re-enabled before the dialog is destroyed so that activation can return to it.
    if (ownerEnabled) ::EnableWindow(owner, TRUE);
    if (owner && ::GetActiveWindow() == h) ::SetActiveWindow(owner);
    if (::IsWindow(h)) ::DestroyWindow(h);
    m_modal = false;
    return m_result;
}

// Only records the result, and the modal loop sees m_ended after its next message and destroys the
// window.
void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    // A modeless page asked to end is left as it is.
    if (m_modal && m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

// Parses records of a little-endian WORD control id, WORD message, DWORD length and then length
// bytes of text, where a zero id ends the data. For example, at 0 with a length of 5 the text is
// bytes 8 to 12 and the next record starts at 13. A truncated record or an unknown message returns
// FALSE.
BOOL ApplyDialogInitData(HWND dialog, const BYTE* data, DWORD size)
{
    if (!dialog || !data) return FALSE;
    DWORD at = 0;
    while (at + 2 <= size) {
        WORD id = (WORD)(data[at] | (data[at + 1] << 8));
        if (id == 0) return TRUE;
        if (at + 8 > size) return FALSE;
        WORD message = (WORD)(data[at + 2] | (data[at + 3] << 8));
        DWORD length = (DWORD)data[at + 4] | ((DWORD)data[at + 5] << 8) | ((DWORD)data[at + 6] << 16) |
                       ((DWORD)data[at + 7] << 24);
        at += 8;
        // Comparing with size - at avoids overflowing at + length, and at <= size holds after the
        // check above.
        if (length > size - at) return FALSE;
        UINT send;
        if (message == CB_ADDSTRING || message == 0x0403) send = CB_ADDSTRING;
        else if (message == LB_ADDSTRING || message == 0x0401) send = LB_ADDSTRING;
        else return FALSE;
        // The text ends at its first zero or at the record's end.
        CString text((const char*)data + at, (int)strnlen((const char*)data + at, length));
        // A record for a missing control is still consumed.
        if (HWND control = ::GetDlgItem(dialog, id)) ::SendMessageA(control, send, 0, (LPARAM)text.GetString());
        at += length;
    }
    return TRUE;
}

BOOL ExecuteDlgInit(HWND dialog, UINT templateId)
{
    HINSTANCE res = AfxGetResourceHandle();
    HRSRC r = ::FindResourceA(res, MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(RT_DLGINIT_ID));
    // A template without init data counts as success, while a resource that is found but cannot be
    // locked returns FALSE.
    if (!r) return TRUE;
    HGLOBAL g = ::LoadResource(res, r);
    const BYTE* data = g ? (const BYTE*)::LockResource(g) : nullptr;
    return data ? ApplyDialogInitData(dialog, data, ::SizeofResource(res, r)) : FALSE;
}

BOOL CDialog::OnInitDialog()
{
    // The lists a template fills come first, so that the exchange can select their items.
    if (m_nIDTemplate && !m_lpDialogTemplate) ExecuteDlgInit(m_hWnd, m_nIDTemplate);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When validation fails the dialog stays open with focus on the rejected control.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// With save TRUE the controls are read into members, and a CUserException from validation becomes
// FALSE. With save FALSE the members are written to the controls.
BOOL CDialog::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Only modeless dialogs need this, because DoModal's loop already calls IsDialogMessageA.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd && !m_modal &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}

// ---- Data exchange ---------------------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int id)
{
    // Fail and DDV_MaxChars act on this id, so each DDV call must directly follow its DDX call.
    m_idLastControl = id;
    return ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
}

void CDataExchange::Fail()
{
    // Focuses and selects the text of the last prepared control, then throws, so callers never
    // continue past it.
    if (HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
        ::SetFocus(h);
        ::SendMessageA(h, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        int n = ::GetWindowTextLengthA(h);
        char* p = value.GetBuffer(n + 1);
        ::GetWindowTextA(h, p, n + 1);
        value.ReleaseBuffer();
    } else {
        ::SetWindowTextA(h, value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        // Leading and trailing spaces are allowed. For example " 42 " gives 42, while "4x" leaves
        // end on 'x' and fails, as does empty text.
        char buf[64] = "";
        ::GetWindowTextA(h, buf, sizeof buf);
        char* end = nullptr;
        const char* p = buf;
        while (*p == ' ') ++p;
        long v = strtol(p, &end, 10);
        while (end && *end == ' ') ++end;
        if (!*p || !end || *end) {
            AfxMessageBox("请输入一个整数。", MB_ICONEXCLAMATION);
            dx->Fail();
        }
        value = (int)v;
    } else {
        // Sixteen bytes hold the longest int, "-2147483648", and its terminator.
        char buf[16];
        wsprintfA(buf, "%d", value);
        ::SetWindowTextA(h, buf);
    }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    // Reuses the int parsing, so an entry of -1 is stored as 4294967295.
    int v = (int)value;
    DDX_Text(dx, id, v);
    value = (UINT)v;
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    // BM_GETCHECK can also return BST_INDETERMINATE (2).
    if (dx->m_bSaveAndValidate) value = (int)::SendMessageA(h, BM_GETCHECK, 0, 0);
    else ::SendMessageA(h, BM_SETCHECK, (WPARAM)value, 0);
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) value = (int)::SendMessageA(h, TBM_GETPOS, 0, 0);
    else ::SendMessageA(h, TBM_SETPOS, TRUE, (LPARAM)value);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    // Stays -1 when no button in the group is checked.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    // The group runs from this button to the next control with WS_GROUP.
    do {
        char cls[16] = "";
        ::GetClassNameA(h, cls, sizeof cls);
        // Non-button controls are skipped and do not count, so with radio, static, radio, radio
        // and the last one checked the value is 2.
        if (lstrcmpiA(cls, "Button") == 0) {
            if (dx->m_bSaveAndValidate) {
                if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
            } else {
                ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        h = ::GetWindow(h, GW_HWNDNEXT);
    } while (h && !(::GetWindowLongA(h, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    // CB_GETCURSEL yields CB_ERR (-1) when nothing is selected.
    if (dx->m_bSaveAndValidate) index = (int)::SendMessageA(h, CB_GETCURSEL, 0, 0);
    else ::SendMessageA(h, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        int n = ::GetWindowTextLengthA(h);
        char* p = value.GetBuffer(n + 1);
        ::GetWindowTextA(h, p, n + 1);
        value.ReleaseBuffer();
    } else {
        // Selects the first item whose text begins with value, and when none matches the text is
        // placed in the edit field.
        if (::SendMessageA(h, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(const char*)value) == CB_ERR)
            ::SetWindowTextA(h, value);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // A control already attached is not subclassed again on later UpdateData calls.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (h) control.SubclassWindow(h);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue)
{
    if (!dx->m_bSaveAndValidate) return;
    if (value < minValue || value > maxValue) {
        CString text;
        text.Format("请输入一个介于 %d 和 %d 之间的整数。", minValue, maxValue);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        dx->Fail();
    }
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bSaveAndValidate) {
        // Too-long text fails without a message box, while loading sets the control's text limit
        // instead.
        if (value.GetLength() > maxChars) dx->Fail();
    } else if (HWND h = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl)) {
        ::SendMessageA(h, EM_LIMITTEXT, (WPARAM)maxChars, 0);
    }
}
