// The rules of the drag actions that need no window: the direction of a drop, the action it
// chooses, reading drag data within its block, which texts are searched, jump addresses and
// the names of saved texts.
#include "gesture/DragActions.h"
#include "common/Utils.h"
#include "common/Options.h"
#include "view/NavigationPolicy.h"
#include <shlobj.h>
#include <algorithm>
#include <string>
#include <vector>

// These globals are process-wide: the drag actions set them, and the drag commands read them after
// a menu has closed. g_nDragKind holds a DragKind value and starts as kDragNone.
CString g_strDragAddress;
int g_nDragKind = kDragNone;
CString g_strPageText;

// ---- Direction and dispatch ------------------------------------------------------------------

DragDirection GetDragDirection(int dx, int dy)
{
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    // The axis with the strictly larger magnitude wins. On a tie, such as (4, 4) or (-3, 3), and
    // at (0, 0), no test passes and the drop counts as right. For example, (-2, -5) fails the
    // first three tests and returns up.
    if (dx > ay && dx > 0) return kDirRight;
    if (ax > ay && dx < 0) return kDirLeft;
    if (dy > ax && dy > 0) return kDirDown;
    if (ay > ax && dy < 0) return kDirUp;
    return kDirRight;
}

namespace {

// Anything other than left, down or up, right included, selects the right value.
int PickByDirection(DragDirection direction, int right, int left, int down, int up)
{
    switch (direction) {
    case kDirLeft: return left;
    case kDirDown: return down;
    case kDirUp: return up;
    default: return right;
    }
}

}  // namespace

DropChoice ChooseDropAction(int kind, BOOL outside, DragDirection direction, const CFrameOptions& o)
{
    DropChoice choice;
    // Image option values: 1 sends the data to the collector, 2 refuses the drop, and 3 or more
    // runs the image action with that value. A value of 0 or below runs nothing. For example, with
    // m_nImgDown = 4 a downward drop gives kDropImageAction with nValue 4.
    if (kind == kDragImage) {
        if (outside) {
            choice.executor = kDropOutsideImage;
            choice.nValue = 3;
            return choice;
        }
        int value = PickByDirection(direction, o.m_nImgRight, o.m_nImgLeft, o.m_nImgDown, o.m_nImgUp);
        choice.nValue = value;
        if (value == 1) choice.executor = kDropCollector;
        else if (value == 2) choice.executor = kDropRefused;
        else if (value >= 3) choice.executor = kDropImageAction;
        return choice;
    }
    // This test is reached only for links and texts, because images returned above.
    if (outside) {
        // A drag from another program opens as the text action "Open", whatever its kind.
        choice.executor = kDropTextAction;
        choice.nValue = 3;
        return choice;
    }
    const bool link = kind == kDragLink;
    int value = link ? PickByDirection(direction, o.m_nLinkRight, o.m_nLinkLeft, o.m_nLinkDown, o.m_nLinkUp)
                     : PickByDirection(direction, o.m_nTextRight, o.m_nTextLeft, o.m_nTextDown, o.m_nTextUp);
    choice.nValue = value;
    // Unlike images, value 2 is an action here, not a refusal. 1 goes to the collector, 2 or more
    // runs the link or text action of that kind, and 0 or below runs nothing.
    if (value == 1) choice.executor = kDropCollector;
    else if (value >= 2) choice.executor = link ? kDropLinkAction : kDropTextAction;
    return choice;
}

// ---- Drag data ----------------------------------------------------------------------------

CString TextFromAnsiBlock(const void* data, SIZE_T size)
{
    // The scan stops at the first NUL or at size, whichever comes first, so an unterminated block
    // is never read past its end. The std::string then gives CString a terminated copy.
    if (!data || size == 0) return CString();
    const char* p = (const char*)data;
    SIZE_T n = 0;
    while (n < size && p[n]) ++n;
    return CString(std::string(p, n).c_str());
}

CString TextFromUnicodeBlock(const void* data, SIZE_T size)
{
    if (!data || size < sizeof(wchar_t)) return CString();
    const wchar_t* p = (const wchar_t*)data;
    // An odd trailing byte is ignored: with size 7, count is 3 characters.
    SIZE_T count = size / sizeof(wchar_t), n = 0;
    while (n < count && p[n]) ++n;
    if (n == 0) return CString();
    // The first call only measures the converted length. The second fills exactly that many bytes,
    // and since n is passed instead of -1, no terminator is written into out.
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, p, (int)n, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return CString();
    std::string out((size_t)bytes, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, p, (int)n, &out[0], bytes, nullptr, nullptr);
    return CString(out.c_str());
}

CString TitleFromFileGroupDescriptor(const void* data, SIZE_T size)
{
    // The count, then entries whose name (MAX_PATH bytes) starts 72 bytes into the entry.
    const SIZE_T kNameOffset = sizeof(UINT) + offsetof(FILEDESCRIPTORA, cFileName);
    // The block must hold the whole MAX_PATH name of the first entry; a shorter block gives an
    // empty title.
    if (!data || size < kNameOffset + MAX_PATH) return CString();
    const FILEGROUPDESCRIPTORA* group = (const FILEGROUPDESCRIPTORA*)data;
    if (group->cItems < 1) return CString();
    CString name = TextFromAnsiBlock((const char*)data + kNameOffset, MAX_PATH);
    // The last four characters (".url") go, counted as characters.
    std::vector<int> starts;
    const char* p = name;
    // starts records the byte index of each character, and CharLen gives its byte count. Cutting
    // at the fourth-from-last start drops exactly four characters, even double-byte ones. For
    // "Page.url", starts has 8 entries and starts[4] = 4, which leaves "Page".
    for (int i = 0; p[i]; i += CharLen(p + i)) starts.push_back(i);
    if (starts.size() < 4) return CString();
    return name.Left(starts[starts.size() - 4]);
}

CString FirstDroppedFile(const void* data, SIZE_T size)
{
    if (!data || size < sizeof(DROPFILES)) return CString();
    const DROPFILES* head = (const DROPFILES*)data;
    // pFiles is the offset of the file list. It must point past the header and inside the block.
    // The read is then capped at 1024 characters: 2048 bytes for a wide list, 1024 for an ANSI
    // one.
    if (head->pFiles < sizeof(DROPFILES) || head->pFiles >= size) return CString();
    const char* list = (const char*)data + head->pFiles;
    const SIZE_T left = size - head->pFiles;
    const SIZE_T kMaxChars = 1024;
    if (head->fWide) return TextFromUnicodeBlock(list, std::min(left, kMaxChars * sizeof(wchar_t)));
    return TextFromAnsiBlock(list, std::min(left, kMaxChars));
}

// ---- Opening dragged texts and links ---------------------------------------------------------

namespace {

// The byte index of the first character ch at or after the first character, -1 for none.
int FindAfterFirst(const CString& text, char ch)
{
    if (text.IsEmpty()) return -1;
    // The search starts after the first character, whatever its byte length, so a leading "." or
    // "/" is ignored.
    return text.Find(ch, CharLen(text));
}

}  // namespace

BOOL IsDraggedSearchText(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    const char* p = text;
    // For example, ".net" and "hello world" are searched, while "example.com" has a later "." and
    // goes on to the "@" test.
    const bool words = FindAfterFirst(text, '.') < 0 && FindAfterFirst(text, '/') < 0 && text.Find('\\') < 0 &&
                       strncmp(p, "\\\\", 2) != 0 && !IsDrivePath(p);
    if (words) return TRUE;
    return FindAfterFirst(text, '@') >= 0 && !IsAddressText(p);
}

CString StripAddressQuotes(const CString& text)
{
    if (strncmp(text, "\"http", 5) != 0) return text;
    CString address = text.Mid(1);
    int close = address.Find('"');
    if (close >= 0) address = address.Left(close);
    return address;
}

CString CutJumpUrl(const CString& address)
{
    const int kFrom = 6;
    if (address.GetLength() <= kFrom || address.Find("://", kFrom) < 0) return address;
    static const char* const kSchemes[] = {"http://", "https://", "ftp://", "file://"};
    for (const char* scheme : kSchemes) {
        int at = address.Find(scheme, kFrom);
        if (at >= 0) return address.Mid(at);
    }
    return address;
}

CString QuoteAsOneArgument(const CString& address)
{
    CString bare = address;
    // Every quote is removed before wrapping, so `a"b` becomes `"ab"` and the address cannot end
    // the argument early.
    bare.Remove('"');
    return "\"" + bare + "\"";
}

// ---- Saving dragged text -------------------------------------------------------------------

CString ReplaceForbiddenNameChars(const CString& name)
{
    std::string out;
    const char* p = name;
    // The string is walked character by character, and only one-byte characters are tested. A
    // trail byte of a double-byte character that equals one of these bytes is kept as it is.
    for (int i = 0; p[i];) {
        int n = CharLen(p + i);
        if (n == 1 && strchr("\\/:*?\"<>|\r\n", p[i])) out += '_';
        else out.append(p + i, (size_t)n);
        i += n;
    }
    return CString(out.c_str());
}

CString GetSiteFolderName(const CString& address)
{
    CString s = address;
    s.MakeLower();
    s.Replace('\\', '/');
    // The scheme and the slashes after it.
    int colon = s.Find(':');
    int start = colon >= 0 ? colon + 1 : 0;
    while (start < s.GetLength() && s[start] == '/') ++start;
    s = s.Mid(start);
    // The path, and a colon left at the end.
    int slash = s.Find('/');
    if (slash > 0) s = s.Left(slash);
    if (!s.IsEmpty() && s[s.GetLength() - 1] == ':') s = s.Left(s.GetLength() - 1);
    // A named host keeps its middle label.
    bool letters = false;
    const char* p = s;
    for (int i = 0; p[i]; i += CharLen(p + i))
        if (CharLen(p + i) == 1 && p[i] >= 'a' && p[i] <= 'z') letters = true;
    if (letters) {
        int dot = s.Find('.');
        if (dot > 0) s = s.Mid(dot + 1);
        dot = s.Find('.');
        if (dot > 0) s = s.Left(dot);
    }
    return ReplaceForbiddenNameChars(s);
}

CString AutoSaveTextName(const CString& title)
{
    CString name = title;
    if (IsAddressText(name)) {
        int slash = name.ReverseFind('/');
        int cut = slash > 0 ? slash : name.ReverseFind('\\');
        if (cut >= 0 && cut < name.GetLength() - 1) name = name.Mid(cut + 1);
    }
    return CutToBytes(ReplaceForbiddenNameChars(name), 220);
}

CString FreeTextFilePath(const CString& folder, const CString& name)
{
    CString path = folder + name + ".txt";
    // If "notes.txt" and "notes[1].txt" exist, the result is "notes[2].txt". The search stops at
    // [99999], and that path is returned even when it exists.
    for (int n = 1; PathExists(path) && n < 100000; ++n) path.Format("%s%s[%d].txt", (const char*)folder,
                                                                       (const char*)name, n);
    return path;
}
