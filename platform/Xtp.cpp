/*
 * Registers the main window class, reads text resources out of theme modules loaded as data, and
 * keeps the process-wide skin and paint managers. CXTPSkinManager::LoadSkin opens a theme module,
 * checks its mark string, copies the scheme INI text through XTPLoadThemeText and frees the module
 * at once, so only the text is kept. GetValue and GetColor parse that stored text again on every
 * call. Each skin load or removal calls RefreshMetrics on the paint manager if one has been
 * created, and RefreshMetrics reads four colours back from the skin manager, using system colours
 * as fallbacks. CXTPSkinManagerResourceFile instead keeps its module loaded until Close and hands
 * the text out line by line.
 */
#include "Xtp.h"
#include "WinApp.h"
#include <cstdio>
#include <memory>

// The class uses DefWindowProcA as its procedure, and the result of AfxRegisterClass is passed
// back unchanged.
BOOL XTPRegisterWindowClass(const char* className, UINT iconId)
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(iconId));
    wc.hCursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    // A system colour index plus one is the Win32 convention for using that colour as a class
    // background brush.
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = className;
    return AfxRegisterClass(&wc);
}

// ---- Theme files ---------------------------------------------------------------------------

namespace {

// Theme files are opened as data only: their code is never mapped for running.
HMODULE OpenThemeModule(const char* path)
{
    // A null or empty path returns null without calling the loader, so every caller treats it as
    // "not a theme file".
    if (!path || !*path) return nullptr;
    return ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// Theme texts are ANSI (or UTF-8 with its mark) or, as in many theme files, UTF-16: with its
// byte-order mark, or recognised by the zero high byte of its first character.
bool IsWideText(const char* data, DWORD size)
{
    if (size < 2) return false;
    const unsigned char* b = (const unsigned char*)data;
    // UTF-16 is chosen on the FF FE mark, or on a non-zero byte followed by a zero: "[C" in
    // UTF-16LE is 5B 00 43 00. The UTF-8 mark EF BB BF fails both tests because its second byte is
    // not zero.
    return (b[0] == 0xFF && b[1] == 0xFE) || (b[0] != 0 && b[1] == 0);
}

CString WideToAnsi(const WCHAR* wide, int count)
{
    if (count <= 0) return CString();
    // The first call only measures. Because count excludes any terminator, bytes is the exact text
    // length and no zero is written.
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, wide, count, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return CString();
    CString text;
    char* buffer = text.GetBufferSetLength(bytes);
    ::WideCharToMultiByte(CP_ACP, 0, wide, count, buffer, bytes, nullptr, nullptr);
    text.ReleaseBuffer(bytes);
    return text;
}

}  // namespace

BOOL XTPHasThemeMark(HMODULE module)
{
    if (!module) return FALSE;
    // LoadStringA returns the number of characters copied, so only a present, non-empty string
    // counts as the mark.
    char text[8] = "";
    return ::LoadStringA(module, XTP_THEME_MARK_STRING, text, sizeof text) > 0;
}

BOOL XTPLoadThemeText(HMODULE module, const char* name, CString& text)
{
    text.Empty();
    if (!module || !name || !*name) return FALSE;
    CString resName(name);
    // "Themes.ini" becomes the resource name "THEMES_INI".
    resName.Replace('.', '_');
    resName.MakeUpper();
    HRSRC res = ::FindResourceA(module, resName, "TEXTFILE");
    if (!res) return FALSE;
    DWORD size = ::SizeofResource(module, res);
    HGLOBAL mem = ::LoadResource(module, res);
    const char* data = mem ? (const char*)::LockResource(mem) : nullptr;
    if (!data) return FALSE;
    // The text need not end with a zero; it ends at the resource's size or at a zero.
    if (IsWideText(data, size)) {
        const WCHAR* wide = (const WCHAR*)data;
        int count = 0;
        while ((DWORD)(count + 1) * sizeof(WCHAR) <= size && wide[count]) ++count;
        // The mark is dropped after counting, so a resource holding only the mark yields empty
        // text and still returns TRUE.
        if (count > 0 && wide[0] == 0xFEFF) {
            ++wide;
            --count;
        }
        text = WideToAnsi(wide, count);
        return TRUE;
    }
    DWORD n = 0;
    while (n < size && data[n]) ++n;
    text = CString(data, (int)n);
    // The UTF-8 mark is removed, but the remaining bytes are kept as they are, without conversion
    // to ANSI.
    if (text.GetLength() >= 3 && text.Left(3) == "\xEF\xBB\xBF") text = text.Mid(3);
    return TRUE;
}

BOOL CXTPSkinManagerResourceFile::Open(const char* themeFile, const char* resourceName)
{
    // Closing first means a failed Open leaves the object closed rather than still holding the
    // previous file.
    Close();
    HMODULE module = OpenThemeModule(themeFile);
    if (!module) return FALSE;
    CString text;
    if (!XTPLoadThemeText(module, resourceName, text)) {
        ::FreeLibrary(module);
        return FALSE;
    }
    m_hModule = module;
    m_strPath = themeFile;
    m_strText = text;
    m_nPos = 0;
    return TRUE;
}

BOOL CXTPSkinManagerResourceFile::ReadString(CString& line)
{
    line.Empty();
    int length = m_strText.GetLength();
    // After Close the module handle is null, so reading stops even if text were somehow left.
    if (!m_hModule || m_nPos >= length) return FALSE;
    const char* text = m_strText;
    int end = m_nPos;
    while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
    line = CString(text + m_nPos, end - m_nPos);
    if (end < length && text[end] == '\r') ++end;
    if (end < length && text[end] == '\n') ++end;
    m_nPos = end;
    return TRUE;
}

void CXTPSkinManagerResourceFile::Close()
{
    if (m_hModule) ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_strPath.Empty();
    m_strText.Empty();
    m_nPos = 0;
}

// ---- Skin manager --------------------------------------------------------------------------

BOOL CXTPSkinManager::LoadSkin(const char* skinFile, const char* iniFile)
{
    HMODULE module = OpenThemeModule(skinFile);
    if (!module) return FALSE;
    CString text;
    // The text is looked up only when the mark is present.
    BOOL ok = XTPHasThemeMark(module) && XTPLoadThemeText(module, iniFile, text);
    ::FreeLibrary(module);
    // On failure the stored fields are untouched, so the previously applied skin stays in force.
    if (!ok) return FALSE;
    m_strSkinFile = skinFile;
    m_strIniFile = iniFile;
    m_strIniText = text;
    ++m_nLoadCount;
    // Colours are refreshed only if a paint manager already exists.
    if (CXTPPaintManager* paint = XTPPaintManager()) paint->RefreshMetrics();
    return TRUE;
}

void CXTPSkinManager::RemoveAllSkins()
{
    m_strSkinFile.Empty();
    m_strIniFile.Empty();
    m_strIniText.Empty();
    if (CXTPPaintManager* paint = XTPPaintManager()) paint->RefreshMetrics();
}

CString CXTPSkinManager::GetValue(const char* section, const char* key) const
{
    if (!section || !key) return CString();
    CString header = CString("[") + section + "]";
    bool inSection = false;
    const char* p = m_strIniText;
    while (*p) {
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n') ++end;
        CString line(p, (int)(end - p));
        line.Trim();
        // Any line starting with "[" switches sections, and the first matching key in any matching
        // section wins.
        if (!line.IsEmpty() && line[0] == '[') {
            inSection = line.CompareNoCase(header) == 0;
        } else if (inSection) {
            int eq = line.Find('=');
            // A line that starts with "=" is skipped. For "Face = 10 20 30", the name is "Face"
            // and the value is "10 20 30".
            if (eq > 0) {
                CString name = line.Left(eq);
                name.TrimRight();
                if (name.CompareNoCase(key) == 0) {
                    CString value = line.Mid(eq + 1);
                    value.TrimLeft();
                    return value;
                }
            }
        }
        p = end;
        while (*p == '\r' || *p == '\n') ++p;
    }
    return CString();
}

COLORREF CXTPSkinManager::GetColor(const char* section, const char* key, COLORREF fallback) const
{
    CString value = GetValue(section, key);
    int r = 0, g = 0, b = 0;
    // The format accepts any whitespace between numbers and ignores trailing text: "10 20 30 x"
    // gives RGB(10,20,30), while "10,20,30" falls back.
    if (value.IsEmpty() || sscanf(value, "%d %d %d", &r, &g, &b) != 3) return fallback;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return fallback;
    return RGB(r, g, b);
}

CXTPSkinManager* XTPSkinManager()
{
    // A function-local static, created on first call and living to the end of the process.
    static CXTPSkinManager manager;
    return &manager;
}

// ---- Paint manager -------------------------------------------------------------------------

void CXTPPaintManager::RefreshMetrics()
{
    const CXTPSkinManager* skins = XTPSkinManager();
    // Each fallback is read at refresh time, so without a skin the current system colours are
    // taken.
    m_clrFace = skins->GetColor("Colors", "Face", ::GetSysColor(COLOR_BTNFACE));
    m_clrText = skins->GetColor("Colors", "Text", ::GetSysColor(COLOR_BTNTEXT));
    m_clrHighlight = skins->GetColor("Colors", "Highlight", ::GetSysColor(COLOR_HIGHLIGHT));
    m_clrHighlightText = skins->GetColor("Colors", "HighlightText", ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    ++m_nRefreshCount;
}

namespace {
std::unique_ptr<CXTPPaintManager>& PaintManagerSlot()
{
    static std::unique_ptr<CXTPPaintManager> slot;
    return slot;
}
}  // namespace

CXTPPaintManager* XTPPaintManager()
{
    return PaintManagerSlot().get();
}

CXTPPaintManager* XTPCreatePaintManager()
{
    std::unique_ptr<CXTPPaintManager>& slot = PaintManagerSlot();
    // Only the first call creates the manager; later calls return the same object. It is not
    // refreshed here.
    if (!slot) slot.reset(new CXTPPaintManager);
    return slot.get();
}
