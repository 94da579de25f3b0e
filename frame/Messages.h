// The main frame's message side: timer ids, the command ids it handles itself, and the
// helpers behind its shell starts.
#pragma once
#include <windows.h>
#include "platform/String.h"
#include "common/ShellStart.h"

// Timers of the main frame.
const UINT kFrameTimerId = 1530;        // every 1550 ms: command states and the Visiting.ini snapshot
const UINT kFrameTimerPeriod = 1550;
const UINT kStatusHideStartTimer = 32145;  // once, 3000 ms after a short status text
const UINT kStatusHideTimer = 32146;       // every 3000 ms until the status bar is hidden
const UINT kStatusHideDelay = 3000;
// The frame timer's tick counter runs from 0 to this value; Visiting.ini is due at it.
const int kFrameTimerLastTick = 40;
// A status text of at most this many bytes starts the status bar's hide countdown.
const int kShortStatusText = 4;

// Commands the frame handles itself are named in res/frame_res.h.
#include "res/frame_res.h"

// The close-time cleaning commands of section CloseMode (ID_CLEAN_*).
#include "clean_res.h"


// The address of the product's home page (command 32875).
extern const char kProductHomePage[];
// The help page beside the executable (command 32853).
extern const char kHelpPageName[];

// How long the close waits for worker threads that may still be writing files.
const DWORD kCloseWorkerWaitMs = 5000;

// Takes back a status-text copy made by CMainFrame::PostStatusText: TRUE (and the copy now
// belongs to the caller, to be freed with delete[]) only for a copy handed out and not yet
// taken back.
bool TakeStatusTextCopy(const char* copy);

// Waits up to timeoutMs for the worker threads started with AfxBeginThread, letting the
// calling thread answer messages sent to it meanwhile; TRUE when none runs any more.
BOOL WaitForWorkersAnsweringSends(DWORD timeoutMs);
