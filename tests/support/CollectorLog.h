// The collector's output file as a test reads it: the frame adds each line at the bottom
// without the time, and the lines are read back oldest first.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "common/Options.h"
#include "pagetools/CollectorRules.h"
#include "TestSupport.h"

namespace plenqtest {

// Empties the log and sets the frame's options so that lines read back as they were given.
inline void StartCollectorLog(CFrameOptions& options)
{
    options.m_bOutputSaveTime = 0;
    options.m_bCollectorAddtoBottom = 1;
    ::DeleteFileA(CollectorFileName(1));
}

inline std::vector<std::string> CollectorLogLines()
{
    std::vector<std::string> lines;
    std::string text = ReadFileText(CollectorFileName(1).str());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace plenqtest
