// The question asked before a command that cleans or resets something runs.
#include "frame/MainFrame.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "resource.h"

BOOL CMainFrame::ConfirmCommand(UINT id)
{
    CString text;
    GetMenuCommandText(text, id);
    int bracket = text.Find('(');
    if (bracket > 0) text = text.Left(bracket);
    CString question;
    LoadLangString(question, IDS_CONFIRM_COMMAND);
    question += text + " ?";
    return ShowMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
