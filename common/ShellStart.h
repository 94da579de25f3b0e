// Starting programs and sounds for any part: command-line quoting, splitting a registered
// open command, the shell start and the sound player that tests replace, and the program folder.
#pragma once
#include <windows.h>
#include "platform/String.h"

// One argument for a command line, quoted as the C run-time splits command lines: enclosed in
// double quotes, an inner double quote escaped with a backslash and the backslashes before
// a double quote (or before the closing one) doubled.
CString QuoteCommandArgument(const CString& argument);

// Splits a registered open command into program and parameters. With a double quote in the
// command, the program is the text after the first double quote up to the next one;
// otherwise the text up to the first blank. The parameters are what follows that closing
// character (empty when there is none).
void SplitOpenCommand(const CString& command, CString& program, CString& parameters);

// A status text of the "spoofed URL" kind: it begins with "http://" and holds a byte 0x01.
bool IsSpoofedStatusText(const char* text);

// The shell start that every command of the frame uses (ShellExecuteA). Tests replace it;
// null restores the system's.
typedef HINSTANCE(WINAPI* FrameShellExecuteProc)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
void SetFrameShellExecute(FrameShellExecuteProc proc);
HINSTANCE FrameShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                            const char* folder, int show);

// Plays a sound file asynchronously when it exists (nothing when it does not). Tests replace
// the player; null restores the system's.
typedef void (*FramePlaySoundProc)(const char* file);
void SetFramePlaySound(FramePlaySoundProc proc);
void FramePlaySound(const char* file);

// The program folder with its trailing backslash: the application's, else the executable's.
CString ProgramFolder();
