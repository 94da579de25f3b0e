// Functions of the features that the frame's messages and close call.
#pragma once
#include "platform/Afx.h"

// Releases the network counters of the status information pane.
void CloseRasCounter();

// Adds a line to the collector: kind 0 the text page, the others its output page, each kind
// by its switch (tools/Collector.cpp).
void AddToCollector(const CString& text, int kind);
