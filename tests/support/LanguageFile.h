// A language file loaded for one test: written to a temporary file, loaded with the
// language-loaded flag set, and unloaded (built-in texts again) when the object goes.
#pragma once
#include <windows.h>
#include <string>
#include "TestSupport.h"
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"

namespace plenqtest {

class LanguageFileLoaded
{
public:
    LanguageFileLoaded(const std::string& name, const std::string& text)
    {
        char dir[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, dir);
        m_path = std::string(dir) + name + "_" + std::to_string(GetCurrentProcessId()) + ".ini";
        WriteFileText(m_path, text);
        theApp.m_bLangLoaded = 1;
        LoadLanguageFile(m_path.c_str());
    }
    ~LanguageFileLoaded()
    {
        FreeLanguageText();
        theApp.m_bLangLoaded = 0;
        DeleteFileA(m_path.c_str());
    }
    LanguageFileLoaded(const LanguageFileLoaded&) = delete;
    LanguageFileLoaded& operator=(const LanguageFileLoaded&) = delete;

private:
    std::string m_path;
};

}  // namespace plenqtest
