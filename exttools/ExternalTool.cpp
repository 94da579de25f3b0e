/*
 * Keeps the owning list of external tools and turns its entries into files and command lines.
 * Entries come from the numbered keys of profile section ExUtils or from a scan of the plug-in
 * folders, where each folder's plugin.ini becomes one entry. A plug-in entry's command is the
 * quoted path of its plugin.ini; the General section of that file gives the plug-in's type, name,
 * target file and icon. The list deletes what it holds and caps itself at one entry per command
 * id, and each reader and scanner here stops at that cap.
 */
#include "exttools/ExternalTool.h"
#include "common/Utils.h"
#include <mbstring.h>

namespace {

const char kSection[] = "ExUtils";

// Removes at most one quote from each end; a lone `"` becomes empty, and the second test then sees
// an empty text and stops.
CString StripQuotes(const CString& command)
{
    CString text = command;
    if (!text.IsEmpty() && text[0] == '"') text = text.Mid(1);
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '"') text = text.Left(text.GetLength() - 1);
    return text;
}

// The byte index of the last backslash of a DBCS text, or -1.
int LastBackslash(const char* text)
{
    // _mbsrchr walks the text by characters of the multibyte code page, so a DBCS trail byte equal
    // to a backslash is not taken for a separator.
    const unsigned char* found = _mbsrchr((const unsigned char*)text, '\\');
    return found ? (int)(found - (const unsigned char*)text) : -1;
}

CString ReadIniText(const char* iniPath, const char* key)
{
    // Longer values are cut to fit the 4096-byte buffer; an absent key gives the empty default.
    char value[4096] = "";
    ::GetPrivateProfileStringA(kSection, key, "", value, sizeof value, iniPath);
    return value;
}

CString NumberedKey(const char* name, int number)
{
    CString key;
    // For example, ("cmds", 3) gives "cmds3", the third entry's command key.
    key.Format("%s%d", name, number);
    return key;
}

}  // namespace

// ---- The list --------------------------------------------------------------------------------

bool CExternalTool::IsSeparator() const
{
    // A command written as `""` strips to empty, so an entry read with an empty cmds counts as a
    // separator.
    return m_strName.Left(2) == "--" || StripQuotes(m_strCommand).IsEmpty();
}

CExternalTool* CExternalToolList::GetAt(int index) const
{
    // Negative and too-large indexes both give null, so callers can use it as a range check.
    return index >= 0 && index < (int)m_tools.size() ? m_tools[(size_t)index] : nullptr;
}

BOOL CExternalToolList::Add(CExternalTool* tool)
{
    if (!tool) return FALSE;
    // The cap is 3839 - 3584 + 1 = 256. After FALSE the caller's pointer is gone and must not be
    // used.
    if ((int)m_tools.size() >= kMaxExternalTools) {
        delete tool;
        return FALSE;
    }
    m_tools.push_back(tool);
    return TRUE;
}

void CExternalToolList::RemoveAt(int index)
{
    if (index < 0 || index >= (int)m_tools.size()) return;
    delete m_tools[(size_t)index];
    // Later entries move down one place, so their command ids change with them.
    m_tools.erase(m_tools.begin() + index);
}

void CExternalToolList::Swap(int a, int b)
{
    // Both indexes are checked through GetAt; swapping an index with itself leaves the list as it
    // was.
    if (!GetAt(a) || !GetAt(b)) return;
    std::swap(m_tools[(size_t)a], m_tools[(size_t)b]);
}

void CExternalToolList::RemoveAll()
{
    for (CExternalTool* tool : m_tools) delete tool;
    m_tools.clear();
}

void CExternalToolList::CopyFrom(const CExternalToolList& other)
{
    // Without this test, RemoveAll would delete the very entries about to be copied.
    if (&other == this) return;
    RemoveAll();
    // The implicit copy constructor copies every field, m_dwProcessId included. The source is
    // already capped, so Add never drops one here.
    for (const CExternalTool* tool : other.m_tools) Add(new CExternalTool(*tool));
}

// ---- plugin.ini ------------------------------------------------------------------------------

CString ReadPluginIniValue(const char* path, const char* key)
{
    // Unlike the ExUtils reader, this one reads section General of the plug-in's own file.
    char value[2048] = "";
    ::GetPrivateProfileStringA("General", key, "", value, sizeof value, path);
    return value;
}

int GetPluginType(const char* path)
{
    if (!path) return kPluginNone;
    int slash = LastBackslash(path);
    // With no backslash, slash is -1 and the whole path is the name. "C:\p\x\Plugin.INI" gives
    // "plugin.ini" after MakeLower.
    CString name = path + slash + 1;
    name.MakeLower();
    if (name.Left(10) != "plugin.ini") return kPluginNone;
    CString type = ReadPluginIniValue(path, "Type");
    type.MakeUpper();
    if (type != "BUTTON" && type != "M2PLUGIN_BUTTON") return kPluginNone;
    CString module = ReadPluginIniValue(path, "ModuleType");
    module.MakeUpper();
    if (module == "SCRIPT") return kPluginScript;
    if (module == "EXE") return kPluginExe;
    return kPluginNone;
}

CString GetPluginName(const char* path) { return ReadPluginIniValue(path, "Name"); }
CString GetPluginFileName(const char* path) { return ReadPluginIniValue(path, "FileName"); }

CString PluginFolderOf(const char* path)
{
    if (!path) return CString();
    int slash = LastBackslash(path);
    // "C:\app\plugin\foo\plugin.ini" gives "C:\app\plugin\foo\"; a path with no backslash gives
    // empty.
    return slash < 0 ? CString() : CString(path).Left(slash + 1);
}

CString GetPluginIconPath(const char* path)
{
    CString icon = ReadPluginIniValue(path, "HotIcon");
    if (icon.IsEmpty()) icon = ReadPluginIniValue(path, "Icon");
    if (icon.IsEmpty()) return CString();
    return PluginFolderOf(path) + icon;
}

BOOL IsPluginRelativeName(const CString& name)
{
    if (name.IsEmpty() || name[0] == '\\' || name[0] == '/') return FALSE;
    // Any colon is refused, which covers drive letters.
    if (name.Find(':') >= 0) return FALSE;
    // Every part between separators; "." parts are harmless, ".." leaves the folder.
    CString rest = name;
    rest.Replace('/', '\\');
    for (;;) {
        int cut = rest.Find('\\');
        CString part = cut < 0 ? rest : rest.Left(cut);
        // Parts are trimmed first, so " .. " is refused as well. "icons/../x.ico" splits into
        // "icons" and "..", giving FALSE; "a\b.ico" gives TRUE.
        part.Trim();
        if (part == "..") return FALSE;
        if (cut < 0) break;
        rest = rest.Mid(cut + 1);
    }
    return TRUE;
}

CString GetPluginTargetFile(const char* path)
{
    CString file = GetPluginFileName(path);
    if (!IsPluginRelativeName(file)) return CString();
    return PluginFolderOf(path) + file;
}

CString GetPluginIconFile(const char* path)
{
    CString icon = ReadPluginIniValue(path, "HotIcon");
    if (icon.IsEmpty()) icon = ReadPluginIniValue(path, "Icon");
    if (!IsPluginRelativeName(icon)) return CString();
    return PluginFolderOf(path) + icon;
}

// ---- Commands --------------------------------------------------------------------------------

CString PrepareToolCommand(const CString& command, const CString& programFolder)
{
    CString text = StripQuotes(command);
    if (!text.IsEmpty() && text[0] == '%') {
        char expanded[MAX_PATH] = "";
        // The result counts the terminating null. 0 means failure, and more than the buffer means
        // the buffer was too small; in both cases the unexpanded text is kept.
        DWORD n = ::ExpandEnvironmentStringsA(text, expanded, sizeof expanded);
        if (n > 0 && n <= sizeof expanded) text = expanded;
    }
    // ".\tools\x.exe" becomes programFolder + "tools\x.exe".
    if (text.Left(2) == ".\\") text = programFolder + text.Mid(2);
    return text;
}

CString ToolWorkingFolder(const CString& entryFolder, const CString& command)
{
    // A one-character folder counts as none. "C:\t\x.exe" then gives "C:\t\", and a command with
    // no backslash gives empty.
    if (entryFolder.GetLength() > 1) return entryFolder;
    int slash = LastBackslash(command);
    return slash < 0 ? CString() : command.Left(slash + 1);
}

CString CurrentUrlParameter(const CString& address)
{
    if (address.IsEmpty()) return CString();
    CString text = address;
    if (text.Left(8).CompareNoCase("file:///") == 0) {
        text = text.Mid(8);
        text.Replace('/', '\\');
        text.Replace("%20", " ");
    }
    // Quotes inside the address are encoded before the text is wrapped, so the wrapped text stays
    // one argument.
    text.Replace("\"", "%22");
    return "\"" + text + "\"";
}

CString ToolProcessCommandLine(const CString& prepared)
{
    // A text that is already quoted, or that names no existing file (such as a program followed by
    // its arguments), goes through unchanged, and so does a folder.
    if (prepared.IsEmpty() || prepared[0] == '"') return prepared;
    DWORD attributes = ::GetFileAttributesA(prepared);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "\"" + prepared + "\"";
    return prepared;
}

// ---- Profile section ExUtils -------------------------------------------------------------------

int ReadExternalToolList(const char* iniPath, CExternalToolList& list)
{
    int added = 0;
    // Reading stops at the first empty name or when the list is full. The full-list test is in the
    // loop condition, so Add cannot fail here.
    for (int i = 1; list.GetCount() < kMaxExternalTools; ++i) {
        CString name = ReadIniText(iniPath, NumberedKey("name", i));
        if (name.IsEmpty()) break;
        auto* tool = new CExternalTool;
        tool->m_strName = name;
        CString command = ReadIniText(iniPath, NumberedKey("cmds", i));
        // A command not already starting with a quote is wrapped, so an empty cmds becomes `""`,
        // which is a separator.
        tool->m_strCommand = (!command.IsEmpty() && command[0] == '"') ? command : "\"" + command + "\"";
        tool->m_strParameters = ReadIniText(iniPath, NumberedKey("para", i));
        tool->m_strFolder = ReadIniText(iniPath, NumberedKey("path", i));
        tool->m_bStartWithBrowser = (int)::GetPrivateProfileIntA(kSection, NumberedKey("sta", i), 0, iniPath);
        tool->m_bCloseWithBrowser =
            (int)::GetPrivateProfileIntA(kSection, NumberedKey("cls", i), tool->m_bStartWithBrowser, iniPath);
        tool->m_bRunAfterLoad = (int)::GetPrivateProfileIntA(kSection, NumberedKey("run", i), 0, iniPath);
        bool repeated = false;
        // Duplicates are looked for in the whole list, including entries it held before this call.
        // Separators are never compared, so any number may repeat.
        if (!tool->IsSeparator()) {
            for (int j = 0; j < list.GetCount() && !repeated; ++j)
                repeated = list.GetAt(j)->m_strCommand == tool->m_strCommand;
        }
        if (repeated) {
            delete tool;
            // A dropped entry still uses up its number, so reading goes on with the next key.
            continue;
        }
        if (list.Add(tool)) ++added;
    }
    return added;
}

void WriteExternalToolList(const char* iniPath, const CExternalToolList& list)
{
    ::WritePrivateProfileStringA(kSection, nullptr, nullptr, iniPath);
    for (int index = 0; index < list.GetCount(); ++index) {
        const CExternalTool* tool = list.GetAt(index);
        // Keys are numbered from 1 with no gaps, because the reader stops at the first missing
        // name.
        const int i = index + 1;
        ::WritePrivateProfileStringA(kSection, NumberedKey("name", i), tool->m_strName, iniPath);
        ::WritePrivateProfileStringA(kSection, NumberedKey("cmds", i), tool->m_strCommand, iniPath);
        // Empty text and zero flags are left out, because the reader's defaults give them back.
        if (!tool->m_strParameters.IsEmpty())
            ::WritePrivateProfileStringA(kSection, NumberedKey("para", i), tool->m_strParameters, iniPath);
        if (!tool->m_strFolder.IsEmpty())
            ::WritePrivateProfileStringA(kSection, NumberedKey("path", i), tool->m_strFolder, iniPath);
        if (tool->m_bStartWithBrowser) ::WritePrivateProfileStringA(kSection, NumberedKey("sta", i), "1", iniPath);
        // A zero cls is written when sta is set: read back, it would take sta's value.
        if (tool->m_bCloseWithBrowser) ::WritePrivateProfileStringA(kSection, NumberedKey("cls", i), "1", iniPath);
        else if (tool->m_bStartWithBrowser) ::WritePrivateProfileStringA(kSection, NumberedKey("cls", i), "0", iniPath);
        if (tool->m_bRunAfterLoad) ::WritePrivateProfileStringA(kSection, NumberedKey("run", i), "1", iniPath);
    }
}

// ---- Plug-in folders ---------------------------------------------------------------------------

CExternalTool* MakePluginEntry(const CString& pluginIni)
{
    // The type test gets the unquoted path; only the stored command is quoted.
    if (!PathExists(pluginIni) || GetPluginType(pluginIni) == kPluginNone) return nullptr;
    auto* tool = new CExternalTool;
    tool->m_strName = GetPluginName(pluginIni);
    tool->m_strCommand = "\"" + pluginIni + "\"";
    return tool;
}

int ScanPluginFolders(const CString& pluginRoot, CExternalToolList& list)
{
    int added = 0;
    WIN32_FIND_DATAA data;
    // The root must end in a backslash for this pattern to list its contents.
    HANDLE find = ::FindFirstFileA(pluginRoot + "*", &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        // Inside a do-while, continue jumps to the loop condition, so FindNextFileA still moves on
        // to the next item.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        CString folder = data.cFileName;
        if (folder == "." || folder == ".." || folder.CompareNoCase("default") == 0) continue;
        CExternalTool* tool = MakePluginEntry(pluginRoot + folder + "\\plugin.ini");
        if (!tool) continue;
        // Add fails only when the list is full, so no later folder could be added either.
        if (!list.Add(tool)) break;
        ++added;
    } while (added < kMaxScannedPlugins && ::FindNextFileA(find, &data));
    ::FindClose(find);
    return added;
}
