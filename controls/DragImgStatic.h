// The picture that follows the mouse while a tab is dragged: a hidden top-most tool popup of
// the "static" class that draws a GDI+ image. The owner stores the image and shows and moves
// the window while it holds m_lock; ClearImage takes the same lock.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"

namespace Gdiplus {
class Image;
}
// The GDI+ drawing surface made from the window (DragImgStatic.cpp).
struct DragImageSurface;

class CDragImgStatic : public CStatic
{
    DECLARE_MESSAGE_MAP()
public:
    CDragImgStatic() {}
    ~CDragImgStatic() override;

    Gdiplus::Image* m_pImage = nullptr;        // owned; set by the owner under m_lock
    DragImageSurface* m_pSurface = nullptr;    // made from the window when it is created
    CCriticalSection m_lock;

    // Hides the window and deletes the image, under the lock.
    void ClearImage();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnMove(int x, int y) {}

private:
    void DeleteSurface();
};
