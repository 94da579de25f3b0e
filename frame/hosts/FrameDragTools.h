// The frame's side of the drag actions' page tools: the collector and the downloads part, both
// made at their first use.
#pragma once
#include "gesture/DragTools.h"

class CMainFrame;

class CFrameDragTools : public IDragTools
{
public:
    explicit CFrameDragTools(CMainFrame& frame) : m_frame(frame) {}
    void DropOnCollector(IDataObject* data) override;
    void OpenDraggedFtpUrl() override;

private:
    CMainFrame& m_frame;
};
