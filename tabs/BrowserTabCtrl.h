// The tab strip: one tab control whose items are the open tabs (text: the title, image: a
// state or site icon, parameter: the tab's child frame). Base, skin and mouse layers.
//
// The strip paints itself: the background, logo, caption buttons and new-tab button of the
// "default" skin folder, then every tab through DrawItem, all into a memory bitmap that is
// copied to the window in one step. The pictures are GDI+ images drawn with one
// attributes object that mirrors a picture beyond its edges.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "controls/DragImgStatic.h"

// The tab strip's height, and how far below the strip's top its tabs begin: compact in full
// screen.
const int kTabStripHeight = 38;
const int kTabStripFullScreenHeight = 26;
const int kTabStripTabTop = 12;
inline int TabStripHeight(bool fullScreen) { return fullScreen ? kTabStripFullScreenHeight : kTabStripHeight; }
inline int TabStripTabTop(bool fullScreen) { return fullScreen ? 0 : kTabStripTabTop; }

class CChildFrame;
class CTabs;

// The GDI+ flat API's objects, kept opaque here.
struct TabStripPicture;

// Where the strip's parts lie for a client width, the tab count and the mode; pure, so that
// the layout can be checked without a window.
struct TabStripGeometry
{
    // Caption button i (0 to 2) for a client width.
    static RECT CaptionButton(int i, int clientWidth);
    // The new-tab button after the last tab (lastRight: its right edge) or, without tabs, at
    // the strip's start.
    static RECT NewTabButton(int tabCount, int lastRight, int tabTop);
    // How far a tab's background reaches past its item: 22 below 8 tabs, 18 from 8.
    static int BackgroundReach(int tabCount) { return tabCount < 8 ? 22 : 18; }
    // The close button of the selected tab's item rectangle.
    static RECT CloseButton(const RECT& item, bool fullScreen);
};

// The local file of an address in the system's URL cache; empty when it is not there.
CString GetUrlCacheFileName(const CString& address);

// The width of each tab for the strip's display width A and n tabs: the maximum for n 0 or 1,
// else (A - 3n - 180) / n, at most the maximum and at least minimum.
int TabWidthFor(int displayWidth, int count, int maxWidth, int minWidth);

class CBaseTabCtrl : public CTabCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    CBaseTabCtrl();
    ~CBaseTabCtrl() override;

    // The index of the item under a client point (TCM_HITTEST), -1 for none.
    int HitTest(POINT pt) const;
    // TRUE when the point moved up by 12 pixels (3 in full screen) hits a tab.
    BOOL IsInRealTab(POINT pt);
    // TRUE while the main window is in full screen.
    bool IsFullScreen() const;

    // The tabs part whose strip this is (the frame sets it when it makes both); null for a
    // strip of no window.
    CTabs* m_pTabs = nullptr;

    void PreSubclassWindow() override;
    // Draws one tab; the strip's own painting calls it for every item.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(HDC dc);
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetItemSize(WPARAM, LPARAM size);

    // The skin pictures of the "default" folder; an empty one draws nothing.
    enum Picture
    {
        kLogo, kBack, kNewTab, kNewTabHover, kButton1, kButton1Hover, kButton2, kButton2Hover,
        kButton2Full, kButton2FullHover, kButton3, kButton3Hover,
        kTabSelected, kTabNormal, kTabHover, kCloseHover, kCloseNormal, kPictureCount
    };
    // Draws a picture into a device context: dest from the source rectangle (x, y, w, h).
    void DrawPicture(HDC dc, int picture, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);
    void DrawPictureUnscaled(HDC dc, int picture, const RECT& dest);
    // Draws a picture stretched from (0, 0, sw, sh) into dest through a copy kept at that
    // size, so that many tabs of one size, and every paint after the first, cost one GDI+
    // drawing.
    void DrawPictureCached(HDC dc, int picture, const RECT& dest, int sw, int sh);
    // The picture's size; 0 x 0 when it is missing.
    SIZE PictureSize(int picture) const;
    BOOL HasPicture(int picture) const;
    // Loads the strip's pictures (the first call only) from the skin folder.
    void LoadPictures(const CString& skinFolder);

    RECT m_rcButton[3] = {};
    RECT m_rcNewTab = {};
    RECT m_rcClose = {};
    int m_nTabTop = 12;  // 0 in full screen: where the tabs begin below the strip's top
    int m_bPaintSuspended = 0;
    int m_bButtonHover[3] = {};
    int m_bNewTabHover = 0;
    int m_bCloseHover = 0;
    int m_nHoverTab = -1;
    // The picture that follows the mouse while a tab is dragged; a tab that closes clears it.
    CDragImgStatic m_wndDragImage;

protected:
    void PaintStrip(HDC dc, const RECT& client);
    TabStripPicture* m_pictures[kPictureCount] = {};
    void* m_pAttributes = nullptr;  // GpImageAttributes*
    // The graphics of the memory bitmap while the strip paints (GpGraphics*), shared by every
    // picture drawn into that device context.
    void* m_pPaintGraphics = nullptr;
    HDC m_hPaintDC = nullptr;
    bool m_bPicturesLoaded = false;
    struct ScaledCopy
    {
        int picture = -1, width = 0, height = 0, sw = 0, sh = 0;
        HBITMAP bitmap = nullptr;  // 32 bits a pixel, premultiplied alpha
    };
    // One kept copy a picture.
    ScaledCopy m_scaled[kPictureCount];
    // The memory bitmap the strip paints into, kept while the strip keeps its size.
    HBITMAP m_hBackBitmap = nullptr;
    SIZE m_backSize = {};
    // The tab size last given to the control: giving it again lays out every tab for nothing.
    LPARAM m_lastItemSize = -1;
    // A paint asked for while the control lays its tabs out again waits for the next paint.
    bool m_bLayingOut = false;
    bool m_bPaintDeferred = false;
};

class CSkinTabCtrl : public CBaseTabCtrl
{
public:
    // Rebuilds both tab fonts from the system's menu font with the given weight (the first
    // with italic1 and underline1, the second with italic2 and underline2) and gives the
    // strip the first when limit > weight, else the second.
    void SetTabFonts(int limit, BOOL italic1, BOOL underline1, int weight, BOOL italic2, BOOL underline2);
    // Draws one tab into the record's device context.
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    CFont m_font1;
    CFont m_font2;
};

class CBrowserTabCtrl : public CSkinTabCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    CBrowserTabCtrl();

    // The strip's items, also before the strip exists (no items, no selection).
    int TabCount() const { return GetSafeHwnd() ? GetItemCount() : 0; }
    int SelectedTab() const { return GetSafeHwnd() ? GetCurSel() : -1; }
    // The tab frame of an item; null for an index without one.
    CChildFrame* FrameAt(int index) const;

    // A click action on the tab under the point: kind 0 double click, 1 middle button, 2 right
    // button with Ctrl.
    void ProcessClick(POINT pt, int kind);
    // Arms the close button of the tab under the point (the mouse is captured); FALSE when
    // there is no such tab or it may not be closed from here.
    BOOL ArmCloseButton(POINT pt);
    // Closes the tab under the point; FALSE without one.
    BOOL CloseTabAtPoint(POINT pt);
    // The mouse point moved up by 12 pixels outside full screen.
    POINT ShiftedPoint(POINT pt) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnMouseMove(UINT flags, POINT pt);
    afx_msg void OnLButtonDown(UINT flags, POINT pt);
    afx_msg void OnLButtonUp(UINT flags, POINT pt);
    afx_msg void OnLButtonDblClk(UINT flags, POINT pt);
    afx_msg void OnMButtonDown(UINT flags, POINT pt);
    afx_msg void OnRButtonDown(UINT flags, POINT pt);
    afx_msg void OnRButtonUp(UINT flags, POINT pt);
    afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnCancelMode(WPARAM, LPARAM);
    afx_msg LRESULT OnCaptureChanged(WPARAM, LPARAM);

    int m_bDragging = 0;
    int m_nDragSource = -1;
    int m_bDragSelected = 0;
    TCITEMA m_dragItem = {};
    char m_dragText[260] = "";
    HCURSOR m_hDragCursor = nullptr;
    HCURSOR m_hSavedCursor = nullptr;
    int m_bCloseArmed = 0;
    int m_bTracking = 0;

private:
    // Ends an armed close button without closing (capture released, hover cleared).
    void DisarmCloseButton();
    void RedrawCloseButton();
    void ShowDragThumbnail(POINT screen);
    void DropDraggedTab(POINT pt);
};
