/*
 * Creates a flat toolbar inside an existing dialog and reports its size for the dialog's own
 * layout. CreateInDialog must run first: it creates the control, fills the member image list from
 * the bitmap resource and adds each table entry as a button with its tip string or as a separator.
 * Height and ButtonsRight only query the created control.
 */
#include "DialogToolBar.h"
#include "WinApp.h"
#include <string>

BOOL CDialogToolBar::CreateInDialog(CWnd* dialog, UINT id, UINT bitmapId, const DialogToolButton* buttons, int count)
{
    if (!dialog || !dialog->m_hWnd) return FALSE;
    RECT r = {0, 0, 100, 22};
    DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE |
                  CCS_NOPARENTALIGN | CCS_TOP;
    if (!Create(style, r, dialog, id)) return FALSE;
    // A bitmap that fails to load still leaves a working bar, only without images.
    // ImageList_AddMasked copies the image, so the bitmap is freed right after.
    if (HBITMAP bitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0,
                                               LR_CREATEDIBSECTION)) {
        if (m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 16, 4))
            ::ImageList_AddMasked(m_images.m_hImageList, bitmap, RGB(255, 0, 255));
        ::DeleteObject(bitmap);
    }
    if (m_images.m_hImageList) SetImageList(&m_images);
    // The texts serve as tips only: no text row shows.
    SetMaxTextRows(0);
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (buttons[i].id == 0) {
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = buttons[i].image;
            button.idCommand = (int)buttons[i].id;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
            std::string text(buttons[i].text ? buttons[i].text : "");
            // AddStrings reads a list of zero-terminated strings ended by an empty one, so two
            // extra zeros close the single tip; a null text becomes an empty tip.
            text.append(2, '\0');
            button.iString = AddStrings(text.c_str());
        }
        AddButtons(1, &button);
    }
    return TRUE;
}

int CDialogToolBar::Height() const
{
    SIZE size = GetButtonSize();
    // Falls back to 22, the height the bar is created with, when the control reports no button
    // height.
    return size.cy > 0 ? size.cy : 22;
}

int CDialogToolBar::ButtonsRight() const
{
    int n = GetButtonCount();
    RECT r = {};
    // Answers 0 with no buttons, or when the last button's rectangle cannot be read.
    if (n <= 0 || !GetItemRect(n - 1, &r)) return 0;
    return r.right;
}
