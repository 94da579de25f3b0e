// Owner-drawn menu items: the record each item carries as its item data, the functions that
// set its texts and release the records of a menu, and the menu class that measures and
// paints such items in the standard or the flat ("OfficeXP") look.
#pragma once
#include "platform/Afx.h"
#include "platform/String.h"

class CImageList;

// The record of one owner-drawn menu item. Allocated with new by whoever appends the item
// (MF_OWNERDRAW with the record as item data) and owned by that item until one of the free
// functions releases it. The fields keep their order: the integers from m_nDisplay to
// m_nOwner are copied as one block.
class COwnerDrawMenuItem
{
public:
    COwnerDrawMenuItem() {}
    virtual ~COwnerDrawMenuItem();
    COwnerDrawMenuItem(const COwnerDrawMenuItem&) = delete;
    COwnerDrawMenuItem& operator=(const COwnerDrawMenuItem&) = delete;

    // Takes the flag, the image, fresh copies of text and target and the fifteen integers
    // from m_nDisplay to m_nOwner; the owner string is not copied.
    void CopyFrom(const COwnerDrawMenuItem& other);

    // A favorites-bar folder button keeps the handle of its drop-down menu in the last
    // display integer.
    HMENU GetFolderMenu() const { return (HMENU)(INT_PTR)m_nDisplay[8]; }
    void SetFolderMenu(HMENU menu) { m_nDisplay[8] = (int)(INT_PTR)menu; }
    // The chevron marks the copies it lists with the bar they come from in the last owner
    // integer (1 links bar, 2 favorites bar, 0 deeper).
    int GetSourceMark() const { return m_nOwner[4]; }

    int m_nFlag = 1;                     // owner's flag (the favorites menus set 0)
    CImageList* m_pImageList = nullptr;  // image list of the item's image, not owned; null = none
    int m_nImage = -1;                   // index in the image list; -1 = no image
    char* m_pszText = nullptr;           // text shown: label, optionally a tab and an accelerator
    char* m_pszTarget = nullptr;         // what the item stands for (address, file, group name)
    int m_nDisplay[9] = {};              // owner data (display settings of favorites)
    UINT m_nID = 0;                      // command id; for a popup its position in the menu
    int m_nOwner[5] = {};                // owner data (entry kind of favorites, source mark)
    CString m_strOwner;                  // owner data (path of a favorite)
};

// Replaces the item's text (or target) by a fresh heap copy. FALSE without any change when
// the text or the item is null or the text is empty; FALSE with the text left null when the
// copy cannot be allocated.
BOOL SetOwnerDrawItemText(const char* text, COwnerDrawMenuItem* item);
BOOL SetOwnerDrawItemTarget(const char* target, COwnerDrawMenuItem* item);

// Releases the record of one item (by command id, or by position when byPosition is set)
// and sets its item data to 0. FALSE only for a null handle or one that is not a menu.
BOOL FreeOwnerDrawMenuItem(HMENU menu, UINT item, BOOL byPosition);

// Releases the records of the owner-drawn items at fromPosition and later (and of every
// submenu such an item opens, from position 0), setting their item data to 0; the items
// stay in the menu. FALSE for a null handle or one that is not a menu.
BOOL FreeOwnerDrawMenuItems(HMENU menu, int fromPosition);

// Finds the owner-drawn popup item of menu (searched recursively) that opens submenu,
// releases the submenu's records, empties it and removes the item with its record. FALSE
// for a null handle or one that is not a menu.
BOOL RemoveOwnerDrawSubMenu(HMENU menu, HMENU submenu);

// Colour lightening of the flat look: each of red, green and blue moves factor of the way to
// 255 (truncated). A factor of 0 or less or above 1 leaves the colour unchanged.
COLORREF BlendTowardWhite(COLORREF colour, double factor);

// The process-wide drawing state: the image cell size of the item drawn last (16 x 16 at
// start) and the kind of shell found at start-up (0 Windows 95 family before version 4 or
// Win32s, 1 Windows 95 family 4 or later, 2 Windows NT before 4.0 or unknown, 3 Windows NT
// 4.0 or later; 1 and 3 are modern shells).
SIZE GetOwnerDrawImageSize();
int GetOwnerDrawShellKind();

// A menu whose owner-drawn items it measures and paints. The look is the main window's
// MenuStyle, read at every item drawn: 0 standard, any other value the flat look. A
// temporary object without a menu does the measuring and drawing for the main window.
// Destroying the object (or DestroyMenu) releases the records of the attached menu first.
class COwnerDrawMenu : public CMenu
{
public:
    COwnerDrawMenu() {}
    ~COwnerDrawMenu() override;
    BOOL DestroyMenu();
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
};
