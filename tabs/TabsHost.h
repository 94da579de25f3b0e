// What the tabs ask of the main window beyond the frame seam: the strip and the MDI client
// they live in, the bars around them, and a few calls of the address, group, skin and menu
// features. The frame gives them one of these (frame/hosts/FrameTabsHost.h).
#pragma once
#include "platform/Afx.h"

class CBrowserTabCtrl;
class CChildFrame;
class CIconIndexCache;
class CImageList;
class CReBarCtrl;

class ITabsHost
{
public:
    // ---- the strip and the MDI client ----
    // The tab strip (a bar of the frame, made during its creation).
    virtual CBrowserTabCtrl& Strip() = 0;
    // The MDI client window; null before the frame is made.
    virtual HWND MdiClient() = 0;
    // The active MDI child (a tab or a spare), and its activation.
    virtual CWnd* MDIGetActive() = 0;
    virtual void MDIActivate(CWnd* child) = 0;
    // Creates a new child frame, hidden, as an MDI child of the frame; FALSE when it failed.
    virtual BOOL CreateChildFrame(CChildFrame* frame) = 0;

    // ---- bars around the strip ----
    // The rebar's control; null while it has no window.
    virtual CReBarCtrl* ReBar() = 0;
    // The address bar and the status bar bring their buttons up to date at once.
    virtual void UpdateBarsNow() = 0;
    // The address box's image list and its site-icon cache; FALSE while the box has no window.
    virtual BOOL AddressBoxIcons(HIMAGELIST& list, CIconIndexCache*& cache) = 0;

    // ---- other features ----
    // The index of the first tab other than excluded that shows url; -1 when there is none
    // or duplicate tabs are allowed.
    virtual int FindTabByUrl(const CString& url, CChildFrame* excluded) = 0;
    // The "add to group" list of the tab groups (owner-drawn items when ownerDraw is set).
    virtual void FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw) = 0;
    // The skin's menu images and tab state icons.
    virtual CImageList* MenuImages() = 0;
    virtual CImageList* TabStripImages() = 0;
    // Whether the active tab's page came over a secure protocol (the address bar's lock).
    virtual void SetSecurePage(BOOL secure) = 0;
    // Alt+D: the focus into the address box.
    virtual void FocusAddressBox() = 0;
    // "Auto Scroll All Windows" is on.
    virtual BOOL IsAutoScrollAll() = 0;
    // A picture of the active page (the strip's drag thumbnail); null without one. The caller
    // deletes it.
    virtual CBitmap* CaptureActivePage() = 0;
    // A tab was inserted: Visiting.ini is written again on the next turn.
    virtual void MarkTabsChanged() = 0;
    // Runs text drag action `action` on a text (3 opens it like the drag command "Open").
    virtual void RunTextDragAction(int action, const CString& text) = 0;
    // Opens a text as a dragged text opens: a word or phrase is searched, a script or mail
    // address refused, a tab that shows the address already brought to the front, anything
    // else opened in a new tab with the activate flag given.
    virtual void OpenDraggedText(const CString& text, BOOL activate) = 0;

protected:
    ~ITabsHost() = default;
};
