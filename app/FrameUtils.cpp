// The frame's own forms of two shared helpers: they take the menu-text length option and the
// frame window as the owner of the shortcut resolution.
#include "frame/MainFrame.h"
#include "common/Utils.h"

void CMainFrame::CutMenuText(CString& text)
{
    CutMenuTextTo(text, m_nMenuSize);
}

BOOL CMainFrame::ResolveShortcut(const char* shortcutPath, char* target260)
{
    return ResolveShortcutTo(m_hWnd, shortcutPath, target260);
}
