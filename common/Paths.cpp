#include "common/Paths.h"

CProgramPaths& ProgramPaths()
{
    static CProgramPaths paths;
    return paths;
}
