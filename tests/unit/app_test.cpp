// The application object's helpers: the idle passes, the user-agent token and the menu texts.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "common/FrameUtils.h"
#include "common/FrameMessages.h"
#include "frame/MainFrame.h"
#include "TestSupport.h"

namespace {

// ---- Idle passes ---------------------------------------------------------------------------

// A window that records the favorites-changed messages posted to it.
struct FavoritesWindow
{
    HWND hwnd = nullptr;
    static std::vector<WPARAM> s_posted;

    FavoritesWindow()
    {
        hwnd = plenqtest::CreateProbeWindow("PlenqIdleFrame", Proc);
    }
    ~FavoritesWindow() { ::DestroyWindow(hwnd); }
    static LRESULT CALLBACK Proc(HWND h, UINT message, WPARAM wp, LPARAM lp)
    {
        if (message == WM_FAVORITES_CHANGED) s_posted.push_back(wp);
        return ::DefWindowProcA(h, message, wp, lp);
    }
};
std::vector<WPARAM> FavoritesWindow::s_posted;

TEST(IdleTest, PendingFavoritesChangeIsPostedAfterThirtyOnePasses)
{
    FavoritesWindow window;
    ASSERT_TRUE(window.hwnd != nullptr);
    CMainFrame* frame = new CMainFrame;  // the global frame pointer, without a frame window
    ASSERT_EQ(frame, g_pMainFrame);
    ASSERT_TRUE(frame->Attach(window.hwnd));
    FavoritesWindow::s_posted.clear();
    theApp.m_nIdlePasses = 0;

    // Nothing pending: the passes are not counted.
    for (LONG count = 0; count < 40; ++count) EXPECT_EQ(count == 0, theApp.OnIdle(count) != FALSE) << count;
    EXPECT_EQ(0, theApp.m_nIdlePasses);

    frame->Favorites().m_nFavoritesChanged = 2;
    for (int pass = 1; pass <= 31; ++pass) theApp.OnIdle(pass % 2);
    plenqtest::PumpMessages(50);
    EXPECT_TRUE(FavoritesWindow::s_posted.empty()) << "still within the 31 passes";
    EXPECT_EQ(31, theApp.m_nIdlePasses);
    theApp.OnIdle(0);
    plenqtest::PumpMessages(50);
    ASSERT_EQ(1u, FavoritesWindow::s_posted.size());
    EXPECT_EQ(2u, FavoritesWindow::s_posted[0]) << "the pending value travels as wParam";
    EXPECT_EQ(0, frame->Favorites().m_nFavoritesChanged);
    EXPECT_EQ(0, theApp.m_nIdlePasses);

    // The tools that start with the browser are walked while their own flag is set; it goes
    // once none is left to start, and the another-instance flag keeps its other uses.
    theApp.m_bStartToolsPending = 1;
    theApp.m_bAnotherInstance = 1;
    theApp.OnIdle(0);
    EXPECT_EQ(0, theApp.m_bStartToolsPending);
    EXPECT_EQ(1, theApp.m_bAnotherInstance);
    theApp.m_bAnotherInstance = 0;

    frame->Detach();
    delete frame;
    EXPECT_EQ(nullptr, g_pMainFrame);
    EXPECT_FALSE(theApp.OnIdle(1)) << "no frame: nothing to do";
}

// ---- The user-agent token -----------------------------------------------------------------

TEST(UserAgentTokenTest, RemovesOnlyTheProgramsValue)
{
    const char key[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\User Agent\\Post Platform";
    plenqtest::RegValueGuard ours(HKEY_LOCAL_MACHINE, key, "PlenqExplorer");
    plenqtest::RegValueGuard other(HKEY_LOCAL_MACHINE, key, "PlenqTestOther");
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                                               nullptr));
    for (const char* name : {"PlenqExplorer", "PlenqTestOther"})
        ::RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)name, (DWORD)strlen(name) + 1);
    ::RegCloseKey(h);

    EXPECT_TRUE(RemoveUserAgentToken());
    EXPECT_EQ("", plenqtest::RegString(HKEY_LOCAL_MACHINE, key, "PlenqExplorer"));
    EXPECT_EQ("PlenqTestOther", plenqtest::RegString(HKEY_LOCAL_MACHINE, key, "PlenqTestOther"));
    EXPECT_TRUE(RemoveUserAgentToken()) << "an open key without the value is no failure";
}

// ---- Menu texts ------------------------------------------------------------------------------

// A menu text is cut to the window's MenuSize; before there is a window, to the profile's.
TEST(MenuTextTest, CutToTheWindowsMenuSizeElseTheProfiles)
{
    plenqtest::TempFolder folder;
    const std::string oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
    const std::string ini = folder / "PlenqExplorer.ini";
    theApp.SetProfilePath(ini.c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "MenuSize", "6", ini.c_str()));
    ASSERT_EQ(nullptr, ActiveOptions());

    CString text = "abcdefghij";
    CutMenuText(text);
    EXPECT_EQ("abcdef...", text.str()) << "the profile's length without a window";
    {
        CMainFrame frame;
        frame.FrameOptions().m_nMenuSize = 8;
        text = "abcdefghij";
        CutMenuText(text);
        EXPECT_EQ("abcdefgh...", text.str()) << "the window's length";
    }
    theApp.SetProfilePath(oldProfile.c_str());
}

}  // namespace
