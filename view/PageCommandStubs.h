// What the page commands need of features that are still to come (PageCommandStubs.cpp).
#pragma once
#include <windows.h>

class CPlenqExplorerView;

// Filled in by the search engines: where the search text comes from (2: the address box,
// else the search box).
extern int g_nSearchTextSource;

// Filled in by the tab view commands (CPlenqExplorerView::RestartScrollTimer and
// ScrollPageHorizontally): the scroll timer restarted with an interval, the interval of the
// view's speed (mouseInterval while the mouse controls the speed), and one horizontal step.
void RestartViewScrollTimer(CPlenqExplorerView* view, int interval);
int ViewScrollInterval(CPlenqExplorerView* view, int mouseInterval);
void ScrollViewHorizontally(CPlenqExplorerView* view, BOOL left);
