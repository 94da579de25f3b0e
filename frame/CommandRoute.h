// The command tables of the features the frame answers for itself; the route that walks them
// is in frame/Dispatch.cpp.
#pragma once
#include <vector>
#include "platform/CmdTarget.h"
#include "tabs/Tabs.h"
#include "gesture/PageGestures.h"

class CMainFrame;

const AFX_MSGMAP* FrameMessageTable();
const AFX_MSGMAP* BarCommandTable();
const AFX_MSGMAP* ToolsCommandTable();

// The tables of the frame's command route, in the order it asks them (each with its base
// tables); the first that has a row for a command answers it.
struct CommandRouteTable
{
    const char* name;
    const AFX_MSGMAP* table;
};
std::vector<CommandRouteTable> CommandRouteTables();

// Rows of the frame's feature tables whose handler is a function of the feature's own file,
// taking the frame: fn(frame), fn(frame, id) for a range, fn(frame, ui) for an update.
#define ON_FRAME_COMMAND(id_, fn_) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id_), (UINT)(id_), AfxEntry_Command, AFX_T(fn_(*t_); return 1;)},
#define ON_FRAME_COMMAND_RANGE(id_, idLast_, fn_) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id_), (UINT)(idLast_), AfxEntry_Command, AFX_T(fn_(*t_, a_.id); return 1;)},
#define ON_FRAME_UPDATE(id_, fn_) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id_), (UINT)(id_), AfxEntry_UpdateUI, AFX_T(fn_(*t_, (CCmdUI*)a_.extra); return 1;)},
#define ON_FRAME_UPDATE_RANGE(id_, idLast_, fn_) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id_), (UINT)(idLast_), AfxEntry_UpdateUI, AFX_T(fn_(*t_, (CCmdUI*)a_.extra); return 1;)},

// Opens and closes a feature table of the frame's.
#define BEGIN_FRAME_TABLE(name_)                      \
    const AFX_MSGMAP* name_()                         \
    {                                                 \
        typedef CMainFrame ThisClass;                 \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_FRAME_TABLE()                             \
        {0, 0, 0, 0, 0, nullptr}};                    \
        static const AFX_MSGMAP map = {nullptr, entries}; \
        return &map;                                  \
    }
