// The folders and files of a run: the program folder from the executable's path, the others
// made by the application object at start (and the save folders again when the options
// change them), read by every part.
#pragma once
#include "platform/Afx.h"

struct CProgramPaths
{
    CString programFolder;   // the executable's folder, with a trailing backslash
    CString userFolder;      // programFolder + "PlenqUser\"
    CString profile;         // userFolder + "PlenqExplorer.ini"
    CString skinFolder;      // programFolder + "skin\"
    CString groupFolder;     // programFolder + "groups\"
    CString formDataFile;    // the form filler's FormData.ini
    CString imageFolder;     // where pictures are saved
    CString sortSaveFolder;  // where sorted automatic saves go
    CString saveFolder;      // where automatic saves go
    CString languageFile;    // the language file in use; empty for the built-in texts
};

// The run's paths: the program folder from the first call on (empty only when the system
// cannot name the executable), the others empty before the application object has set them.
CProgramPaths& ProgramPaths();
