/*
 * Helpers that the out-of-process tests use. They map environment paths to the Z: drive, copy,
 * snapshot and delete folders, and provide scoped temporary folders, registry values and
 * program-folder copies. They also start and stop the program, find its windows and dialogs, pump
 * messages and read and write INI profiles. ProgramFolder copies the built folder and dates the
 * copy's default profile today. PrepareProfile then derives the user profile from that copy and
 * stamps the Windows-directory profile with the executable's version stamp, so it takes a
 * ProgramFolder that already exists.
 */
#include "TestSupport.h"
#include <vector>
#include <ctime>
#include <shellapi.h>
#include <cstdio>
#include <cstdlib>

namespace plenqtest {

std::string TodayText()
{
    char today[32] = "";
    time_t now = time(nullptr);
    // When localtime fails, the result is an empty string.
    if (struct tm* local = localtime(&now)) strftime(today, sizeof today, "%Y-%m-%d", local);
    return today;
}

std::string UnixToWindowsPath(const std::string& unixPath)
{
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    if (p.back() != '\\') p += '\\';
    return p;
}

static std::string EnvPath(const char* name)
{
    const char* v = getenv(name);
    // An unset or empty variable gives an empty path rather than "Z:\", so callers can test
    // DistFolder().empty().
    return v && *v ? UnixToWindowsPath(v) : std::string();
}

std::string DistFolder() { return EnvPath("PLENQ_DIST"); }
std::string TestDataFolder() { return EnvPath("PLENQ_TESTDATA"); }

HMODULE ProgramResources()
{
    static HMODULE module = nullptr;
    // Loaded once, as data only, and kept for the process. While loading fails, each call tries
    // again.
    if (!module && !DistFolder().empty())
        module = LoadLibraryExA((DistFolder() + "PlenqExplorer.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

std::string ReadFileText(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return std::string();
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return true;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DeleteTree(const std::string& path)
{
    std::string p = path;
    // The folder itself is named, without its trailing backslash.
    if (!p.empty() && p.back() == '\\') p.pop_back();
    // SHFileOperation needs pFrom to end in two null characters. The embedded '\0' plus the
    // string's own terminator supply them.
    std::string from = p + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // No confirmation, error box or progress is shown. A path that does not exist simply leaves
    // nothing to delete.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

bool CopyTree(const std::string& from, const std::string& to)
{
    // Both paths must end in a backslash, since names and "*" are appended directly. An existing
    // target folder is reused.
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The copy is made before "&& ok" is evaluated, so one failure does not skip later
            // entries. The result is false when any copy failed.
            ok = CopyTree(from + name + "\\", to + name + "\\") && ok;
        } else {
            // FALSE lets the copy overwrite a file already in the target.
            ok = CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return ok;
}

TempFolder::TempFolder(const char* tag)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    static int counter = 0;
    char name[128];
    // The process id, tick count and per-process counter keep names apart, as in
    // "plenq_tmp_1234_56789_1\".
    sprintf(name, "%s_%lu_%lu_%d\\", tag, GetCurrentProcessId(), GetTickCount(), ++counter);
    m_path = std::string(temp) + name;
    DeleteTree(m_path);
    CreateDirectoryA(m_path.c_str(), nullptr);
}

TempFolder::~TempFolder()
{
    DeleteTree(m_path);
}

RegValueGuard::RegValueGuard(HKEY root, const char* key, const char* name) : m_root(root), m_key(key), m_name(name)
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    char buf[2048];
    DWORD size = sizeof buf;
    // The raw bytes and the type are kept together, so the destructor can write back the same
    // value of any type.
    if (RegQueryValueExA(h, name, nullptr, &m_type, (BYTE*)buf, &size) == ERROR_SUCCESS) {
        m_existed = true;
        m_data.assign(buf, size);
    }
    RegCloseKey(h);
}

RegValueGuard::~RegValueGuard()
{
    HKEY h = nullptr;
    // The key is created when missing, so the value can be restored even if a test removed the
    // key.
    if (RegCreateKeyExA(m_root, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return;
    // A value that did not exist before is deleted, which undoes any value a test wrote.
    if (m_existed)
        RegSetValueExA(h, m_name.c_str(), 0, m_type, (const BYTE*)m_data.data(), (DWORD)m_data.size());
    else
        RegDeleteValueA(h, m_name.c_str());
    RegCloseKey(h);
}

ProgramFolder::ProgramFolder()
{
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    static int counter = 0;
    char name[64];
    sprintf(name, "plenq-%lu-%d\\", GetCurrentProcessId(), ++counter);
    m_path = std::string(tmp) + name;
    DeleteTree(m_path);
    // The copy is written into a folder emptied first, so leftovers from a crashed run with the
    // same name are gone.
    CopyTree(DistFolder(), m_path);
    // A run of the program folder itself (make run) leaves its user data there: start fresh.
    DeleteTree(m_path + "PlenqUser");
    // The daily update check and default-browser question stay away unless a test asks for
    // them: the copy's first-run profile has them done today.
    std::string defaults = m_path + "Resource\\PlenqExplorer.ini.default";
    std::string today = TodayText();
    // Only the copy's default profile is changed; the built folder stays as it is.
    IniWrite(defaults, "UpdateSet", "LastUpdateDate", today);
    IniWrite(defaults, "UpdateSet", "setdefaultie", today);
}

ProgramFolder::~ProgramFolder()
{
    DeleteTree(m_path);
}

Process::~Process()
{
    // A still running process is ended before its handles are closed.
    if (Running()) Kill();
    if (m_pi.hProcess) CloseHandle(m_pi.hProcess);
    if (m_pi.hThread) CloseHandle(m_pi.hThread);
}

bool Process::Start(const std::string& exe, const std::string& args, const std::string& folder)
{
    // The exe is quoted so that a path with spaces stays one argument. The command line is copied
    // into a vector because CreateProcessA may write to it.
    std::string cmd = "\"" + exe + "\"";
    if (!args.empty()) cmd += " " + args;
    STARTUPINFOA si = {sizeof si};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    return CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &si, &m_pi) != FALSE;
}

int Process::Wait(DWORD timeoutMs)
{
    // -1001 means the process was never started; -1000 covers both a time-out and a failed wait.
    if (!m_pi.hProcess) return -1001;
    if (WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1000;
    DWORD code = 0;
    GetExitCodeProcess(m_pi.hProcess, &code);
    return (int)code;
}

bool Process::Running() const
{
    // A zero-time wait that times out means the process has not ended.
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

void Process::Kill()
{
    if (m_pi.hProcess) {
        TerminateProcess(m_pi.hProcess, 1);
        // Waits up to 5 seconds for the end, so the handle reports the exit before it is used
        // again.
        WaitForSingleObject(m_pi.hProcess, 5000);
    }
}

struct FindArgs
{
    DWORD pid;
    const char* cls;
    bool visibleOnly;
    HWND found;
};

static BOOL CALLBACK FindProc(HWND h, LPARAM lp)
{
    FindArgs* a = (FindArgs*)lp;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != a->pid) return TRUE;
    if (a->visibleOnly && !IsWindowVisible(h)) return TRUE;
    if (a->cls && ClassName(h) != a->cls) return TRUE;
    a->found = h;
    // Returning FALSE stops EnumWindows at the first match. Windows are met in top-level z order,
    // so that window is the topmost match.
    return FALSE;
}

HWND FindProcessWindow(DWORD pid, const char* className, bool visibleOnly)
{
    FindArgs a = {pid, className, visibleOnly, nullptr};
    EnumWindows(FindProc, (LPARAM)&a);
    return a.found;
}

HWND WaitForProcessWindow(DWORD pid, const char* className, DWORD timeoutMs, bool visibleOnly)
{
    HWND h = nullptr;
    // The predicate stores each search's result in h, so h holds the window found when the wait
    // ends.
    WaitFor([&] { return (h = FindProcessWindow(pid, className, visibleOnly)) != nullptr; }, timeoutMs);
    return h;
}

HWND CreateProbeWindow(const char* className, WNDPROC proc)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

void PumpMessages(DWORD ms)
{
    DWORD start = GetTickCount();
    // The loop runs at least one pass even for 0 ms. The unsigned subtraction keeps working when
    // the tick count wraps.
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

std::string WindowText(HWND h)
{
    char buf[4096] = "";
    // WM_GETTEXT works across processes; GetWindowText would not for controls.
    SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, (LPARAM)buf, SMTO_ABORTIFHUNG, 2000, nullptr);
    return buf;
}

std::string ComboItemText(HWND combo, int index)
{
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)index, 0);
    // CB_ERR (-1) for an index out of range gives an empty string.
    if (length < 0) return std::string();
    std::string text((size_t)length + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, (WPARAM)index, (LPARAM)&text[0]);
    // The length was only an upper bound, so the string is cut at its first null character.
    text.resize(strlen(text.c_str()));
    return text;
}

std::string ClassName(HWND h)
{
    char buf[256] = "";
    GetClassNameA(h, buf, sizeof buf);
    return buf;
}

namespace {
struct DialogSearch
{
    DWORD pid;
    int control;
    HWND except, found;
};

BOOL CALLBACK MatchProcessDialog(HWND w, LPARAM p)
{
    auto* s = (DialogSearch*)p;
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    // Only visible top-level windows of the process with the standard dialog class "#32770"
    // qualify, and except is skipped.
    if (owner != s->pid || w == s->except || !IsWindowVisible(w) || ClassName(w) != "#32770") return TRUE;
    if (s->control >= 0 && !GetDlgItem(w, s->control)) return TRUE;
    s->found = w;
    return FALSE;
}
} // namespace

HWND FindProcessDialog(DWORD pid, int control, HWND except)
{
    DialogSearch search = {pid, control, except, nullptr};
    EnumWindows(MatchProcessDialog, (LPARAM)&search);
    return search.found;
}

std::vector<std::string> MdiChildTitles(HWND frame)
{
    std::vector<std::string> titles;
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    if (!client) return titles;
    // GW_CHILD and GW_HWNDNEXT walk the direct children of the client from top to bottom.
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) titles.push_back(WindowText(c));
    return titles;
}

std::string VersionStamp(const std::string& exe)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &handle);
    // The buffer has at least one byte, so data() is usable even when the size query failed.
    std::vector<char> data(size ? size : 1);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!size || !GetFileVersionInfoA(exe.c_str(), 0, size, data.data()) ||
        !VerQueryValueA(data.data(), "\\", (void**)&info, &length) || !info)
        return "";
    // The low word of dwFileVersionMS is the second version number, kept to 12 bits. For example,
    // 5000 (0x1388) gives 0x388, that is "904".
    return std::to_string(LOWORD(info->dwFileVersionMS) & 0xFFF);
}

std::string RegString(HKEY root, const std::string& key, const std::string& value)
{
    HKEY h;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return std::string();
    char buf[2048] = "";
    // One byte is held back so the buffer stays null-terminated.
    DWORD size = sizeof buf - 1, type = 0;
    // An empty value name reads the key's default value.
    LONG rc = RegQueryValueExA(h, value.empty() ? nullptr : value.c_str(), nullptr, &type, (BYTE*)buf, &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::string(buf) : std::string();
}

bool RegKeyExists(HKEY root, const std::string& key)
{
    HKEY h;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

IniContents ReadIni(const std::string& file)
{
    IniContents all;
    std::vector<char> names(65536);
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), (DWORD)names.size(), file.c_str());
    // The names come as null-separated strings. The walk stops at the returned length or at an
    // empty string.
    for (const char* s = names.data(); s < names.data() + n && *s; s += strlen(s) + 1) {
        std::vector<char> body(65536);
        DWORD m = GetPrivateProfileSectionA(s, body.data(), (DWORD)body.size(), file.c_str());
        auto& section = all[s];
        for (const char* line = body.data(); line < body.data() + m && *line; line += strlen(line) + 1) {
            std::string l = line;
            size_t eq = l.find('=');
            // A line without '=' becomes a key with an empty value. For a key repeated in one
            // section, the last line wins.
            section[l.substr(0, eq)] = eq == std::string::npos ? "" : l.substr(eq + 1);
        }
    }
    return all;
}

void IniWrite(const std::string& file, const std::string& section, const std::string& key, const std::string& value)
{
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

std::set<std::string> ProfileEntries(const std::string& profile)
{
    std::set<std::string> entries;
    std::vector<char> names(65536);
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), (DWORD)names.size(), profile.c_str());
    for (const char* s = names.data(); s < names.data() + n && *s; s += strlen(s) + 1) {
        std::vector<char> body(65536);
        DWORD m = GetPrivateProfileSectionA(s, body.data(), (DWORD)body.size(), profile.c_str());
        std::string section = s;
        for (char& c : section) c = (char)tolower((unsigned char)c);
        for (const char* line = body.data(); line < body.data() + m && *line; line += strlen(line) + 1)
            entries.insert(section + "/" + line);
    }
    return entries;
}

std::string IniRead(const std::string& file, const std::string& section, const std::string& key)
{
    char buf[4096] = "";
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buf, sizeof buf, file.c_str());
    return buf;
}

void PrepareProfile(const ProgramFolder& folder, const IniContents& values)
{
    CreateDirectoryA((folder.Path() + "PlenqUser").c_str(), nullptr);
    std::string profile = folder.UserFile("PlenqExplorer.ini");
    // The user profile is overwritten each time from the default in the folder copy.
    CopyFileA((folder.Path() + "Resource\\PlenqExplorer.ini.default").c_str(), profile.c_str(), FALSE);
    // The daily update check and default-browser question stay away unless a test asks for them.
    std::string today = TodayText();
    IniWrite(profile, "UpdateSet", "LastUpdateDate", today);
    IniWrite(profile, "UpdateSet", "setdefaultie", today);
    for (const auto& section : values)
        for (const auto& key : section.second) IniWrite(profile, section.first, key.first, key.second);
    char windir[MAX_PATH] = "";
    GetWindowsDirectoryA(windir, MAX_PATH);
    // The stamp is empty when the executable carries no version information.
    IniWrite(std::string(windir) + "\\PlenqExplorer.INI", "Settings", "Ver", VersionStamp(folder.Exe()));
}

double NowMs()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    // Ticks are scaled to milliseconds as a double, so sub-millisecond parts are kept.
    return t.QuadPart * 1000.0 / f.QuadPart;
}

std::map<std::string, std::string> FolderSnapshot(const std::string& folder)
{
    std::map<std::string, std::string> out;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        const std::string name = d.cFileName;
        if (name == "." || name == "..") continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[name + "\\"] = "";
            // A folder gets its own entry ending in a backslash with no bytes. Its contents follow
            // with the folder name as prefix, as in "Sub\\" and "Sub\\A.url".
            for (const auto& e : FolderSnapshot(folder + name + "\\")) out[name + "\\" + e.first] = e.second;
        } else {
            out[name] = ReadFileText(folder + name);
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return out;
}

void PostKeyPress(HWND target, UINT key)
{
    PostMessageA(target, WM_KEYDOWN, key, 1);
    // In lParam, 1 is the repeat count. 0xC0000001 also sets the previous-state and transition
    // bits that mark a key release.
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

}  // namespace plenqtest
