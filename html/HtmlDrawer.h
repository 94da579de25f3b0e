// CHtmlDrawer: measures and paints a small HTML dialect with a CSS subset into a device
// context. The tooltip window feeds it the tip text, measures once and paints as often as it
// needs. HtmlDrawer.cpp holds the vocabulary (tags, entities, colours, style sheet, attribute
// parsers, images and links); HtmlDrawerLayout.cpp the two passes (lines, wrapping, tables).
//
// All text is ANSI in the system code page and handled character by character (double-byte
// aware). The layout works on the text directly; the measure pass keeps what the draw pass
// needs (line records, wrap points, table grids, animation records), so the same text must
// be drawn that was measured.
#pragma once
#include <winsock2.h>  // before windows.h, as everywhere in the program
#include <windows.h>
#include <map>
#include <vector>
#include "platform/String.h"
#include "html/DrawManager.h"

// Sent to the host window whenever the hovered link changes (wParam: link index, -2 none).
#define WM_HTML_DRAWER_NOTIFY 0x465

// The style of the text being laid out; a tag with a style name saves it on a stack.
struct HtmlStyle
{
    CString name;               // style name of the tag that pushed it
    int fontHeight = 16;        // LOGFONT height (negative: character height)
    int weight = 400;
    BOOL italic = FALSE, underline = FALSE, strikeout = FALSE, overline = FALSE;
    CString face;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bgColour = RGB(255, 255, 255);  // also the start colour of effects
    COLORREF borderLight = RGB(0, 0, 0), borderDark = RGB(0, 0, 0);
    COLORREF bgMidColour = RGB(255, 255, 255), bgEndColour = RGB(255, 255, 255);
    int bgMode = TRANSPARENT;
    int bgEffect = -1;          // background effect of tables and cells, -1 none
    CString bgImage;            // background picture of tables ("kind:name")
    int hAlign = 0;             // 0 left, 1 centre, 2 right, 3 justify
    int vAlign = 3;             // 0 top, 1 middle, 2 bottom, 3 baseline
    int borderStyle = 0;        // 0 none, 1 solid, 2 dashed, 3 dotted, 6 double
    int borderWidth = 0;
    int width = 0, height = 0;  // table and cell size attributes
    int textTransform = 0;      // 0 none, 1 upper, 2 lower, 3 capitalised
    int cellPadding = 2;        // also CSS "margin"
    int cellSpacing = 0;        // also CSS "padding"
    int indent = 0;             // pixels added to every line start
    int linkType = 0;           // 0 none, 1 href, 2 msg
    CString linkTarget;
};

// The attributes of a bmp, icon or ilst tag.
struct HtmlImage
{
    int index = 0;              // first image or frame
    UINT idRes = 0;             // resource of the application
    UINT idDll = 0;             // resource of the module named by srcDll (or the resource module)
    CString srcDll;
    CString file;
    HANDLE handle = nullptr;    // given by the caller; never freed
    COLORREF mask = RGB(255, 0, 255);
    BOOL masked = FALSE;
    UINT style = 0, hotStyle = 0;
    int cx = 0, cy = 0;         // frame size of an image list
    CString width = "100%", height = "100%";
    int speed = 0;              // ticks per frame of an animated image list
};

// One token of a text: a text run (literal "<" already unescaped) or a tag.
struct HtmlToken
{
    enum Kind { End, Text, Tag };
    Kind kind = End;
    CString text;               // the run, or the tag's name ("/b" for a closing tag)
    CString attributes;         // the tag's attribute text, leading blanks removed
};

// Reads a text token by token. A run goes to the next "<"; "<<", a "<" at the very end and
// a "<" with no ">" after it are a literal "<" in the run. A tag is the text between "<" and
// the next ">": its name runs to the first blank or "=", the rest is its attribute text.
class CHtmlTokenizer
{
public:
    CHtmlTokenizer(const char* text, int length);
    // FALSE at the end of the text.
    BOOL Next(HtmlToken& token);

private:
    const char* m_p;
    const char* m_end;
    const char* m_lastClose;  // the last ">" of the text, or null
};

// One name[=value] of a tag's attribute text.
struct HtmlAttribute
{
    CString name, value;
    BOOL hasValue = FALSE;
};

struct HtmlLineRecord
{
    int width = 0, height = 0, descent = 0, rulePercent = 0, align = 0, blanks = 0;
    BOOL justify = FALSE;       // the line ended by wrapping
};

struct HtmlCellRecord
{
    int colSpan = 0, rowSpan = 0;
    int naturalWidth = 0, naturalHeight = 0, fullWidth = 0, fullHeight = 0;
    BOOL fixed = FALSE;
    BOOL covered = FALSE;       // taken by a spanning cell from the left or above
};

struct HtmlTableRecord
{
    int rows = 0, cols = 0;
    BOOL skipped = FALSE;       // too many cells or nested too deep: not laid out
    std::vector<HtmlCellRecord> grid;  // rows x cols
    std::vector<int> colWidths, rowHeights;
    std::vector<char> fixedCols;
    SIZE size = {0, 0};
    HtmlCellRecord& Cell(int r, int c) { return grid[(size_t)r * cols + c]; }
};

// One row or cell of a table's text: its tag's attributes and its content.
struct HtmlElement
{
    CString attributes;
    const char* body = nullptr;
    const char* bodyEnd = nullptr;
};

struct HtmlAnimation
{
    int frame = 0, count = 0, tick = 0, ticksPerFrame = 0;
};

struct HtmlLinkArea
{
    RECT rect = {0, 0, 0, 0};
    int type = 0;
    int number = -1;
    CString target;
};

// How a link opens programs; tests replace it.
class CHtmlLinkLauncher
{
public:
    virtual ~CHtmlLinkLauncher() {}
    // ShellExecute "open" of the target: its result (above 32 on success).
    virtual INT_PTR ShellOpen(const char* target, int showCmd);
    // Starts a command line (WinExec): its result (above 31 on success).
    virtual UINT RunCommand(const char* commandLine, int showCmd);
};

class CHtmlDrawer
{
public:
    CHtmlDrawer();
    virtual ~CHtmlDrawer();
    CHtmlDrawer(const CHtmlDrawer&) = delete;
    CHtmlDrawer& operator=(const CHtmlDrawer&) = delete;

    // ---- Options and hosts -----------------------------------------------------------------
    void SetHostNotify(HWND window, UINT message, LPARAM lParam);
    void SetLinkReceiver(HWND window, UINT message) { m_receiverWnd = window; m_receiverMsg = message; }
    void SetResourceModule(HMODULE module) { m_resourceModule = module; }
    void SetWrapWidth(int width) { m_wrapWidth = width > 0 ? (width > 32767 ? 32767 : width) : 0; }
    int GetWrapWidth() const { return m_wrapWidth; }
    void SetLineBreakTranslation(BOOL on) { m_translateBreaks = on; }
    void SetTabSize(int pixels) { m_tabSize = pixels > 0 ? (pixels > 32767 ? 32767 : pixels) : 32; }
    void SetImageShadow(int offsetX, int offsetY, int darkenPercent, BOOL gradient, int depthX, int depthY);
    // The launcher of links (null restores the built-in one); the caller keeps it alive.
    void SetLauncher(CHtmlLinkLauncher* launcher) { m_launcher = launcher ? launcher : &m_defaultLauncher; }
    CDrawManager& GetDrawManager() { return m_drawManager; }
    int GetLastToolId() const { return m_lastToolId; }

    // ---- Style sheet -----------------------------------------------------------------------
    void SetCssStyles(const char* sheet);
    BOOL GetCssStyle(const char* selector, CString& declarations) const;
    void ApplyCssDeclarations(const char* declarations);
    // Applies the sheet's rule for the selector, when there is one.
    void ApplyCssRule(const char* selector);

    // ---- Measuring and drawing -------------------------------------------------------------
    void Measure(HDC dc, const char* html, SIZE* out);
    void Draw(HDC dc, const RECT* rect);
    BOOL OnAnimationTick();

    // ---- Links -----------------------------------------------------------------------------
    BOOL OnMouseOver(POINT point);
    // The link area under the point (the areas of the last drawing), or none.
    const HtmlLinkArea* LinkAt(POINT point) const;
    // The point is over a link that has a target: only there the link cursor belongs.
    BOOL IsOverTargetLink(POINT point) const;
    void OnClick(POINT point, int toolId);
    void OpenLink(const char* url, int showCmd);
    HCURSOR GetLinkCursor() const { return m_linkCursor; }
    int GetHoverLink() const { return m_hoverLink; }
    const std::vector<HtmlLinkArea>& GetLinkAreas() const { return m_links; }

    // ---- Command strings: the language file first, then the string table ------------------
    static CString LoadCommandString(UINT id);
    static CString GetCommandStringPart(UINT id, int part);

    // ---- The rules of the dialect, callable on their own ----------------------------------
    CString PrepareText(const char* text) const;
    static std::vector<HtmlAttribute> ParseAttributes(const char* text);
    // Id of a tag name (without "/") and its style name; 0 for an unknown tag.
    int LookupTag(const char* name, CString* styleName = nullptr) const;
    COLORREF ParseColor(const char* text, COLORREF defaultColour) const;
    int ParseSize(const char* text, int base, BOOL fontMode);
    static int ParseEffectName(const char* text, int defaultEffect);
    // A number of the markup (decimal, or hexadecimal after "0x"; a sign allowed), limited to
    // 32767 in magnitude; FALSE when the text does not hold one.
    static BOOL ReadNumber(const char* text, int* value);
    // A resource or string id (1 to 65535); FALSE otherwise.
    static BOOL ReadId(const char* text, UINT* id);
    HtmlImage ParseImageAttributes(const char* attributes) const;
    // Applies a table, row or cell tag's attributes to the current style; returns the spans.
    void ParseTableAttributes(const char* attributes, BOOL isTable, BOOL isCell, int* colSpan, int* rowSpan);
    // A local file path for "file=" (relative to the program folder); empty for network paths
    // and URLs, which are never opened.
    static CString LocalFilePath(const char* name);
    // The face of a style into a LOGFONT: at most 31 bytes, never half a character.
    static void SetFaceName(LOGFONTA& font, const char* face);
    void ResetStyle();
    const HtmlStyle& GetStyle() const { return m_style; }
    int GetStyleDepth() const { return (int)m_stack.size(); }
    // Runs the style tags of a text (pushing and popping as the layout does) without laying
    // anything out.
    void ApplyStyleMarkup(const char* text);

    // ---- What the measure pass kept (read by the draw pass) -------------------------------
    const std::vector<HtmlLineRecord>& GetLineRecords() const { return m_lines; }
    const std::vector<HtmlTableRecord>& GetTableRecords() const { return m_tables; }
    const std::vector<HtmlAnimation>& GetAnimations() const { return m_animations; }

    static constexpr int kMaxNumber = 32767;
    static constexpr int kMaxStyleDepth = 256;
    static constexpr int kMaxTableDepth = 32;
    static constexpr int kMaxTableCells = 65536;

private:
    struct TagInfo { int id; CString styleName; };
    struct FontEntry { HFONT font; TEXTMETRICA metrics; int minCharWidth; };

    // Vocabulary (HtmlDrawer.cpp)
    void InitTags();
    void InitEntities();
    void InitColorNames();
    void SetDefaultCss();
    void LoadLinkCursor();
    // Applies a tag with a style name (opening or closing); FALSE for other tags.
    BOOL HandleStyleTag(int id, const CString& styleName, const CString& name, BOOL closing,
                        const CString& attributes);
    void ApplyTagEffect(int id, const CString& name, const CString& attributes);
    void ApplyFontTag(const CString& attributes);
    void ApplyLinkTag(const CString& attributes);
    int ParseFontWeight(const CString& value, int current) const;
    void SetBorderWidth(int width);
    void SetBorderStyle(int style);
    HBITMAP LoadBitmapFrom(const HtmlImage& image, BOOL* owned) const;
    HICON LoadIconFrom(const HtmlImage& image, int cx, int cy, BOOL* owned) const;
    HMODULE LoadDataModule(const char* name) const;
    void DrawBackgroundImage(HDC dc, const RECT& rect, const CString& source);
    int HeightForUnits(BOOL ex);

    // Layout (HtmlDrawerLayout.cpp)
    SIZE LayoutDocument(HDC dc, const RECT& rect);
    SIZE DrawHtml(const char* text, int length, const RECT& rect);
    SIZE LayoutTable(const char* text, int length, const RECT& rect);
    void LayoutRow(const CString& attributes, const std::vector<HtmlElement>& cells, const RECT& inner, int index,
                   int row, const std::vector<long long>& colStart, long long rowTop);
    void LayoutCell(const CString& attributes, const char* text, int length, const RECT& rect, HtmlCellRecord& cell,
                    int maxColSpan, int maxRowSpan);
    SIZE LayoutContent(const char* text, int length, const RECT& rect);
    void HandleText(CString run);
    void HandleRule(const CString& attributes);
    void HandleImage(int id, const CString& attributes);
    void HandleCommandString(const CString& attributes);
    void StartLine();
    void EndLine(int count);
    int TextTop(const TEXTMETRICA& tm) const;
    int ImageTop(int height) const;
    // Splits a run that does not fit: the part's length and where the rest starts.
    void WrapText(const char* run, int length, int available, BOOL lineEmpty, int* partLength, int* restStart);
    int FitLength(const char* run, int length, int available);
    int TextWidth(const char* text, int length);
    void AddLinkArea(const RECT& rect);
    void PushStyle(const char* name);
    void PopStyle(const char* name);
    void SelectStyleFont();
    // The DC's font, background mode and colours are no longer known (another drawer changed them).
    void ForgetDcState();
    void ReleaseFonts();
    int NextBreak();
    BOOL Measuring() const { return m_pass == 1; }

    CDrawManager m_drawManager;
    CHtmlLinkLauncher m_defaultLauncher;
    CHtmlLinkLauncher* m_launcher;

    HWND m_hostWnd = nullptr;
    UINT m_hostMsg = 0;
    LPARAM m_hostParam = 0;
    HWND m_receiverWnd = nullptr;
    UINT m_receiverMsg = 0;
    int m_lastToolId = 0;
    HCURSOR m_linkCursor = nullptr;
    BOOL m_ownsLinkCursor = FALSE;
    HMODULE m_resourceModule = nullptr;

    BOOL m_translateBreaks = TRUE;
    int m_tabSize = 32;
    int m_wrapWidth = 0;
    int m_shadowX = 4, m_shadowY = 4, m_shadowDarken = 50, m_shadowDepthX = 7, m_shadowDepthY = 7;
    BOOL m_shadowGradient = TRUE;

    std::map<CString, TagInfo> m_tags;
    std::map<CString, CString> m_entities;
    std::map<CString, COLORREF> m_colors;
    std::map<CString, CString> m_css;

    HtmlStyle m_style;
    std::vector<HtmlStyle> m_stack;
    std::vector<HtmlLinkArea> m_links;
    std::vector<HtmlAnimation> m_animations;
    CString m_text;

    // Layout state
    int m_pass = 0;             // 1 measure, 0 draw
    HDC m_dc = nullptr;
    RECT m_block = {0, 0, 0, 0};
    int m_x = 0, m_y = 0;
    int m_lineLeft = 0;         // x of the current line's start
    int m_blockWidth = 0;       // widest line of the current block
    int m_blanksSoFar = 0;      // blanks already drawn on the current justified line
    int m_justifyExtra = 0;     // free width of the current justified line
    int m_justifyBlanks = 0;    // its blanks
    BOOL m_lineHasContent = FALSE;
    int m_trailBlanks = 0;      // blanks that end the current line so far (measure pass)
    int m_trailWidth = 0;       // and their width
    std::vector<HtmlLineRecord> m_lines;
    HtmlLineRecord m_line;      // the current line (draw pass: as measured)
    int m_lineIndex = -1;
    std::vector<int> m_breaks;  // wrap decisions of the measure pass, replayed while drawing
    size_t m_breakIndex = 0;
    std::vector<HtmlTableRecord> m_tables;
    int m_tableIndex = -1;
    int m_tableDepth = 0;
    int m_linkNumber = -1;
    int m_animationIndex = -1;
    int m_hoverLink = -2;
    std::map<CString, FontEntry> m_fonts;  // keyed by the LOGFONT's bytes
    const FontEntry* m_font = nullptr;
    LOGFONTA m_fontKey = {};    // the LOGFONT of m_font
    HFONT m_dcFont = nullptr;   // what the DC holds now
    int m_dcMode = -1;
    COLORREF m_dcText = CLR_INVALID, m_dcBack = CLR_INVALID;
    int m_dpi = 0;              // of the DC being laid out
    HFONT m_oldFont = nullptr;
};
