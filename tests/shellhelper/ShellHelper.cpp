// Stand-in of the shell's helper object. Where it writes is told by the test process's
// environment (the object lives in the process that creates it):
//   PLENQ_SHELLHELPER_LOG        AddFavorite appends "address<TAB>title" lines (ANSI)
//   PLENQ_SHELLHELPER_BOOKMARKS  ImportExportFavorites exports the folder it is given into
//                                this bookmarks file, or imports the file into the folder
// Every other method answers E_NOTIMPL.
#include <windows.h>
#include <exdisp.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include <algorithm>

namespace {

// The only class ID DllGetClassObject serves; any other gets CLASS_E_CLASSNOTAVAILABLE.
const CLSID kCLSID_ShellUIHelper = {0x64AB4BB7, 0x111E, 0x11D1, {0x8F, 0x79, 0x00, 0xC0, 0x4F, 0xC2, 0xFB, 0xE1}};
// Live ShellHelper objects, raised in the constructor and lowered in the destructor;
// DllCanUnloadNow answers S_FALSE while it is nonzero.
LONG g_objects = 0;

std::string Ansi(const wchar_t* text)
{
    // A null string, such as a missing BSTR, becomes empty; otherwise the text is converted in the
    // ANSI code page.
    if (!text) return "";
    char buf[4096] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, buf, sizeof buf, nullptr, nullptr);
    return buf;
}

std::string Env(const char* name)
{
    char buf[MAX_PATH * 2] = "";
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // GetEnvironmentVariableA returns 0 when the variable is unset and the needed size when the
    // buffer is too small, so both give an empty name.
    return n && n < sizeof buf ? buf : "";
}

void Append(const std::string& file, const std::string& text)
{
    // Opens or creates the file and writes at its end; when it cannot be opened, as with an empty
    // name from Env, the text is dropped.
    HANDLE h = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
    CloseHandle(h);
}

// ---- the bookmarks file: <DT><H3>folder</H3> <DL><p> ... </DL><p> and <DT><A HREF="url">name</A>

void ExportFolder(const std::string& folder, std::string& out, int depth)
{
    std::vector<std::pair<bool, std::string>> entries;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = d.cFileName;
        if (name == "." || name == "..") continue;
        entries.push_back({(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, name});
    } while (FindNextFileA(h, &d));
    FindClose(h);
    // Pairs sort on the folder flag first, so files (false) come before folders (true), each group
    // by name: {true,"b"} and {false,"z.url"} export as z.url, then b.
    std::sort(entries.begin(), entries.end());
    // Four spaces per level; an export starts at depth 1, inside the outer list.
    const std::string indent(depth * 4, ' ');
    for (const auto& e : entries) {
        const std::string path = folder + "\\" + e.second;
        if (e.first) {
            out += indent + "<DT><H3>" + e.second + "</H3>\r\n" + indent + "<DL><p>\r\n";
            ExportFolder(path, out, depth + 1);
            out += indent + "</DL><p>\r\n";
        } else if (e.second.size() > 4 && _stricmp(e.second.c_str() + e.second.size() - 4, ".url") == 0) {
            char url[2048] = "";
            GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url, path.c_str());
            out += indent + "<DT><A HREF=\"" + url + "\">" + e.second.substr(0, e.second.size() - 4) + "</A>\r\n";
        }
    }
}

// Text after the first open up to the next close: for <A HREF="x">n</A> with HREF=" and " it gives
// x. It is empty when either mark is missing.
std::string Between(const std::string& line, const std::string& open, const std::string& close)
{
    size_t a = line.find(open);
    if (a == std::string::npos) return "";
    a += open.size();
    size_t b = line.find(close, a);
    return b == std::string::npos ? "" : line.substr(a, b - a);
}

// stack holds the open folders, entries going into the top one. pending holds a folder named by
// <H3> until its <DL> line pushes it, so the outer <DL> is ignored because nothing is pending, and
// the outer </DL> because only the base folder is left.
void Import(const std::string& text, const std::string& folder)
{
    std::vector<std::string> stack{folder};
    std::string pending;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts. The \r left on each line does no harm, since
        // Between stops at the close mark.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.find("<H3>") != std::string::npos) {
            pending = stack.back() + "\\" + Between(line, "<H3>", "</H3>");
            CreateDirectoryA(pending.c_str(), nullptr);
        } else if (line.find("<DL>") != std::string::npos && !pending.empty()) {
            stack.push_back(pending);
            pending.clear();
        } else if (line.find("</DL>") != std::string::npos && stack.size() > 1) {
            stack.pop_back();
        } else if (line.find("<A HREF=\"") != std::string::npos) {
            const std::string url = Between(line, "HREF=\"", "\"");
            const std::string name = Between(line, "\">", "</A>");
            const std::string path = stack.back() + "\\" + name + ".url";
            WritePrivateProfileStringA("InternetShortcut", "URL", url.c_str(), path.c_str());
        }
    }
}

// Starts with one reference, the creator's; CreateInstance hands it out through QueryInterface and
// then drops its own.
class ShellHelper : public IShellUIHelper
{
public:
    ShellHelper() { InterlockedIncrement(&g_objects); }
    virtual ~ShellHelper() { InterlockedDecrement(&g_objects); }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // All three interfaces come through single inheritance, so one pointer answers each.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IShellUIHelper) *out = this;
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG r = InterlockedDecrement(&m_refs);
        if (!r) delete this;
        return (ULONG)r;
    }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP ResetFirstBootMode() override { return E_NOTIMPL; }
    STDMETHODIMP ResetSafeMode() override { return E_NOTIMPL; }
    STDMETHODIMP RefreshOfflineDesktop() override { return E_NOTIMPL; }
    // Writes one line: the address, a tab, then the title, or "(no title)" when the title is null
    // or not a BSTR.
    STDMETHODIMP AddFavorite(BSTR url, VARIANT* title) override
    {
        std::string line = Ansi(url) + "\t";
        if (title && title->vt == VT_BSTR) line += Ansi(title->bstrVal);
        else line += "(no title)";
        Append(Env("PLENQ_SHELLHELPER_LOG"), line + "\n");
        return S_OK;
    }
    STDMETHODIMP AddChannel(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP AddDesktopComponent(BSTR, BSTR, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP IsSubscribed(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP NavigateAndFind(BSTR, BSTR, VARIANT*) override { return E_NOTIMPL; }
    // A nonzero import reads the whole bookmarks file into the folder; zero writes the folder out
    // as that file.
    STDMETHODIMP ImportExportFavorites(VARIANT_BOOL import, BSTR path) override
    {
        const std::string folder = Ansi(path), file = Env("PLENQ_SHELLHELPER_BOOKMARKS");
        // Both an empty folder argument and an unset PLENQ_SHELLHELPER_BOOKMARKS give
        // E_INVALIDARG, before any file is touched.
        if (folder.empty() || file.empty()) return E_INVALIDARG;
        if (import) {
            HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE) return E_FAIL;
            std::string text(GetFileSize(h, nullptr), '\0');
            DWORD read = 0;
            ReadFile(h, &text[0], (DWORD)text.size(), &read, nullptr);
            CloseHandle(h);
            Import(text, folder);
        } else {
            std::string out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<DL><p>\r\n";
            ExportFolder(folder, out, 1);
            out += "</DL><p>\r\n";
            // The old file is deleted first so the appending write leaves only this export in it.
            DeleteFileA(file.c_str());
            Append(file, out);
        }
        return S_OK;
    }
    STDMETHODIMP AutoCompleteSaveForm(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP AutoScan(BSTR, BSTR, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP AutoCompleteAttach(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP ShowBrowserUI(BSTR, VARIANT*, VARIANT*) override { return E_NOTIMPL; }

private:
    LONG m_refs = 1;
};

// Lives as a global for as long as the DLL, so AddRef and Release keep no count.
class Factory : public IClassFactory
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = (riid == IID_IUnknown || riid == IID_IClassFactory) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** out) override
    {
        if (outer) return CLASS_E_NOAGGREGATION;
        ShellHelper* helper = new ShellHelper;
        // When QueryInterface fails, Release drops the only reference and deletes the object; out
        // is then null.
        HRESULT hr = helper->QueryInterface(riid, out);
        helper->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out)
{
    if (clsid != kCLSID_ShellUIHelper) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_objects ? S_FALSE : S_OK; }
