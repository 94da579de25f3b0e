// Optional system libraries are loaded from the system folder only: a file of the same name
// in the current folder must never be taken.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "common/SystemLibrary.h"
#include "TestSupport.h"

namespace {

std::string ModulePath(HMODULE module)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

std::string SystemFolder()
{
    char path[MAX_PATH] = "";
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

bool StartsWithNoCase(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && _strnicmp(text.c_str(), start.c_str(), start.size()) == 0;
}

}  // namespace

TEST(SystemLibrary, LoadsASystemLibraryFromTheSystemFolder)
{
    HMODULE module = LoadSystemLibrary("shlwapi.dll");
    ASSERT_NE(nullptr, module);
    EXPECT_TRUE(StartsWithNoCase(ModulePath(module), SystemFolder() + "\\")) << ModulePath(module);
    EXPECT_NE(nullptr, (void*)GetProcAddress(module, "SHAutoComplete"));
    FreeLibrary(module);
}

TEST(SystemLibrary, NamesWithAFolderOrDrivePartAreRefused)
{
    std::string full = SystemFolder() + "\\shlwapi.dll";
    for (const char* name : {"", "..\\shlwapi.dll", "sub/shlwapi.dll", "C:shlwapi.dll", full.c_str()})
        EXPECT_EQ(nullptr, LoadSystemLibrary(name)) << name;
    EXPECT_EQ(nullptr, LoadSystemLibrary(nullptr));
}

TEST(SystemLibrary, AFileOfTheSameNameInTheCurrentFolderIsNeverLoaded)
{
    char tmp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, tmp);
    std::string folder = std::string(tmp) + "plenq_syslib_" + std::to_string(GetCurrentProcessId()) + "\\";
    plenqtest::DeleteTree(folder);
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // Any loadable image will do as the planted library: a copy of this test program.
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    ASSERT_TRUE(CopyFileA(self, (folder + "RSRC32.dll").c_str(), FALSE));
    char oldCurrent[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, oldCurrent);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));

    // A search by bare name would take the planted file.
    HMODULE planted = LoadLibraryExA("RSRC32.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
    bool searchFindsIt = planted != nullptr;
    if (planted) FreeLibrary(planted);

    HMODULE module = LoadSystemLibrary("RSRC32.dll");
    EXPECT_EQ(nullptr, module) << (module ? ModulePath(module) : "");
    if (module) FreeLibrary(module);

    SetCurrentDirectoryA(oldCurrent);
    plenqtest::DeleteTree(folder);
    EXPECT_TRUE(searchFindsIt) << "the planted file must be loadable for this test to mean anything";
}

TEST(SystemLibrary, UrlAutoCompleteOnARealEdit)
{
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit != nullptr);
    CoInitialize(nullptr);
    // The shell takes the edit for its completion (the call reports what the shell answered).
    EXPECT_TRUE(EnableUrlAutoComplete(edit));
    // The edit stays usable.
    SetWindowTextA(edit, "http://a.example/");
    EXPECT_EQ("http://a.example/", plenqtest::WindowText(edit));
    DestroyWindow(edit);
    CoUninitialize();
    EXPECT_FALSE(EnableUrlAutoComplete(nullptr));
}
