#include "address/SearchStubs.h"
#include "frame/MainFrame.h"

// Filled in by the page commands (the view's m_bFindBackward := 1).
void SetViewFindBackward(CPlenqExplorerView*) {}

// Filled in by the page commands (the text of the view's document selection, trimmed).
void CMainFrame::GetSelectedText(CString& out)
{
    out.Empty();
}
