#include "common/Language.h"
#include "common/Utils.h"
#include "controls/OwnerDrawMenu.h"
#include <cstdio>
#include <cstring>
#include <string>

int g_bLangLoaded = 0;

namespace {

char* g_langText = nullptr;       // the whole language file, zero-terminated, or null

const UINT kStringNone = 61348;   // "None"
const int kTextMax = 512;         // longest string or dialog text taken from the file
const int kMenuTextMax = 511;     // longest menu text
const int kMaxLevelNames = 5;     // popup names kept for the command chooser's paths

// Commands of the dynamic lists inside the main menu (groups, favorites and the like): the
// command chooser stops listing a popup at the first of them.
bool IsDynamicListCommand(UINT id)
{
    return (id >= 24832 && id <= 25122) || (id >= 25344 && id <= 25599) || (id >= 30208 && id <= 30719);
}

// True when p starts a character of text. Line feeds are never part of a double-byte
// character, so walking from the start of p's line is enough.
bool StartsCharacter(const char* text, const char* p)
{
    const char* q = p;
    while (q > text && q[-1] != '\n') --q;
    while (q < p) q += CharLen(q);
    return q == p;
}

// The first occurrence of what in text that begins on a character boundary: a "[" or "]"
// may be the trail byte of a double-byte character and must not be taken for a bracket.
const char* FindText(const char* text, const char* what)
{
    for (const char* p = strstr(text, what); p; p = strstr(p + 1, what))
        if (StartsCharacter(text, p)) return p;
    return nullptr;
}

// The number of bytes of text (of length len) that fit in max bytes without splitting a
// double-byte character.
size_t CutLength(const char* text, size_t len, int max)
{
    if (len <= (size_t)max) return len;
    size_t i = 0;
    while (i < len) {
        size_t n = (size_t)CharLen(text + i);
        if (i + n > (size_t)max) break;
        i += n;
    }
    return i;
}

CString DecimalKey(UINT value)
{
    CString key;
    key.Format("%u", value);
    return key;
}

CString SignedKey(int value)
{
    CString key;
    key.Format("%d", value);
    return key;
}

void ReplaceLineEscapes(CString& text)
{
    text.Replace("\\r", "\r");
    text.Replace("\\n", "\n");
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
            record->m_nImage = GetPopupIconIndex(path.pos, path.depth);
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
            record->m_nImage = GetCommandIconIndex(mii.wID);
            record->m_nID = mii.wID;
            AttachRecord(menu, i, mii, record);
        }
    }
}

// ---- FillCommandCombo -------------------------------------------------------------------

struct ComboFill
{
    HWND combo = nullptr;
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
            if (IsDynamicListCommand(mii.wID)) return;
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

// Fills a combo box from the items of a "\n"-separated list, keeping the selected index.
void FillComboFromValue(HWND combo, CString items)
{
    LRESULT selection = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int index = 0;
    for (;;) {
        int cut = items.Find("\\n");
        CString item = cut >= 0 ? items.Left(cut) : items;
        if (cut < 0 && item.IsEmpty()) break;
        ::SendMessageA(combo, CB_INSERTSTRING, (WPARAM)index++, (LPARAM)(const char*)item);
        if (cut < 0) break;
        items = items.Mid(cut + 2);
    }
    ::SendMessageA(combo, CB_SETCURSEL, (WPARAM)selection, 0);
}

}  // namespace

// ---- The language text ------------------------------------------------------------------

void FreeLanguageText()
{
    delete[] g_langText;
    g_langText = nullptr;
}

void LoadLanguageFile(const char* path)
{
    FreeLanguageText();
    if (!g_bLangLoaded) return;
    g_langText = path ? ReadWholeFile(path) : nullptr;
    if (!g_langText) g_bLangLoaded = 0;
}

int GetLangValue(const char* section, const char* key, const char* defaultText, char* out, int maxLength)
{
    if (!out || maxLength < 0) return 0;
    out[0] = '\0';
    const char* value = nullptr;
    size_t length = 0;
    if (g_langText && section && key) {
        std::string header = std::string("[") + section + "]";
        const char* found = FindText(g_langText, header.c_str());
        if (found) {
            const char* body = found + header.size();
            // The section ends at the next "]" that ends a line: the next section's header.
            const char* end = FindText(body, "]\r");
            std::string line = std::string("\r\n") + key + "=";
            const char* entry = strstr(body, line.c_str());
            if (entry && (!end || entry < end)) {
                const char* start = entry + line.size();
                const char* cr = strchr(start, '\r');
                if (cr && cr > start) {
                    value = start;
                    length = (size_t)(cr - start);
                }
            }
        }
    }
    if (!value && defaultText) {
        value = defaultText;
        length = strlen(defaultText);
    }
    if (!value) return 0;
    length = CutLength(value, length, maxLength);
    memcpy(out, value, length);
    out[length] = '\0';
    return (int)length;
}

BOOL LoadLangString(CString& out, UINT id)
{
    if (g_bLangLoaded) {
        char buffer[kTextMax + 1];
        if (GetLangValue("StringTable", DecimalKey(id), nullptr, buffer, kTextMax) > 0) {
            out = buffer;
            ReplaceLineEscapes(out);
            return TRUE;
        }
    }
    return out.LoadString(id);
}

// ---- Dialogs ----------------------------------------------------------------------------

void TranslateDialog(HWND dialog, const char* section)
{
    // Without a language file the dialog keeps its built-in texts.
    if (!g_bLangLoaded || !dialog || !::IsWindow(dialog) || !section) return;
    char buffer[kTextMax + 1];
    if (GetLangValue(section, "Caption", nullptr, buffer, kTextMax) > 0) ::SetWindowTextA(dialog, buffer);
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(control);  // signed: statics carry -1
        CString key = SignedKey(id);
        if (id > 9) {
            if (GetLangValue(section, key, nullptr, buffer, kTextMax) <= 0) continue;
            CString value(buffer);
            if (value.Left(2) == "\\n") {
                FillComboFromValue(control, value.Mid(2));
            } else {
                ReplaceLineEscapes(value);
                ::SetWindowTextA(control, value);
            }
        } else if (GetLangValue("StringGeneral", key, nullptr, buffer, kTextMax) > 0) {
            ::SetWindowTextA(control, buffer);
        }
    }
}

int LangMessageBox(UINT id, UINT type, UINT help)
{
    CString text;
    LoadLangString(text, id);
    return AfxMessageBox(text, type, help);
}

int ShowMessageBox(const char* text, UINT type, UINT help)
{
    return AfxMessageBox(text ? text : "", type, help);
}

// ---- Menus ------------------------------------------------------------------------------


void GetMenuCommandText(CString& out, UINT id)
{
    out.Empty();
    if (id == 0) {
        LoadLangString(out, kStringNone);
        return;
    }
    HMENU menu = GetFrameMainMenu();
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

void FillCommandCombo(HMENU menu, HWND combo)
{
    if (!combo || !::IsWindow(combo)) return;
    ComboFill fill;
    fill.combo = combo;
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

// ---- Menu icons -------------------------------------------------------------------------

int GetPopupIconIndex(const int* path, int depth)
{
    // The table names popups of the second level by their two positions.
    static const struct { int first, second, icon; } kPopupIcons[] = {
        {0, 0, 9},  {0, 19, 65}, {2, 4, 8},  {2, 5, 14}, {2, 9, 27}, {4, 2, 69},
        {5, 0, 26}, {5, 2, 37},  {5, 3, 33}, {5, 4, 10}, {5, 7, 38}, {5, 8, 25},
    };
    if (!path || depth != 2) return -1;
    for (const auto& entry : kPopupIcons)
        if (entry.first == path[0] && entry.second == path[1]) return entry.icon;
    return -1;
}

int GetCommandIconIndex(UINT id)
{
    switch (id) {
    case 32772: return 9;
    case 32774: case 32776: return 42;
    case 32775: return 43;
    case 32777: return 28;
    case 32778: case 32951: return 2;
    case 32779: case 32950: return 3;
    case 32780: return 19;
    case 32787: return 0;
    case 32788: return 1;
    case 32789: case 32852: return 4;
    case 32793: return 6;
    case 32801: case 32865: return 53;
    case 32802: return 54;
    case 32804: return 63;
    case 32806: return 64;
    case 32807: return 30;
    case 32821: return 13;
    case 32822: return 68;
    case 32827: return 38;
    case 32842: return 12;
    case 32845: return 11;
    case 32853: return 58;
    case 32875: return 59;
    case 32876: return 32;
    case 32879: return 31;
    case 32882: return 41;
    case 32884: return 40;
    case 32892: return 21;
    case 32934: return 45;
    case 32935: return 44;
    case 32960: return 20;
    case 32964: return 23;
    case 32969: return 24;
    case 32974: return 26;
    case 32975: return 27;
    case 32977: return 34;
    case 32986: return 66;
    case 32988: return 67;
    case 32991: return 33;
    case 33012: return 61;
    case 33015: return 37;
    case 33016: return 46;
    case 33019: return 5;
    case 33041: return 48;
    case 33103: return 16;
    case 33140: return 71;
    case 57607: return 7;
    case 57634: return 29;
    case 57635: return 49;
    case 57636: return 35;
    case 57637: return 39;
    case 57650: return 57;
    case 57651: return 56;
    case 57652: return 55;
    case 57664: return 60;
    case 57665: return 47;
    case 60000: return 15;
    default: return -1;
    }
}
