// Applying the language to menus: the texts of plain and owner-drawn menus, the command
// texts of the main menu and the command chooser. The items' pictures come from the program's
// table (controls/MenuIcons.h).
#include "controls/LanguageMenus.h"
#include "common/Language.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/MenuIcons.h"
#include "controls/ControlCallbacks.h"
#include <cstring>

namespace {

const UINT kStringNone = 61348;   // "None"
const int kMenuTextMax = 511;     // longest menu text
const int kMaxLevelNames = 5;     // popup names kept for the command chooser's paths

CString DecimalKey(UINT value)
{
    CString key;
    key.Format("%u", value);
    return key;
}

// Removes every "&" and cuts the text before its first tab.
void CleanMenuText(CString& text)
{
    text.Remove('&');
    int tab = text.Find('\t');
    if (tab >= 0) text = text.Left(tab);
}

// The positions of the popups on the path from the top level to the current popup.
struct MenuPath
{
    int pos[kMaxMenuDepth] = {};
    int depth = 0;

    bool Push(int position)
    {
        if (depth >= kMaxMenuDepth) return false;
        pos[depth++] = position;
        return true;
    }
    void Pop() { if (depth > 0) pos[--depth] = 0; }
    // "X" + position for every level: "X2X0".
    CString Key() const
    {
        CString key;
        for (int i = 0; i < depth; ++i) key.AppendFormat("X%d", pos[i]);
        return key;
    }
};

bool GetItemInfo(HMENU menu, int position, MENUITEMINFOA& mii)
{
    memset(&mii, 0, sizeof mii);
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    return ::GetMenuItemInfoA(menu, (UINT)position, TRUE, &mii) != FALSE;
}

void SetItemText(HMENU menu, int position, const char* text)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STRING;
    mii.dwTypeData = const_cast<char*>(text);
    ::SetMenuItemInfoA(menu, (UINT)position, TRUE, &mii);
}

// The item's text as shown: the record's text for an owner-drawn item, else (also for an
// owner-drawn item whose record is gone) its string.
CString GetOwnItemText(HMENU menu, int position, const MENUITEMINFOA& info)
{
    if (info.fType & MFT_OWNERDRAW) {
        auto* record = reinterpret_cast<COwnerDrawMenuItem*>(info.dwItemData);
        if (record && record->m_pszText) return CString(record->m_pszText);
    }
    char buffer[kMenuTextMax + 1] = "";
    ::GetMenuStringA(menu, (UINT)position, buffer, sizeof buffer, MF_BYPOSITION);
    return CString(buffer);
}

// A menu text from the section, with the "\t" escape replaced; empty when missing.
CString LookupMenuText(const char* section, const CString& key)
{
    char buffer[kMenuTextMax + 1];
    if (GetLangValue(section, key, nullptr, buffer, kMenuTextMax) <= 0) return CString();
    CString text(buffer);
    text.Replace("\\t", "\t");
    return text;
}

// ---- TranslateMenu ----------------------------------------------------------------------

void TranslateMenuLevel(HMENU menu, const char* section, MenuPath& path)
{
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA mii;
        if (!GetItemInfo(menu, i, mii)) continue;
        if (mii.hSubMenu) {
            if (!path.Push(i)) continue;
            CString text = LookupMenuText(section, path.Key());
            if (!text.IsEmpty()) SetItemText(menu, i, text);
            TranslateMenuLevel(mii.hSubMenu, section, path);
            path.Pop();
        } else if (!(mii.fType & MFT_SEPARATOR)) {
            CString text = LookupMenuText(section, DecimalKey(mii.wID));
            if (!text.IsEmpty()) SetItemText(menu, i, text);
        }
    }
}

// ---- TranslateOwnerDrawMenu -------------------------------------------------------------

// Makes the item owner-drawn with the record as its data, keeping its other type flags, its
// id, its submenu and its string. The record of an earlier translation that it replaces is
// freed. FALSE (the new record deleted) when the item cannot be changed.
bool AttachRecord(HMENU menu, int position, const MENUITEMINFOA& old, COwnerDrawMenuItem* record)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    mii.fType = old.fType | MFT_OWNERDRAW;
    mii.dwItemData = (ULONG_PTR)record;
    if (!::SetMenuItemInfoA(menu, (UINT)position, TRUE, &mii)) {
        delete record;
        return false;
    }
    if ((old.fType & MFT_OWNERDRAW) && old.dwItemData && old.dwItemData != (ULONG_PTR)record)
        delete reinterpret_cast<COwnerDrawMenuItem*>(old.dwItemData);
    return true;
}

void TranslateOwnerDrawLevel(HMENU menu, const char* section, CImageList* imageList, MenuPath& path)
{
    const bool useFile = g_bLangLoaded != 0;
    const MenuIconTable* icons = g_controlCallbacks.pMenuIcons;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA mii;
        if (!GetItemInfo(menu, i, mii)) continue;
        if (mii.hSubMenu) {
            if (!path.Push(i)) continue;
            CString text = useFile ? LookupMenuText(section, path.Key()) : CString();
            if (!text.IsEmpty()) SetItemText(menu, i, text);
            else text = GetOwnItemText(menu, i, mii);
            auto* record = new COwnerDrawMenuItem;
            record->m_pImageList = imageList;
            SetOwnerDrawItemText(text, record);
            record->m_nImage = icons ? icons->PopupIcon(path.pos, path.depth) : -1;
            record->m_nID = (UINT)i;
            AttachRecord(menu, i, mii, record);
            TranslateOwnerDrawLevel(mii.hSubMenu, section, imageList, path);
            path.Pop();
        } else if (mii.fType & MFT_SEPARATOR) {
            auto* record = new COwnerDrawMenuItem;
            record->m_nID = 0;
            AttachRecord(menu, i, mii, record);
        } else {
            CString text = useFile ? LookupMenuText(section, DecimalKey(mii.wID)) : CString();
            if (!text.IsEmpty()) SetItemText(menu, i, text);
            else text = GetOwnItemText(menu, i, mii);
            auto* record = new COwnerDrawMenuItem;
            record->m_pImageList = imageList;
            SetOwnerDrawItemText(text, record);
            record->m_nImage = icons ? icons->CommandIcon(mii.wID) : -1;
            record->m_nID = mii.wID;
            AttachRecord(menu, i, mii, record);
        }
    }
}

// ---- FillCommandCombo -------------------------------------------------------------------

struct ComboFill
{
    HWND combo = nullptr;
    bool (*endsPopup)(UINT id) = nullptr;
    int next = 0;                       // the next insert position
    MenuPath path;
    CString names[kMaxLevelNames];      // popup name of each level on the path

    void Insert(const char* text, UINT id)
    {
        LRESULT index = ::SendMessageA(combo, CB_INSERTSTRING, (WPARAM)next, (LPARAM)text);
        if (index == CB_ERR || index == CB_ERRSPACE) return;
        ::SendMessageA(combo, CB_SETITEMDATA, (WPARAM)index, (LPARAM)id);
        ++next;
    }
};

void FillComboLevel(HMENU menu, ComboFill& fill)
{
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA mii;
        if (!GetItemInfo(menu, i, mii)) continue;
        if (mii.hSubMenu) {
            if (!fill.path.Push(i)) continue;
            int level = fill.path.depth - 1;
            CString name = g_bLangLoaded ? LookupMenuText("MenuMain", fill.path.Key()) : CString();
            if (name.IsEmpty()) name = GetOwnItemText(menu, i, mii);
            name.Replace("\\t", "\t");
            CleanMenuText(name);
            if (level < kMaxLevelNames && !name.IsEmpty()) fill.names[level] = name;
            FillComboLevel(mii.hSubMenu, fill);
            if (level < kMaxLevelNames) fill.names[level].Empty();
            fill.path.Pop();
        } else if (mii.fType & MFT_SEPARATOR) {
            continue;
        } else {
            if (fill.endsPopup && fill.endsPopup(mii.wID)) return;
            CString command;
            GetMenuCommandText(command, mii.wID);
            if (command.IsEmpty()) continue;
            CString text;
            for (int level = 0; level < fill.path.depth && level < kMaxLevelNames; ++level)
                if (!fill.names[level].IsEmpty()) text += fill.names[level] + " \\ ";
            fill.Insert(text + command, mii.wID);
        }
    }
}

}  // namespace

// ---- Menus ------------------------------------------------------------------------------


void GetMenuCommandText(CString& out, UINT id)
{
    out.Empty();
    if (id == 0) {
        LoadLangString(out, kStringNone);
        return;
    }
    HMENU menu = g_controlCallbacks.pfnMainMenu ? g_controlCallbacks.pfnMainMenu() : nullptr;
    if (!menu || !::IsMenu(menu)) return;
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!::GetMenuItemInfoA(menu, id, FALSE, &mii) || !(mii.fType & MFT_OWNERDRAW)) return;
    auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
    if (!record || !record->m_pszText) return;
    out = record->m_pszText;
    CleanMenuText(out);
}

void FillCommandCombo(HMENU menu, HWND combo, bool (*endsPopup)(UINT id))
{
    if (!combo || !::IsWindow(combo)) return;
    ComboFill fill;
    fill.combo = combo;
    fill.endsPopup = endsPopup;
    CString none;
    LoadLangString(none, kStringNone);
    fill.Insert(none, 0);
    if (menu && ::IsMenu(menu)) FillComboLevel(menu, fill);
}

void TranslateMenu(HMENU menu, const char* section)
{
    if (!g_bLangLoaded || !menu || !::IsMenu(menu) || !section) return;
    MenuPath path;
    TranslateMenuLevel(menu, section, path);
}

void TranslateOwnerDrawMenu(HMENU menu, const char* section, CImageList* imageList)
{
    if (!menu || !::IsMenu(menu) || !section) return;
    MenuPath path;
    TranslateOwnerDrawLevel(menu, section, imageList, path);
}
