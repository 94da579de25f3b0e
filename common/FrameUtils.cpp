// Shared helpers of the menus and favorites: the menu-text length comes from the options,
// the owner of a shortcut's resolution from the caller.
#include "common/FrameUtils.h"
#include "common/Options.h"
#include "common/Utils.h"

void CutMenuText(CString& text)
{
    CutMenuTextTo(text, CurrentOption(&CFrameOptions::m_nMenuSize));
}

BOOL ResolveShortcut(HWND owner, const char* shortcutPath, char* target260)
{
    return ResolveShortcutTo(owner, shortcutPath, target260);
}
