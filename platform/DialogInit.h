// The list data of dialog templates (resource type 240), applied when a dialog starts.
#pragma once
#include <windows.h>

// Dialog-init data (resource type 240, RT_DLGINIT_ID): records of a control id (WORD), a
// message (WORD: CB_ADDSTRING or LB_ADDSTRING, also their 16-bit values 0x403 and 0x401),
// a byte count (DWORD) and that many bytes of zero-terminated text, ended by a zero id. Each
// record adds its text to its list or combo box. Stops at the first record that would run
// past the data or names another message; FALSE then.
BOOL ApplyDialogInitData(HWND dialog, const BYTE* data, DWORD size);
// Applies the dialog-init data of this template id when the resources hold some (TRUE
// without any).
BOOL ExecuteDlgInit(HWND dialog, UINT templateId);
