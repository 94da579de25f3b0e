// Common-control wrappers: a CWnd per control with thin SendMessage helpers. Each Create
// makes a child of the control's own window class. Text read back from a control is
// always bounded by the caller's buffer, or returned whole as a CString.
#pragma once
#include "Wnd.h"
#include "Gdi.h"
#include <commctrl.h>

// Makes sure the common-control classes in flags (ICC_*) are registered.
void AfxInitCommonControls(DWORD flags);
// Copies len bytes of text into a caller's buffer of max bytes: cut without splitting a
// double-byte character, always terminated when max > 0; answers the bytes copied.
int CopyBounded(const char* text, int len, char* buffer, int max);

// Child windows whose type the caller knows (a combo's edit box, a tree's label editor).
// The object is the permanent one when the program has one, else a temporary wrapper.
template <class T>
inline T* AfxControlFromHandle(HWND h)
{
    return static_cast<T*>(CWnd::FromHandle(h));
}

class CImageList;
class CEdit;

class CButton : public CWnd
{
public:
    using CWnd::Create;
    // The using-declaration keeps CWnd's own Create overloads callable, since declaring a Create
    // here would otherwise hide them; this overload only fixes the window class name to BUTTON,
    // and push buttons, check boxes and radio buttons differ only by the style bits passed in.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    { return CWnd::Create("BUTTON", caption, style, rect, parent, id); }
    // BM_GETCHECK answers BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2); the last
    // only for three-state styles.
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, (WPARAM)check); }
    // The state word combines the check value with highlight and focus bits, so test single bits
    // rather than comparing the whole value.
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, (WPARAM)highlight); }
    // Button type and BS_* flags live in the low word of the window style, so the mask drops the
    // WS_* bits; e.g. style 0x50010003 (child, visible, tab stop, auto check box) gives 0x0003.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // BM_SETIMAGE answers the previous image of that type, or null; the picture is drawn only when
    // the button has the BS_ICON or BS_BITMAP style.
    HICON SetIcon(HICON icon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon); }
    HBITMAP SetBitmap(HBITMAP bmp) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp); }
};

class CStatic : public CWnd
{
public:
    using CWnd::Create;
    // The id default lets labels that are never looked up omit it, so several labels may share one
    // id.
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    { return CWnd::Create("STATIC", text, style, rect, parent, id); }
    // STM_SETICON carries the icon in wParam, unlike STM_SETIMAGE below, which carries the image
    // type in wParam and the handle in lParam; both answer the previous image.
    HICON SetIcon(HICON icon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)icon); }
    HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON); }
    HBITMAP SetBitmap(HBITMAP bmp) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP); }
};

class CEdit : public CWnd
{
public:
    using CWnd::Create;
    // No window text is passed, so the edit box starts empty; set text afterwards through CWnd.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    { return CWnd::Create("EDIT", nullptr, style, rect, parent, id); }
    // EM_SETLIMITTEXT and EM_LIMITTEXT are the same message; a limit of 0 selects the control's
    // largest allowed length.
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, (WPARAM)max); }
    UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
    // The packed form holds the start in the low word and the end in the high word, so offsets
    // above 65535 are cut; the reference overload below returns full 32-bit offsets.
    DWORD GetSel() const { return (DWORD)SendMessage(EM_GETSEL); }
    void GetSel(int& start, int& end) const { SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end); }
    // Start 0 with end -1 selects all text, and start -1 removes the selection; the extra
    // EM_SCROLLCARET brings the caret into view unless noScroll is set.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    { SendMessage(EM_SETSEL, (WPARAM)start, (LPARAM)end); if (!noScroll) SendMessage(EM_SCROLLCARET); }
    // Unpacks the DWORD that GetSel() returns; the casts to short turn a high word of 0xFFFF into
    // -1, so a packed (0, 0xFFFF) still means "select all" when passed back.
    void SetSel(DWORD selection, BOOL noScroll = FALSE) { SetSel((short)LOWORD(selection), (short)HIWORD(selection), noScroll); }
    // A null text is sent as an empty string, so the call then deletes the selection instead of
    // handing the control a null pointer.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)(text ? text : "")); }
    void ScrollCaret() { SendMessage(EM_SCROLLCARET); }
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    // An index of -1 asks for the line holding the caret, or the start of the selection.
    int LineFromChar(int index = -1) const { return (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)index); }
    // Answers the character offset where the line starts; -1 means the caret's line, and a line
    // past the end gives -1.
    int LineIndex(int line = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)line); }
    int LineLength(int index = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)index); }
    // Copies line number `line` into buffer (at most max bytes with the terminator) and
    // returns the bytes copied. The buffer is always terminated.
    int GetLine(int line, char* buffer, int max) const;
    int GetLine(int line, CString& text) const;
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    // The modify flag is the one the control sets on each user edit; clear it after saving so
    // GetModify reports only later changes.
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, readOnly); }
    // Passing through BYTE stops a char above 127 from being sign-extended: '\xB7' is -73 as a
    // signed char and would otherwise become a WPARAM with every high bit set; 0 removes the mask.
    void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, (WPARAM)(BYTE)ch); }
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    // Cut, Copy and Paste go through the clipboard and act on the current selection; Clear deletes
    // the selection without touching the clipboard.
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};

// Wraps the standard LISTBOX class; items are addressed by zero-based index, and most calls answer
// LB_ERR (-1) for an index out of range.
class CListBox : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    { return CWnd::Create("LISTBOX", nullptr, style, rect, parent, id); }
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    // Answers the zero-based index where the item landed, which with LBS_SORT need not be the end,
    // or LB_ERR/LB_ERRSPACE on failure; null text is sent as an empty string.
    int AddString(const char* text) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)(text ? text : "")); }
    // Index -1 appends; unlike AddString, the item is placed at index even in a sorted box.
    int InsertString(int index, const char* text) { return (int)SendMessage(LB_INSERTSTRING, (WPARAM)index, (LPARAM)(text ? text : "")); }
    // Answers the number of items left, so a loop deleting from the front can stop when it reaches
    // zero.
    int DeleteString(int index) { return (int)SendMessage(LB_DELETESTRING, (WPARAM)index); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // Answers LB_ERR when nothing is selected; in a multiple-selection box it reports the focus
    // item instead, so use GetSel or GetSelCount there.
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    // Meant for single-selection boxes; -1 clears the selection, and LB_ERR is also returned in
    // that case.
    int SetCurSel(int index) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)index); }
    int GetSel(int index) const { return (int)SendMessage(LB_GETSEL, (WPARAM)index); }
    // Note the order: the select flag travels in wParam and the index in lParam, and index -1
    // selects or clears every item of a multiple-selection box.
    int SetSel(int index, BOOL select = TRUE) { return (int)SendMessage(LB_SETSEL, select, (LPARAM)index); }
    int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
    int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
    int SetTopIndex(int index) { return (int)SendMessage(LB_SETTOPINDEX, (WPARAM)index); }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(LB_SETITEMDATA, (WPARAM)index, (LPARAM)data); }
    // The length excludes the terminator, so a buffer needs GetTextLen(i) + 1 bytes.
    int GetTextLen(int index) const { return (int)SendMessage(LB_GETTEXTLEN, (WPARAM)index); }
    // The item's whole text; LB_ERR for a bad index.
    int GetText(int index, CString& text) const;
    // startAfter -1 searches from the top; the search wraps past the end and matches a
    // case-insensitive prefix, while FindStringExact below needs the whole text to match.
    int FindString(int startAfter, const char* text) const { return (int)SendMessage(LB_FINDSTRING, (WPARAM)startAfter, (LPARAM)text); }
    int FindStringExact(int startAfter, const char* text) const { return (int)SendMessage(LB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text); }
    // Selects the first item whose text starts with text and scrolls it into view; answers its
    // index or LB_ERR.
    int SelectString(int startAfter, const char* text) { return (int)SendMessage(LB_SELECTSTRING, (WPARAM)startAfter, (LPARAM)text); }
    int GetItemRect(int index, RECT* rc) const { return (int)SendMessage(LB_GETITEMRECT, (WPARAM)index, (LPARAM)rc); }
};

// Wraps the standard COMBOBOX class; item calls mirror CListBox and answer CB_ERR (-1) for a bad
// index.
class CComboBox : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    { return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id); }
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    // Like the list box, a null text is sent as an empty string and the answer is the new item's
    // index, which in a sorted combo need not be last.
    int AddString(const char* text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)(text ? text : "")); }
    int InsertString(int index, const char* text) { return (int)SendMessage(CB_INSERTSTRING, (WPARAM)index, (LPARAM)(text ? text : "")); }
    int DeleteString(int index) { return (int)SendMessage(CB_DELETESTRING, (WPARAM)index); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // Answers CB_ERR when no list item is selected, even if the edit box holds typed text.
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // -1 clears the selection and the edit box text.
    int SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)index); }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)index, (LPARAM)data); }
    // The length excludes the terminator; size a buffer as GetLBTextLen(i) + 1.
    int GetLBTextLen(int index) const { return (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)index); }
    // The item's whole text; CB_ERR for a bad index.
    int GetLBText(int index, CString& text) const;
    // At most max bytes with the terminator; never splits a double-byte character.
    int GetLBText(int index, char* buffer, int max) const;
    int FindString(int startAfter, const char* text) const { return (int)SendMessage(CB_FINDSTRING, (WPARAM)startAfter, (LPARAM)text); }
    int FindStringExact(int startAfter, const char* text) const { return (int)SendMessage(CB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text); }
    int SelectString(int startAfter, const char* text) { return (int)SendMessage(CB_SELECTSTRING, (WPARAM)startAfter, (LPARAM)text); }
    // Dropping down has an effect only for CBS_DROPDOWN and CBS_DROPDOWNLIST styles.
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    // Limits text typed into the edit box; 0 selects the largest allowed length, and a
    // CBS_DROPDOWNLIST combo has no edit box to limit.
    BOOL LimitText(int max) { return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)max); }
    // Start offset in the low word, end offset in the high word, as with the edit control's packed
    // GetSel.
    DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
    // MAKELPARAM packs both offsets into 16-bit words in lParam; a start of -1 removes the
    // selection and an end of -1 selects to the end of the text.
    BOOL SetEditSel(int start, int end) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
    // Index -1 addresses the height of the selection field instead of a list item.
    int GetItemHeight(int index) const { return (int)SendMessage(CB_GETITEMHEIGHT, (WPARAM)index); }
    int SetItemHeight(int index, UINT height) { return (int)SendMessage(CB_SETITEMHEIGHT, (WPARAM)index, (LPARAM)height); }
    int SetDroppedWidth(UINT width) { return (int)SendMessage(CB_SETDROPPEDWIDTH, width); }
    // The rectangle of the dropped-down list, in screen coordinates.
    void GetDroppedControlRect(RECT* rc) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)rc); }
};

// The extended combo box (images beside the items). Item text passed in or out is bounded
// by the item's cchTextMax: a read never writes past it and always terminates, and a
// write never reads past it, so fixed buffers of any size are safe.
class CComboBoxEx : public CComboBox
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Only bits set in mask change; a mask of 0 makes style replace all extended styles. The
    // previous extended styles are returned.
    DWORD SetExtendedStyle(DWORD mask, DWORD style) { return (DWORD)SendMessage(CBEM_SETEXTENDEDSTYLE, mask, style); }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(CBEM_GETEXTENDEDSTYLE); }
    CEdit* GetEditCtrl() const;
    CComboBox* GetComboBoxCtrl() const;
    HIMAGELIST SetImageList(CImageList* list);
    HIMAGELIST GetImageList() const { return (HIMAGELIST)SendMessage(CBEM_GETIMAGELIST); }
    int InsertItem(const COMBOBOXEXITEMA* item);
    // Fills the fields named in item->mask; the text is cut to cchTextMax - 1 bytes.
    BOOL GetItem(COMBOBOXEXITEMA* item) const;
    BOOL SetItem(const COMBOBOXEXITEMA* item);
    // The whole text of an item (-1: the edit box).
    BOOL GetItemText(int index, CString& text) const;
    // Answers the number of items left, or CB_ERR.
    int DeleteItem(int index) { return (int)SendMessage(CBEM_DELETEITEM, (WPARAM)index); }
    // Meaningful only when the control has an edit box; reports whether the user has typed in it
    // since the last check.
    BOOL HasEditChanged() const { return (BOOL)SendMessage(CBEM_HASEDITCHANGED); }
    // These hide CComboBox's non-virtual item-data members, so a call made through a CComboBox
    // pointer reaches the base versions instead.
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
};

// Wraps the list-view control; items are addressed by zero-based index, sub-item 0 is the item
// itself and columns above 0 are its sub-items.
class CListCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // wParam 0 is the mask, which makes style replace every extended style at once; the previous
    // extended styles are returned, so OR in the old value to add one.
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    int InsertColumn(int col, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int col) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)col); }
    int GetColumnWidth(int col) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)col); }
    // The width travels in the low word of lParam; a column index outside the columns present
    // makes the call fail.
    BOOL SetColumnWidth(int col, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)col, MAKELPARAM(cx, 0)); }
    HWND GetHeaderCtrl() const { return (HWND)SendMessage(LVM_GETHEADER); }
    // A null item answers -1 without touching the control; otherwise the answer is the new item's
    // index, or -1.
    int InsertItem(const LVITEMA* item) { return item ? (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)item) : -1; }
    int InsertItem(int index, const char* text, int image = -1);
    BOOL DeleteItem(int index) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)index); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
    // The caller fills mask, iItem and iSubItem, plus pszText and cchTextMax when asking for text;
    // a null item answers FALSE.
    BOOL GetItem(LVITEMA* item) const { return item ? (BOOL)SendMessage(LVM_GETITEMA, 0, (LPARAM)item) : FALSE; }
    BOOL SetItem(const LVITEMA* item) { return item ? (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)item) : FALSE; }
    BOOL SetItemText(int index, int subItem, const char* text);
    CString GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, char* buffer, int max) const;
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    // Only the bits in mask are returned, e.g. LVIS_SELECTED | LVIS_FOCUSED.
    UINT GetItemState(int index, UINT mask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, (WPARAM)index, mask); }
    BOOL SetItemState(int index, UINT state, UINT mask);
    // The check box of LVS_EX_CHECKBOXES (state image 2 = checked).
    BOOL GetCheck(int index) const { return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    // INDEXTOSTATEIMAGEMASK(2) is 0x2000; the mask limits the change to the state-image bits, so
    // selection and focus are left alone.
    BOOL SetCheck(int index, BOOL check = TRUE) { return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    // start -1 begins before the first item; to visit each selected item call GetNextItem(-1,
    // LVNI_SELECTED), then pass each answer back as start until -1 is returned.
    int GetNextItem(int start, int flags) const { return (int)SendMessage(LVM_GETNEXTITEM, (WPARAM)start, MAKELPARAM(flags, 0)); }
    UINT GetSelectedCount() const { return (UINT)SendMessage(LVM_GETSELECTEDCOUNT); }
    // With partialOK TRUE, a partly visible item counts as visible and no scrolling happens.
    BOOL EnsureVisible(int index, BOOL partialOK) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)index, partialOK); }
    int HitTest(POINT pt, UINT* flags = nullptr) const;
    // The caller fills info->pt in client coordinates; the answer is the item index or -1, and
    // info->flags tells which part was hit.
    int HitTest(LVHITTESTINFO* info) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)info); }
    // Like HitTest, and also fills iSubItem with the column under the point.
    int SubItemHitTest(LVHITTESTINFO* info) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)info); }
    CEdit* EditLabel(int index);
    CEdit* GetEditControl() const;
    // A new image list (the caller deletes it), or null.
    CImageList* CreateDragImage(int index, POINT* upperLeft);
    // Note the order: the caller's data travels in wParam and the compare function in lParam. The
    // function receives the lParam values of two items, not their indexes, and answers negative,
    // zero or positive.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) { return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)data, (LPARAM)compare); }
    // which is LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE; the handle answered is the previous list
    // for that slot.
    HIMAGELIST SetImageList(CImageList* list, int which);
    HIMAGELIST GetImageList(int which) const { return (HIMAGELIST)SendMessage(LVM_GETIMAGELIST, (WPARAM)which); }
    BOOL GetItemRect(int index, RECT* rc, UINT code) const;
    // Meaningful in list and report views; in icon views it answers 0.
    int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
    // Marks items first to last for repainting; they redraw when the window next processes its
    // paint.
    BOOL RedrawItems(int first, int last) { return (BOOL)SendMessage(LVM_REDRAWITEMS, (WPARAM)first, (LPARAM)last); }
    BOOL Update(int index) { return (BOOL)SendMessage(LVM_UPDATE, (WPARAM)index); }
    // cx travels in wParam and cy in lParam, each a signed amount to scroll.
    BOOL Scroll(SIZE size) { return (BOOL)SendMessage(LVM_SCROLL, (WPARAM)size.cx, (LPARAM)size.cy); }
    // CLR_NONE as a background colour draws no background.
    BOOL SetBkColor(COLORREF c) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, (LPARAM)c); }
    BOOL SetTextColor(COLORREF c) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, (LPARAM)c); }
    BOOL SetTextBkColor(COLORREF c) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, (LPARAM)c); }
};

// Wraps the tree-view control; items are addressed by HTREEITEM handles, which stay valid until
// the item or an ancestor is deleted.
class CTreeCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // A null structure answers null without touching the control; otherwise the new item's handle,
    // or null on failure.
    HTREEITEM InsertItem(const TVINSERTSTRUCTA* ins) { return ins ? (HTREEITEM)SendMessage(TVM_INSERTITEMA, 0, (LPARAM)ins) : nullptr; }
    HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM param, HTREEITEM parent, HTREEITEM after);
    // The defaults add a top-level item after any existing ones.
    HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    // Deleting an item also deletes all of its descendants.
    BOOL DeleteItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)item); }
    // TVI_ROOT as the item removes every item in the tree.
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT); }
    UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
    // Counts only items that fit fully in the client area, so it can be smaller than the number
    // partly shown.
    UINT GetVisibleCount() const { return (UINT)SendMessage(TVM_GETVISIBLECOUNT); }
    // The caller sets hItem and mask, plus pszText and cchTextMax for text; a null item answers
    // FALSE.
    BOOL GetItem(TVITEMA* item) const { return item ? (BOOL)SendMessage(TVM_GETITEMA, 0, (LPARAM)item) : FALSE; }
    BOOL SetItem(const TVITEMA* item) { return item ? (BOOL)SendMessage(TVM_SETITEMA, 0, (LPARAM)item) : FALSE; }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char* text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const { return (UINT)SendMessage(TVM_GETITEMSTATE, (WPARAM)item, mask); }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL ItemHasChildren(HTREEITEM item) const;
    // Note the order: the TVE_* code travels in wParam and the item in lParam.
    BOOL Expand(HTREEITEM item, UINT code) { return (BOOL)SendMessage(TVM_EXPAND, code, (LPARAM)item); }
    HTREEITEM HitTest(POINT pt, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const { return (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)info); }
    // Every navigation helper below routes through TVM_GETNEXTITEM with a different TVGN_* code,
    // and each answers null when there is no such item.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, code, (LPARAM)item); }
    // To walk one level, take c = GetChildItem(h) and repeat c = GetNextSiblingItem(c) until it is
    // null; GetRootItem gives the first top-level item.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // The item passed must itself be visible, meaning every ancestor is expanded.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    // code is TVGN_CARET, TVGN_DROPHILITE or TVGN_FIRSTVISIBLE; the three helpers below fix it.
    BOOL Select(HTREEITEM item, UINT code) { return (BOOL)SendMessage(TVM_SELECTITEM, code, (LPARAM)item); }
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
    // Expands collapsed ancestors and scrolls so the item shows.
    BOOL EnsureVisible(HTREEITEM item) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)item); }
    BOOL SortChildren(HTREEITEM item) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)item); }
    // The callback receives the lParam of two children, not their handles.
    BOOL SortChildrenCB(TVSORTCB* sort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)sort); }
    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    CImageList* CreateDragImage(HTREEITEM item);
    HWND GetToolTips() const { return (HWND)SendMessage(TVM_GETTOOLTIPS); }
    HIMAGELIST SetImageList(CImageList* list, int which);
    HIMAGELIST GetImageList(int which) const { return (HIMAGELIST)SendMessage(TVM_GETIMAGELIST, (WPARAM)which); }
    BOOL GetItemRect(HTREEITEM item, RECT* rc, BOOL textOnly) const;
    UINT GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
    // Both colour setters answer the previous colour, -1 meaning the system colour was in use.
    COLORREF SetBkColor(COLORREF c) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, (LPARAM)c); }
    COLORREF SetTextColor(COLORREF c) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, (LPARAM)c); }
};

// Wraps the tab control; tabs are addressed by zero-based index.
class CTabCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
    BOOL GetItem(int index, TCITEMA* item) const { return item ? (BOOL)SendMessage(TCM_GETITEMA, (WPARAM)index, (LPARAM)item) : FALSE; }
    BOOL SetItem(int index, const TCITEMA* item) { return item ? (BOOL)SendMessage(TCM_SETITEMA, (WPARAM)index, (LPARAM)item) : FALSE; }
    // A null item answers -1 without touching the control; otherwise the new tab's index, or -1.
    int InsertItem(int index, const TCITEMA* item) { return item ? (int)SendMessage(TCM_INSERTITEMA, (WPARAM)index, (LPARAM)item) : -1; }
    int InsertItem(int index, const char* text, int image = -1);
    BOOL DeleteItem(int index) { return (BOOL)SendMessage(TCM_DELETEITEM, (WPARAM)index); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
    BOOL GetItemRect(int index, RECT* rc) const { return (BOOL)SendMessage(TCM_GETITEMRECT, (WPARAM)index, (LPARAM)rc); }
    int HitTest(TCHITTESTINFO* info) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)info); }
    // Answers -1 when no tab is selected.
    int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
    // Answers the previously selected index; the control sends no selection-change notification
    // for this call, so update the shown page yourself.
    int SetCurSel(int index) { return (int)SendMessage(TCM_SETCURSEL, (WPARAM)index); }
    int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
    void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, (WPARAM)index); }
    SIZE SetItemSize(SIZE size);
    // Both sizes are packed into 16-bit words of lParam.
    void SetPadding(SIZE size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    // With larger TRUE, rc goes from a display area to the window rectangle that holds it; with
    // FALSE, from the window rectangle to its display area.
    void AdjustRect(BOOL larger, RECT* rc) { SendMessage(TCM_ADJUSTRECT, larger, (LPARAM)rc); }
    // More than one row appears only with TCS_MULTILINE.
    int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
    // Answers the previous minimum; -1 restores the default width.
    int SetMinTabWidth(int cx) { return (int)SendMessage(TCM_SETMINTABWIDTH, 0, (LPARAM)cx); }
    HIMAGELIST SetImageList(CImageList* list);
    HIMAGELIST GetImageList() const { return (HIMAGELIST)SendMessage(TCM_GETIMAGELIST); }
    HWND GetToolTips() const { return (HWND)SendMessage(TCM_GETTOOLTIPS); }
    void SetToolTips(HWND tips) { SendMessage(TCM_SETTOOLTIPS, (WPARAM)tips); }
    BOOL HighlightItem(int index, BOOL highlight = TRUE) { return (BOOL)SendMessage(TCM_HIGHLIGHTITEM, (WPARAM)index, MAKELPARAM(highlight, 0)); }
};

// Wraps the tooltip control; tools are keyed by their window together with an id.
class CToolTipCtrl : public CWnd
{
public:
    using CWnd::Create;
    // A topmost tip window owned by parent.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // text may be LPSTR_TEXTCALLBACKA; rect null means the whole client area of wnd.
    BOOL AddTool(CWnd* wnd, const char* text, const RECT* rect = nullptr, UINT_PTR id = 0);
    BOOL AddTool(const TTTOOLINFOA* info);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR id = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR id, const RECT* rect);
    BOOL GetToolInfo(TTTOOLINFOA* info, CWnd* wnd, UINT_PTR id = 0) const;
    // The control sees mouse messages only through this relay; call it from the owner's message
    // loop for each mouse message. It does nothing for a null message or before Create.
    void RelayEvent(MSG* msg) { if (msg && m_hWnd) SendMessage(TTM_RELAYEVENT, 0, (LPARAM)msg); }
    void Activate(BOOL on) { SendMessage(TTM_ACTIVATE, on); }
    // TTDT_AUTOMATIC derives the other delays from this one; the time in milliseconds is packed
    // into 16 bits, so 70000 would arrive as 4464.
    void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delay, 0)); }
    // which is TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW or TTDT_AUTOMATIC.
    void SetDelayTime(DWORD which, int delay) { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(delay, 0)); }
    // Answers the previous width; -1 allows any width. Setting a width lets tips break into
    // several lines.
    int SetMaxTipWidth(int width) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, width); }
    int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
    void SetTipBkColor(COLORREF c) { SendMessage(TTM_SETTIPBKCOLOR, (WPARAM)c); }
    void SetTipTextColor(COLORREF c) { SendMessage(TTM_SETTIPTEXTCOLOR, (WPARAM)c); }
    // Hides a shown tip at once; Update redraws the current tip.
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }
};

// Wraps the progress bar; positions beyond the 16-bit range need SetRange32.
class CProgressCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // PBM_SETRANGE puts the minimum in the low word and the maximum in the high word, so both are
    // limited to 0 to 65535.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, (WPARAM)lower, (LPARAM)upper); }
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    // SetPos and OffsetPos both answer the previous position.
    int SetPos(int pos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)pos); }
    int OffsetPos(int delta) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)delta); }
    // Answers the previous step.
    int SetStep(int step) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)step); }
    // Advances by the step and answers the previous position; passing the maximum makes the bar
    // start again from the minimum.
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
    // Both colour setters answer the previous colour; CLR_DEFAULT restores the default.
    COLORREF SetBarColor(COLORREF c) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)c); }
    COLORREF SetBkColor(COLORREF c) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)c); }
};

// Wraps the up-down control; with a buddy window it writes the position into the buddy's text.
class CSpinButtonCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, the reverse
    // of the progress bar: SetRange(0, 100) sends 0x00000064. lower may exceed upper, which makes
    // the up arrow count down.
    void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, (WPARAM)lower, (LPARAM)upper); }
    void GetRange32(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper); }
    // UDM_GETPOS32 is sent with no error-flag pointer, so a buddy text that fails to parse is not
    // reported here.
    int GetPos() const { return (int)SendMessage(UDM_GETPOS32); }
    int SetPos(int pos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)pos); }
    // Answers the previous buddy as a CWnd from FromHandle.
    CWnd* SetBuddy(CWnd* buddy) { return FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)buddy->GetSafeHwnd())); }
    CWnd* GetBuddy() const { return FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
    // base is 10 or 16; answers the previous base, or 0 for any other value.
    int SetBase(int base) { return (int)SendMessage(UDM_SETBASE, (WPARAM)base); }
    // accel points to count entries, each nSec after which nInc applies, in ascending nSec.
    BOOL SetAccel(int count, const UDACCEL* accel) { return (BOOL)SendMessage(UDM_SETACCEL, (WPARAM)count, (LPARAM)accel); }
};

// Wraps the trackbar control.
class CSliderCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The minimum is sent with redraw FALSE so the control repaints at most once, after the
    // maximum is set.
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE)
    { SendMessage(TBM_SETRANGEMIN, FALSE, minPos); SendMessage(TBM_SETRANGEMAX, redraw, maxPos); }
    int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
    int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
    int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
    // Redraws at once; a position outside the range is moved to the nearer end.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    // Both size setters answer the previous size.
    int SetLineSize(int size) { return (int)SendMessage(TBM_SETLINESIZE, 0, size); }
    int SetPageSize(int size) { return (int)SendMessage(TBM_SETPAGESIZE, 0, size); }
    // Ticks are drawn only with the TBS_AUTOTICKS style.
    void SetTicFreq(int freq) { SendMessage(TBM_SETTICFREQ, (WPARAM)freq); }
};

class CHotKeyCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // MAKEWORD keeps the low byte of each argument: the virtual key goes in the low byte and the
    // HOTKEYF_* flags in the high byte, e.g. 'A' (0x41) with HOTKEYF_CONTROL (0x02) sends 0x0241.
    void SetHotKey(WORD virtualKey, WORD modifiers) { SendMessage(HKM_SETHOTKEY, MAKEWORD(virtualKey, modifiers)); }
    DWORD GetHotKey() const { return (DWORD)SendMessage(HKM_GETHOTKEY); }
    void GetHotKey(WORD& virtualKey, WORD& modifiers) const
    { DWORD k = GetHotKey(); virtualKey = LOBYTE(LOWORD(k)); modifiers = HIBYTE(LOWORD(k)); }
    // invalid names HKCOMB_* combinations; when the user types one, modifiers are used in its
    // place.
    void SetRules(WORD invalid, WORD modifiers) { SendMessage(HKM_SETRULES, invalid, MAKELPARAM(modifiers, 0)); }
};

// An image list handle; the destructor destroys an attached list.
class CImageList
{
public:
    // Held handle: the destructor destroys whatever this holds, so call Detach first to keep a
    // list alive beyond this object.
    HIMAGELIST m_hImageList = nullptr;

    CImageList() {}
    virtual ~CImageList() { DeleteImageList(); }
    // Copying is disabled so that two objects can never destroy the same handle.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    operator HIMAGELIST() const { return this ? m_hImageList : nullptr; }
    HIMAGELIST GetSafeHandle() const { return this ? m_hImageList : nullptr; }
    BOOL Attach(HIMAGELIST h);
    // Hands the handle to the caller, who then owns and destroys it; this object is left empty.
    HIMAGELIST Detach() { HIMAGELIST h = m_hImageList; m_hImageList = nullptr; return h; }
    BOOL DeleteImageList();
    // flags are ILC_* (colour depth, ILC_MASK); initial is the starting capacity and grow the
    // number of images added each time it fills.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Images cut from a bitmap resource, each cx wide; mask colour marks transparent pixels.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL Create(const char* bitmapName, int cx, int grow, COLORREF mask);
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    BOOL SetImageCount(UINT count) { return m_hImageList ? ImageList_SetImageCount(m_hImageList, count) : FALSE; }
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    // Pixels of the mask colour become transparent; a bitmap wider than one image adds several.
    // Answers the index of the first new image, or -1 with no list or bitmap.
    int Add(HBITMAP image, COLORREF mask) { return m_hImageList && image ? ImageList_AddMasked(m_hImageList, image, mask) : -1; }
    // ImageList_ReplaceIcon with index -1 appends; the list keeps its own copy of the image, so
    // the caller may destroy icon afterwards.
    int Add(HICON icon) { return m_hImageList && icon ? ImageList_ReplaceIcon(m_hImageList, -1, icon) : -1; }
    BOOL Replace(int index, CBitmap* image, CBitmap* mask);
    int Replace(int index, HICON icon) { return m_hImageList && icon ? ImageList_ReplaceIcon(m_hImageList, index, icon) : -1; }
    // Index -1 removes every image.
    BOOL Remove(int index) { return m_hImageList ? ImageList_Remove(m_hImageList, index) : FALSE; }
    // A new icon (the caller destroys it), or null.
    HICON ExtractIcon(int index) const { return m_hImageList ? ImageList_GetIcon(m_hImageList, index, ILD_NORMAL) : nullptr; }
    // flags are ILD_* drawing styles, e.g. ILD_TRANSPARENT; the icon answered is new and the
    // caller destroys it.
    HICON GetIcon(int index, UINT flags = ILD_NORMAL) const { return m_hImageList ? ImageList_GetIcon(m_hImageList, index, flags) : nullptr; }
    // style is an ILD_* value; pt is in the coordinates of dc.
    BOOL Draw(HDC dc, int index, POINT pt, UINT style) const
    { return m_hImageList && dc ? ImageList_Draw(m_hImageList, index, dc, pt.x, pt.y, style) : FALSE; }
    // CLR_NONE draws images transparently; the previous background colour is returned.
    COLORREF SetBkColor(COLORREF c) { return m_hImageList ? ImageList_SetBkColor(m_hImageList, c) : CLR_NONE; }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return m_hImageList && info ? ImageList_GetImageInfo(m_hImageList, index, info) : FALSE; }
    BOOL GetIconSize(int& cx, int& cy) const { return m_hImageList ? ImageList_GetIconSize(m_hImageList, &cx, &cy) : FALSE; }

    // Drag images.
    BOOL BeginDrag(int index, POINT hotSpot) { return m_hImageList ? ImageList_BeginDrag(m_hImageList, index, hotSpot.x, hotSpot.y) : FALSE; }
    // After BeginDrag, call DragEnter, then DragMove for each mouse move, then DragLeave and
    // EndDrag. lockWnd is locked against updates while the image shows, and pt is relative to its
    // window rectangle, not its client area.
    static BOOL DragEnter(CWnd* lockWnd, POINT pt) { return ImageList_DragEnter(lockWnd->GetSafeHwnd(), pt.x, pt.y); }
    // Coordinates are relative to the window given to DragEnter.
    static BOOL DragMove(POINT pt) { return ImageList_DragMove(pt.x, pt.y); }
    // Shows or hides the drag image without locking the window, so the window can repaint during a
    // drag.
    static BOOL DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
    // Unlocks the window and hides the image; EndDrag afterwards ends the drag operation.
    static BOOL DragLeave(CWnd* lockWnd) { return ImageList_DragLeave(lockWnd->GetSafeHwnd()); }
    static void EndDrag() { ImageList_EndDrag(); }
};

// Wraps the toolbar; note that some calls take a zero-based button index and others a command id,
// and CommandToIndex converts between the two.
class CToolBarCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetButtonCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
    // index is a position, not a command id.
    BOOL GetButton(int index, TBBUTTON* button) const { return (BOOL)SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)button); }
    BOOL InsertButton(int index, const TBBUTTON* button) { return (BOOL)SendMessage(TB_INSERTBUTTONA, (WPARAM)index, (LPARAM)button); }
    // buttons points to count TBBUTTON entries, added after the existing ones.
    BOOL AddButtons(int count, const TBBUTTON* buttons) { return (BOOL)SendMessage(TB_ADDBUTTONSA, (WPARAM)count, (LPARAM)buttons); }
    BOOL DeleteButton(int index) { return (BOOL)SendMessage(TB_DELETEBUTTON, (WPARAM)index); }
    BOOL MoveButton(UINT from, UINT to) { return (BOOL)SendMessage(TB_MOVEBUTTON, from, to); }
    // Answers -1 when no button has that command id.
    int CommandToIndex(UINT id) const { return (int)SendMessage(TB_COMMANDTOINDEX, id); }
    BOOL GetItemRect(int index, RECT* rc) const { return (BOOL)SendMessage(TB_GETITEMRECT, (WPARAM)index, (LPARAM)rc); }
    BOOL GetRect(UINT id, RECT* rc) const { return (BOOL)SendMessage(TB_GETRECT, id, (LPARAM)rc); }
    // pt is in client coordinates; a zero or positive answer is the index of the button hit, and a
    // negative one means no button was hit.
    int HitTest(POINT* pt) const { return (int)SendMessage(TB_HITTEST, 0, (LPARAM)pt); }
    // The flags in this group travel in the low word of lParam, addressed by command id.
    BOOL EnableButton(UINT id, BOOL enable = TRUE) { return (BOOL)SendMessage(TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0)); }
    BOOL CheckButton(UINT id, BOOL check = TRUE) { return (BOOL)SendMessage(TB_CHECKBUTTON, id, MAKELPARAM(check, 0)); }
    BOOL PressButton(UINT id, BOOL press = TRUE) { return (BOOL)SendMessage(TB_PRESSBUTTON, id, MAKELPARAM(press, 0)); }
    BOOL HideButton(UINT id, BOOL hide = TRUE) { return (BOOL)SendMessage(TB_HIDEBUTTON, id, MAKELPARAM(hide, 0)); }
    BOOL Indeterminate(UINT id, BOOL on = TRUE) { return (BOOL)SendMessage(TB_INDETERMINATE, id, MAKELPARAM(on, 0)); }
    BOOL IsButtonEnabled(UINT id) const { return (BOOL)SendMessage(TB_ISBUTTONENABLED, id); }
    BOOL IsButtonChecked(UINT id) const { return (BOOL)SendMessage(TB_ISBUTTONCHECKED, id); }
    BOOL IsButtonPressed(UINT id) const { return (BOOL)SendMessage(TB_ISBUTTONPRESSED, id); }
    BOOL IsButtonHidden(UINT id) const { return (BOOL)SendMessage(TB_ISBUTTONHIDDEN, id); }
    // Answers the TBSTATE_* bits, or -1 for an unknown id.
    int GetState(UINT id) const { return (int)SendMessage(TB_GETSTATE, id); }
    BOOL SetState(UINT id, UINT state) { return (BOOL)SendMessage(TB_SETSTATE, id, MAKELPARAM(state, 0)); }
    // The caller sets info->cbSize and dwMask; answers the button's index, or -1.
    int GetButtonInfo(UINT id, TBBUTTONINFOA* info) const { return (int)SendMessage(TB_GETBUTTONINFOA, id, (LPARAM)info); }
    BOOL SetButtonInfo(UINT id, const TBBUTTONINFOA* info) { return (BOOL)SendMessage(TB_SETBUTTONINFOA, id, (LPARAM)info); }
    // Answers the previous extended styles; the value replaces all of them.
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(TB_SETEXTENDEDSTYLE, 0, (LPARAM)style); }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TB_GETEXTENDEDSTYLE); }
    HIMAGELIST SetImageList(CImageList* list) { return (HIMAGELIST)SendMessage(TB_SETIMAGELIST, 0, (LPARAM)list->GetSafeHandle()); }
    HIMAGELIST GetImageList() const { return (HIMAGELIST)SendMessage(TB_GETIMAGELIST); }
    HIMAGELIST SetHotImageList(CImageList* list) { return (HIMAGELIST)SendMessage(TB_SETHOTIMAGELIST, 0, (LPARAM)list->GetSafeHandle()); }
    HIMAGELIST SetDisabledImageList(CImageList* list) { return (HIMAGELIST)SendMessage(TB_SETDISABLEDIMAGELIST, 0, (LPARAM)list->GetSafeHandle()); }
    BOOL SetButtonSize(SIZE size) { return (BOOL)SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    // The bitmap size can be set only before any bitmaps are added to the toolbar.
    BOOL SetBitmapSize(SIZE size) { return (BOOL)SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    // Width in the low word and height in the high word: 0x00160017 gives cx 23, cy 22.
    SIZE GetButtonSize() const { DWORD s = (DWORD)SendMessage(TB_GETBUTTONSIZE); return SIZE{LOWORD(s), HIWORD(s)}; }
    BOOL GetMaxSize(SIZE* size) const { return (BOOL)SendMessage(TB_GETMAXSIZE, 0, (LPARAM)size); }
    // Call after changing buttons or the parent's size so the toolbar fits them again.
    void AutoSize() { SendMessage(TB_AUTOSIZE); }
    // strings: one or more texts, each terminated, the list ending with an empty one.
    int AddStrings(const char* strings) { return (int)SendMessage(TB_ADDSTRINGA, 0, (LPARAM)strings); }
    BOOL SetMaxTextRows(int rows) { return (BOOL)SendMessage(TB_SETMAXTEXTROWS, (WPARAM)rows); }
    BOOL SetIndent(int indent) { return (BOOL)SendMessage(TB_SETINDENT, (WPARAM)indent); }
    // Answers -1 when no button is hot.
    int GetHotItem() const { return (int)SendMessage(TB_GETHOTITEM); }
    int SetHotItem(int index) { return (int)SendMessage(TB_SETHOTITEM, (WPARAM)index); }
    HWND GetToolTips() const { return (HWND)SendMessage(TB_GETTOOLTIPS); }
    void SetToolTips(HWND tips) { SendMessage(TB_SETTOOLTIPS, (WPARAM)tips); }
    int GetRows() const { return (int)SendMessage(TB_GETROWS); }
};

// REBARBANDINFOA without the chevron fields of the newest comctl32: every version, Wine's
// included, accepts this size.
#define AFX_REBARBANDINFO_SIZE REBARBANDINFOA_V6_SIZE

// Wraps the rebar control; bands are addressed by zero-based index, and IDToIndex converts a
// band's wID.
class CReBarCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The band-info calls fix cbSize to a size every rebar accepts.
    BOOL InsertBand(int index, REBARBANDINFOA* info);
    // The caller sets fMask to name the fields wanted.
    BOOL GetBandInfo(int index, REBARBANDINFOA* info) const;
    BOOL SetBandInfo(int index, REBARBANDINFOA* info);
    BOOL DeleteBand(int index) { return (BOOL)SendMessage(RB_DELETEBAND, (WPARAM)index); }
    UINT GetBandCount() const { return (UINT)SendMessage(RB_GETBANDCOUNT); }
    BOOL ShowBand(int index, BOOL show = TRUE) { return (BOOL)SendMessage(RB_SHOWBAND, (WPARAM)index, show); }
    // Answers -1 when no band has that id.
    int IDToIndex(UINT id) const { return (int)SendMessage(RB_IDTOINDEX, id); }
    UINT GetBarHeight() const { return (UINT)SendMessage(RB_GETBARHEIGHT); }
    UINT GetRowCount() const { return (UINT)SendMessage(RB_GETROWCOUNT); }
    UINT GetRowHeight(int row) const { return (UINT)SendMessage(RB_GETROWHEIGHT, (WPARAM)row); }
    BOOL GetRect(int index, RECT* rc) const { return (BOOL)SendMessage(RB_GETRECT, (WPARAM)index, (LPARAM)rc); }
    void GetBandBorders(int index, RECT* rc) const { SendMessage(RB_GETBANDBORDERS, (WPARAM)index, (LPARAM)rc); }
    void MinimizeBand(int index) { SendMessage(RB_MINIMIZEBAND, (WPARAM)index); }
    // With ideal TRUE the band grows to its cxIdeal width instead of its largest size.
    void MaximizeBand(int index, BOOL ideal = FALSE) { SendMessage(RB_MAXIMIZEBAND, (WPARAM)index, ideal); }
    BOOL MoveBand(int from, int to) { return (BOOL)SendMessage(RB_MOVEBAND, (WPARAM)from, (LPARAM)to); }
    int HitTest(RBHITTESTINFO* info) const { return (int)SendMessage(RB_HITTEST, 0, (LPARAM)info); }
    // appData is passed on to the parent in the chevron-pushed notification.
    void PushChevron(int index, LPARAM appData) { SendMessage(RB_PUSHCHEVRON, (WPARAM)index, appData); }
    HWND GetToolTips() const { return (HWND)SendMessage(RB_GETTOOLTIPS); }
    BOOL SetBarInfo(REBARINFO* info) { return (BOOL)SendMessage(RB_SETBARINFO, 0, (LPARAM)info); }
};

// Wraps the status bar; pane 255 (SB_SIMPLEID) addresses the single pane shown in simple mode.
class CStatusBarCtrl : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // rights holds count right-edge positions in client coordinates, -1 meaning the window's right
    // edge; e.g. {100, 200, -1} gives three panes.
    BOOL SetParts(int count, const int* rights) { return (BOOL)SendMessage(SB_SETPARTS, (WPARAM)count, (LPARAM)rights); }
    // Fills at most count entries and answers the number of panes.
    int GetParts(int count, int* rights) const { return (int)SendMessage(SB_GETPARTS, (WPARAM)count, (LPARAM)rights); }
    // The pane index sits in the low byte and SBT_* flags above it: pane 2 with SBT_NOBORDERS
    // (0x100) sends 0x102.
    BOOL SetText(const char* text, int pane, int type) { return (BOOL)SendMessage(SB_SETTEXTA, (WPARAM)(pane | type), (LPARAM)text); }
    // The pane's whole text (an owner-drawn pane has none).
    CString GetText(int pane, int* type = nullptr) const;
    int GetTextLength(int pane, int* type = nullptr) const;
    BOOL GetRect(int pane, RECT* rc) const { return (BOOL)SendMessage(SB_GETRECT, (WPARAM)pane, (LPARAM)rc); }
    // borders receives three ints: horizontal border width, vertical border width and the gap
    // between panes.
    BOOL GetBorders(int* borders) const { return (BOOL)SendMessage(SB_GETBORDERS, 0, (LPARAM)borders); }
    // The new height shows only after the status bar receives WM_SIZE.
    void SetMinHeight(int height) { SendMessage(SB_SETMINHEIGHT, (WPARAM)height); }
    void SetSimple(BOOL simple = TRUE) { SendMessage(SB_SIMPLE, simple); }
    // A null icon removes the pane's icon.
    BOOL SetIcon(int pane, HICON icon) { return (BOOL)SendMessage(SB_SETICON, (WPARAM)pane, (LPARAM)icon); }
    // Shown only with SBARS_TOOLTIPS, for a pane whose text is cut off or that shows only an icon.
    void SetTipText(int pane, const char* text) { SendMessage(SB_SETTIPTEXTA, (WPARAM)pane, (LPARAM)text); }
};
