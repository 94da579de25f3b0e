// Functions of later features that the frame's messages and close call by their final names.
#pragma once

// Releases the network counters of the status information pane.
void CloseRasCounter();
