// The main frame's side bar: made on the first panel command, docked at the left at the
// ExpWidth width and hidden; the panel commands show, hide and switch panels; the check marks,
// the caption and width that the settings save; the panel goes with the frame.
#include "TabStripFixture.h"
#include "TestSupport.h"
#include "favorites/SideBarPanel.h"
#include <string>
#include <vector>

namespace {

// What the frame asked of a panel, in order.
std::vector<std::string> g_calls;

// A panel standing in for one that exists: the frame knows it only through the interface.
class RecordingPanel : public CSideBarPanel
{
public:
    explicit RecordingPanel(const char* title) : m_title(title) {}
    ~RecordingPanel() override { g_calls.push_back("delete " + m_title); }
    void Refresh(BOOL full) override { g_calls.push_back(std::string(full ? "refresh full " : "refresh light ") + m_title); }
    void Clear() override { g_calls.push_back("clear " + m_title); }
    void Load() override { g_calls.push_back("load " + m_title); }
    BOOL Create(CWnd* sideBar) override
    {
        m_wnd.m_hWnd = nullptr;
        return sideBar != nullptr;
    }
    CWnd* GetWnd() override { return &m_wnd; }
    CString GetTitle() override { return CString(m_title.c_str()); }

private:
    std::string m_title;
    CWnd m_wnd;
};

class SideBarTest : public plenqtest::TabStripTest
{
protected:
    void SetUp() override
    {
        plenqtest::TabStripTest::SetUp();
        if (HasFatalFailure()) return;
        // The panels' captions come from the program's string table.
        m_oldResources = AfxGetResourceHandle();
        AfxSetResourceHandle(plenqtest::ProgramResources());
        g_calls.clear();
    }
    void TearDown() override
    {
        plenqtest::TabStripTest::TearDown();
        AfxSetResourceHandle(m_oldResources);
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }
    int Check(UINT id)
    {
        struct Probe : CCmdUI
        {
            int check = -1;
            void SetCheck(int c) override { check = c; }
            void Enable(BOOL) override {}
        } probe;
        probe.m_nID = id;
        probe.DoUpdate(m_frame, FALSE);
        return probe.check;
    }
    // Puts a panel in place as if its command had made it.
    void ShowPanel(const char* title)
    {
        ASSERT_TRUE(m_frame->Favorites().CreateSideBar(""));
        m_frame->Favorites().m_pSideBarPanel = new RecordingPanel(title);
        m_frame->Favorites().m_wndSideBar.SetWindowText(title);
        m_frame->ShowControlBar(&m_frame->Favorites().m_wndSideBar, TRUE, FALSE);
    }
    bool Shown() { return m_frame->Favorites().m_wndSideBar.m_hWnd && m_frame->Favorites().m_wndSideBar.IsVisible(); }
    HINSTANCE m_oldResources = nullptr;
};

TEST_F(SideBarTest, TheFirstPanelCommandMakesTheBarDockedLeftAtItsWidth)
{
    m_frame->FrameOptions().m_nExpWidth = 250;
    EXPECT_EQ(nullptr, m_frame->Favorites().GetSideBar());
    int width = 0;
    EXPECT_FALSE(m_frame->Favorites().GetSideBarWidth(width));
    EXPECT_EQ(0, Check(33258));
    Command(33258);
    CWnd* side = m_frame->Favorites().GetSideBar();
    ASSERT_NE(nullptr, side);
    EXPECT_EQ(127, GetDlgCtrlID(side->m_hWnd));
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, GetDlgCtrlID(GetParent(side->m_hWnd)));
    EXPECT_TRUE(Shown());
    EXPECT_NE(nullptr, m_frame->Favorites().m_pSideBarPanel);
    EXPECT_EQ(1, Check(33258));
    EXPECT_EQ(0, Check(32842));
    EXPECT_TRUE(m_frame->Favorites().m_wndSideBar.GetSCBStyle() & SCBS_SIZECHILD);
    EXPECT_EQ(CBRS_ALIGN_ANY, m_frame->Favorites().m_wndSideBar.m_dwDockStyle);
    EXPECT_TRUE(m_frame->Favorites().GetSideBarWidth(width));
    EXPECT_EQ(250, width);
    EXPECT_STREQ("我的最爱", m_frame->Favorites().GetSideBarPanelCaption());
    EXPECT_TRUE(m_frame->Favorites().IsSideBarPanel(761));
}

TEST_F(SideBarTest, TheSamePanelsCommandHidesAndShowsTheBarWithoutMakingThePanelAgain)
{
    ShowPanel("我的最爱");
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(m_frame->Favorites().IsSideBarPanel(761));
    EXPECT_FALSE(m_frame->Favorites().IsSideBarPanel(152));
    EXPECT_STREQ("我的最爱", m_frame->Favorites().GetSideBarPanelCaption());
    // Checked: the favorites command and the Favorites button; not the others.
    EXPECT_EQ(1, Check(33258));
    EXPECT_EQ(1, Check(32793));
    EXPECT_EQ(0, Check(32842));
    Command(33258);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(0, Check(33258));
    EXPECT_EQ(0, Check(32793));
    // Hidden, the save names no panel but the width stays.
    EXPECT_STREQ("", m_frame->Favorites().GetSideBarPanelCaption());
    Command(33258);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(g_calls.empty()) << g_calls.front();  // not cleared, loaded or refreshed
    // The Favorites button's right click does the same.
    m_frame->Favorites().OnSideBarPanel(32793);
    EXPECT_FALSE(Shown());
}

TEST_F(SideBarTest, HistoryAndResourcesAreRefreshedWhenTheirCommandComesAgain)
{
    struct Case
    {
        UINT command;
        const char* title;
        bool shownBefore;
        const char* refresh;  // null: none
    };
    const Case cases[] = {
        {32842, "历史", false, "refresh light 历史"},
        {32842, "历史", true, nullptr},
        {32969, "资源", true, "refresh full 资源"},
        {32969, "资源", false, "refresh light 资源"},
        {32964, "目录", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(c.shownBefore ? " shown" : " hidden"));
        ShowPanel(c.title);
        if (!c.shownBefore) m_frame->ShowControlBar(&m_frame->Favorites().m_wndSideBar, FALSE, FALSE);
        g_calls.clear();
        Command(c.command);
        EXPECT_EQ(!c.shownBefore, Shown());
        EXPECT_EQ(c.refresh ? 1u : 0u, g_calls.size());
        if (c.refresh && !g_calls.empty()) EXPECT_EQ(c.refresh, g_calls[0]);
        m_frame->Favorites().DestroySideBarPanel();
    }
}

TEST_F(SideBarTest, AnotherPanelReplacesTheCurrentOne)
{
    ShowPanel("我的最爱");
    Command(32842);
    EXPECT_EQ((std::vector<std::string>{"clear 我的最爱", "delete 我的最爱"}), g_calls);
    EXPECT_NE(nullptr, m_frame->Favorites().m_pSideBarPanel);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(m_frame->Favorites().IsSideBarPanel(761));
    EXPECT_TRUE(m_frame->Favorites().IsSideBarPanel(152));
    EXPECT_STREQ("历史", m_frame->Favorites().GetSideBarPanelCaption());
}

TEST_F(SideBarTest, FavoritesChangesRefreshTheFavoritesPanelUnlessItMadeThem)
{
    ShowPanel("我的最爱");
    struct Case
    {
        WPARAM source;
        const char* call;
    };
    for (const Case& c : {Case{1, "refresh full 我的最爱"}, Case{2, nullptr}}) {
        g_calls.clear();
        m_frame->SendMessage(WM_FAVORITES_CHANGED, c.source, 0);
        EXPECT_EQ(c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}, g_calls) << c.source;
    }
    // Another panel is not refreshed.
    m_frame->Favorites().DestroySideBarPanel();
    ShowPanel("历史");
    g_calls.clear();
    m_frame->SendMessage(WM_FAVORITES_CHANGED, 1, 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SideBarTest, ThePanelGoesWithTheFrame)
{
    ShowPanel("资源");
    m_frame->DestroyWindow();
    EXPECT_EQ((std::vector<std::string>{"clear 资源", "delete 资源"}), g_calls);
}

}  // namespace
