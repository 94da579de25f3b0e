// The main window's rebar: one band per bar, each band identified by its bar's command id.
// Bands that are cut off will list their hidden buttons from a chevron.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"

class CChevBar : public CReBar
{
public:
    using CReBar::Create;
    // style: window styles plus CBRS_* bar styles (the bar keeps only the latter as its bar
    // style); the frame's rebar id 59396 also hides the bar in place.
    BOOL Create(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id);
};
