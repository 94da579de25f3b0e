// Opening a tab from features that only want a view to load a page in.
#pragma once
#include <windows.h>

class CPlenqExplorerView;
class IFrameSeam;

// The view of a new blank tab of frame's window (created only, not activated), or null when
// no tab opened or there is no frame.
CPlenqExplorerView* OpenBlankTabView(IFrameSeam* frame);
// The view a page should open in: the active tab's, unless forceNew is set or Ctrl is held
// (then a new blank tab's); with mode 1 a new blank tab's also when there is no active tab.
// Null when there is none or no frame.
CPlenqExplorerView* GetTargetView(IFrameSeam* frame, int mode, BOOL forceNew);
