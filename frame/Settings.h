// Reading the option values from the profile and the files beside it, in the order the
// start needs them: the frame's constructor, the application's LoadSettings, and the
// frame's deferred start (CMainFrame::OnDeferredInit).
#pragma once
#include "platform/Afx.h"

struct CFrameOptions;

// The fallback window: left and top 100, 960 x 660 pixels.
const int kDefaultWindowLeft = 100;
const int kDefaultWindowTop = 100;
const int kDefaultWindowWidth = 960;
const int kDefaultWindowHeight = 660;

// Reads what the frame needs before its window exists: the window edges and the theme names,
// and makes the start rectangle from the edges. Called by the CMainFrame constructor.
void LoadFrameConstructorSettings(CFrameOptions* frame, RECT* startWindow);

// Reads the favorites bars' keys when the window is created: CompactFavBar, MenuSize,
// ShowHiddenFav, SingleMenu, FavPath (without a trailing backslash), UseDefaultLinkPath,
// LinkPath and FavShowUrl.
void LoadFavoritesBarSettings(CFrameOptions* frame);

// The path without one trailing backslash; a last byte that is the trail byte of a
// double-byte character is part of the name and stays.
CString RemoveTrailingBackslash(const CString& path);

// The start rectangle from the stored edges. A left (top) edge below -29 puts that side at
// 100 with the fallback width (height); a rectangle as wide as the screen less 50 pixels or
// wider, or one with no area, becomes the fallback window.
RECT ComputeStartWindowRect(int left, int top, int right, int bottom, int screenWidth);

// "." + "\" at the start of a stored path stands for the program folder.
CString ExpandProgramFolder(const CString& value, const CString& programFolder);

// A save folder from its stored value: the ".\" rule, else documents + "\" + fallbackName
// when empty; always with a trailing backslash.
CString ResolveSaveFolder(const CString& value, const CString& programFolder,
                          const CString& documentsFolder, const char* fallbackName);

// Copies Resource\<name>.default from the program folder to the user-data folder when the
// user's file cannot be opened for reading. TRUE when a copy was made.
BOOL CopyDefaultWhenMissing(const CString& programFolder, const CString& userFolder,
                            const char* name);

