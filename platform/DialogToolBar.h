// A flat toolbar at the top of a dialog: buttons from a table (a command id and its tip, or a
// separator), 16 x 16 images from a bitmap resource with magenta transparent, tips from the
// buttons' texts. The dialog receives the buttons' WM_COMMAND.
#pragma once
#include "Controls.h"

struct DialogToolButton
{
    UINT id;           // 0: a separator
    int image;         // index in the bitmap
    const char* text;  // the tip
};

class CDialogToolBar : public CToolBarCtrl
{
public:
    // Creates the bar (control id) in the dialog with the buttons; FALSE when it could not.
    BOOL CreateInDialog(CWnd* dialog, UINT id, UINT bitmapId, const DialogToolButton* buttons, int count);
    // The height the bar takes (its button height and borders).
    int Height() const;
    // The right edge of the last button, in the bar's client coordinates.
    int ButtonsRight() const;

private:
    CImageList m_images;
};
