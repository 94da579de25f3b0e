// The address toolbar: navigation buttons around the address box, with the search box as a
// second combo box of the same bar.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/Afx.h"
#include "platform/Bars.h"
#include "common/Skin.h"

#include "address/AddressInput.h"  // GetAddressPart: the address part of an item text
#include "address/SearchStrip.h"
#include "address/AddressBarDropTarget.h"

class IFrameSeam;

// Site -> index of its icon in the address box's image list. Keys compare exactly.
class CIconIndexCache
{
public:
    ~CIconIndexCache() { RemoveAll(); }
    // The stored index, or -1.
    int FindIndex(const CString& key) const;
    // Replaces the index of an existing key, or adds a new record.
    void SetIndex(const CString& key, int index);
    int GetCount() const { return (int)m_records.size(); }
    void RemoveAll() { m_records.clear(); }

private:
    // Found by hash: a favorites menu asks once for each of its items.
    std::unordered_map<std::string, int> m_records;
};

// The edit inside the address box. An entry chosen in the shell's completion list arrives as
// the registered message "AC_ItemActivate"; the main window gets it as command 9.
class CAddressEdit : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    static const UINT kItemActivateCommand = 9;
    // The registered message, registered once per process.
    static UINT GetItemActivateMessage();
    afx_msg LRESULT OnItemActivate(WPARAM, LPARAM);
};

// The address box: an extended combo box with its own edit subclass and site-icon cache.
class CAddressComboBox : public CComboBoxEx
{
public:
    // Subclasses the combo's edit with m_edit; FALSE without a combo or an edit.
    BOOL SubclassEdit();
    HIMAGELIST GetComboImageList() const { return m_hWnd ? GetImageList() : nullptr; }
    HIMAGELIST SetComboImageList(HIMAGELIST list)
    { return m_hWnd ? (HIMAGELIST)SendMessage(CBEM_SETIMAGELIST, 0, (LPARAM)list) : nullptr; }

    CAddressEdit m_edit;
    CIconIndexCache m_iconCache;
};


class CAddressBar : public CToolBar
{
    DECLARE_MESSAGE_MAP()
public:
    // Loads the bar's button pictures and the boxes' icons from the current skin.
    typedef std::function<void(CAddressBar& bar)> SkinImageLoader;
    // What the bar needs of the window that holds it, handed in by that window before
    // CreateCombos: the window's seam, the address input with its search engines, the program
    // folder (the window's own string, kept by reference) and the loader of the skin's
    // pictures (the skins stand above the address bar). A bar without them loads no pictures
    // and its drop target only fills the search box.
    void Wire(IFrameSeam& frame, CAddressInputPart& input, const CString& programFolder,
              SkinImageLoader loadSkinImages);

    // Creates the address box (59393) and the search box (59395) as children of the bar, loads
    // the pictures, subclasses the address edit and registers the drop target. FALSE when a box
    // cannot be created.
    BOOL CreateCombos();
    // The 17 slots: buttons, separators and the separator that holds the address box.
    void SetupButtons();
    // The button pictures (24 x 24: normal, disabled, hot) and the address box's icons.
    void LoadImages();

    // The address part of item index of the address box; out stays untouched for a bad index.
    void GetItemUrl(int index, CString& out) const;
    // The first item after index `after` (-1: from the first) whose address part equals text,
    // ignoring case; -1 when none does.
    int FindItem(int after, const CString& text) const;

    HIMAGELIST GetDisabledImageList() const
    { return m_hWnd ? (HIMAGELIST)SendMessage(TB_GETDISABLEDIMAGELIST) : nullptr; }

    // The width the address slot gets for a client width cx: what the other slots leave.
    int ComputeAddressWidth(int cx) const;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    // Enter in the address box ends its edit: the frame gets it as command IDOK (as Go).
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The bar's buttons, then the search strip's check buttons.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    CAddressComboBox m_wndAddress;  // control id 59393
    CComboBoxEx m_wndSearch;        // control id 59395
    CAddressBarImages m_images;
    CAddressBarDropTarget m_dropTarget;
    CSearchStrip m_searchStrip;     // right of the last slot, under the search box

    static const UINT kAddressId = 59393;  // the address box
    static const UINT kSearchId = 59395;   // the search box
    static const int kAddressSlot = 12;    // the separator that holds the address box
    static const int kSlotCount = 17;
    static constexpr int kMinAddressWidth = 50;

private:
    IFrameSeam* m_pFrame = nullptr;
    CAddressInputPart* m_pInput = nullptr;
    const CString* m_pProgramFolder = nullptr;
    SkinImageLoader m_loadSkinImages;
};
