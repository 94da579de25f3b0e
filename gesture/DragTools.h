// What the drag actions hand to the page tools: dropped data for the collector window and the
// dragged address for the FTP program. The frame hands one to the gesture part when it makes
// the part.
#pragma once
#include "platform/Afx.h"

class IDragTools
{
public:
    // Hands dropped data to the collector window (made, hidden, when missing) as a drop at
    // (0, 0).
    virtual void DropOnCollector(IDataObject* data) = 0;
    // Hands the address of the last drag action to the FTP program (nothing without one).
    virtual void OpenDraggedFtpUrl() = 0;

protected:
    ~IDragTools() = default;
};
