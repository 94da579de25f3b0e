/*
 * Finds the monitor nearest a point and reads a monitor's rectangle.
 */
#include "common/DisplayMonitor.h"

CDisplayMonitor CDisplayMonitor::FromPoint(POINT pt)
{
    return CDisplayMonitor(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST));
}

void CDisplayMonitor::GetMonitorRect(RECT& rect) const
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // A null handle or failed query leaves rect empty.
    if (m_hMonitor && ::GetMonitorInfoA(m_hMonitor, &info))
        rect = info.rcMonitor;
    else
        ::SetRectEmpty(&rect);
}
