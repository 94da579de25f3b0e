// What adding favorites needs from features built later.
#include "frame/MainFrame.h"

// Filled in by the drag actions: the text the last drag action remembered with its address.
CString CMainFrame::GetDragActionText() { return CString(); }
