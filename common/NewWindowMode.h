// What Ctrl+N (New Window) opens: the NewWindow key holds the index of the Window page's
// "Ctrl+N" list, and each index that is no separator stands for a command of the main menu's
// File > New submenu.
#pragma once
#include "platform/Afx.h"

// The command that the NewWindow choice runs; 0 for a separator or a value outside the list.
UINT NewWindowCommand(int choice);
