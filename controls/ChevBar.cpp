#include "controls/ChevBar.h"

BOOL CChevBar::Create(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    // The rebar base adds what every bar of the frame gets: the frame places it, the
    // control never moves or sizes itself, and the bands may differ in height.
    return CReBar::Create(parent, ctrlStyle | RBS_VARHEIGHT, style, id);
}
