// Runs a test's script on the options dialog that the options command opens: set the script,
// start a thread timer with RunOptionsScript, run the command. The script runs once the dialog
// shows; without one the dialog is cancelled, and so is a dialog a failed script left open.
#pragma once
#include "platform/Afx.h"
#include <functional>

class COptionsDlg;
class CMainFrame;

namespace plenqtest {

extern std::function<void(COptionsDlg&)> g_optionsScript;

// The options dialog shown by this thread, or null.
COptionsDlg* FindOptionsDialog();

void CALLBACK RunOptionsScript(HWND, UINT, UINT_PTR id, DWORD);

// Opens the frame's options dialog on page and runs script on it; a test expectation fails
// when no dialog opened.
void RunOptions(CMainFrame& frame, int page, std::function<void(COptionsDlg&)> script);

}  // namespace plenqtest
