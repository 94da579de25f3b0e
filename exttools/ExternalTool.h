// The external tools: utilities the user starts from the browser and the plug-in buttons
// found in the program folder's "plugin\". This header holds the list and the decisions that
// need no window: the plug-in description files, the preparation of a command, the
// "$current_url" parameter, the profile section ExUtils and the scan of the plug-in folders.
#pragma once
#include "platform/Afx.h"
#include <vector>

// The command ids of the entries: 3584 + index.
const UINT ID_EXTERNAL_TOOL_FIRST = 3584;
const UINT ID_EXTERNAL_TOOL_LAST = 3839;
// At most this many entries (one per command id); reading, Insert and Import stop there.
const int kMaxExternalTools = (int)(ID_EXTERNAL_TOOL_LAST - ID_EXTERNAL_TOOL_FIRST + 1);
// The plug-in scans append at most this many entries.
const int kMaxScannedPlugins = 250;

// Plug-in types.
const int kPluginNone = 0;
const int kPluginScript = 1;  // a script run in the page
const int kPluginExe = 2;     // a program in the plug-in's folder

class CExternalTool
{
public:
    virtual ~CExternalTool() {}
    // The command line of a utility, or the full path of a plug-in's plugin.ini (in double
    // quotes when it came from a file chooser, the scan or the profile).
    CString m_strCommand;
    // The menu text; "--" at its start makes the entry a separator.
    CString m_strName;
    // Passed when the entry runs from the menu; exactly "$current_url" is the active page.
    CString m_strParameters;
    // Where the entry runs from the menu; empty or one character: the command's own folder.
    CString m_strFolder;
    int m_bStartWithBrowser = 0;  // sta
    int m_bCloseWithBrowser = 0;  // cls
    int m_bRunAfterLoad = 0;      // run; also the entry's mark
    // The process started for the entry with the browser; 0 otherwise. Not saved.
    DWORD m_dwProcessId = 0;

    // A "--" name, or a command that is empty once its quotes are removed.
    bool IsSeparator() const;
};

// An owning list of entries; an entry's index is its identity (command id 3584 + index).
class CExternalToolList
{
public:
    CExternalToolList() = default;
    ~CExternalToolList() { RemoveAll(); }
    CExternalToolList(const CExternalToolList&) = delete;
    CExternalToolList& operator=(const CExternalToolList&) = delete;

    int GetCount() const { return (int)m_tools.size(); }
    // Null outside the list.
    CExternalTool* GetAt(int index) const;
    // Takes the entry over; FALSE (and the entry deleted) when the list is full.
    BOOL Add(CExternalTool* tool);
    // Deletes the entry at index.
    void RemoveAt(int index);
    void Swap(int a, int b);
    void RemoveAll();
    // Removes all, then appends a deep copy of every entry of other.
    void CopyFrom(const CExternalToolList& other);

private:
    std::vector<CExternalTool*> m_tools;
};

// ---- plugin.ini ------------------------------------------------------------------------------

// The value of key in section General of the file (2048-byte buffer); empty when absent.
CString ReadPluginIniValue(const char* path, const char* key);
// 0, 1 (script) or 2 (program): 0 unless the file's name begins with "plugin.ini" (without
// regard to case), its Type is BUTTON or M2PLUGIN_BUTTON and its ModuleType SCRIPT or EXE.
int GetPluginType(const char* path);
CString GetPluginName(const char* path);
CString GetPluginFileName(const char* path);
// The folder of the file (with its last backslash) and HotIcon, or Icon when HotIcon is
// empty; empty when both are.
CString GetPluginIconPath(const char* path);
// The folder of the file, up to and including its last backslash.
CString PluginFolderOf(const char* path);
// TRUE for a name that stays inside the plug-in's folder: not empty, no drive or colon, no
// leading backslash or slash, no ".." part.
BOOL IsPluginRelativeName(const CString& name);
// The plug-in's FileName inside its folder; empty when FileName is not a relative name
// inside it (such a plug-in runs nothing).
CString GetPluginTargetFile(const char* path);
// The plug-in's icon file by GetPluginIconPath's rule; empty when the name chosen is not a
// relative name inside its folder.
CString GetPluginIconFile(const char* path);

// ---- commands --------------------------------------------------------------------------------

// One leading and one trailing double quote removed; "%..." expanded from the environment;
// a leading ".\" replaced by the program folder (which ends in a backslash).
CString PrepareToolCommand(const CString& command, const CString& programFolder);
// The working folder of a run: the entry's own when longer than one character, else the
// command up to and including its last backslash.
CString ToolWorkingFolder(const CString& entryFolder, const CString& command);
// What "$current_url" passes for the page's address: empty without one; otherwise one
// argument in double quotes, a "file:///" page as its local path (backslashes, "%20" a
// blank) and every double quote of the text as "%22".
CString CurrentUrlParameter(const CString& address);
// The command line CreateProcess gets for a prepared command: a command that names an
// existing file is put in double quotes, so that a blank in its path does not split it.
CString ToolProcessCommandLine(const CString& prepared);

// ---- profile section ExUtils -------------------------------------------------------------------

// Appends the entries of section ExUtils of the INI file (name1, cmds1, ... up to the first
// missing name; a repeated command of a non-separator dropped; at most kMaxExternalTools in
// the list). Returns the number of entries appended.
int ReadExternalToolList(const char* iniPath, CExternalToolList& list);
// Replaces section ExUtils with the entries of the list.
void WriteExternalToolList(const char* iniPath, const CExternalToolList& list);

// ---- plug-in folders ---------------------------------------------------------------------------

// Appends one entry per folder of pluginRoot (with a trailing backslash) that holds a
// plugin.ini of a plug-in: ".", ".." and "default" skipped, at most kMaxScannedPlugins
// entries and never beyond kMaxExternalTools in the list. Returns the number appended.
int ScanPluginFolders(const CString& pluginRoot, CExternalToolList& list);
// The entry of one plugin.ini: name from Name, the path in double quotes as its command;
// null when the file is no plug-in.
CExternalTool* MakePluginEntry(const CString& pluginIni);
