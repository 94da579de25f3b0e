// The stand-in platform layer: everything the program's classes build on.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <ole2.h>
#include "String.h"
#include "Collections.h"
#include "Ids.h"
#include "CmdTarget.h"
#include "Wnd.h"
#include "Frame.h"
#include "Dialog.h"
#include "WinApp.h"
#include "Sync.h"
