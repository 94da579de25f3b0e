// A frame window in this process with the tab strip laid out as in the program (38 pixels
// high, its skin pictures from the built program folder), for the tests of the strip.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include "InProcessFrame.h"

namespace plenqtest {

// Records the WM_COMMAND messages posted to this thread's windows and drops them, so that
// a command whose feature would open a dialog only shows that it was sent.
class PostedCommands
{
public:
    PostedCommands();
    ~PostedCommands();
    int Count(HWND hwnd, UINT id) const;
    int Total() const;
    void Clear();

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK m_hook = nullptr;
};

class TabStripTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A tab showing url, its item on the strip; null when it could not be opened.
    CChildFrame* Open(const char* url);
    int Count() const;
    // Lets posted messages run.
    void Settle(DWORD ms = 60);
    // Widens the strip until its display area (TCM_ADJUSTRECT) is width pixels wide.
    void SetDisplayWidth(int width);
    // Replaces every item with n items without frames.
    void SetRawItems(int n);
    // The strip's current item size.
    SIZE ItemSize();
    // An item record that sets only the image.
    static const TCITEMA* ImageItem(int image);
    // Paints the strip now.
    void Repaint();
    // A client point inside tab index, below the strip's top margin, as the mouse gives it.
    POINT TabPoint(int index) const;
    // The same in screen coordinates.
    POINT TabScreenPoint(int index) const;
    // Gives the strip a tooltip control with one tool per tab index, as the system's tab
    // control makes with TCS_TOOLTIPS; the tooltip window.
    HWND AddTabTools(int count);
    // The text of tooltip tool id of the strip.
    std::string ToolText(HWND tips, UINT_PTR id) const;

    TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    int m_savedOptions[4] = {};
};

}  // namespace plenqtest
