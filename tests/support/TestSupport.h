// Helpers for tests that drive the real program under Wine.
#pragma once
#include <windows.h>
#include <set>
#include <string>
#include <vector>
#include <map>

namespace plenqtest {

// A Unix path from the environment (PLENQ_DIST ...) as a Windows path under Z:.
std::string UnixToWindowsPath(const std::string& unixPath);
// The Windows path of the built program folder (build/dist).
std::string DistFolder();
// The Windows path of tests/data.
std::string TestDataFolder();

// Today's local date as the program stores it ("%Y-%m-%d").
std::string TodayText();

std::string ReadFileText(const std::string& path);
bool WriteFileText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
void DeleteTree(const std::string& path);
bool CopyTree(const std::string& from, const std::string& to);

// A fresh empty folder under the temporary folder, removed with everything in it.
class TempFolder
{
public:
    explicit TempFolder(const char* tag = "plenq_tmp");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }  // with a trailing backslash
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Remembers one registry value and puts it back (or removes it) when destroyed.
class RegValueGuard
{
public:
    RegValueGuard(HKEY root, const char* key, const char* name);
    ~RegValueGuard();
    RegValueGuard(const RegValueGuard&) = delete;
    RegValueGuard& operator=(const RegValueGuard&) = delete;

private:
    HKEY m_root;
    std::string m_key, m_name, m_data;
    DWORD m_type = 0;
    bool m_existed = false;
};

// A fresh copy of the program folder in a temporary folder; removed when destroyed.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    const std::string& Path() const { return m_path; }  // with a trailing backslash
    std::string Exe() const { return m_path + "PlenqExplorer.exe"; }
    std::string UserFile(const std::string& name) const { return m_path + "PlenqUser\\" + name; }

private:
    std::string m_path;
};

// A started process; the destructor ends it when it still runs.
class Process
{
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    bool Start(const std::string& exe, const std::string& args, const std::string& folder = "");
    // Waits for the process to end; returns its exit code, or -1000 on time-out.
    int Wait(DWORD timeoutMs);
    bool Running() const;
    void Kill();
    DWORD Id() const { return m_pi.dwProcessId; }
    HANDLE Handle() const { return m_pi.hProcess; }

private:
    PROCESS_INFORMATION m_pi = {};
};

// The built program's resources (build/dist/PlenqExplorer.exe opened as data, kept open for
// the process), or null when it cannot be opened. The test executables carry none of their own.
HMODULE ProgramResources();

// The first visible top-level window of the process with the class name (any when null).
HWND FindProcessWindow(DWORD pid, const char* className, bool visibleOnly = true);
// Polls until the process shows such a window or the time runs out.
HWND WaitForProcessWindow(DWORD pid, const char* className, DWORD timeoutMs, bool visibleOnly = true);
// Polls until pred() holds; true when it did.
template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (pred()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
}

// Runs this thread's messages for about ms milliseconds.
void PumpMessages(DWORD ms = 30);
// A small hidden popup window of its own class, whose messages go to proc.
HWND CreateProbeWindow(const char* className, WNDPROC proc);
// Posts a key's press and release to a window, as the keyboard would.
void PostKeyPress(HWND target, UINT key);

// A high-resolution clock in milliseconds, for timings.
double NowMs();

std::string WindowText(HWND h);
std::string ClassName(HWND h);
// The text of a combo box's item, whatever its length; empty when there is no such item.
std::string ComboItemText(HWND combo, int index);
// A shown dialog of the process that holds a control with the id (any dialog when the id is
// negative), other than except; null when there is none.
HWND FindProcessDialog(DWORD pid, int control, HWND except = nullptr);
// The titles of the MDI children of a frame, in z order.
std::vector<std::string> MdiChildTitles(HWND frame);

// The profile version stamp of an executable (its second version number, 12 bits), or empty.
std::string VersionStamp(const std::string& exe);

// Reads a value from the registry of the test prefix; empty when missing.
std::string RegString(HKEY root, const std::string& key, const std::string& value);
bool RegKeyExists(HKEY root, const std::string& key);
// Every section and key of an INI file, read with the system's INI functions.
typedef std::map<std::string, std::map<std::string, std::string>> IniContents;
IniContents ReadIni(const std::string& file);

// Writes an INI value into a file (section, key, value).
void IniWrite(const std::string& file, const std::string& section, const std::string& key, const std::string& value);
std::string IniRead(const std::string& file, const std::string& section, const std::string& key);
// Every "section/key=value" of a profile (section names in lower case).
std::set<std::string> ProfileEntries(const std::string& profile);

// Gives a program folder the default profile plus the values given (section, key, value) and
// marks the prefix's default profile with the folder's version stamp, so that the next start
// keeps the profile instead of copying the first-run defaults over it. LastUpdateDate and
// setdefaultie are today unless values give them: the daily check and question stay away.
void PrepareProfile(const ProgramFolder& folder, const IniContents& values);

// Every file below a folder (given with a trailing backslash) with its bytes, keyed by its
// path below the folder ("Sub\\A.url"); folders appear as "Sub\\" with no bytes.
std::map<std::string, std::string> FolderSnapshot(const std::string& folder);

}  // namespace plenqtest
