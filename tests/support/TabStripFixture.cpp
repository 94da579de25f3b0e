/*
 * Provides the in-process fixture for the tab-strip tests and a hook that swallows posted
 * commands. Suite setup loads the fake browser, starts GDI+ and points the application's skin path
 * at the built program folder. Each test then creates a shown tabs-only frame, saves two global
 * options and fixes the strip's size. TearDown destroys the frame and restores the options.
 * PostedCommands records into one file-level list shared by every instance, which each constructor
 * clears.
 */
#include "TabStripFixture.h"
#include <gdiplus.h>
#include <vector>
#include "FakeBrowser.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "view/ChildFrame.h"

namespace plenqtest {

namespace {
ULONG_PTR g_gdiplusToken = 0;
// Window and command id of each swallowed WM_COMMAND, in the order they were taken off the queue.
std::vector<std::pair<HWND, UINT>> g_posted;
}  // namespace

PostedCommands::PostedCommands()
{
    g_posted.clear();
    // The hook covers only this thread, so only commands posted to this thread's windows are seen.
    m_hook = ::SetWindowsHookExA(WH_GETMESSAGE, Hook, nullptr, ::GetCurrentThreadId());
}

PostedCommands::~PostedCommands()
{
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
}

LRESULT CALLBACK PostedCommands::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* msg = (MSG*)lParam;
    // Only posted messages reach a WH_GETMESSAGE hook, and only when they are being removed
    // (PM_REMOVE). A message that is merely peeked is therefore not counted twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->message == WM_COMMAND) {
        g_posted.push_back(std::make_pair(msg->hwnd, (UINT)LOWORD(msg->wParam)));
        // Turning the message into WM_NULL leaves the window procedure nothing to act on, so the
        // command's feature never runs.
        msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

int PostedCommands::Count(HWND hwnd, UINT id) const
{
    int n = 0;
    for (const auto& p : g_posted)
        if (p.first == hwnd && p.second == id) ++n;
    return n;
}

int PostedCommands::Total() const { return (int)g_posted.size(); }
void PostedCommands::Clear() { g_posted.clear(); }

void TabStripTest::SetUpTestSuite()
{
    FakeBrowserSuite::SetUp();
    Gdiplus::GdiplusStartupInput input;
    // The token is kept so that TearDownTestSuite can shut GDI+ down, which it does only when
    // startup gave a token.
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);
    theApp.m_strSkinPath = (DistFolder() + "skin\\").c_str();
}

void TabStripTest::TearDownTestSuite()
{
    if (g_gdiplusToken) Gdiplus::GdiplusShutdown(g_gdiplusToken);
    g_gdiplusToken = 0;
    FakeBrowserSuite::TearDown();
}

void TabStripTest::SetUp()
{
    ASSERT_TRUE(FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
    // The two global options are restored in TearDown, because a test may change them.
    m_savedOptions[0] = g_bShowRead;
    m_savedOptions[1] = g_bShowDot;
    m_frame = TabsOnlyFrame::CreateShown("tabstrip");
    ASSERT_TRUE(m_frame);
    m_hwnd = m_frame->m_hWnd;
    m_frame->FrameOptions().m_bKeepOnePage = 0;
    m_frame->FrameOptions().m_bActiveNew = 1;
    m_frame->FrameOptions().m_nNewTabPos = 0;
    m_frame->FrameOptions().m_nTabSize = 40;
    // With a fixed width and a tab size of 40, each item is laid out at the same width regardless
    // of its text.
    m_frame->m_wndTab.ModifyStyle(0, TCS_FIXEDWIDTH);
    m_frame->m_wndTab.MoveWindow(0, 0, 780, 38, TRUE);
}

void TabStripTest::TearDown()
{
    // A test may already have destroyed the frame, so it is destroyed only while its window still
    // exists.
    if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
    // Runs this thread's messages for 10 ms, with a predicate that never holds, so posted clean-up
    // runs before the next test.
    PumpUntil([] { return false; }, 10);
    g_bShowRead = m_savedOptions[0];
    g_bShowDot = m_savedOptions[1];
}

CChildFrame* TabStripTest::Open(const char* url)
{
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.nViewMode = 2;
    request.strText = url;
    request.bActivate = TRUE;
    CChildFrame* frame = m_frame->OpenUrlInNewTab(request);
    // A frame that was created but has no item on the strip also counts as a failure and gives
    // null.
    return frame && m_frame->FindTabIndex(frame) >= 0 ? frame : nullptr;
}

int TabStripTest::Count() const { return m_frame->m_wndTab.GetItemCount(); }

void TabStripTest::Settle(DWORD ms) { PumpUntil([] { return false; }, ms); }

void TabStripTest::SetDisplayWidth(int width)
{
    CTabCtrl& strip = m_frame->m_wndTab;
    strip.MoveWindow(0, 0, width + 200, 38, TRUE);
    RECT r = {};
    strip.GetClientRect(&r);
    strip.AdjustRect(FALSE, &r);
    // The strip is first made 200 pixels wider than asked, and its display area is measured; the
    // difference is then added. For example, with width 600 the strip is 800 wide; if the display
    // area comes out 796, the strip becomes 800 + (600 - 796) = 604 wide, giving 600.
    strip.MoveWindow(0, 0, width + 200 + (width - (r.right - r.left)), 38, TRUE);
}

void TabStripTest::SetRawItems(int n)
{
    CTabCtrl& strip = m_frame->m_wndTab;
    strip.DeleteAllItems();
    for (int i = 0; i < n; ++i) strip.InsertItem(i, "t");
}

SIZE TabStripTest::ItemSize()
{
    CTabCtrl& strip = m_frame->m_wndTab;
    // TCM_SETITEMSIZE returns the previous size. Setting a 1×1 size reads that size, and the
    // second call puts it back.
    LRESULT old = strip.SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(1, 1));
    strip.SendMessage(TCM_SETITEMSIZE, 0, old);
    return SIZE{(short)LOWORD(old), (short)HIWORD(old)};
}

const TCITEMA* TabStripTest::ImageItem(int image)
{
    // A single static record: each call overwrites it, and the pointer stays valid only until the
    // next call.
    static TCITEMA item;
    item = TCITEMA{};
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    return &item;
}

void TabStripTest::Repaint()
{
    ::RedrawWindow(m_frame->m_wndTab.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

POINT TabStripTest::TabPoint(int index) const
{
    RECT r = {};
    m_frame->m_wndTab.GetItemRect(index, &r);
    // The point is 12 pixels right of the item's left edge and 22 below its top.
    return POINT{r.left + 12, r.top + 12 + 10};
}

POINT TabStripTest::TabScreenPoint(int index) const
{
    POINT p = TabPoint(index);
    ::ClientToScreen(m_frame->m_wndTab.m_hWnd, &p);
    return p;
}

HWND TabStripTest::AddTabTools(int count)
{
    HWND strip = m_frame->m_wndTab.m_hWnd;
    HWND tips = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                  strip, nullptr, nullptr, nullptr);
    if (!tips) return nullptr;
    for (int i = 0; i < count; ++i) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = strip;
        tool.uId = (UINT_PTR)i;
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        // Each tool's rectangle is taken from the item's rectangle at this moment. It is not
        // updated when the strip is laid out again.
        m_frame->m_wndTab.GetItemRect(i, &tool.rect);
        ::SendMessageA(tips, TTM_ADDTOOLA, 0, (LPARAM)&tool);
    }
    ::SendMessageA(strip, TCM_SETTOOLTIPS, (WPARAM)tips, 0);
    return tips;
}

std::string TabStripTest::ToolText(HWND tips, UINT_PTR id) const
{
    // The wide form, which takes the buffer's size (the ANSI one stops at 80 bytes).
    static wchar_t text[2048];
    text[0] = L'\0';
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = m_frame->m_wndTab.m_hWnd;
    tool.uId = id;
    tool.lpszText = text;
    ::SendMessageW(tips, TTM_GETTEXTW, sizeof text / sizeof text[0], (LPARAM)&tool);
    char ansi[4096] = "";
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, nullptr, nullptr);
    return ansi;
}

}  // namespace plenqtest
