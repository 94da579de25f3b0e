// The rich tips of the status bar's command toolbar: the real bar, its buttons hovered one by
// one with the pointer, each showing the tip text of its command, from the program's string
// table and from each shipped language file. The test moves the pointer, so it runs alone.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <memory>
#include <string>
#include "controls/StatusBarWithProgress.h"
#include "frame/ControlWiring.h"
#include "LanguageFile.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

class Host : public CWnd
{
public:
    Host()
    {
        const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "status tips test", WS_POPUP | WS_VISIBLE, 0, 0, 640, 200,
                 nullptr, nullptr);
    }
};

// The body of a toolbar tip: what the text colour's font tag holds.
std::string TipBody(const CString& html)
{
    std::string s = html.GetString();
    size_t start = s.find('>');
    size_t end = s.find("</font>");
    if (start == std::string::npos || end == std::string::npos || end < start) return "<not a tip: " + s + ">";
    return s.substr(start + 1, end - start - 1);
}

}  // namespace

TEST(StatusToolBarTips, EachButtonShowsTheTipTextOfItsCommand)
{
    AfxSetResourceHandle(ProgramResources());
    OleInitialize(nullptr);
    Host host;
    ASSERT_NE(nullptr, host.m_hWnd);
    std::unique_ptr<CStatusBarWithProgress> bar(new CStatusBarWithProgress(100));
    bar->SetToolButtons(kFrameStatusButtons, kFrameStatusButtonCount);
    ASSERT_TRUE(bar->Create(&host, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    static const UINT panes[] = {ID_SEPARATOR, 59144, 59145, 59152};
    bar->SetIndicators(panes, 4);
    bar->SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 100);
    bar->SetPaneInfo(2, 59145, SBPS_NOBORDERS, bar->m_nToolBarWidth - 4);
    bar->SetWindowPos(nullptr, 0, 150, 640, 24, SWP_NOZORDER);
    PumpMessages(50);
    bar->m_wndTip.SetDelayTime(CHtmlToolTip::DelayInitial, 0);
    CToolBar& toolbar = bar->m_wndToolBar;

    // Rests the pointer on the button and relays the move as the bar does: the body of the tip
    // then shown, empty when none shows.
    auto tipOf = [&](UINT command) {
        int index = toolbar.CommandToIndex(command);
        if (index < 0) return std::string("<no button>");
        RECT r;
        toolbar.GetItemRect(index, &r);
        POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        POINT screen = pt;
        ::ClientToScreen(toolbar.m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        MSG m = {toolbar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y)};
        bar->PreTranslateMessage(&m);
        if (!::IsWindowVisible(bar->m_wndTip.m_hWnd)) return std::string();
        EXPECT_EQ(command, bar->m_wndTip.GetCurrentTool().id);
        return TipBody(bar->m_wndTip.GetCurrentTool().text);
    };

    const struct Button
    {
        UINT command;
        const char* chinese;
        const char* english;
    } buttons[] = {
        {33016, "", ""},  // the collector: no tip
        {61373, "启用过滤器", "Enable Filters"},
        {32780, "离线", "Offline"},
        {32854, "激活新窗口", "Activate New Window"},
        {32965, "在新窗口打开链接", "Open Links in New Window"},
        {61206, "使用鼠标拖动页面", "Drag the page with the mouse"},
        {61207, "鼠标手势", "Mouse gestures"},
        {63006, "扩展工具集", "External Tools"},
    };
    const struct Language
    {
        const char* file;  // in the program folder; null: the string table alone
        bool english;
    } languages[] = {{nullptr, false}, {"GB.ini", false}, {"Language\\English.ini", true}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.file ? language.file : "string table");
        std::unique_ptr<LanguageFileLoaded> loaded;
        if (language.file) {
            std::string text = ReadFileText(DistFolder() + language.file);
            ASSERT_FALSE(text.empty()) << "not shipped";
            loaded.reset(new LanguageFileLoaded("plenq_statustips", text));
        }
        for (const Button& b : buttons)
            EXPECT_EQ(language.english ? b.english : b.chinese, tipOf(b.command)) << b.command;
    }

    bar.reset();
    OleUninitialize();
}
