// Owner-drawn menu items: the record each item carries as its item data, and the
// functions that set its text and release the records of a menu.
#pragma once
#include <windows.h>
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

// Replaces the item's text by a fresh heap copy. FALSE without any change when the text or
// the item is null or the text is empty.
BOOL SetOwnerDrawItemText(const char* text, COwnerDrawMenuItem* item);

// Releases the records of the owner-drawn items at fromPosition and later (and of every
// submenu such an item opens, from position 0), setting their item data to 0; the items
// stay in the menu. FALSE for a null handle or one that is not a menu.
BOOL FreeOwnerDrawMenuItems(HMENU menu, int fromPosition);
