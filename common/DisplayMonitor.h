// One display monitor, by handle. Copies share the handle; nothing is released.
#pragma once
#include <windows.h>
#include "platform/CmdTarget.h"

class CDisplayMonitor : public CObject
{
public:
    CDisplayMonitor() {}
    explicit CDisplayMonitor(HMONITOR monitor) : m_hMonitor(monitor) {}
    CDisplayMonitor(const CDisplayMonitor& other) : CObject(), m_hMonitor(other.m_hMonitor) {}
    CDisplayMonitor& operator=(const CDisplayMonitor& other)
    {
        m_hMonitor = other.m_hMonitor;
        return *this;
    }

    // The monitor nearest to a point in screen coordinates.
    static CDisplayMonitor FromPoint(POINT pt);

    // The monitor's whole rectangle in screen coordinates; empty when the handle is not valid.
    void GetMonitorRect(RECT& rect) const;

    HMONITOR GetHandle() const { return m_hMonitor; }

private:
    HMONITOR m_hMonitor = nullptr;
};
