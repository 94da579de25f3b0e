// The ids of the main window's bars: the frame makes them, and the parts that answer their
// notifications recognise them by these.
#pragma once
#include <windows.h>

const UINT kMenuBarId = 59392;    // the menu bar (the platform's toolbar id)
const UINT kStatusBarId = 59393;  // the status bar; also the command that shows and hides it
const UINT kTabStripId = 59394;   // the tab strip, band 32792
const UINT kReBarId = 59396;      // the rebar that holds the bands
const UINT kStatusToolBarId = 59396;  // the status bar's command toolbar, a child of the status bar
