// The status bar with its percent progress control and command toolbar, on real windows
// under Wine: the control's answers from its own state, its bounded text, when it repaints,
// and what it paints; the bar's buttons, drop target and layout.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <memory>
#include <string>
#include <vector>
#include "controls/PercentProgressCtrl.h"
#include "controls/StatusBarWithProgress.h"
#include "frame/ControlWiring.h"
#include "TestSupport.h"
#include "ClientCapture.h"

using plenqtest::PumpMessages;

namespace {

// CLR_DEFAULT as a COLORREF. The tests pass it in to ask for an automatic colour, and expect it
// back as the first bar and text colour.
const COLORREF kDefault = CLR_DEFAULT;

// A visible top-level window to host the controls.
class Host : public CWnd
{
public:
    // Registers a class with an arrow cursor and a window-colour background, then creates a
    // visible 640 by 200 popup tool window. WS_CLIPCHILDREN keeps the host's own painting out of
    // the child controls' areas, so captures show only what a control draws.
    Host()
    {
        const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        // A constructor cannot report failure, so ProgressTest::SetUp checks the handle with
        // GetSafeHwnd.
        CreateEx(WS_EX_TOOLWINDOW, cls, "status bar test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640,
                 200, nullptr, nullptr);
    }
};

// Counts the paint messages a window gets, below whatever procedure it has.
class PaintCounter
{
public:
    // The property is set before the window procedure is swapped, so Proc always finds its object
    // from the first message it sees.
    explicit PaintCounter(HWND h) : m_hwnd(h)
    {
        ::SetPropA(h, "paint counter", this);
        m_old = (WNDPROC)::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)Proc);
    }
    // The earlier procedure goes back before the property is removed, so Proc is never reached
    // without its object. This only unhooks cleanly while this counter is the last subclass
    // installed on the window.
    ~PaintCounter()
    {
        ::SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)m_old);
        ::RemovePropA(m_hwnd, "paint counter");
    }
    // Counts the WM_PAINT messages seen since the last reset. Tests set it to zero by hand before
    // each step they check.
    int count = 0;

private:
    // Every message, WM_PAINT included, is forwarded to the saved procedure, so the control still
    // paints and validates itself. Without that, the update region would remain and WM_PAINT would
    // keep coming.
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        PaintCounter* self = (PaintCounter*)::GetPropA(h, "paint counter");
        if (m == WM_PAINT) ++self->count;
        return ::CallWindowProcA(self->m_old, h, m, w, l);
    }
    HWND m_hwnd;
    WNDPROC m_old = nullptr;
};

using Picture = plenqtest::ClientCapture;
using plenqtest::CaptureClient;

// Fills the control's area on the screen with one colour, behind the control's back.
void Smear(HWND h, COLORREF c)
{
    // Draws through a window DC without invalidating anything, so the update region is untouched
    // and only a later repaint by the control can change these pixels.
    RECT r;
    ::GetClientRect(h, &r);
    HDC dc = ::GetDC(h);
    HBRUSH brush = ::CreateSolidBrush(c);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(h, dc);
    ::GdiFlush();
}

// Each test gets a fresh host and a smooth progress control at (10,10), 200 pixels wide and 20
// high. The painting tests depend on that width.
class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_host.GetSafeHwnd());
        Make(WS_CHILD | WS_VISIBLE | PBS_SMOOTH);
    }
    // Replacing the pointer destroys any earlier control, so a test can rebuild it with another
    // style. The pump lets creation-time painting finish before anything is counted or captured.
    void Make(DWORD style)
    {
        m_progress.reset(new CPercentProgressCtrl);
        ASSERT_TRUE(m_progress->Create(style, RECT{10, 10, 210, 30}, &m_host, 17234));
        PumpMessages(50);
    }
    // Sends straight to the control's window and returns its own answer, bypassing the C++
    // wrappers.
    LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageA(m_progress->m_hWnd, m, w, l); }
    // RDW_UPDATENOW runs WM_PAINT before returning, so the capture shows the state that was just
    // set.
    Picture Repainted()
    {
        ::RedrawWindow(m_progress->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return CaptureClient(m_progress->m_hWnd);
    }

    // Members are destroyed in reverse order, so the progress control goes before its host window.
    Host m_host;
    std::unique_ptr<CPercentProgressCtrl> m_progress;
};

// ---- Answers ----------------------------------------------------------------------------

TEST_F(ProgressTest, AnswersEveryProgressMessageFromItsOwnState)
{
    // Filled with -1 so the test can tell that the PBM_GETRANGE row with TRUE wrote into it.
    PBRANGE range = {-1, -1};
    // Rows run in order and each one depends on the state left by the rows before it. For example,
    // PBM_DELTAPOS by 4 from position 1 answers 1, and the next PBM_GETPOS answers 5.
    struct Step
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    } steps[] = {
        {"first position", PBM_GETPOS, 0, 0, 0},
        {"first step is 1, not 10", PBM_SETSTEP, 5, 0, 1},
        {"step back to 1", PBM_SETSTEP, 1, 0, 5},
        {"step it: the old position", PBM_STEPIT, 0, 0, 0},
        {"moved by the step", PBM_GETPOS, 0, 0, 1},
        {"delta: the old position", PBM_DELTAPOS, 4, 0, 1},
        {"moved by the delta", PBM_GETPOS, 0, 0, 5},
        {"32-bit range: the new lower bound", PBM_SETRANGE32, 10, 60, 10},
        {"range, lower asked", PBM_GETRANGE, TRUE, (LPARAM)&range, 10},
        {"range, upper asked, no structure", PBM_GETRANGE, FALSE, 0, 60},
        {"16-bit range: the new lower bound", PBM_SETRANGE, 0, MAKELPARAM(3, 300), 3},
        {"16-bit upper", PBM_GETRANGE, FALSE, 0, 300},
        {"16-bit bounds are unsigned", PBM_SETRANGE, 0, MAKELPARAM(0, 40000), 0},
        {"upper above 32767", PBM_GETRANGE, FALSE, 0, 40000},
        {"set position: the old one", PBM_SETPOS, 70, 0, 5},
        {"position kept", PBM_GETPOS, 0, 0, 70},
        {"first background: button face", PBM_SETBKCOLOR, 0, RGB(1, 2, 3), (LRESULT)GetSysColor(COLOR_BTNFACE)},
        {"background stored", PBM_SETBKCOLOR, 0, RGB(4, 5, 6), RGB(1, 2, 3)},
        {"first bar colour: automatic", PBM_SETBARCOLOR, 0, RGB(7, 8, 9), (LRESULT)kDefault},
        {"bar colour stored", PBM_SETBARCOLOR, 0, RGB(7, 8, 10), RGB(7, 8, 9)},
        {"first text colour: automatic", PPM_SETTEXTCOLOR, 0, RGB(1, 1, 1), (LRESULT)kDefault},
        {"text colour stored", PPM_SETTEXTCOLOR, 0, (LPARAM)kDefault, RGB(1, 1, 1)},
    };
    // The EXPECT lets every row run even after one fails, and the label names the failing row.
    for (const Step& s : steps) EXPECT_EQ(s.result, Send(s.message, s.wParam, s.lParam)) << s.what;
    EXPECT_EQ(10, range.iLow);
    EXPECT_EQ(60, range.iHigh);
    // The second PBM_SETBKCOLOR value is the one stored.
    EXPECT_EQ((COLORREF)RGB(4, 5, 6), m_progress->m_crBk);
    EXPECT_EQ((COLORREF)RGB(7, 8, 10), m_progress->m_crBar);
}

// A control with no window refuses position changes with -1 and keeps position 0. Step, range and
// colours are still stored and answered as they would be with a window.
TEST_F(ProgressTest, WithoutAWindowTheStoredStateAnswersAndPositionsAreRefused)
{
    CPercentProgressCtrl bare;
    EXPECT_EQ(-1, bare.SetPos(40));
    EXPECT_EQ(-1, bare.StepIt());
    EXPECT_EQ(-1, bare.OffsetPos(3));
    EXPECT_EQ(0, bare.GetPos()) << "a refused position changes nothing";
    EXPECT_EQ(1, bare.SetStep(2));
    bare.SetRange(0, 100);
    int lower = -1, upper = -1;
    bare.GetRange(lower, upper);
    EXPECT_EQ(0, lower);
    EXPECT_EQ(100, upper);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), bare.SetBkColor(RGB(9, 9, 9)));
    EXPECT_EQ(kDefault, bare.SetBarColor(RGB(9, 9, 9)));
}

TEST_F(ProgressTest, TextCopiesAreBoundedTerminatedAndWholeCharacters)
{
    const std::string text = "进度50";  // two double-byte characters and two digits: 6 bytes
    ASSERT_EQ(6u, text.size());
    EXPECT_TRUE(Send(WM_SETTEXT, 0, (LPARAM)text.c_str()));
    // Each row gives a buffer size and the text expected in it. At most size minus 1 bytes are
    // copied, and a double-byte character is never split. Size 4 leaves room for 3 bytes but
    // yields only the first character, because the next one needs 2 bytes. Size 6 leaves 5 bytes:
    // the two characters plus "5".
    struct Case
    {
        int size;
        const char* copied;
    } cases[] = {
        {0, nullptr}, {1, ""}, {2, ""}, {3, "进"}, {4, "进"}, {5, "进度"}, {6, "进度5"}, {7, "进度50"}, {64, "进度50"},
    };
    for (const Case& c : cases) {
        char buffer[80];
        // Filling with 'x' shows every byte the control writes.
        memset(buffer, 'x', sizeof buffer);
        LRESULT n = Send(WM_GETTEXT, (WPARAM)c.size, (LPARAM)buffer);
        if (!c.copied) {
            EXPECT_EQ(0, n) << c.size;
            EXPECT_EQ('x', buffer[0]) << "a zero-sized buffer is not written";
            continue;
        }
        // The returned count leaves out the terminator.
        EXPECT_EQ((LRESULT)strlen(c.copied), n) << c.size;
        EXPECT_STREQ(c.copied, buffer) << c.size;
        // Every byte from index size onward must still be 'x', so nothing is written past the size
        // that was given.
        for (size_t i = (size_t)c.size; i < sizeof buffer; ++i) ASSERT_EQ('x', buffer[i]) << c.size << " at " << i;
    }
    EXPECT_EQ(0, Send(WM_GETTEXT, 10, 0)) << "no buffer";

    // Setting no text, or an empty one, clears the stored text.
    for (LPARAM empty : {(LPARAM)0, (LPARAM)""}) {
        // Text is set first so that each empty form is tested against text that is not empty.
        Send(WM_SETTEXT, 0, (LPARAM)"abc");
        // Prefilled with 'z', so the check below proves a terminator was written for the empty
        // text.
        char buffer[8] = "zzzzzzz";
        EXPECT_EQ(3, Send(WM_GETTEXT, sizeof buffer, (LPARAM)buffer));
        Send(WM_SETTEXT, 0, empty);
        EXPECT_EQ(0, Send(WM_GETTEXT, sizeof buffer, (LPARAM)buffer));
        EXPECT_STREQ("", buffer);
    }
}

// ---- Repainting ------------------------------------------------------------------------

TEST_F(ProgressTest, RepaintsOnlyWhenTheFilledWidthChanges)
{
    PaintCounter paints(m_progress->m_hWnd);  // 200 pixels wide
    // The filled width is (pos - lower) / (upper - lower) * 200. 50 of 100 gives 100 px. 500 of
    // 1000 also gives 100 px, so there is no paint. 502 gives 100.4 px, still 100. 505 gives 101
    // px, which repaints. Returning to 0..100 at 7 gives 14 px, which repaints.
    struct Step
    {
        const char* what;
        int lower, upper, pos;
        int oldPos;
        bool repaint;
    } steps[] = {
        {"first position", 0, 100, 50, 0, true},
        {"same position", 0, 100, 50, 50, false},
        {"finer range, same width", 0, 1000, 500, 50, false},
        {"less than a pixel", 0, 1000, 502, 500, false},
        {"a whole pixel", 0, 1000, 505, 502, true},
        {"empty range: stored, not painted", 5, 5, 3, 505, false},
        {"reversed range: stored, not painted", 9, 2, 7, 3, false},
        {"a range again", 0, 100, 7, 7, true},
    };
    for (const Step& s : steps) {
        // The range change is pumped and any paints it causes are discarded before the reset, so
        // only paints from PBM_SETPOS are counted.
        m_progress->SetRange32(s.lower, s.upper);
        PumpMessages(20);
        paints.count = 0;
        // There is no pumping between the send and the count, so an expected repaint must happen
        // inside the PBM_SETPOS call itself.
        EXPECT_EQ(s.oldPos, Send(PBM_SETPOS, (WPARAM)s.pos)) << s.what;
        EXPECT_EQ(s.pos, m_progress->GetPos()) << s.what;
        EXPECT_EQ(s.repaint ? 1 : 0, paints.count) << s.what;
    }

    // A new size makes the next position repaint even when the width works out the same.
    m_progress->SetWindowPos(nullptr, 0, 0, 200, 21, SWP_NOMOVE | SWP_NOZORDER);
    // The resize's own paint is pumped away before counting starts.
    PumpMessages(50);
    paints.count = 0;
    Send(PBM_SETPOS, 7);
    EXPECT_EQ(1, paints.count);
}

TEST_F(ProgressTest, TextColourAndVisibilityChangesInvalidate)
{
    PumpMessages(50);
    // Each row pairs a message with whether it should leave an update region. Repeating the
    // current value should leave none.
    struct Step
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool invalid;
    } steps[] = {
        {"text shown already", PPM_SHOWTEXT, TRUE, 0, false},
        {"text hidden", PPM_SHOWTEXT, FALSE, 0, true},
        {"a text", WM_SETTEXT, 0, (LPARAM) "abc", true},
        {"the same text", WM_SETTEXT, 0, (LPARAM) "abc", false},
        {"no text after a text", WM_SETTEXT, 0, 0, true},
        {"no text again", WM_SETTEXT, 0, 0, false},
        {"bar colour", PBM_SETBARCOLOR, 0, RGB(1, 2, 3), true},
    };
    for (const Step& s : steps) {
        ::ValidateRect(m_progress->m_hWnd, nullptr);
        Send(s.message, s.wParam, s.lParam);
        // Here the control is expected to invalidate, not to paint during the call. With a null
        // rectangle, GetUpdateRect only reports whether a region exists.
        EXPECT_EQ(s.invalid, ::GetUpdateRect(m_progress->m_hWnd, nullptr, FALSE) != FALSE) << s.what;
    }
}

// ---- Painting --------------------------------------------------------------------------

TEST_F(ProgressTest, FilledPartAndTextInTheOtherPartsColours)
{
    const COLORREF blue = RGB(0, 0, 200), yellow = RGB(250, 250, 0), red = RGB(220, 0, 0);
    // With an automatic text colour, text over the bar takes the background colour and text over
    // the background takes the bar colour, so "50%" reads across the split. An automatic bar and
    // background become the highlight and window system colours.
    struct Case
    {
        const char* what;
        COLORREF bar, back, text;
        COLORREF shownBar, shownBack, textOverBar, textOverBack;
    } cases[] = {
        {"automatic text colour", blue, yellow, kDefault, blue, yellow, yellow, blue},
        {"own text colour", blue, yellow, red, blue, yellow, red, red},
        {"automatic bar and background", kDefault, kDefault, kDefault, GetSysColor(COLOR_HIGHLIGHT),
         GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_progress->SetBarColor(c.bar);
        m_progress->SetBkColor(c.back);
        m_progress->SetTextColor(c.text);
        // Position 50 is expected to fill exactly the left 100 of the 200 columns.
        m_progress->SetPos(50);
        Picture p = Repainted();
        ASSERT_EQ(200, p.width);
        // The number of pixels in one half. More than half of them must be the part's colour,
        // which leaves room for the text.
        const int all = 100 * p.height;
        // The filled half: the bar colour but where the text is; the other half alike.
        EXPECT_GT(p.Count(c.shownBar, 0, 100, 0, p.height), all / 2);
        EXPECT_GT(p.Count(c.shownBack, 100, 200, 0, p.height), all / 2);
        // More than 3 text-coloured pixels in each half shows the text straddles the split.
        EXPECT_GT(p.Count(c.textOverBar, 0, 100, 0, p.height), 3) << "the left half of \"50%\"";
        EXPECT_GT(p.Count(c.textOverBack, 100, 200, 0, p.height), 3) << "the right half of \"50%\"";
        // The edges of the bar keep their part's colour.
        EXPECT_EQ(c.shownBar, p.At(0, 0));
        EXPECT_EQ(c.shownBar, p.At(99, p.height - 1));
        EXPECT_EQ(c.shownBack, p.At(100, 0));
        EXPECT_EQ(c.shownBack, p.At(199, p.height - 1));
    }
}

TEST_F(ProgressTest, WithoutTextOnlyTwoColoursAndAVerticalBarFillsFromTheBottom)
{
    const COLORREF blue = RGB(0, 0, 200), yellow = RGB(250, 250, 0);
    m_progress->SetBarColor(blue);
    m_progress->SetBkColor(yellow);
    m_progress->SetPos(30);
    m_progress->ShowText(FALSE);
    Picture p = Repainted();
    // With no text, the counts are exact. 30 of 100 fills 60 of 200 columns and every other pixel
    // is background.
    EXPECT_EQ(60 * p.height, p.Count(blue, 0, 60, 0, p.height));
    EXPECT_EQ(140 * p.height, p.Count(yellow, 60, 200, 0, p.height));

    // Vertical: no text even when it is switched on, the filled part at the bottom.
    Make(WS_CHILD | WS_VISIBLE | PBS_SMOOTH | PBS_VERTICAL);
    // The client area becomes 20 by 100, so position 25 fills the bottom 25 rows and leaves 75
    // rows of background above.
    m_progress->SetWindowPos(nullptr, 10, 10, 20, 100, SWP_NOZORDER);
    m_progress->SetBarColor(blue);
    m_progress->SetBkColor(yellow);
    m_progress->SetPos(25);
    p = Repainted();
    EXPECT_EQ(20 * 75, p.Count(yellow, 0, 20, 0, 75));
    EXPECT_EQ(20 * 25, p.Count(blue, 0, 20, 75, 100));
}

TEST_F(ProgressTest, OwnTextReplacesThePercentageAndAnEmptyRangeLeavesTheOldPicture)
{
    m_progress->SetBarColor(RGB(0, 0, 200));
    m_progress->SetBkColor(RGB(250, 250, 0));
    m_progress->SetPos(50);
    Picture percent = Repainted();
    m_progress->SetWindowText("Downloading");
    Picture own = Repainted();
    // Custom text must change the picture compared with the percentage.
    EXPECT_NE(percent.pixels, own.pixels);
    m_progress->SetWindowText("");
    // Clearing the text must give back byte-identical pixels.
    EXPECT_EQ(percent.pixels, Repainted().pixels) << "the percentage is back";

    // Neither painted nor erased: what was on the screen stays.
    const COLORREF magenta = RGB(255, 0, 255);
    // The range 50..50 is empty.
    m_progress->SetRange32(50, 50);
    ::RedrawWindow(m_progress->m_hWnd, nullptr, nullptr, RDW_VALIDATE);
    Smear(m_progress->m_hWnd, magenta);
    Picture p = Repainted();
    // An all-magenta capture shows that the repaint neither drew nor erased the background.
    EXPECT_EQ(p.width * p.height, p.Count(magenta));
}

// ---- The status bar ----------------------------------------------------------------------

class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bar registers a drop target on its toolbar, which needs OLE initialised first.
        OleInitialize(nullptr);
        // The buttons the frame hands its status bar.
        m_bar->SetToolButtons(kFrameStatusButtons, kFrameStatusButtonCount);
        ASSERT_TRUE(m_bar->Create(&m_host, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        // Pane 2 is sized from m_nToolBarWidth minus 4. The layout test checks that the toolbar
        // sits inside that pane.
        static const UINT panes[] = {ID_SEPARATOR, 59144, 59145, 59152};
        m_bar->SetIndicators(panes, 4);
        m_bar->SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 100);
        m_bar->SetPaneInfo(1, 59144, SBPS_NOBORDERS, 150);
        m_bar->SetPaneInfo(2, 59145, SBPS_NOBORDERS, m_bar->m_nToolBarWidth - 4);
        m_bar->SetPaneInfo(3, 59152, SBPS_NOBORDERS, 60);
        Resize(600);
    }
    // Places the bar at y 150 with a height of 24, then pumps so the layout handlers run before
    // anything is measured.
    void Resize(int width)
    {
        m_bar->SetWindowPos(nullptr, 0, 150, width, 24, SWP_NOZORDER);
        PumpMessages(30);
    }
    // Maps the window rectangle's two corner points from screen coordinates to the bar's client
    // coordinates.
    RECT ChildRect(HWND child) const
    {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_bar->m_hWnd, (POINT*)&r, 2);
        return r;
    }

    // The bar and the windows it owns are destroyed while OLE is still initialised.
    void TearDown() override
    {
        m_bar.reset();
        OleUninitialize();
    }

    Host m_host;
    // The argument 100 matches the 100-pixel progress width the layout test expects.
    std::unique_ptr<CStatusBarWithProgress> m_bar{new CStatusBarWithProgress(100)};
};

TEST_F(StatusBarTest, ToolbarHasTheThirteenButtonsAndRefusesDrops)
{
    HWND toolbar = ::GetDlgItem(m_bar->m_hWnd, 59396);
    ASSERT_NE(nullptr, toolbar);
    // Separators are only checked by style. Their command and image values are placeholders.
    struct Button
    {
        int command;
        BYTE style;
        int image;
    } expected[] = {
        {0, BTNS_SEP, -1},          {33016, BTNS_BUTTON, 4},   {0, BTNS_SEP, -1},
        {61373, BTNS_DROPDOWN, 1},  {32780, BTNS_BUTTON, 0},   {0, BTNS_SEP, -1},
        {32854, BTNS_BUTTON, 2},    {32965, BTNS_BUTTON, 3},   {0, BTNS_SEP, -1},
        {61206, BTNS_BUTTON, 5},    {61207, BTNS_BUTTON, 6},   {0, BTNS_SEP, -1},
        {63006, BTNS_DROPDOWN, 8},
    };
    // This is an ASSERT so the loop below never reads past the 13 expected rows.
    ASSERT_EQ(13, (int)::SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < 13; ++i) {
        TBBUTTON b = {};
        ASSERT_TRUE(::SendMessageA(toolbar, TB_GETBUTTON, i, (LPARAM)&b));
        const bool separator = expected[i].style == BTNS_SEP;
        EXPECT_EQ(separator, (b.fsStyle & BTNS_SEP) != 0) << i;
        if (separator) continue;
        EXPECT_EQ(expected[i].command, b.idCommand) << i;
        EXPECT_EQ(expected[i].style == BTNS_DROPDOWN, (b.fsStyle & BTNS_DROPDOWN) != 0) << i;
        EXPECT_EQ(expected[i].image, b.iBitmap) << i;
    }
    // The last button's right edge must equal m_nToolBarWidth, which the pane 2 sizing relies on.
    RECT last;
    ::SendMessageA(toolbar, TB_GETITEMRECT, 12, (LPARAM)&last);
    EXPECT_EQ(last.right, m_bar->m_nToolBarWidth);
    const DWORD style = (DWORD)::GetWindowLongA(toolbar, GWL_STYLE);
    EXPECT_EQ((DWORD)(TBSTYLE_FLAT | TBSTYLE_TRANSPARENT), style & (TBSTYLE_FLAT | TBSTYLE_TRANSPARENT));
    EXPECT_TRUE(::GetWindowLongA(toolbar, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(::SendMessageA(toolbar, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);

    // A drop target is registered on the toolbar: a second one is turned away.
    struct Probe : IDropTarget
    {
        STDMETHODIMP QueryInterface(REFIID, void** out) override { *out = this; return S_OK; }
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
        STDMETHODIMP DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
        STDMETHODIMP DragLeave() override { return S_OK; }
        STDMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    } probe;
    // RegisterDragDrop refuses a second target for an already registered window, which proves the
    // bar registered one.
    EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, RegisterDragDrop(toolbar, &probe));

    // The bar takes its windows with it.
    HWND progress = m_bar->m_wndProgress.m_hWnd;
    m_bar.reset();
    EXPECT_FALSE(::IsWindow(toolbar));
    EXPECT_FALSE(::IsWindow(progress));
}

TEST_F(StatusBarTest, ProgressStaysHiddenAndInPlaceUntilAskedAndTheToolbarFollowsPaneTwo)
{
    // The progress control is found under the same child ID that ProgressTest uses.
    HWND progress = ::GetDlgItem(m_bar->m_hWnd, 17234);
    ASSERT_EQ(m_bar->m_wndProgress.m_hWnd, progress);
    EXPECT_FALSE(::IsWindowVisible(progress));
    const DWORD style = (DWORD)::GetWindowLongA(progress, GWL_STYLE);
    // WS_VISIBLE is in the mask, so this exact match also proves the control is hidden.
    EXPECT_EQ((DWORD)(WS_GROUP | PBS_SMOOTH), style & (WS_GROUP | PBS_SMOOTH | WS_VISIBLE));
    // A first step of 1 matches the percent control's answers, not the 10 the answers test's row
    // label contrasts it with.
    EXPECT_EQ(1, ::SendMessageA(progress, PBM_SETSTEP, 3, 0)) << "the percent control answers itself";

    HWND toolbar = m_bar->m_wndToolBar.m_hWnd;
    // The bar is resized down and then up.
    for (int width : {600, 480, 700}) {
        SCOPED_TRACE(width);
        Resize(width);
        RECT r = ChildRect(progress);
        EXPECT_EQ(0, r.left) << "not moved while it is not shown";
        EXPECT_EQ(100, r.right);
        RECT pane;
        m_bar->GetItemRect(2, &pane);
        RECT t = ChildRect(toolbar);
        // The toolbar is expected one pixel inside pane 2, at the top, with the pane's height.
        EXPECT_EQ(pane.left + 1, t.left);
        EXPECT_EQ(1, t.top);
        EXPECT_EQ(m_bar->m_nToolBarWidth, t.right - t.left);
        EXPECT_EQ(pane.bottom - pane.top, t.bottom - t.top);
    }

    // Asked directly, it goes to the right end of pane 1.
    m_bar->RepositionProgress();
    RECT pane;
    m_bar->GetItemRect(1, &pane);
    RECT r = ChildRect(progress);
    EXPECT_EQ(pane.right - 100, r.left);
    EXPECT_EQ(pane.right, r.right);
    EXPECT_EQ(pane.top, r.top);

    // Shown, it follows every resize.
    m_bar->m_bProgressVisible = TRUE;
    Resize(520);
    m_bar->GetItemRect(1, &pane);
    EXPECT_EQ(pane.right - 100, ChildRect(progress).left);
}

}  // namespace
