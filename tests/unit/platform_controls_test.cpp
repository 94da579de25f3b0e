// Control bars, control wrappers and GDI objects in real windows under Wine.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <functional>
#include <string>
#include <vector>

namespace {

enum : UINT {
    ID_DISABLED = 41001,  // its update handler disables it
    ID_CHECKED,           // its update handler checks it
    ID_MIXED,             // its update handler makes it indeterminate
    ID_HANDLED,           // a command handler and no update handler
    ID_UNHANDLED,         // no handler at all
    ID_OWN,               // the toolbar subclass updates it itself
    ID_PANE_TEXT,         // a status pane whose update handler sets its text
    ID_PANE_OFF,          // a status pane whose update handler disables it
    ID_PANE_PLAIN,        // a status pane without handlers
    ID_BAR_ONE = 1001,
    ID_BAR_TWO = 1002,
    ID_STATUS_TOOLS = 59396,
};

void Pump()
{
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), (POINT*)&r, 2);
    return r;
}

}  // namespace

class CtrlsTestFrame : public CFrameWnd
{
    DECLARE_MESSAGE_MAP()
public:
    CString m_paneText = "页面已完成";
    int m_recalcMessages = 0;
    int m_handledRuns = 0;
    CWnd* m_seenOther = nullptr;
    CMenu* m_seenMenu = reinterpret_cast<CMenu*>(1);
    UINT m_seenIndex = 999;

    afx_msg void OnUpdateDisabled(CCmdUI* ui)
    {
        m_seenOther = ui->m_pOther;
        m_seenMenu = ui->m_pMenu;
        m_seenIndex = ui->m_nIndex;
        ui->Enable(FALSE);
    }
    afx_msg void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    afx_msg void OnUpdateMixed(CCmdUI* ui) { ui->SetCheck(2); }
    afx_msg void OnUpdateOwn(CCmdUI* ui) { ui->Enable(FALSE); }  // the toolbar's own handler wins
    afx_msg void OnHandled() { ++m_handledRuns; }
    afx_msg void OnUpdatePaneText(CCmdUI* ui) { ui->SetText(m_paneText); }
    afx_msg void OnUpdatePaneOff(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg LRESULT OnRecalcParentCounted(WPARAM w, LPARAM l)
    {
        ++m_recalcMessages;
        return OnRecalcParent(w, l);
    }
};

BEGIN_MESSAGE_MAP(CtrlsTestFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_MIXED, OnUpdateMixed)
    ON_UPDATE_COMMAND_UI(ID_OWN, OnUpdateOwn)
    ON_COMMAND(ID_HANDLED, OnHandled)
    ON_UPDATE_COMMAND_UI(ID_PANE_TEXT, OnUpdatePaneText)
    ON_UPDATE_COMMAND_UI(ID_PANE_OFF, OnUpdatePaneOff)
    ON_MESSAGE(WM_RECALCPARENT, OnRecalcParentCounted)
END_MESSAGE_MAP()

// A toolbar that keeps one button's state itself.
class CtrlsOwnToolBar : public CToolBar
{
    DECLARE_MESSAGE_MAP()
public:
    afx_msg void OnUpdateOwn(CCmdUI* ui) { ui->SetCheck(1); }
};

BEGIN_MESSAGE_MAP(CtrlsOwnToolBar, CToolBar)
    ON_UPDATE_COMMAND_UI(ID_OWN, OnUpdateOwn)
END_MESSAGE_MAP()

// A frame laid out as the browser's: a rebar with two toolbar bands (the second on its own
// row), a status bar, and a client window between them.
class FrameBarsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CtrlsTestFrame;
        // The frame stays hidden, as the main window is while it is being built: its bars
        // must lay out all the same.
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "bars", WS_OVERLAPPEDWINDOW, 20, 20, 640, 480, nullptr, nullptr));
        ASSERT_TRUE(client.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, frame, AFX_IDW_PANE_FIRST));

        ASSERT_TRUE(rebar.Create(frame));
        ASSERT_TRUE(one.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, ID_BAR_ONE));
        const UINT oneIds[] = {ID_DISABLED, ID_CHECKED, ID_SEPARATOR, ID_MIXED, ID_HANDLED, ID_UNHANDLED, ID_OWN};
        ASSERT_TRUE(one.SetButtons(oneIds, 7));
        ASSERT_TRUE(two.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, ID_BAR_TWO));
        const UINT twoIds[] = {ID_OWN, ID_HANDLED};
        ASSERT_TRUE(two.SetButtons(twoIds, 2));
        ASSERT_TRUE(rebar.AddBar(&one));
        ASSERT_TRUE(rebar.AddBar(&two, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_BREAK));

        ASSERT_TRUE(status.Create(frame));
        const UINT panes[] = {ID_SEPARATOR, ID_PANE_TEXT, ID_PANE_OFF, ID_PANE_PLAIN};
        ASSERT_TRUE(status.SetIndicators(panes, 4));
        status.SendMessage(SB_SETMINHEIGHT, 20);

        frame->RecalcLayout();
        Pump();
    }

    void TearDown() override
    {
        if (frame && frame->m_hWnd) frame->DestroyWindow();  // the frame deletes itself
        Pump();
    }

    int BandIndex(UINT id) { return rebar.GetReBarCtrl().IDToIndex(id); }
    bool BandHidden(UINT id)
    {
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;  // the full size: the wrapper cuts it to one Wine accepts
        band.fMask = RBBIM_STYLE;
        EXPECT_TRUE(rebar.GetReBarCtrl().GetBandInfo(BandIndex(id), &band));
        return (band.fStyle & RBBS_HIDDEN) != 0;
    }
    // The three layout rules: rebar on top, status bar at the bottom, client between.
    void ExpectStacked()
    {
        RECT fc;
        frame->GetClientRect(&fc);
        RECT rb = ChildRect(rebar), sb = ChildRect(status), cl = ChildRect(client);
        EXPECT_EQ(0, rb.top);
        EXPECT_EQ(0, rb.left);
        EXPECT_EQ(fc.right, rb.right);
        EXPECT_EQ((LONG)rebar.GetReBarCtrl().GetBarHeight(), rb.bottom - rb.top);
        EXPECT_EQ(fc.bottom, sb.bottom);
        EXPECT_EQ(fc.right, sb.right);
        EXPECT_EQ(status.CalcFixedLayout(TRUE, TRUE).cy, sb.bottom - sb.top);
        EXPECT_EQ(rb.bottom, cl.top);
        EXPECT_EQ(sb.top, cl.bottom);
        EXPECT_EQ(0, cl.left);
        EXPECT_EQ(fc.right, cl.right);
    }

    CtrlsTestFrame* frame = nullptr;
    CStatic client;
    CReBar rebar;
    CToolBar one;
    CtrlsOwnToolBar two;
    CStatusBar status;
};

TEST_F(FrameBarsTest, RecalcLayoutStacksRebarClientAndStatusBar)
{
    EXPECT_EQ(rebar.m_hWnd, ::GetParent(one.m_hWnd));
    EXPECT_EQ(rebar.m_hWnd, ::GetParent(two.m_hWnd));
    EXPECT_EQ(2u, rebar.GetReBarCtrl().GetBandCount());
    EXPECT_EQ(2u, rebar.GetReBarCtrl().GetRowCount());
    EXPECT_GE(status.CalcFixedLayout(TRUE, TRUE).cy, 20);  // SB_SETMINHEIGHT counts
    ExpectStacked();

    // A new size lays out the same way.
    frame->SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    ExpectStacked();
}

TEST_F(FrameBarsTest, HidingABandsBarHidesTheBandAndShrinksTheRebar)
{
    int twoRows = (int)rebar.GetReBarCtrl().GetBarHeight();
    ASSERT_EQ(&two, frame->GetControlBar(ID_BAR_TWO));  // found inside the rebar
    frame->m_recalcMessages = 0;

    frame->ShowControlBar(&two, FALSE, FALSE);
    Pump();
    EXPECT_TRUE(BandHidden(ID_BAR_TWO));
    EXPECT_FALSE(BandHidden(ID_BAR_ONE));
    EXPECT_LT((int)rebar.GetReBarCtrl().GetBarHeight(), twoRows);
    EXPECT_GT(frame->m_recalcMessages, 0);  // the rebar's height change asked for a new layout
    ExpectStacked();

    frame->ShowControlBar(&two, TRUE, FALSE);
    Pump();
    EXPECT_FALSE(BandHidden(ID_BAR_TWO));
    EXPECT_EQ(twoRows, (int)rebar.GetReBarCtrl().GetBarHeight());
    ExpectStacked();

    // Hiding the band itself hides its bar, and the next layout leaves it so.
    rebar.GetReBarCtrl().ShowBand(BandIndex(ID_BAR_ONE), FALSE);
    EXPECT_FALSE(one.GetStyle() & WS_VISIBLE);
    frame->RecalcLayout();
    Pump();
    EXPECT_TRUE(BandHidden(ID_BAR_ONE));
    ExpectStacked();

    // With every band hidden the rebar takes no room.
    frame->ShowControlBar(&two, FALSE, FALSE);
    Pump();
    EXPECT_EQ(0, rebar.CalcFixedLayout(TRUE, TRUE).cy);
    RECT cl = ChildRect(client);
    EXPECT_EQ(0, cl.top);
}

TEST_F(FrameBarsTest, BarsAddedHiddenStayHidden)
{
    // A hidden bar, and a shown bar added with a hidden band style: both end up hidden with
    // their bands, and a layout leaves them so.
    CToolBar hiddenBar, hiddenBand;
    ASSERT_TRUE(hiddenBar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP, RECT{0, 0, 0, 0}, 1003));
    ASSERT_TRUE(hiddenBand.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 1004));
    ASSERT_TRUE(rebar.AddBar(&hiddenBar));
    ASSERT_TRUE(rebar.AddBar(&hiddenBand, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_HIDDEN));
    frame->RecalcLayout();
    Pump();
    for (CToolBar* bar : {&hiddenBar, &hiddenBand}) {
        UINT id = (UINT)bar->GetDlgCtrlID();
        SCOPED_TRACE(id);
        EXPECT_TRUE(BandHidden(id));
        EXPECT_FALSE(bar->IsVisible());
    }
    EXPECT_FALSE(BandHidden(ID_BAR_ONE));
    ExpectStacked();
}

TEST_F(FrameBarsTest, ToolbarButtonsTakeTheirStateFromUpdateHandlers)
{
    // Idle update from the frame reaches the toolbars through the rebar.
    frame->UpdateBars(TRUE);
    CToolBarCtrl& c1 = one.GetToolBarCtrl();
    struct Case { UINT id; bool enabled; bool checked; bool mixed; } cases[] = {
        {ID_DISABLED, false, false, false},
        {ID_CHECKED, true, true, false},
        {ID_MIXED, true, false, true},
        {ID_HANDLED, true, false, false},
        {ID_UNHANDLED, false, false, false},
        {ID_OWN, false, false, false},  // toolbar one has no own handler: the frame's disables it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.enabled, c1.IsButtonEnabled(c.id) != 0);
        EXPECT_EQ(c.checked, c1.IsButtonChecked(c.id) != 0);
        EXPECT_EQ(c.mixed, (c1.GetState(c.id) & TBSTATE_INDETERMINATE) != 0);
    }
    // The handler saw the toolbar variant of CCmdUI.
    EXPECT_EQ(&one, frame->m_seenOther);
    EXPECT_EQ(nullptr, frame->m_seenMenu);
    EXPECT_EQ(0u, frame->m_seenIndex);
    EXPECT_EQ(0, frame->m_handledRuns);  // asking for the state never runs the command

    // The subclass's own handler is asked before the frame's.
    CToolBarCtrl& c2 = two.GetToolBarCtrl();
    EXPECT_TRUE(c2.IsButtonChecked(ID_OWN));
    EXPECT_TRUE(c2.IsButtonEnabled(ID_OWN));

    // Without "disable when unhandled" an unhandled button keeps its state; the styles
    // read back through the TBBS_ encoding.
    c1.EnableButton(ID_UNHANDLED, TRUE);
    one.SendMessage(WM_IDLEUPDATECMDUI, FALSE);
    EXPECT_TRUE(c1.IsButtonEnabled(ID_UNHANDLED));
    EXPECT_EQ((UINT)(TBBS_BUTTON | TBBS_DISABLED), one.GetButtonStyle(one.CommandToIndex(ID_DISABLED)));
    EXPECT_EQ((UINT)(TBBS_BUTTON | TBBS_CHECKED), one.GetButtonStyle(one.CommandToIndex(ID_CHECKED)));
    EXPECT_EQ((UINT)TBBS_SEPARATOR, one.GetButtonStyle(2));
}

TEST_F(FrameBarsTest, ToolbarButtonInfoAndLayout)
{
    // Separator widths given through SetButtonInfo move the following buttons.
    RECT before, after;
    one.GetItemRect(3, &before);
    ASSERT_TRUE(one.SetButtonInfo(2, ID_SEPARATOR, TBBS_SEPARATOR, 40));
    one.GetItemRect(3, &after);
    RECT sep;
    one.GetItemRect(2, &sep);
    EXPECT_EQ(40, sep.right - sep.left);
    EXPECT_GT(after.left, before.left);

    UINT id, style;
    int image;
    ASSERT_TRUE(one.SetButtonInfo(0, ID_HANDLED, TBBS_CHECKBOX | TBBS_CHECKED, 5));
    ASSERT_TRUE(one.GetButtonInfo(0, id, style, image));
    EXPECT_EQ((UINT)ID_HANDLED, id);
    EXPECT_EQ((UINT)(TBBS_CHECKBOX | TBBS_CHECKED), style);
    EXPECT_EQ(5, image);
    EXPECT_FALSE(one.GetButtonInfo(99, id, style, image));
    EXPECT_EQ(-1, one.CommandToIndex(12345));

    // The ideal size covers every button.
    SIZE fixed = one.CalcFixedLayout(FALSE, TRUE);
    RECT last;
    one.GetItemRect(one.GetCount() - 1, &last);
    EXPECT_EQ(last.right, fixed.cx);
    EXPECT_EQ(32767, one.CalcFixedLayout(TRUE, TRUE).cx);

    const char* text = "收藏夹";
    ASSERT_TRUE(one.SetButtonText(1, text));
    EXPECT_EQ(CString(text), one.GetButtonText(1));
}

TEST_F(FrameBarsTest, ToolbarBordersAddToItsSizeAndLeaveTheClientArea)
{
    CToolBar bordered;
    ASSERT_TRUE(bordered.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{3, 2, 5, 4}, 1003));
    const UINT ids[] = {ID_HANDLED};
    bordered.SetButtons(ids, 1);
    SIZE sz = bordered.CalcFixedLayout(FALSE, TRUE);
    SIZE ideal = {0, 0};
    bordered.SendMessage(TB_GETMAXSIZE, 0, (LPARAM)&ideal);
    EXPECT_EQ(ideal.cx + 8, sz.cx);
    EXPECT_EQ(ideal.cy + 6, sz.cy);
    bordered.MoveWindow(0, 0, sz.cx, sz.cy);
    RECT cr;
    bordered.GetClientRect(&cr);
    EXPECT_EQ(ideal.cx, cr.right);
    EXPECT_EQ(ideal.cy, cr.bottom);
    bordered.DestroyWindow();
}

TEST_F(FrameBarsTest, StatusPanesTakeTextAndStateFromUpdateHandlers)
{
    ASSERT_TRUE(status.SetPaneText(2, "保留的文字"));
    ASSERT_TRUE(status.SetPaneText(3, "plain"));
    // The status bar asks for its own update, as the program's timer does.
    status.PostMessage(WM_IDLEUPDATECMDUI, TRUE);
    Pump();

    CStatusBarCtrl& ctrl = status.GetStatusBarCtrl();
    EXPECT_EQ(frame->m_paneText, status.GetPaneText(1));
    EXPECT_EQ(frame->m_paneText, ctrl.GetText(1));
    // A disabled pane keeps its text but shows none.
    EXPECT_TRUE(status.GetPaneStyle(2) & SBPS_DISABLED);
    EXPECT_EQ(CString("保留的文字"), status.GetPaneText(2));
    EXPECT_EQ(CString(""), ctrl.GetText(2));
    // Panes without handlers are left alone, even when "disable if unhandled" is asked for.
    EXPECT_FALSE(status.GetPaneStyle(3) & SBPS_DISABLED);
    EXPECT_EQ(CString("plain"), ctrl.GetText(3));

    frame->m_paneText = "下一段";
    frame->UpdateBars(TRUE);
    EXPECT_EQ(CString("下一段"), ctrl.GetText(1));
    EXPECT_EQ(1, status.CommandToIndex(ID_PANE_TEXT));
    EXPECT_EQ(-1, status.CommandToIndex(12345));
    EXPECT_FALSE(status.SetPaneText(4, "out of range"));
}

TEST_F(FrameBarsTest, StatusBarUpdateReachesItsInnerToolbar)
{
    CToolBar inner;
    ASSERT_TRUE(inner.CreateEx(&status, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{0, 0, 0, 0},
                               ID_STATUS_TOOLS));
    const UINT ids[] = {ID_DISABLED, ID_CHECKED};
    inner.SetButtons(ids, 2);
    status.PostMessage(WM_IDLEUPDATECMDUI, TRUE);
    Pump();
    EXPECT_FALSE(inner.GetToolBarCtrl().IsButtonEnabled(ID_DISABLED));
    EXPECT_TRUE(inner.GetToolBarCtrl().IsButtonChecked(ID_CHECKED));
    inner.DestroyWindow();
}

TEST_F(FrameBarsTest, StretchPaneTakesWhatTheFixedPanesLeave)
{
    ASSERT_TRUE(status.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0));
    ASSERT_TRUE(status.SetPaneInfo(1, ID_PANE_TEXT, SBPS_NORMAL, 80));
    ASSERT_TRUE(status.SetPaneInfo(2, ID_PANE_OFF, SBPS_NORMAL, 60));
    ASSERT_TRUE(status.SetPaneInfo(3, ID_PANE_PLAIN, SBPS_NOBORDERS, 40));
    UINT id, style;
    int width;
    ASSERT_TRUE(status.GetPaneInfo(3, id, style, width));
    EXPECT_EQ((UINT)ID_PANE_PLAIN, id);
    EXPECT_EQ((UINT)SBPS_NOBORDERS, style);
    EXPECT_EQ(40, width);
    EXPECT_FALSE(status.GetPaneInfo(4, id, style, width));

    auto widths = [&] {
        std::vector<int> w;
        for (int i = 0; i < 4; ++i) {
            RECT r;
            status.GetItemRect(i, &r);
            w.push_back(r.right - r.left);
        }
        return w;
    };
    int borders[3] = {0, 0, 0};
    status.GetStatusBarCtrl().GetBorders(borders);
    RECT sc;
    status.GetClientRect(&sc);
    RECT lastPane;
    status.GetItemRect(3, &lastPane);
    EXPECT_EQ(sc.right - borders[0], lastPane.right);  // the panes fill the bar
    std::vector<int> narrow = widths();
    EXPECT_GE(narrow[1], 80);
    EXPECT_GE(narrow[3], 40);

    frame->SetWindowPos(nullptr, 0, 0, 740, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    std::vector<int> wide = widths();
    EXPECT_EQ(narrow[0] + 100, wide[0]);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(narrow[(size_t)i], wide[(size_t)i]) << i;

    // Two stretching panes share the room.
    int padding = narrow[1] - 80;
    ASSERT_TRUE(status.SetPaneInfo(2, ID_PANE_OFF, SBPS_STRETCH, 60));
    std::vector<int> shared = widths();
    EXPECT_EQ(wide[0] + wide[2], shared[0] + shared[2]);
    EXPECT_LE(std::abs((shared[0] - padding) - (shared[2] - 60 - padding)), 1);
    EXPECT_EQ(wide[1], shared[1]);
}

// ---- Reading text back from controls ------------------------------------------------------

namespace {
// A text of n bytes mixing ASCII and GBK characters (never ending in a lead byte).
CString MixedText(int n)
{
    std::string s;
    const char* pieces[] = {"http://a.cn/", "中文", "x", "测试页"};
    for (int i = 0; (int)s.size() < n; ++i) s += pieces[i % 4];
    CString text(s.c_str());
    // Cut on a character boundary.
    int cut = 0;
    while (cut < n) {
        int len = CharLen((const char*)text + cut);
        if (cut + len > n) break;
        cut += len;
    }
    return text.Left(cut);
}
}  // namespace

class ControlTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = new CFrameWnd;
        ASSERT_TRUE(parent->CreateEx(0, nullptr, "ctrls", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr));
    }
    void TearDown() override
    {
        if (parent && parent->m_hWnd) parent->DestroyWindow();
        Pump();
    }
    CFrameWnd* parent = nullptr;
};

TEST_F(ControlTextTest, LongTextsReadBackWhole)
{
    const RECT rc = {0, 0, 300, 200};
    struct Reader { const char* name; std::function<CString(const CString&)> roundTrip; };
    std::vector<Reader> readers = {
        {"list view", [&](const CString& t) {
             CListCtrl c;
             c.Create(WS_CHILD | LVS_REPORT, rc, parent, 1);
             c.InsertColumn(0, "a", LVCFMT_LEFT, 100);
             c.InsertColumn(1, "b", LVCFMT_LEFT, 100);
             c.InsertItem(0, "row");
             c.SetItemText(0, 1, t);
             return c.GetItemText(0, 1);
         }},
        {"tree view", [&](const CString& t) {
             CTreeCtrl c;
             c.Create(WS_CHILD, rc, parent, 2);
             HTREEITEM h = c.InsertItem(t);
             return c.GetItemText(h);
         }},
        {"list box", [&](const CString& t) {
             CListBox c;
             c.Create(WS_CHILD | LBS_HASSTRINGS, rc, parent, 3);
             c.AddString(t);
             CString out;
             c.GetText(0, out);
             return out;
         }},
        {"combo box", [&](const CString& t) {
             CComboBox c;
             c.Create(WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL, rc, parent, 4);
             c.AddString(t);
             CString out;
             c.GetLBText(0, out);
             return out;
         }},
        {"extended combo box", [&](const CString& t) {
             CComboBoxEx c;
             c.Create(WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL, rc, parent, 5);
             COMBOBOXEXITEMA it = {};
             it.mask = CBEIF_TEXT;
             it.pszText = (LPSTR)(const char*)t;
             c.InsertItem(&it);
             CString out;
             c.GetItemText(0, out);
             return out;
         }},
        {"status bar", [&](const CString& t) {
             CStatusBarCtrl c;
             c.Create(WS_CHILD, rc, parent, 6);
             int right = -1;
             c.SetParts(1, &right);
             c.SetText(t, 0, 0);
             return c.GetText(0);
         }},
        {"multi-line edit", [&](const CString& t) {
             CEdit c;
             c.Create(WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL, rc, parent, 7);
             c.SetWindowText(CString("first\r\n") + t + "\r\nlast");
             CString out;
             c.GetLine(1, out);
             return out;
         }},
    };
    for (int len : {0, 7, 700, 5000}) {
        CString text = MixedText(len);
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(r.name) + " / " + std::to_string(len));
            EXPECT_EQ(text, r.roundTrip(text));
        }
    }
}

TEST_F(ControlTextTest, BoundedReadsNeverPassTheBuffer)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{0, 0, 200, 200}, parent, 10));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, RECT{0, 0, 200, 200}, parent, 11));
    const CString text("ab中文cd");  // a b D6 D0 CE C4 c d
    combo.AddString(text);
    edit.SetWindowText(text);
    struct Case { int max; const char* expected; } cases[] = {
        {1, ""}, {2, "a"}, {3, "ab"}, {4, "ab"}, {5, "ab中"}, {6, "ab中"}, {7, "ab中文"}, {8, "ab中文c"}, {9, "ab中文cd"}, {64, "ab中文cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        char buf[80];
        memset(buf, 0x7E, sizeof buf);
        combo.GetLBText(0, buf, c.max);
        EXPECT_STREQ(c.expected, buf);
        for (int i = c.max; i < (int)sizeof buf; ++i) ASSERT_EQ(0x7E, (unsigned char)buf[i]) << i;
        memset(buf, 0x7E, sizeof buf);
        edit.GetLine(0, buf, c.max);
        EXPECT_STREQ(c.expected, buf);
        for (int i = c.max; i < (int)sizeof buf; ++i) ASSERT_EQ(0x7E, (unsigned char)buf[i]) << i;
    }
}

TEST_F(ControlTextTest, ComboBoxExItemsAreBoundedByTheirTextSize)
{
    CComboBoxEx combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL, RECT{0, 0, 300, 200}, parent, 59395));
    combo.SetExtendedStyle(CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT,
                           CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT);
    ASSERT_NE(nullptr, combo.GetEditCtrl());
    ASSERT_NE(nullptr, combo.GetComboBoxCtrl());

    // An address far longer than the buffers the program reads into.
    const CString longText = MixedText(3000);
    COMBOBOXEXITEMA it = {};
    it.mask = CBEIF_TEXT | CBEIF_LPARAM;
    it.iItem = 0;
    it.pszText = (LPSTR)(const char*)longText;
    it.lParam = 77;
    ASSERT_EQ(0, combo.InsertItem(&it));
    EXPECT_EQ(1, combo.GetCount());
    EXPECT_EQ((DWORD_PTR)77, combo.GetItemData(0));

    for (int size : {1, 2, 3, 10, 260, 2048, 2999, 3001, 4096}) {
        SCOPED_TRACE(size);
        std::vector<char> buf((size_t)size + 32, (char)0x7E);
        COMBOBOXEXITEMA got = {};
        got.mask = CBEIF_TEXT | CBEIF_LPARAM;
        got.iItem = 0;
        got.pszText = buf.data();
        got.cchTextMax = size;
        ASSERT_TRUE(combo.GetItem(&got));
        EXPECT_EQ(77, got.lParam);
        EXPECT_EQ(buf.data(), got.pszText);
        int len = (int)strlen(buf.data());
        EXPECT_LT(len, size);
        EXPECT_EQ(longText.Left(len), CString(buf.data()));
        EXPECT_GE(len, std::min(size - 2, longText.GetLength()));  // cut only to keep a character whole
        for (size_t i = (size_t)size; i < buf.size(); ++i) ASSERT_EQ(0x7E, (unsigned char)buf[i]) << i;
    }

    // An insert never reads past cchTextMax, terminated or not.
    char raw[12] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'};
    COMBOBOXEXITEMA cut = {};
    cut.mask = CBEIF_TEXT;
    cut.iItem = 1;
    cut.pszText = raw;
    cut.cchTextMax = 8;
    ASSERT_EQ(1, combo.InsertItem(&cut));
    CString text;
    ASSERT_TRUE(combo.GetItemText(1, text));
    EXPECT_EQ(CString("abcdefg"), text);
    // Without a size the whole terminated text goes in.
    cut.pszText = (LPSTR)"全部文字";
    cut.cchTextMax = 0;
    cut.iItem = 2;
    ASSERT_EQ(2, combo.InsertItem(&cut));
    ASSERT_TRUE(combo.GetItemText(2, text));
    EXPECT_EQ(CString("全部文字"), text);

    // Replacing an item's text, and the edit box's text (item -1).
    COMBOBOXEXITEMA set = {};
    set.mask = CBEIF_TEXT;
    set.iItem = 1;
    set.pszText = (LPSTR)"新的";
    ASSERT_TRUE(combo.SetItem(&set));
    ASSERT_TRUE(combo.GetItemText(1, text));
    EXPECT_EQ(CString("新的"), text);
    set.iItem = -1;
    set.pszText = (LPSTR)"地址栏";
    ASSERT_TRUE(combo.SetItem(&set));
    ASSERT_TRUE(combo.GetItemText(-1, text));
    EXPECT_EQ(CString("地址栏"), text);

    EXPECT_FALSE(combo.GetItemText(3, text));
    EXPECT_EQ(2, combo.DeleteItem(0));
}

// ---- GDI ----------------------------------------------------------------------------------

TEST(GdiTest, DrawingHelpersAndObjectOwnership)
{
    CClientDC screen(nullptr);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    HGDIOBJ bitmapHandle;
    {
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(screen, 20, 20));
        bitmapHandle = bmp.m_hObject;
        CBitmap* previous = mem.SelectObject(&bmp);
        ASSERT_NE(nullptr, previous);

        mem.SetBkColor(RGB(1, 2, 3));
        mem.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
        EXPECT_EQ(RGB(1, 2, 3), mem.GetBkColor());  // left as it was
        mem.Draw3dRect(2, 2, 10, 10, RGB(255, 0, 0), RGB(0, 0, 255));
        EXPECT_EQ(RGB(255, 0, 0), mem.GetPixel(2, 2));
        EXPECT_EQ(RGB(255, 0, 0), mem.GetPixel(2, 10));
        EXPECT_EQ(RGB(0, 0, 255), mem.GetPixel(11, 2));
        EXPECT_EQ(RGB(0, 0, 255), mem.GetPixel(2, 11));
        EXPECT_EQ(RGB(255, 255, 255), mem.GetPixel(5, 5));

        // The previous object goes back in, and the bitmap can then be deleted.
        CBitmap* mine = mem.SelectObject(previous);
        ASSERT_NE(nullptr, mine);
        EXPECT_EQ(bitmapHandle, mine->m_hObject);
        EXPECT_EQ(previous, CBitmap::FromHandle((HBITMAP)previous->m_hObject));  // one wrapper per handle
    }
    EXPECT_EQ(0u, ::GetObjectType(bitmapHandle));  // deleted with its wrapper

    // Borrowed handles stay alive.
    HBRUSH sys = ::GetSysColorBrush(COLOR_BTNFACE);
    {
        CBrush brush;
        ASSERT_TRUE(brush.CreateSysColorBrush(COLOR_BTNFACE));
        CBrush* wrapper = CBrush::FromHandle(sys);
        wrapper->DeleteObject();
    }
    EXPECT_EQ((DWORD)OBJ_BRUSH, ::GetObjectType(sys));

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "SimSun"));
    LOGFONTA lf = {};
    ASSERT_TRUE(font.GetLogFont(&lf));
    EXPECT_EQ(-::MulDiv(::GetDeviceCaps(screen, LOGPIXELSY), 90, 720), lf.lfHeight);

    CRgn a, b, both;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(20, 0, 30, 10));
    EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&a, &b, RGN_OR));
    EXPECT_TRUE(both.PtInRegion(25, 5));
    EXPECT_FALSE(both.PtInRegion(15, 5));
    EXPECT_EQ(ERROR, both.CombineRgn(&a, nullptr, RGN_OR));
}
