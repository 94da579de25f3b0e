/*
 * Makes one CProgramPaths for the whole run on the first call, with only the program folder filled
 * from the executable's path.
 */
#include "common/Paths.h"

namespace {

CProgramPaths WithProgramFolder()
{
    CProgramPaths paths;
    char path[MAX_PATH + 1] = "";
    if (!::GetModuleFileNameA(nullptr, path, MAX_PATH)) return paths;
    CString exe(path);
    paths.programFolder = exe.Left(exe.ReverseFind('\\') + 1);
    return paths;
}

}  // namespace

CProgramPaths& ProgramPaths()
{
    static CProgramPaths paths = WithProgramFolder();
    return paths;
}
