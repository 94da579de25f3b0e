// The command tables of the features the frame answers for itself; the route that walks them
// is in frame/Dispatch.cpp.
#pragma once
#include "platform/CmdTarget.h"

const AFX_MSGMAP* FrameMessageTable();
const AFX_MSGMAP* TabMenuCommandTable();
const AFX_MSGMAP* TabCommandTable();
const AFX_MSGMAP* SessionCommandTable();
const AFX_MSGMAP* GroupCommandTable();
const AFX_MSGMAP* PageCommandTable();
const AFX_MSGMAP* OptionsCommandTable();
const AFX_MSGMAP* SideBarCommandTable();
const AFX_MSGMAP* GestureCommandTable();
const AFX_MSGMAP* DragCommandTable();
