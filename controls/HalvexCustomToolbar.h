// A toolbar whose buttons can be dragged to another place on the bar or onto a page, and
// onto which favorites dragged out of the bar's own chevron menu can be dropped. A dragged
// button travels as a CToolBarDragItem in the clipboard format "CHalvexCustomToolbarFormat".
//
// Drag data is untrusted: another program can offer the same formats. Nothing read from it
// is used as an address; a move takes the favorite from this bar's own button at the
// source index, and only when that button's command is the dragged one.
#pragma once
#include "platform/Afx.h"
#include "platform/Archive.h"
#include "platform/OleDragDrop.h"
#include "controls/ToolBarButton.h"

class CHalvexCustomToolbar;
class COwnerDrawMenuItem;
struct FavoritesOrderJob;

// The clipboard format of dragged toolbar buttons, registered once per process.
UINT GetCustomToolbarFormat();

// The drag data of one button.
class CToolBarDragItem : public CObject
{
public:
    CToolBarDragItem() {}
    ~CToolBarDragItem() override { delete m_pRecord; }
    CToolBarDragItem(const CToolBarDragItem&) = delete;
    CToolBarDragItem& operator=(const CToolBarDragItem&) = delete;

    void Serialize(CArchive& ar) override;
    // Reads the item from a drag data block; FALSE (and the item as it was) when the block
    // is damaged. Marks the item loaded.
    BOOL LoadFromGlobal(HGLOBAL block);
    // The item as a new shareable block for a data source; null on failure.
    HGLOBAL SaveToGlobal();
    // Hands the record over (the item no longer owns it).
    CToolBarButton* TakeRecord()
    {
        CToolBarButton* r = m_pRecord;
        m_pRecord = nullptr;
        return r;
    }

    int m_nKind = 1;
    int m_nSourceBitmapId = 0;
    int m_nSourceIndex = -1;
    int m_nImage = -1;
    int m_nCommand = 0;
    BYTE m_bState = 0;
    BYTE m_bStyle = 0;
    DWORD m_dwData = 0;  // the source process's button data: a number, never an address here
    int m_nString = -1;
    CToolBarButton* m_pRecord = nullptr;  // owned
    int m_nSourceBarId = 0;
    BOOL m_bLoaded = FALSE;
};

// Forwards the window's drop calls to the bar.
class CCustomToolbarDropTarget : public COleDropTarget
{
public:
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, POINT point) override;
    DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, DROPEFFECT allowed,
                        POINT point) override;
    void OnDragLeave(CWnd* wnd) override;
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, POINT point) override;
};

class CHalvexCustomToolbar : public CToolBar
{
    DECLARE_MESSAGE_MAP()
public:
    CHalvexCustomToolbar();
    ~CHalvexCustomToolbar() override;

    // Drag mode on: a left press on a button starts a drag, and command updates are skipped.
    // Records' controls are enabled only while it is off.
    void SetDragMode(BOOL on);
    BOOL GetDragMode() const { return m_bDragMode; }
    // A record (index -1, third 0, fourth -1, drop-down menu 332) for every button with a
    // command above 0, in order; stops at the first failure.
    void CreateButtonRecords();
    // Replaces any record of the command with a new one and puts it on the bar.
    CToolBarButton* AddButtonRecord(UINT command, int index, int third, int fourth, UINT menuId);
    CToolBarButton* FindRecord(UINT command) const;
    // Takes the record of the command off the list, destroys its control and deletes it.
    void RemoveRecord(UINT command);
    int GetRecordCount() const { return m_records.GetCount(); }

    // The position of the first button whose rectangle holds the point (client
    // coordinates) and its command (0 for a separator); -1 over no button.
    int HitTestButton(POINT point, UINT* command = nullptr) const;
    // Places a dropped button (see the .cpp); TRUE when the bar changed or a click was posted.
    BOOL PerformDrop(CToolBarDragItem* item, DROPEFFECT effect, POINT point);
    // Copies the command's image from a bitmap resource (and its RT_TOOLBAR of the same id)
    // to the end of the bar's images; the new image index, or -1.
    int AddImageFromResource(UINT resourceId, UINT command);
    // Collapses separators, gives records their positions, drops a trailing separator.
    void TidyButtons();

    // The drop target's calls; the points are in client coordinates.
    virtual void OnCustomizeReserved() {}
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, POINT point);
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, POINT point);
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, POINT point);
    virtual DROPEFFECT OnDropEx(COleDataObject* data, DROPEFFECT effect, DROPEFFECT allowed, POINT point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragScroll(DWORD keyState, POINT point);
    virtual BOOL OnInitialUpdateHook() { return TRUE; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, POINT point);
    afx_msg LRESULT OnInitialUpdate(WPARAM, LPARAM);
    afx_msg BOOL OnDropDown(NMHDR* nm, LRESULT* result);

    int m_nBarId = 0;  // 1 the links bar, 2 the favorites bar; 0 = not a favorites bar
    CCustomToolbarDropTarget m_dropTarget;
    BYTE m_bDragLeft = 0;
    BYTE m_bDragMode = 0;
    BYTE m_bDraggingFromHere = 0;
    UINT m_nSourceBitmapId = 0;
    int m_nLastDragged = -1;
    CObList m_records{10};

protected:
    // Hands a reorder job to the favorites order thread (which deletes it).
    virtual void StartOrderJob(FavoritesOrderJob* job);
    // The favorite dragged out of this process's favorites menu, or null when the data is
    // not such a drag (or not this process's own).
    virtual COwnerDrawMenuItem* GetFavoritesDragItem(COleDataObject* data);
    // The favorite record carried by a button of this bar, or null.
    COwnerDrawMenuItem* ButtonFavorite(int index) const;
    // A job moving the favorite from one stored position to another, or null when either
    // record has the all-zero id (other browsers' folders) or is missing.
    static FavoritesOrderJob* MakeOrderJob(const COwnerDrawMenuItem* moved, const COwnerDrawMenuItem* target);

private:
    bool m_bOwnDrag = false;              // this bar's own button drag is running
    HIMAGELIST m_hOwnImages = nullptr;    // images made by AddImageFromResource
    DROPEFFECT DragEffect(COleDataObject* data);
    BOOL DropFavorite(COwnerDrawMenuItem* moved, POINT point);
    void InsertDroppedButton(const CToolBarDragItem* item, int target, int image, DWORD data);
};
