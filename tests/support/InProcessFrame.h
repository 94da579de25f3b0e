// The program's windows inside a test process: the fake browser control for a whole test
// suite, and a main frame with only what the tabs need.
#pragma once
#include "frame/MainFrame.h"
#include "FakeBrowser.h"
#include <string>
#include <vector>

namespace plenqtest {

// For SetUpTestSuite/TearDownTestSuite: OLE, the fake browser control registered in this
// process and, unless told otherwise, the program's control-container manager.
class FakeBrowserSuite
{
public:
    static void SetUp(bool programManager = true);
    static void TearDown();
    // The fake is in place (fakebrowser.dll was found beside the test).
    static bool Ok();
};

// The main frame with its MDI client (at 0,40, 780 x 500) and the tab strip (control 59394)
// only. Its messages and commands reach the features as in the program.
class TabsOnlyFrame : public CMainFrame
{
    DECLARE_MESSAGE_MAP()
public:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    void RecalcLayout(BOOL notify) override;
    // A new frame, created as a popup without caption (Wine hides and destroys those at once)
    // and shown without activation, its tabs laid out; null when it could not be created. Destroying the window deletes it.
    static TabsOnlyFrame* CreateShown(const char* title);
    // The own addresses of the tabs in strip order; "?" for a tab without a view.
    std::vector<std::string> TabUrls();
};

// The seam of the main frame made last, as the parts are handed it; null while there is none.
inline IFrameSeam* GetFrameSeam() { return g_pMainFrame; }

// Makes menu the frame's main menu while it lives, as the seam (GetMainMenu) and the controls'
// callbacks hand it out; the frame's own comes back after. The menu stays the caller's. Let it
// go before the frame does.
class FrameMainMenu
{
public:
    FrameMainMenu(CMainFrame& frame, HMENU menu);
    ~FrameMainMenu();
    FrameMainMenu(const FrameMainMenu&) = delete;
    FrameMainMenu& operator=(const FrameMainMenu&) = delete;

private:
    CMainFrame& m_frame;
    HMENU m_oldDefault;
    HMENU m_oldMain;
};

// What a page opened in a tab of its own asks for: open mode 1, view mode 2, shown at once.
inline OpenTabRequest PageTabRequest(const char* url)
{
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.nViewMode = 2;
    request.strText = url;
    request.bActivate = TRUE;
    return request;
}

}  // namespace plenqtest
