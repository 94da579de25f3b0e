/*
 * Wraps the common controls and the standard list, combo and edit controls, turning their
 * message-based text and item calls into ones that return CString or fill caller buffers without
 * overrun. Some text reads size their buffer from the length the control reports, doubled for
 * double-byte text. Others double from kFirstBuffer up to kMaxBuffer until the answer clearly
 * fits. Caller buffers are filled through CopyBounded, which cuts at a whole character and
 * terminates whenever the buffer has room. Creation goes through CreateCommonControl, so the class
 * group is initialised through AfxInitCommonControls before the window is made.
 */
#include "Controls.h"
#include <vector>
#include <cstring>

namespace {
// Text reads that the control itself may cut short: try a buffer, and when the answer
// fills it, try a bigger one. Reads stop growing at 1 MB.
const int kFirstBuffer = 512;
// The growing reads try 512, 1024 and so on up to 1 MB, twelve sizes in all, before giving up with
// empty text.
const int kMaxBuffer = 1 << 20;

// Longest prefix of text (len bytes) that fits in max - 1 bytes without splitting a
// double-byte character.
int FitLength(const char* text, int len, int max)
{
    // Returns the byte count to copy and leaves one byte of max for the terminator. Text that
    // already fits is taken whole without scanning.
    if (max <= 0) return 0;
    if (len <= max - 1) return len;
    int pos = 0;
    while (pos < len) {
        // Steps one whole character at a time. With max 4 and text of two single bytes followed by
        // one double-byte character, the result is 2, not 3.
        int n = CharLen(text + pos);
        if (pos + n > max - 1) break;
        pos += n;
    }
    return pos;
}

// Length of a caller's text that is at most max bytes including a terminator, when max > 0
// (the text may then lack a terminator); the whole string otherwise.
int BoundedInputLength(const char* text, int max)
{
    if (!text) return 0;
    if (max <= 0) return (int)strlen(text);
    // Looks for a terminator only within max bytes. Without one, the text counts as max bytes,
    // which FitLength cuts to max - 1: five unterminated bytes with max 5 yield 4.
    const void* end = memchr(text, 0, (size_t)max);
    int len = end ? (int)((const char*)end - text) : max;
    return FitLength(text, len, max);
}

BOOL CreateCommonControl(CWnd* wnd, DWORD icc, const char* cls, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id)
{
    AfxInitCommonControls(icc);
    // The qualified call reaches CWnd's own Create rather than a control's override.
    return wnd->CWnd::Create(cls, nullptr, style, rect, parent, id);
}
}  // namespace

int CopyBounded(const char* text, int len, char* buffer, int max)
{
    if (!buffer || max <= 0) return 0;
    // Null text or a negative length gives an empty, terminated buffer.
    if (!text || len < 0) len = 0;
    int n = FitLength(text, len, max);
    if (n > 0) memcpy(buffer, text, (size_t)n);
    // The terminator always fits, because FitLength keeps n at most max - 1.
    buffer[n] = '\0';
    return n;
}

void AfxInitCommonControls(DWORD flags)
{
    static DWORD done = 0;
    // Returns at once when every requested group is already initialised.
    if ((done & flags) == flags) return;
    INITCOMMONCONTROLSEX icc = {sizeof icc, flags};
    // Groups are recorded only on success, so a failed group is tried again on the next call.
    if (::InitCommonControlsEx(&icc)) done |= flags;
}

// ---- CEdit ------------------------------------------------------------------------------

int CEdit::GetLine(int line, char* buffer, int max) const
{
    // Returns 0 and leaves the buffer untouched when there is no room at all.
    if (!buffer || max <= 0) return 0;
    CString text;
    int n = GetLine(line, text);
    return CopyBounded(text, n, buffer, max);
}

int CEdit::GetLine(int line, CString& text) const
{
    text.Empty();
    // A negative first-character index means the line does not exist, and the text stays empty.
    int first = LineIndex(line);
    if (first < 0) return 0;
    int len = LineLength(first);
    if (len <= 0) return 0;
    // EM_GETLINE takes the buffer size in its first WORD and writes no terminator. The
    // length may count characters, so leave room for double-byte text.
    int size = len * 2 + 2 > 0xFFFF ? 0xFFFF : len * 2 + 2;
    // One extra zero byte beyond size keeps the buffer terminated even if the control fills all of
    // it.
    std::vector<char> buf((size_t)size + 1, '\0');
    WORD cap = (WORD)size;
    memcpy(buf.data(), &cap, sizeof cap);
    int got = (int)SendMessage(EM_GETLINE, (WPARAM)line, (LPARAM)buf.data());
    if (got < 0) got = 0;
    // The returned count is clamped to the buffer so the CString never reads past it.
    if (got > size) got = size;
    text = CString(buf.data(), got);
    return text.GetLength();
}

// ---- CListBox / CComboBox ----------------------------------------------------------------

int CListBox::GetText(int index, CString& text) const
{
    text.Empty();
    int len = GetTextLen(index);
    if (len == LB_ERR) return LB_ERR;
    // The reported length may count characters rather than bytes: leave room for
    // double-byte text, because the copy itself is not bounded.
    std::vector<char> buf((size_t)len * 2 + 2, '\0');
    int got = (int)SendMessage(LB_GETTEXT, (WPARAM)index, (LPARAM)buf.data());
    if (got == LB_ERR) return LB_ERR;
    // strnlen stops at the buffer's end, so the length stays bounded even without a terminator.
    text = CString(buf.data(), (int)strnlen(buf.data(), buf.size()));
    return text.GetLength();
}

int CComboBox::GetLBText(int index, CString& text) const
{
    text.Empty();
    int len = GetLBTextLen(index);
    if (len == CB_ERR) return CB_ERR;
    std::vector<char> buf((size_t)len * 2 + 2, '\0');  // see CListBox::GetText
    int got = (int)SendMessage(CB_GETLBTEXT, (WPARAM)index, (LPARAM)buf.data());
    if (got == CB_ERR) return CB_ERR;
    text = CString(buf.data(), (int)strnlen(buf.data(), buf.size()));
    return text.GetLength();
}

int CComboBox::GetLBText(int index, char* buffer, int max) const
{
    CString text;
    int n = GetLBText(index, text);
    if (n == CB_ERR) {
        // On failure the caller's buffer still holds an empty string when it has room.
        if (buffer && max > 0) buffer[0] = '\0';
        return CB_ERR;
    }
    return CopyBounded(text, n, buffer, max);
}

// ---- CComboBoxEx ------------------------------------------------------------------------

BOOL CComboBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_USEREX_CLASSES, WC_COMBOBOXEXA, style, rect, parent, id);
}

CEdit* CComboBoxEx::GetEditCtrl() const
{
    return AfxControlFromHandle<CEdit>((HWND)SendMessage(CBEM_GETEDITCONTROL));
}

CComboBox* CComboBoxEx::GetComboBoxCtrl() const
{
    return AfxControlFromHandle<CComboBox>((HWND)SendMessage(CBEM_GETCOMBOCONTROL));
}

HIMAGELIST CComboBoxEx::SetImageList(CImageList* list)
{
    return (HIMAGELIST)SendMessage(CBEM_SETIMAGELIST, 0, (LPARAM)list->GetSafeHandle());
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEMA* item)
{
    if (!item) return -1;
    // Works on a copy, so the caller's structure, including its text pointer, is not changed.
    COMBOBOXEXITEMA copy = *item;
    CString text;
    // Null text and the callback marker are passed through as they are, and only real text is
    // copied.
    if ((copy.mask & CBEIF_TEXT) && copy.pszText && copy.pszText != LPSTR_TEXTCALLBACKA) {
        // A positive cchTextMax bounds how far the caller's text is read; zero or less reads up to
        // the terminator.
        text = CString(copy.pszText, BoundedInputLength(copy.pszText, copy.cchTextMax));
        copy.pszText = (LPSTR)(const char*)text;
        // The copy's size now matches the bounded text plus its terminator.
        copy.cchTextMax = text.GetLength() + 1;
    }
    return (int)SendMessage(CBEM_INSERTITEMA, 0, (LPARAM)&copy);
}

BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEMA* item)
{
    if (!item) return FALSE;
    COMBOBOXEXITEMA copy = *item;
    CString text;
    if ((copy.mask & CBEIF_TEXT) && copy.pszText && copy.pszText != LPSTR_TEXTCALLBACKA) {
        text = CString(copy.pszText, BoundedInputLength(copy.pszText, copy.cchTextMax));
        copy.pszText = (LPSTR)(const char*)text;
        copy.cchTextMax = text.GetLength() + 1;
    }
    return (BOOL)SendMessage(CBEM_SETITEMA, 0, (LPARAM)&copy);
}

BOOL CComboBoxEx::GetItemText(int index, CString& text) const
{
    text.Empty();
    // Indices from -1 to GetCount() - 1 are passed on to the control, and any other index fails at
    // once.
    if (index < -1 || index >= GetCount()) return FALSE;
    // The control's own cut of a long text differs between versions (some leave the buffer
    // unterminated), so read into a buffer that is clearly large enough.
    for (int size = kFirstBuffer; size <= kMaxBuffer; size *= 2) {
        // The extra zero byte past size keeps the buffer terminated even if the control fills all
        // cchTextMax bytes.
        std::vector<char> buf((size_t)size + 1, '\0');
        COMBOBOXEXITEMA it = {};
        it.mask = CBEIF_TEXT;
        it.iItem = index;
        it.pszText = buf.data();
        it.cchTextMax = size;
        BOOL ok = (BOOL)SendMessage(CBEM_GETITEMA, 0, (LPARAM)&it);
        int len = (int)strnlen(buf.data(), (size_t)size);
        // A read counts as complete only when at least two bytes are left. With size 512, text of
        // 509 bytes or less is taken, and longer text is read again at 1024.
        if (ok && len < size - 2) {
            text = CString(buf.data(), len);
            return TRUE;
        }
        // A failing call that returns no text is abandoned only from 64 KB onward, so smaller
        // failing reads are retried with a larger buffer first.
        if (!ok && len == 0 && size >= 64 * 1024) return FALSE;
    }
    return FALSE;
}

BOOL CComboBoxEx::GetItem(COMBOBOXEXITEMA* item) const
{
    if (!item) return FALSE;
    COMBOBOXEXITEMA copy = *item;
    UINT wantText = copy.mask & CBEIF_TEXT;
    // The first request leaves out the text, so the control never writes into the caller's buffer
    // itself. When text was the only field asked for, that message is skipped.
    copy.mask &= ~CBEIF_TEXT;
    copy.pszText = nullptr;
    copy.cchTextMax = 0;
    if (copy.mask && !SendMessage(CBEM_GETITEMA, 0, (LPARAM)&copy)) return FALSE;
    if (wantText) {
        CString text;
        // Text is read through GetItemText and copied only into a caller buffer that has room. A
        // failed text read fails the whole call.
        if (!GetItemText((int)item->iItem, text)) return FALSE;
        if (item->pszText && item->cchTextMax > 0) CopyBounded(text, text.GetLength(), item->pszText, item->cchTextMax);
    }
    // Give back what was read, keeping the caller's text buffer and size.
    copy.mask = item->mask;
    copy.pszText = item->pszText;
    copy.cchTextMax = item->cchTextMax;
    *item = copy;
    return TRUE;
}

DWORD_PTR CComboBoxEx::GetItemData(int index) const
{
    COMBOBOXEXITEMA it = {};
    it.mask = CBEIF_LPARAM;
    it.iItem = index;
    // A failed read returns 0, the same value as item data of 0.
    return SendMessage(CBEM_GETITEMA, 0, (LPARAM)&it) ? (DWORD_PTR)it.lParam : 0;
}

int CComboBoxEx::SetItemData(int index, DWORD_PTR data)
{
    COMBOBOXEXITEMA it = {};
    it.mask = CBEIF_LPARAM;
    it.iItem = index;
    it.lParam = (LPARAM)data;
    // Returns 0 on success and CB_ERR on failure.
    return SendMessage(CBEM_SETITEMA, 0, (LPARAM)&it) ? 0 : CB_ERR;
}

// ---- CListCtrl --------------------------------------------------------------------------

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_LISTVIEW_CLASSES, WC_LISTVIEWA, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int col, const char* heading, int format, int width, int subItem)
{
    LVCOLUMNA c = {};
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.fmt = format;
    c.pszText = (LPSTR)(heading ? heading : "");
    // A width or subitem of -1 leaves that field out of the mask.
    if (width != -1) { c.mask |= LVCF_WIDTH; c.cx = width; }
    if (subItem != -1) { c.mask |= LVCF_SUBITEM; c.iSubItem = subItem; }
    return (int)SendMessage(LVM_INSERTCOLUMNA, (WPARAM)col, (LPARAM)&c);
}

int CListCtrl::InsertItem(int index, const char* text, int image)
{
    LVITEMA it = {};
    // A negative image leaves the image flag out, so the item is inserted without one.
    it.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    it.iItem = index;
    it.pszText = (LPSTR)(text ? text : "");
    it.iImage = image;
    return InsertItem(&it);
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text)
{
    LVITEMA it = {};
    // The item index travels in wParam, and only iSubItem and pszText of the structure are used.
    it.iSubItem = subItem;
    it.pszText = (LPSTR)(text ? text : "");
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, (WPARAM)index, (LPARAM)&it);
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    for (int size = kFirstBuffer; size <= kMaxBuffer; size *= 2) {
        std::vector<char> buf((size_t)size, '\0');
        LVITEMA it = {};
        it.iSubItem = subItem;
        it.pszText = buf.data();
        it.cchTextMax = size;
        // The message returns the number of characters copied.
        int n = (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)index, (LPARAM)&it);
        int len = (int)strnlen(buf.data(), (size_t)size);
        // Both the returned count and the measured length must leave two spare bytes. Otherwise
        // the buffer doubles, and past 1 MB the text comes back empty.
        if (n < size - 2 && len < size - 2) return CString(buf.data(), len);
    }
    return CString();
}

int CListCtrl::GetItemText(int index, int subItem, char* buffer, int max) const
{
    CString text = GetItemText(index, subItem);
    return CopyBounded(text, text.GetLength(), buffer, max);
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMA it = {};
    it.mask = LVIF_PARAM;
    it.iItem = index;
    // Returns 0 when the item cannot be read.
    return GetItem(&it) ? (DWORD_PTR)it.lParam : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMA it = {};
    it.mask = LVIF_PARAM;
    it.iItem = index;
    it.lParam = (LPARAM)data;
    return SetItem(&it);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMA it = {};
    it.state = state;
    // Only the bits in mask change, so mask LVIS_SELECTED with state 0 clears the selection alone.
    it.stateMask = mask;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)index, (LPARAM)&it);
}

int CListCtrl::HitTest(POINT pt, UINT* flags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    // Both the index and the flags come from the LVHITTESTINFO overload, and flags is optional.
    int index = HitTest(&info);
    if (flags) *flags = info.flags;
    return index;
}

CEdit* CListCtrl::EditLabel(int index)
{
    return AfxControlFromHandle<CEdit>((HWND)SendMessage(LVM_EDITLABELA, (WPARAM)index));
}

CEdit* CListCtrl::GetEditControl() const
{
    return AfxControlFromHandle<CEdit>((HWND)SendMessage(LVM_GETEDITCONTROL));
}

CImageList* CListCtrl::CreateDragImage(int index, POINT* upperLeft)
{
    POINT pt = {0, 0};
    // pt receives the upper-left corner of the image, which is handed on only when an image was
    // made.
    HIMAGELIST h = (HIMAGELIST)SendMessage(LVM_CREATEDRAGIMAGE, (WPARAM)index, (LPARAM)&pt);
    if (!h) return nullptr;
    if (upperLeft) *upperLeft = pt;
    // The caller owns the returned object, which holds the new image-list handle.
    CImageList* list = new CImageList;
    list->Attach(h);
    return list;
}

HIMAGELIST CListCtrl::SetImageList(CImageList* list, int which)
{
    return (HIMAGELIST)SendMessage(LVM_SETIMAGELIST, (WPARAM)which, (LPARAM)list->GetSafeHandle());
}

BOOL CListCtrl::GetItemRect(int index, RECT* rc, UINT code) const
{
    if (!rc) return FALSE;
    // LVM_GETITEMRECT reads from left which part of the item to measure, so code must be stored
    // there before the call.
    rc->left = (LONG)code;
    return (BOOL)SendMessage(LVM_GETITEMRECT, (WPARAM)index, (LPARAM)rc);
}

// ---- CTreeCtrl --------------------------------------------------------------------------

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_TREEVIEW_CLASSES, WC_TREEVIEWA, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM param, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA ins = {};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = mask;
    // The mask decides which fields the control reads. The overloads below turn null text into an
    // empty string before calling this one.
    ins.item.pszText = (LPSTR)text;
    ins.item.iImage = image;
    ins.item.iSelectedImage = selectedImage;
    ins.item.state = state;
    ins.item.stateMask = stateMask;
    ins.item.lParam = param;
    return InsertItem(&ins);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text ? text : "", 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text ? text : "", image, selectedImage, 0, 0, 0,
                      parent, after);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    for (int size = kFirstBuffer; size <= kMaxBuffer; size *= 2) {
        std::vector<char> buf((size_t)size, '\0');
        TVITEMA it = {};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buf.data();
        it.cchTextMax = size;
        // A failed read gives empty text.
        if (!GetItem(&it)) return CString();
        // A callback item can answer with its own pointer instead of filling the buffer.
        const char* p = it.pszText && it.pszText != LPSTR_TEXTCALLBACKA ? it.pszText : buf.data();
        // A pointer other than the buffer is the item's own text and is copied up to its
        // terminator.
        if (p != buf.data()) return CString(p);
        int len = (int)strnlen(buf.data(), (size_t)size);
        // The same two-byte margin as the other growing reads decides whether to retry with a
        // larger buffer.
        if (len < size - 2) return CString(buf.data(), len);
    }
    return CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text)
{
    TVITEMA it = {};
    it.mask = TVIF_TEXT;
    it.hItem = item;
    it.pszText = (LPSTR)(text ? text : "");
    return SetItem(&it);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMA it = {};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    return GetItem(&it) ? (DWORD_PTR)it.lParam : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEMA it = {};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    it.lParam = (LPARAM)data;
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    TVITEMA it = {};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    if (!GetItem(&it)) return FALSE;
    image = it.iImage;
    selectedImage = it.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TVITEMA it = {};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    it.iImage = image;
    it.iSelectedImage = selectedImage;
    return SetItem(&it);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEMA it = {};
    it.mask = TVIF_STATE;
    it.hItem = item;
    it.state = state;
    it.stateMask = mask;
    return SetItem(&it);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEMA it = {};
    it.mask = TVIF_CHILDREN;
    it.hItem = item;
    // Any non-zero child count counts as having children.
    return GetItem(&it) && it.cChildren != 0;
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* flags) const
{
    TVHITTESTINFO info = {};
    info.pt = pt;
    HTREEITEM h = HitTest(&info);
    if (flags) *flags = info.flags;
    return h;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    return AfxControlFromHandle<CEdit>((HWND)SendMessage(TVM_EDITLABELA, 0, (LPARAM)item));
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return AfxControlFromHandle<CEdit>((HWND)SendMessage(TVM_GETEDITCONTROL));
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item)
{
    HIMAGELIST h = (HIMAGELIST)SendMessage(TVM_CREATEDRAGIMAGE, 0, (LPARAM)item);
    if (!h) return nullptr;
    CImageList* list = new CImageList;
    list->Attach(h);
    return list;
}

HIMAGELIST CTreeCtrl::SetImageList(CImageList* list, int which)
{
    return (HIMAGELIST)SendMessage(TVM_SETIMAGELIST, (WPARAM)which, (LPARAM)list->GetSafeHandle());
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rc, BOOL textOnly) const
{
    if (!rc) return FALSE;
    *(HTREEITEM*)rc = item;  // TVM_GETITEMRECT takes the item in the rectangle
    // textOnly chooses the bounds of the text instead of the whole row.
    return (BOOL)SendMessage(TVM_GETITEMRECT, textOnly, (LPARAM)rc);
}

// ---- CTabCtrl ---------------------------------------------------------------------------

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_TAB_CLASSES, WC_TABCONTROLA, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, const char* text, int image)
{
    TCITEMA it = {};
    it.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
    it.pszText = (LPSTR)(text ? text : "");
    it.iImage = image;
    return InsertItem(index, &it);
}

SIZE CTabCtrl::SetItemSize(SIZE size)
{
    DWORD old = (DWORD)SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    // The old size comes back packed, with the width in the low word and the height in the high
    // word.
    return SIZE{LOWORD(old), HIWORD(old)};
}

HIMAGELIST CTabCtrl::SetImageList(CImageList* list)
{
    return (HIMAGELIST)SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)list->GetSafeHandle());
}

// ---- CToolTipCtrl -----------------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    AfxInitCommonControls(ICC_BAR_CLASSES);
    // WS_EX_TOPMOST at creation and HWND_TOPMOST afterwards both keep the tip above other windows.
    if (!CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, parent->GetSafeHwnd(), nullptr))
        return FALSE;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

namespace {
void FillToolInfo(TTTOOLINFOA& ti, HWND wnd, UINT_PTR id)
{
    memset(&ti, 0, sizeof ti);
    // Every tool call zeroes the structure and uses the same size, so hwnd and uId together name
    // the tool.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = wnd;
    ti.uId = id;
}
}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const RECT* rect, UINT_PTR id)
{
    HWND h = wnd->GetSafeHwnd();
    if (!h) return FALSE;
    TTTOOLINFOA ti;
    FillToolInfo(ti, h, id);
    // TTF_SUBCLASS lets the tooltip watch the tool window's mouse messages itself.
    ti.uFlags = TTF_SUBCLASS;
    ti.hinst = AfxGetResourceHandle();
    // Null text makes the tooltip ask for its text through a notification when the tip shows.
    ti.lpszText = (LPSTR)(text ? text : LPSTR_TEXTCALLBACKA);
    // Without a rectangle, the tool covers the window's whole client area.
    if (rect) ti.rect = *rect;
    else ::GetClientRect(h, &ti.rect);
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(const TTTOOLINFOA* info)
{
    if (!info) return FALSE;
    TTTOOLINFOA ti = *info;
    // A zero or too-large size is replaced, so the control is never told of a larger structure
    // than the copy holds.
    if (ti.cbSize == 0 || ti.cbSize > TTTOOLINFOA_V2_SIZE) ti.cbSize = TTTOOLINFOA_V2_SIZE;
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    TTTOOLINFOA ti;
    FillToolInfo(ti, wnd->GetSafeHwnd(), id);
    SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR id)
{
    TTTOOLINFOA ti;
    FillToolInfo(ti, wnd->GetSafeHwnd(), id);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPSTR)(text ? text : LPSTR_TEXTCALLBACKA);
    SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, const RECT* rect)
{
    if (!rect) return;
    TTTOOLINFOA ti;
    FillToolInfo(ti, wnd->GetSafeHwnd(), id);
    ti.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::GetToolInfo(TTTOOLINFOA* info, CWnd* wnd, UINT_PTR id) const
{
    if (!info) return FALSE;
    // The text is not asked for: the control would copy it into an unsized buffer.
    FillToolInfo(*info, wnd->GetSafeHwnd(), id);
    return (BOOL)SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)info);
}

// ---- Small controls ---------------------------------------------------------------------

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_PROGRESS_CLASS, PROGRESS_CLASSA, style, rect, parent, id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE r = {0, 0};
    // With wParam TRUE the control reports its limits, and both limits are read from the PBRANGE
    // it fills.
    SendMessage(PBM_GETRANGE, TRUE, (LPARAM)&r);
    lower = r.iLow;
    upper = r.iHigh;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_UPDOWN_CLASS, UPDOWN_CLASSA, style, rect, parent, id);
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_BAR_CLASSES, TRACKBAR_CLASSA, style, rect, parent, id);
}

BOOL CHotKeyCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_HOTKEY_CLASS, HOTKEY_CLASSA, style, rect, parent, id);
}

// ---- CImageList -------------------------------------------------------------------------

BOOL CImageList::Attach(HIMAGELIST h)
{
    if (!h) return FALSE;
    // Attaching the handle already held does nothing, so that handle is not destroyed.
    if (h == m_hImageList) return TRUE;
    // Any other held list is destroyed first, since the object owns the handle it holds.
    DeleteImageList();
    m_hImageList = h;
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    // Returns FALSE when no list is held. The handle is cleared even when the destroy fails.
    if (!m_hImageList) return FALSE;
    BOOL ok = ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return ok;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // A failed create yields a null handle, which Attach rejects, leaving any earlier list in
    // place.
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), cx, grow, mask,
                                       IMAGE_BITMAP, 0));
}

BOOL CImageList::Create(const char* bitmapName, int cx, int grow, COLORREF mask)
{
    if (!bitmapName) return FALSE;
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), bitmapName, cx, grow, mask, IMAGE_BITMAP, 0));
}

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    // Returns -1 without a list or a bitmap. A null mask adds the image without a mask.
    if (!m_hImageList || !image || !image->m_hObject) return -1;
    return ImageList_Add(m_hImageList, (HBITMAP)image->m_hObject, mask ? (HBITMAP)mask->m_hObject : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask)
{
    if (!image) return -1;
    return Add((HBITMAP)image->m_hObject, mask);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask)
{
    if (!m_hImageList || !image || !image->m_hObject) return FALSE;
    return ImageList_Replace(m_hImageList, index, (HBITMAP)image->m_hObject,
                             mask ? (HBITMAP)mask->m_hObject : nullptr);
}

// ---- Bar controls -----------------------------------------------------------------------

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CreateCommonControl(this, ICC_BAR_CLASSES, TOOLBARCLASSNAMEA, style, rect, parent, id)) return FALSE;
    // The toolbar is told the TBBUTTON size before any buttons are added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CReBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_COOL_CLASSES, REBARCLASSNAMEA, style, rect, parent, id);
}

namespace {
REBARBANDINFOA BandInfoCopy(const REBARBANDINFOA* info)
{
    REBARBANDINFOA copy = *info;
    // Sizes above AFX_REBARBANDINFO_SIZE are clamped to it, and zero is replaced with it.
    if (copy.cbSize == 0 || copy.cbSize > AFX_REBARBANDINFO_SIZE) copy.cbSize = AFX_REBARBANDINFO_SIZE;
    return copy;
}
}  // namespace

BOOL CReBarCtrl::InsertBand(int index, REBARBANDINFOA* info)
{
    if (!info) return FALSE;
    REBARBANDINFOA copy = BandInfoCopy(info);
    return (BOOL)SendMessage(RB_INSERTBANDA, (WPARAM)index, (LPARAM)&copy);
}

BOOL CReBarCtrl::GetBandInfo(int index, REBARBANDINFOA* info) const
{
    if (!info) return FALSE;
    REBARBANDINFOA copy = BandInfoCopy(info);
    UINT callerSize = info->cbSize;
    BOOL ok = (BOOL)SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&copy);
    if (ok) {
        // The caller's own cbSize is put back, so only the band fields change.
        copy.cbSize = callerSize;
        *info = copy;
    }
    return ok;
}

BOOL CReBarCtrl::SetBandInfo(int index, REBARBANDINFOA* info)
{
    if (!info) return FALSE;
    REBARBANDINFOA copy = BandInfoCopy(info);
    return (BOOL)SendMessage(RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&copy);
}

BOOL CStatusBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateCommonControl(this, ICC_BAR_CLASSES, STATUSCLASSNAMEA, style, rect, parent, id);
}

int CStatusBarCtrl::GetTextLength(int pane, int* type) const
{
    // The answer packs the length in the low word and the drawing type in the high word.
    DWORD r = (DWORD)SendMessage(SB_GETTEXTLENGTHA, (WPARAM)pane);
    if (type) *type = (int)HIWORD(r);
    return (int)LOWORD(r);
}

CString CStatusBarCtrl::GetText(int pane, int* type) const
{
    int kind = 0;
    int len = GetTextLength(pane, &kind);
    if (type) *type = kind;
    if (kind & SBT_OWNERDRAW) return CString();  // the pane holds a value, not text
    // The copy is not bounded and the length may count characters: room for double bytes.
    std::vector<char> buf((size_t)len * 2 + 2, '\0');
    SendMessage(SB_GETTEXTA, (WPARAM)pane, (LPARAM)buf.data());
    // strnlen keeps the length within the buffer.
    return CString(buf.data(), (int)strnlen(buf.data(), buf.size()));
}
