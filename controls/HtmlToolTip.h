// CHtmlToolTip: the program's own tooltip window. It shows tips written in the HTML dialect of
// CHtmlDrawer in a rounded window with an optional anchor, a drop shadow, an effect-filled
// background and fading. Tools are registered per window (the whole window or rectangles in
// it) and per toolbar (one tip per button); the owner relays the messages it pre-translates
// (RelayEvent) and forwards WM_MENUSELECT (OnMenuSelect); timers do the rest:
//   256 show after the initial delay, 257 hide (auto-pop), 258 fade-in step, 259 fade-out
//   step, 260 animated content and the pointer leaving the tool.
//
// The geometry (placement, region), the fades, the shadow's grey and the tool lookup are pure
// functions below, so that they can be checked without a window.
#pragma once
#include "platform/Afx.h"
#include "html/HtmlDrawer.h"
#include <functional>
#include <map>
#include <vector>

// One tool, and the record of the tip being shown.
struct TooltipToolInfo
{
    UINT id = 0;
    RECT rect = {0, 0, 0, 0};   // client coordinates of the tool window; empty: the whole window
    CString text;               // HTML of the tip
    UINT mask = 0;              // which options the tool sets itself (TipMask*)
    UINT style = 0;
    UINT direction = 0;         // TipDir* group | TipAnchor*
    UINT effect = 0;
    UINT behaviour = 0;         // TipBehave*
    BYTE granularity = 0;
    BYTE transparency = 0;      // 0 opaque to 100 invisible, when fully shown
    COLORREF colour1 = 0, colour2 = 0, colour3 = 0;
    UINT key = 0;               // virtual key reported to the owner while the tip shows
    WPARAM keyParam = 0;
    BOOL belowWindow = FALSE;   // no anchor; the tip lies at the bottom edge of the tool's window
    int reserved = 0;
    BOOL tabStripTool = FALSE;  // the main frame's tab strip (fixed caption-button texts)
};

enum : UINT
{
    TipMaskStyle = 0x1, TipMaskEffect = 0x2, TipMaskColours = 0x4, TipMaskDirection = 0x8,
    TipMaskBehaviour = 0x10, TipMaskTransparency = 0x20,

    TipDirBelow = 0x00, TipDirAbove = 0x10, TipDirRight = 0x20, TipDirLeft = 0x30,
    TipAnchorStart = 0, TipAnchorEnd = 1, TipAnchorCentre = 2,

    TipBehaveMultiple = 0x1,    // may show again for the same tool
    TipBehaveTrack = 0x2,       // follows the mouse within its tool
    TipBehaveKeep = 0x4,        // moving within the tool keeps the tip (hides it on the tab strip)
    TipBehaveSticky = 0x8,      // stays while the mouse is over it; its links can be clicked
    TipBehaveNoAutoPop = 0x10,  // stays until the mouse leaves
};

// The record a super tip is built from.
struct CSuperTipInfo
{
    int flag = 1;
    CWnd* toolWnd = nullptr;
    int reserved = 0;
    UINT id = 0;
    RECT rect = {0, 0, 0, 0};
    UINT behaviour = 13;
    int width = 0;                         // text width; 0 means 412
    CString title;
    CString body = "must not be empty";
    CString footer;
    BOOL titleSeparator = FALSE;
    BOOL footerSeparator = FALSE;
    UINT bodyBitmap = 0;                   // bitmap resource left of the body
    UINT footerIcon = 0;                   // image-list resource: its first 16 x 16 image precedes the footer
    UINT key = 0;
    WPARAM keyParam = 0;
    COLORREF colour1 = RGB(255, 255, 255);
    COLORREF colour2 = RGB(242, 242, 246);
    COLORREF colour3 = RGB(212, 212, 224);
    COLORREF textColour = RGB(0, 0, 0);
    BOOL tabStripTool = FALSE;
};

// ---- Pure parts ---------------------------------------------------------------------------

const int kTipSizeSlots = 9;
// Size slots: 0, 1 corners; 2, 3 text margins; 4 anchor width; 5 anchor height; 6 anchor
// distance from the tip's start or end edge; 7, 8 kept.
void DefaultTipSizes(BOOL balloon, int sizes[kTipSizeSlots]);

// The options a tool does not set itself (its mask) come from these.
struct TipDefaults
{
    UINT style = 0, effect = 0, direction = 16, behaviour = 0;
    BYTE granularity = 0, transparency = 0;
    COLORREF colour1 = 0, colour2 = 0, colour3 = 0;
};
TooltipToolInfo MergeToolDefaults(const TooltipToolInfo& tool, const TipDefaults& defaults);

struct TipPlacement
{
    UINT direction = 0;         // the final direction
    POINT anchor = {0, 0};      // the anchor point inside the window rectangle
    RECT window = {0, 0, 0, 0}; // the window rectangle, from (0, 0)
    POINT shift = {0, 0};       // how far the text rectangle and the body bounds move
};
// Where a tip of body size W x H lies from the point pt on the screen (virtual screen
// rectangle): anchor height a (slot 5), anchor distance d (slot 6). belowWindow puts the tip's
// top-left corner at the point.
TipPlacement PlaceTip(const RECT& screen, POINT pt, SIZE body, UINT direction, int anchorHeight, int anchorOffset,
                      BOOL belowWindow);

// The tip's shape: a rounded body and, with an anchor width and height, a triangle whose apex
// is the anchor point.
struct TipRegionShape
{
    RECT body = {0, 0, 0, 0};
    int cornerWidth = 0, cornerHeight = 0;
    BOOL hasTriangle = FALSE;
    POINT triangle[3] = {};
};
TipRegionShape TipRegionGeometry(const RECT& window, UINT direction, POINT anchor, const int sizes[kTipSizeSlots]);

// One fade-in step toward the tool's transparency: 20 less, not below it; *done when reached.
int NextFadeInTransparency(int current, int target, BOOL* done);
// One fade-out step: 20 more, 100 from 80 on.
int NextFadeOutTransparency(int current);
// The grey of the shadow's mask: c + (255 - c) x transparency / 100, c = 255 x (100 - darken) / 100.
BYTE ShadowMaskGrey(int darkenPercent, int transparency);
// The tool of a window's list under a client point: one tool with an empty rectangle covers the
// whole window; otherwise the first whose rectangle holds the point. -1 for none.
int FindToolIndex(const std::vector<TooltipToolInfo>& tools, POINT pt);

// What lies under the cursor on the main frame's tab strip; the frame answers, since it owns
// the strip's hit tests.
enum class TabStripSpot { Empty, Tab, NewTab, Maximize, Minimize, Close, TabClose };
struct TabStripHit
{
    TabStripSpot spot = TabStripSpot::Empty;
    BOOL fullScreen = FALSE;
};
using TabStripHitTest = std::function<TabStripHit(POINT screen)>;
// The short text of a caption button of the strip; null for a tab and for the empty part.
const char* TabStripButtonText(const TabStripHit& hit);

// The lines of a tip's body: the characters up to the next line feed (which is consumed), the
// line trimmed at both ends; *pos moves past them.
CString ReadTipLine(const CString& text, int* pos);

// ---- The window -----------------------------------------------------------------------------

class CHtmlToolTip : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    CHtmlToolTip();
    ~CHtmlToolTip() override;

    // The popup tip window owned by owner; FALSE when it cannot be made (the tooltip then does
    // nothing).
    virtual BOOL Create(CWnd* owner, BOOL balloon = TRUE);
    BOOL DestroyWindow() override;

    // Options.
    void SetDefaultSizes(BOOL balloon = TRUE);
    void SetSize(int slot, int value);
    int GetSize(int slot) const;
    void SetColorBk(COLORREF colour) { SetColors(colour, colour, colour); }
    void SetColors(COLORREF c1, COLORREF c2, COLORREF c3);
    void SetBorder(COLORREF colour, int cx = 1, int cy = 1);
    void SetBorderBrush(HBRUSH brush, int cx, int cy);
    void SetShadow(int offsetX, int offsetY, BYTE darkenPercent = 50, BOOL gradient = TRUE, int depthX = 7,
                   int depthY = 7);
    enum { DelayAutoPop = 2, DelayInitial = 3, DelayFadeIn = 4, DelayFadeOut = 5, DelayAnimation = 6 };
    void SetDelayTime(int kind, int ms);
    int GetDelayTime(int kind) const;
    void SetNotify(BOOL on = TRUE) { SetNotifyWnd(on ? m_pOwner : nullptr); }
    void SetNotifyWnd(CWnd* wnd) { m_pNotify = wnd; }
    void SetDefaultDirection(UINT direction) { m_defaults.direction = direction; }
    void SetDefaultBehaviour(UINT behaviour) { m_defaults.behaviour = behaviour; }
    void SetRedrawOnNotify(BOOL on) { m_bRedrawOnNotify = on; }
    void SetMenuTipAlign(UINT flags) { m_nMenuAlign = flags; }
    void SetChildHitTest(BOOL on) { m_bChildHitTest = on; }
    void SetTextWidth(int width) { m_nTextWidth = width; }
    int GetTextWidth() const { return m_nTextWidth; }
    void SetFading(BOOL fadeIn, BOOL fadeOut) { m_bFadeIn = fadeIn; m_bFadeOut = fadeOut; }
    // How the tab strip's tool learns what lies under the cursor (set by the strip's owner).
    void SetTabStripHitTest(TabStripHitTest test) { m_tabStripHitTest = std::move(test); }

    // Tools.
    void AddTool(CWnd* window, const TooltipToolInfo& tool);
    void AddToolBar(CWnd* toolBar);
    void RemoveAllTools();

    // Messages in.
    BOOL RelayEvent(MSG* msg);
    void OnMenuSelect(UINT id, UINT flags, HMENU menu);
    void HideTip();
    void HideTipNow();

    // State, for the owner and the tests.
    enum State { Idle = 0, FadingIn = 1, Shown = 2, FadingOut = 3 };
    int GetState() const { return m_state; }
    int GetTransparency() const { return m_nTransparency; }
    BOOL IsTipVisible() const { return m_bVisible; }
    const TooltipToolInfo& GetCurrentTool() const { return m_curTool; }
    HWND GetCurrentToolWindow() const { return m_curWnd; }
    int GetCurrentMode() const { return m_curMode; }
    CHtmlDrawer& GetDrawer() { return m_drawer; }

    // The registered "WM_PPTOOLTIP_VIRTUAL_KEY_CODE", posted to the owner when the shown tool's
    // key goes down (wParam: the tool's keyParam, lParam: its id).
    static UINT KeyMessage();
    // The notification sent before a tip is laid out; the receiver may change the record.
    static const UINT kBeforeShow = 0x464;
    struct NmBeforeShow
    {
        NMHDR hdr;
        HWND toolWnd;
        POINT* point;
        TooltipToolInfo* tool;
    };

    // Builds the HTML of a super tip from info at the tooltip's text width.
    static CString BuildSuperTipHtml(const CSuperTipInfo& info);
    // The body's lines as a super tip writes them.
    static CString FormatTipBody(const CSuperTipInfo& info);
    // The HTML of a toolbar button's tip from the toolbar template: text is its body.
    CString FormatToolBarTip(const CString& text) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnSetCursor(HWND wnd, UINT hitTest, UINT message);
    afx_msg LRESULT OnActivateApp(WPARAM active, LPARAM);
    afx_msg LRESULT OnDrawerNotify(WPARAM, LPARAM);

protected:
    // Frames the region with the border brush.
    virtual void OnDrawBorder(HDC dc, HRGN region);

    // The super tips' toolbar template (CSuperToolTip::AddTool stores it).
    CSuperTipInfo m_superTemplate;
    TooltipToolInfo m_toolBarTemplate;

    CWnd* m_pOwner = nullptr;
    CHtmlDrawer m_drawer;

private:
    enum { TimerShow = 256, TimerHide = 257, TimerFadeIn = 258, TimerFadeOut = 259, TimerAnimation = 260 };

    BOOL FindToolBarTool(POINT screen, HWND* window, TooltipToolInfo* tool);
    BOOL FindToolWindow(POINT screen, HWND* window, TooltipToolInfo* tool);
    BOOL FindToolAt(POINT screen, HWND* window, TooltipToolInfo* tool);
    void OnRelayMouseMove(POINT screen);
    void ScheduleTip(HWND window, const TooltipToolInfo& tool, BOOL delayed, int mode);
    void BeginShow();
    void ShowTipNow();
    void StartAutoPop();
    void HideStep();
    void FadeOutStep();
    void ForgetCurrentTool();
    void MoveTipBy(POINT cursor);
    void DrawTip(HDC dc, int transparency);
    void FreeDrawing();
    BOOL IsOverTip(POINT screen) const;
    BOOL IsCurrentTool(HWND window, const TooltipToolInfo& tool) const;
    void CheckPointerLeft();
    static HWND FindMenuWindow();

    CWnd* m_pNotify = nullptr;
    BOOL m_bClassRegistered = FALSE;

    // Options.
    TipDefaults m_defaults;
    HBRUSH m_hBorderBrush = nullptr;
    int m_nBorderX = 0, m_nBorderY = 0;
    int m_nShadowX = 6, m_nShadowY = 6, m_nShadowDarken = 50, m_nShadowDepthX = 7, m_nShadowDepthY = 7;
    BOOL m_bShadowGradient = TRUE;
    int m_nAutoPop = 5000, m_nInitial = 500, m_nFadeInStep = 0, m_nFadeOutStep = 0, m_nAnimation = 100;
    BOOL m_bFadeIn = TRUE, m_bFadeOut = TRUE;
    int m_sizes[kTipSizeSlots] = {};
    int m_nTextWidth = 0;
    BOOL m_bChildHitTest = TRUE;
    BOOL m_bRedrawOnNotify = TRUE;
    UINT m_nMenuAlign = 0;
    TabStripHitTest m_tabStripHitTest;

    // Tools.
    std::map<HWND, std::vector<TooltipToolInfo>> m_tools;
    std::vector<HWND> m_toolBars;

    // State.
    int m_state = Idle;
    int m_nTransparency = 0;
    HWND m_pendWnd = nullptr, m_curWnd = nullptr;
    TooltipToolInfo m_pendTool, m_curTool;
    BOOL m_bHasCurrent = FALSE;
    int m_pendMode = 0, m_curMode = 0;
    POINT m_lastPoint = {-32768, -32768};
    POINT m_menuPoint = {0, 0};
    BOOL m_bVisible = FALSE;
    BOOL m_bShowPending = FALSE, m_bPendingDelayed = FALSE;
    BOOL m_bCaptionText = FALSE;

    // Drawing.
    HRGN m_hRegion = nullptr;        // the tip's shape, in window coordinates
    HBITMAP m_hTipBitmap = nullptr;  // the background, the size of the window rectangle
    HBITMAP m_hScreen = nullptr;     // the screen under the window, saved once per show
    RECT m_rcText = {0, 0, 0, 0};
    RECT m_rcBounds = {0, 0, 0, 0};
    RECT m_rcWindow = {0, 0, 0, 0};  // with the shadow
    POINT m_ptWindow = {0, 0};       // the window's screen position
    POINT m_anchor = {0, 0};         // the anchor point inside the window
};
