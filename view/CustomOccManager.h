// The control-container manager whose sites host every browser control of the process.
#pragma once

// Creates the process's one manager and installs it (once, at start).
void InstallOccManager();
