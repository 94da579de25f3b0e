// Runs a test's script on the options dialog that the options command opens: set the script,
// start a thread timer with RunOptionsScript, run the command. The script runs once the dialog
// shows; without one the dialog is cancelled, and so is a dialog a failed script left open.
#pragma once
#include "platform/Afx.h"
#include <functional>

class COptionsDlg;

namespace plenqtest {

extern std::function<void(COptionsDlg&)> g_optionsScript;

// The options dialog shown by this thread, or null.
COptionsDlg* FindOptionsDialog();

void CALLBACK RunOptionsScript(HWND, UINT, UINT_PTR id, DWORD);

}  // namespace plenqtest
