// What the input routing calls in the frame's tooltip, and in later features until they arrive.
#include "frame/MainFrame.h"

// The frame's rich tips see every message the frame pre-translates.
void CMainFrame::RelayFrameToolTip(MSG* msg) { m_wndToolTip.RelayEvent(msg); }
// Menu items show their tips; a closing menu hides them.
void CMainFrame::FrameToolTipMenuSelect(UINT item, UINT flags, HMENU menu) { m_wndToolTip.OnMenuSelect(item, flags, menu); }
// The update question, once the program's own download has made a package ready.
void CMainFrame::ShowUpdateDialog() { m_update.ShowUpdateDialog(); }
