// The search strip: a toolbar inside the address bar, right of its last button. Slot 0 is a
// separator that the search box covers, slot 1 the search button (61212) with its arrow,
// slot 2 a separator, slots 3 to n + 2 one small button per engine that has an icon
// (30208 + the engine's index), a separator when there are such engines, then Highlight
// (33113), Find in Page (33112) and the two check buttons of the search, Match Case (33148)
// and Match Whole Word (33149). The address box takes what the strip leaves.
#pragma once
#include <vector>
#include "platform/Afx.h"

class IFrameSeam;
class CSearchEngineList;

class CSearchStrip
{
public:
    CSearchStrip() = default;
    ~CSearchStrip();
    CSearchStrip(const CSearchStrip&) = delete;
    CSearchStrip& operator=(const CSearchStrip&) = delete;

    // Creates the strip as a child of bar; its commands and notifications (the arrow of the
    // search button among them) go to notify. FALSE when the toolbar cannot be created.
    BOOL Create(HWND bar, HWND notify);
    HWND GetSafeHwnd() const { return m_hWnd && ::IsWindow(m_hWnd) ? m_hWnd : nullptr; }

    // The strip's pictures: three of its own (search, highlight, find) from the skin's
    // 16 x 16 tool bitmap, then the icon of each engine that has one (programFolder, with its
    // trailing backslash, for a path beginning ".\"); an icon that cannot be loaded shows
    // the search picture; last the two pictures of the check buttons, drawn here.
    void LoadImages(IFrameSeam& frame, const CString& programFolder, const CSearchEngineList& engines);
    // Rebuilds the slots for the engines that have icons.
    void SetupButtons(const CSearchEngineList& engines);

    int GetCount() const;
    // The width of the whole strip and of one slot (0 for a missing slot).
    int GetWidth() const;
    int GetSlotWidth(int slot) const;
    // The slot under a point of the strip's client area (separators count), negative off
    // every slot (TB_HITTEST).
    int HitTest(POINT client) const;
    // The command of a slot (0 for a separator or a missing slot).
    UINT GetSlotCommand(int slot) const;

    // Checks or clears the check buttons as target's update handlers say (the bar that
    // holds the strip calls it when it updates its own buttons).
    void UpdateCheckButtons(CCmdTarget* target);

    // Places the strip at x in the bar, with the search box over slot 0.
    void Place(int x, int height, HWND searchBox);

    static const UINT kId = 59392;           // the toolbar id the frame's drop-downs answer
    static const int kSearchBoxWidth = 160;  // slot 0
    static const int kFirstEngineSlot = 3;

private:
    HWND m_hWnd = nullptr;
    HIMAGELIST m_images = nullptr;
    std::vector<int> m_engineImages;  // image of the k-th engine with an icon
    int m_matchCaseImage = -1;        // the check buttons' pictures
    int m_matchWholeImage = -1;
};
