// Functions of later features that the frame's messages and close call by their final names.
#pragma once
#include "platform/Afx.h"

// Releases the network counters of the status information pane.
void CloseRasCounter();

// Adds a line to the collector's output page; kind says which output switch shows it.
void AddToCollector(const CString& text, int kind);
// Until the collector exists, the lines given to AddToCollector, oldest first.
struct CollectorLine
{
    CString strText;
    int nKind;
};
CArray<CollectorLine>& PendingCollectorLines();
