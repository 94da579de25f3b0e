// The page-scrolling commands press their keys for the page: a frame in this process whose
// tab hosts the fake browser control, the page's window holding the keyboard focus.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "InProcessFrame.h"
#include "view/ChildFrame.h"

using plenqtest::FakeBrowserDriver;
using plenqtest::PumpUntil;

namespace {

class PageScrollTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }
};

}  // namespace

TEST_F(PageScrollTest, ScrollCommandsPressTheirKeysInThePage)
{
    ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
    plenqtest::TabsOnlyFrame* frame = plenqtest::TabsOnlyFrame::CreateShown("scroll");
    ASSERT_TRUE(frame);
    HWND hwnd = frame->m_hWnd;
    CChildFrame* tab = frame->OpenUrlInNewTab(plenqtest::PageTabRequest("http://scroll.test/"));
    ASSERT_TRUE(tab);
    std::vector<HWND> controls = FakeBrowserDriver::FindBelow(tab->m_hWnd);
    ASSERT_FALSE(controls.empty());
    FakeBrowserDriver fake(controls[0]);
    ASSERT_TRUE(PumpUntil([&] { return fake.GetInt("busy") == 0 && fake.Get("url") == L"http://scroll.test/"; }, 5000));
    HWND page = FindWindowExA(FindWindowExA(controls[0], nullptr, "Shell DocObject View", nullptr), nullptr,
                              "Internet Explorer_Server", nullptr);
    ASSERT_TRUE(page);
    SetForegroundWindow(hwnd);
    SetFocus(page);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == page; }, 2000));

    // Page Up, Page Down, Home and End: key-downs only.
    for (UINT id : {33211u, 33212u, 33213u, 33214u}) frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(PumpUntil([&] { return fake.Get("keydowns") == L"33,34,36,35"; }, 3000)) << fake.Get("keydowns").c_str();
    if (IsWindow(hwnd)) frame->DestroyWindow();
    PumpUntil([] { return false; }, 10);
}
