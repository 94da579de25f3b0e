#include "common/Language.h"
#include "common/Utils.h"
#include <cstdio>
#include <cstring>
#include <string>

int g_bLangLoaded = 0;

namespace {

char* g_langText = nullptr;       // the whole language file, zero-terminated, or null

const int kTextMax = 512;         // longest string or dialog text taken from the file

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
