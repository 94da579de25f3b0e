// What the groups call from features that arrive later.
#include "frame/MainFrame.h"

// Filled in by the drag actions: the text of the dragged link or item.
CString CMainFrame::GetDragActionText() { return GetDragActionAddress(); }
