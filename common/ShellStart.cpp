/*
 * Holds the shell-start and sound-player hooks that tests replace, together with the command-line
 * helpers. FrameShellExecute and FramePlaySound call the hook set through the matching setter when
 * there is one, and the system call otherwise. The two hooks are file-scope pointers shared by
 * every caller. QuoteCommandArgument, SplitOpenCommand and IsSpoofedStatusText work on text only
 * and touch no state.
 */
#include "common/ShellStart.h"
#include "common/Paths.h"
#include <mmsystem.h>
#include <shellapi.h>
#include <cstring>

namespace {

FrameShellExecuteProc g_shellExecute = nullptr;
FramePlaySoundProc g_playSound = nullptr;

}  // namespace


CString QuoteCommandArgument(const CString& argument)
{
    CString quoted = "\"";
    int backslashes = 0;
    for (int i = 0; i < argument.GetLength(); ++i) {
        char c = argument.GetAt(i);
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // The backslashes before an inner quote are doubled, and the quote escaped.
            for (int k = 0; k < backslashes * 2 + 1; ++k) quoted += '\\';
        } else {
            for (int k = 0; k < backslashes; ++k) quoted += '\\';
        }
        backslashes = 0;
        quoted += c;
    }
    // Backslashes before the closing quote are doubled so that it stays a closing quote.
    for (int k = 0; k < backslashes * 2; ++k) quoted += '\\';
    quoted += '"';
    return quoted;
}

void SplitOpenCommand(const CString& command, CString& program, CString& parameters)
{
    program.Empty();
    parameters.Empty();
    // Text before the first quote is dropped. Example: "C:\p.exe" "%1" gives the program C:\p.exe
    // and the parameters " "%1"" with the leading blank kept. An unclosed quote makes the rest of
    // the text the program, with no parameters.
    int quote = command.Find('"');
    if (quote >= 0) {
        int closing = command.Find('"', quote + 1);
        if (closing < 0) {
            program = command.Mid(quote + 1);
            return;
        }
        program = command.Mid(quote + 1, closing - quote - 1);
        parameters = command.Mid(closing + 1);
        return;
    }
    int blank = command.Find(' ');
    if (blank < 0) {
        program = command;
        return;
    }
    program = command.Left(blank);
    parameters = command.Mid(blank + 1);
}

bool IsSpoofedStatusText(const char* text)
{
    return text && strncmp(text, "http://", 7) == 0 && strchr(text, 0x01) != nullptr;
}

void SetFrameShellExecute(FrameShellExecuteProc proc)
{
    g_shellExecute = proc;
}

HINSTANCE FrameShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                            const char* folder, int show)
{
    // With no hook set, the system's ShellExecuteA is called with the same arguments.
    if (g_shellExecute) return g_shellExecute(owner, verb, file, parameters, folder, show);
    return ::ShellExecuteA(owner, verb, file, parameters, folder, show);
}

// The program folder with its trailing backslash: the application's, else the executable's.
CString ProgramFolder()
{
    if (!ProgramPaths().programFolder.IsEmpty()) return ProgramPaths().programFolder;
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path);
    // When GetModuleFileNameA fails, the path stays empty, ReverseFind gives -1, and Left(0) makes
    // the folder empty too.
    return folder.Left(folder.ReverseFind('\\') + 1);
}

void SetFramePlaySound(FramePlaySoundProc proc)
{
    g_playSound = proc;
}

void FramePlaySound(const char* file)
{
    if (g_playSound) {
        g_playSound(file);
        return;
    }
    // A missing file or a folder plays nothing. SND_NODEFAULT keeps the system's default sound
    // from playing in place of a file that cannot be played.
    DWORD attributes = file ? ::GetFileAttributesA(file) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    ::sndPlaySoundA(file, SND_ASYNC | SND_NODEFAULT);
}
