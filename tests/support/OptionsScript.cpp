/*
 * Drives the modal options dialog from a thread timer: RunOptions stores the script and starts a
 * 20 ms timer, and the command's modal loop fires RunOptionsScript, which waits for a visible
 * options dialog of this thread and runs the script on it.
 */
#include "OptionsScript.h"
#include "options/OptionsDlg.h"
#include "frame/MainFrame.h"
#include <gtest/gtest.h>

namespace plenqtest {

std::function<void(COptionsDlg&)> g_optionsScript;

namespace {

BOOL CALLBACK FindOptionsWindow(HWND h, LPARAM out)
{
    if (!IsWindowVisible(h)) return TRUE;
    if (auto* d = dynamic_cast<COptionsDlg*>(CWnd::FromHandlePermanent(h))) {
        *(COptionsDlg**)out = d;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

COptionsDlg* FindOptionsDialog()
{
    COptionsDlg* found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOptionsWindow, (LPARAM)&found);
    return found;
}

void CALLBACK RunOptionsScript(HWND, UINT, UINT_PTR id, DWORD)
{
    COptionsDlg* dlg = FindOptionsDialog();
    if (!dlg) return;
    KillTimer(nullptr, id);
    std::function<void(COptionsDlg&)> script;
    // Swapping empties g_optionsScript, which is how RunOptions checks that a dialog opened.
    script.swap(g_optionsScript);
    HWND window = dlg->m_hWnd;
    if (script) script(*dlg);
    // The handle is kept because the script may close the dialog; one still shown is cancelled.
    if (IsWindow(window) && IsWindowVisible(window)) dlg->SendMessage(WM_COMMAND, IDCANCEL);
}

void RunOptions(CMainFrame& frame, int page, std::function<void(COptionsDlg&)> script)
{
    LastOptionsPage = page;
    g_optionsScript = std::move(script);
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunOptionsScript);
    frame.OptionsCommands().OnOptions();
    KillTimer(nullptr, timer);
    EXPECT_FALSE(g_optionsScript) << "no options dialog opened";
    g_optionsScript = nullptr;
}

}  // namespace plenqtest
