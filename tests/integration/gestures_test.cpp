// The right button in a page of the running program, with real mouse input over the fake
// web browser control's page: a gesture from the profile runs its command, a plain right
// click reaches the page, and page dragging scrolls it.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;

class GesturesRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        values["Mouse"]["RMouseGesture"] = "1";
        values["Mouse"]["RMouseDrag"] = "0";
        values["MouseGesture"]["N0"] = "R";
        values["MouseGesture"]["C0"] = "32772";  // a new blank tab
        PrepareProfile(m_folder, values);
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), "http://gesture.test/", m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_TRUE(m_main);
        m_strip = FindTabStrip(m_main);
        ASSERT_TRUE(m_strip);
    }
    void TearDown() override
    {
        SendMouseAt(POINT{0, 0});
        m_process.Kill();
    }

    // The fake control of the active tab once it shows the page, and its page window.
    FakeBrowserDriver ShownPage(const std::string& url, HWND& page)
    {
        HWND control = ShownTabControl(m_main, url, kWait);
        HWND docView = control ? FindWindowExA(control, nullptr, "Shell DocObject View", nullptr) : nullptr;
        page = docView ? FindWindowExA(docView, nullptr, "Internet Explorer_Server", nullptr) : nullptr;
        return FakeBrowserDriver(control);
    }
    static POINT Centre(HWND window)
    {
        RECT r;
        GetWindowRect(window, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A real right-button drag through the points (screen), pressed at the first.
    static void RightDrag(const std::vector<POINT>& points)
    {
        SendMouseAt(points[0]);
        Sleep(50);
        SendMouseAt(points[0], MOUSEEVENTF_RIGHTDOWN);
        Sleep(50);
        for (size_t i = 1; i < points.size(); ++i) {
            SendMouseAt(points[i]);
            Sleep(50);
        }
        SendMouseAt(points.back(), MOUSEEVENTF_RIGHTUP);
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

}  // namespace

TEST_F(GesturesRun, RealRightDragsOverThePage)
{
    HWND page = nullptr;
    FakeBrowserDriver first = ShownPage("http://gesture.test/", page);
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(page);
    SetForegroundWindow(m_main);
    PumpMessages(200);
    const POINT c = Centre(page);
    ASSERT_EQ(page, WindowFromPoint(c));

    // A plain right click: the page gets one release, its own context menu's.
    RightDrag({c});
    EXPECT_TRUE(WaitFor([&] { return !first.Get("rbuttonups").empty(); }, kWait));
    PumpMessages(300);
    EXPECT_EQ(std::wstring::npos, first.Get("rbuttonups").find(L'|')) << first.Get("rbuttonups");
    EXPECT_EQ(1, TabCount(m_strip));

    // Three strokes to the right: the gesture "R" opens a new tab; the page gets no release.
    RightDrag({c, POINT{c.x + 20, c.y}, POINT{c.x + 40, c.y}, POINT{c.x + 60, c.y}});
    EXPECT_TRUE(WaitFor([&] { return TabCount(m_strip) == 2; }, kWait)) << TabCount(m_strip);
    PumpMessages(300);
    EXPECT_EQ(std::wstring::npos, first.Get("rbuttonups").find(L'|')) << first.Get("rbuttonups");

    // Mouse Drag Page switched on: dragging up and to the left scrolls the page down and right.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(m_main, WM_COMMAND, 61206, 0, SMTO_NORMAL, 10000, &ignored);
    HWND secondPage = nullptr;
    FakeBrowserDriver second = ShownPage("about:blank", secondPage);
    ASSERT_TRUE(second.Ok());
    ASSERT_TRUE(secondPage);
    const POINT d = Centre(secondPage);
    RightDrag({d, POINT{d.x - 10, d.y - 20}, POINT{d.x - 30, d.y - 40}});
    EXPECT_TRUE(WaitFor([&] { return second.GetInt("scrollx") == 30 && second.GetInt("scrolly") == 40; }, kWait))
        << second.GetInt("scrollx") << "," << second.GetInt("scrolly");
    PumpMessages(300);
    EXPECT_EQ(L"", second.Get("rbuttonups"));
    EXPECT_EQ(2, TabCount(m_strip));
    EXPECT_TRUE(m_process.Running());
}
