// Stand-in for the frame and skin toolkit: the MDI frame base of the main window, the skin
// manager, its theme-file reader and the paint manager. Drawing is the program's own: the
// skin manager reads the chosen theme file and records what is applied, and the paint
// manager turns the applied colour scheme into the few colours the program draws with.
//
// A theme file (".cjstyles" or ".msstyles") is a resource-only module. It is only ever
// opened as data (LOAD_LIBRARY_AS_DATAFILE), so none of its code can run. It holds:
//   - string resource 5000, the mark of a theme file;
//   - text resources of type "TEXTFILE" named after the texts they hold, with "." written
//     as "_": "THEMES_INI" lists the colour schemes, "NORMALBLUE_INI" is one scheme.
// Texts may be ANSI, UTF-8 with its mark or UTF-16 (read into ANSI).
// A scheme's INI may have a section [Colors] with the keys Face, Text, Highlight and
// HighlightText, each "R G B" in decimal.
#pragma once
#include "Frame.h"
#include "Controls.h"  // the frame's skin pictures are image lists

// Registers (once) the main window's fixed class: CS_DBLCLKS, the given icon.
BOOL XTPRegisterWindowClass(const char* className, UINT iconId);

class CXTPMDIFrameWnd : public CMDIFrameWnd
{
public:
    // Accelerator table first, then the MDI system accelerators.
    BOOL PreTranslateMessage(MSG* msg) override { return CMDIFrameWnd::PreTranslateMessage(msg); }
};

// The string resource whose presence marks a module as a theme file.
const UINT XTP_THEME_MARK_STRING = 5000;

// Reads a text resource of a theme file line by line.
class CXTPSkinManagerResourceFile
{
public:
    CXTPSkinManagerResourceFile() {}
    ~CXTPSkinManagerResourceFile() { Close(); }
    CXTPSkinManagerResourceFile(const CXTPSkinManagerResourceFile&) = delete;
    CXTPSkinManagerResourceFile& operator=(const CXTPSkinManagerResourceFile&) = delete;

    // Opens the theme file as data and its text resource resourceName ("Themes.ini"). FALSE,
    // with nothing left open, when the file is no module or has no such resource.
    BOOL Open(const char* themeFile, const char* resourceName);
    // The next line without its line end; FALSE after the last line.
    BOOL ReadString(CString& line);
    // The opened module (for its string resources), or null.
    HMODULE GetModuleHandle() const { return m_hModule; }
    CString GetResourcePath() const { return m_strPath; }
    void Close();

private:
    HMODULE m_hModule = nullptr;
    CString m_strPath;
    CString m_strText;
    int m_nPos = 0;
};

// TRUE when the module has the theme-file mark (string 5000).
BOOL XTPHasThemeMark(HMODULE module);
// The text resource "name" of a module opened as data: "." in the name stands for "_",
// case does not matter. FALSE when there is none.
BOOL XTPLoadThemeText(HMODULE module, const char* name, CString& text);

// The skin framework's manager: which theme file and colour-scheme INI are applied, and
// its switches.
class CXTPSkinManager
{
public:
    BOOL m_bAutoApplyWindows = TRUE;   // switched off before the frame window exists
    DWORD m_dwApplyOptions = 0;
    CString m_strSkinFile;             // the applied theme file (full path); empty = none
    CString m_strIniFile;              // the applied colour-scheme INI inside it
    CString m_strIniText;              // that INI's text
    int m_nLoadCount = 0;              // skins applied since the process started

    void SetAutoApplyNewWindows(BOOL on) { m_bAutoApplyWindows = on; }
    void SetApplyOptions(DWORD options) { m_dwApplyOptions = options; }
    DWORD GetApplyOptions() const { return m_dwApplyOptions; }
    // Applies the scheme iniFile of the theme file skinFile. FALSE, with the applied skin
    // unchanged, when the file is no theme file or lacks that INI.
    BOOL LoadSkin(const char* skinFile, const char* iniFile);
    void RemoveAllSkins();
    BOOL IsSkinLoaded() const { return !m_strSkinFile.IsEmpty(); }
    // A value of the applied scheme's INI; empty when there is none.
    CString GetValue(const char* section, const char* key) const;
    // A colour "R G B" of the applied scheme's INI, else fallback.
    COLORREF GetColor(const char* section, const char* key, COLORREF fallback) const;
};

CXTPSkinManager* XTPSkinManager();

// The colours the program's own drawing takes from the applied theme.
class CXTPPaintManager
{
public:
    // Takes the colours of the applied scheme, or the system's colours without one.
    void RefreshMetrics();

    COLORREF m_clrFace = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrHighlight = 0;
    COLORREF m_clrHighlightText = 0;
    int m_nRefreshCount = 0;
};

// The paint manager, or null before one is created.
CXTPPaintManager* XTPPaintManager();
// The paint manager, created when missing.
CXTPPaintManager* XTPCreatePaintManager();
