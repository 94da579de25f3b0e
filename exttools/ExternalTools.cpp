/*
 * Connects the external tools to the browser window through m_host. CExternalTools loads and saves
 * the list, rebuilds the tools submenu and the external band from it, and runs entries. A click
 * goes through OnExternalTool, which runs a script plug-in in the page or opens a program through
 * the host's shell call. Entries marked to start with the browser are started one per
 * StartNextAutoRunTool call through CreateProcess; their process handles are kept by id so that
 * CloseExternalTools can post WM_CLOSE to those processes' windows. Key state, process creation,
 * the dialog and the message box go through static function pointers that can be replaced.
 */
#include "exttools/ExternalTools.h"
#include "exttools/ExternalToolsDlg.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/Utils.h"
#include "controls/OwnerDrawMenu.h"
#include "address/AddressBar.h"
#include "res/extools_res.h"
#include <shellapi.h>
#include <mutex>

// Ties the header's constants to the resource ids, so the range handler and the id rule 3584 +
// index agree.
static_assert(ID_EXTERNAL_TOOL_FIRST == ID_EXTERNAL_TOOL_FIRST_CMD && ID_EXTERNAL_TOOL_LAST == ID_EXTERNAL_TOOL_LAST_CMD,
              "the entries' ids");
static_assert(ID_SET_EXTERNAL_TOOLBAR == ID_SET_EXTERNAL_TOOLBAR_CMD && ID_RUN_MARKED_TOOLS == ID_RUN_MARKED_TOOLS_CMD &&
                  ID_AUTO_RUN_MARKED_TOOLS == ID_AUTO_RUN_MARKED_TOOLS_CMD &&
                  ID_EXTERNAL_TOOLS_BUTTON == ID_EXTERNAL_TOOLS_BUTTON_CMD,
              "the commands' ids");

namespace {

// The fixed items of the submenu: 32843, 33205, 33156 and a separator.
const int kFixedMenuItems = 4;

// GetKeyState sets the high bit of its SHORT for a key that is down, which makes the value
// negative.
bool KeyDown(int key) { return ::GetKeyState(key) < 0; }
INT_PTR RunModal(CExternalToolsDlg& dialog) { return dialog.DoModal(); }
int ShowMessage(UINT id) { return LangMessageBox(id, MB_OK); }

// The saves take turns: a later copy never interleaves with an earlier one.
std::mutex& SaveLock()
{
    // A function-local static is created on first use, and that creation is thread-safe since
    // C++11.
    static std::mutex lock;
    return lock;
}

// What a save writes: a copy of the list, taken on the user-interface thread.
struct SaveJob
{
    CString strProfile;
    // The list type cannot be copied, so the saves fill this with CopyFrom.
    CExternalToolList list;
};

// Takes ownership of the job and deletes it. The lock makes each write finish before the next one
// starts.
UINT SaveExternalToolsThread(LPVOID param)
{
    auto* job = (SaveJob*)param;
    if (!job) return 0;
    {
        std::lock_guard<std::mutex> hold(SaveLock());
        WriteExternalToolList(job->strProfile, job->list);
    }
    delete job;
    return 0;
}

struct WindowsOfProcess
{
    DWORD processId;
    int posted;
};

// Returning TRUE keeps the enumeration going, so every top-level window of the process gets a
// WM_CLOSE. The messages are posted and nothing waits for them.
BOOL CALLBACK PostCloseToWindow(HWND window, LPARAM param)
{
    auto* target = (WindowsOfProcess*)param;
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == target->processId) {
        ::PostMessageA(window, WM_CLOSE, 0, 0);
        ++target->posted;
    }
    return TRUE;
}

}  // namespace

// The default hooks call the real functions.
CExternalTools::KeyDownProc CExternalTools::s_pfnKeyDown = KeyDown;
CExternalTools::CreateProcessProc CExternalTools::s_pfnCreateProcess = ::CreateProcessA;
CExternalTools::RunDialogProc CExternalTools::s_pfnRunDialog = RunModal;
CExternalTools::MessageProc CExternalTools::s_pfnMessage = ShowMessage;

int CloseProcessWindows(HANDLE process)
{
    // Returns 1 when there is nothing to close: a null handle, a process that has already ended
    // (the wait did not time out), or no id. Returns 0 once the messages are posted, without
    // waiting for the process to exit.
    if (!process || ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT) return 1;
    WindowsOfProcess target = {::GetProcessId(process), 0};
    if (!target.processId) return 1;
    ::EnumWindows(PostCloseToWindow, (LPARAM)&target);
    return 0;
}

// The run-marked command and the band's button both run the marked entries. The range sends all
// 256 entry ids to one handler.
BEGIN_MESSAGE_MAP(CExternalTools, CCmdTarget)
    ON_COMMAND(ID_SET_EXTERNAL_TOOLBAR_CMD, OnSetExternalToolbar)
    ON_COMMAND(ID_RUN_MARKED_TOOLS_CMD, OnRunMarkedTools)
    ON_COMMAND(ID_EXTERNAL_TOOLS_BUTTON_CMD, OnRunMarkedTools)
    ON_UPDATE_COMMAND_UI(ID_EXTERNAL_TOOLS_BUTTON_CMD, OnUpdateExternalToolsButton)
    ON_COMMAND(ID_AUTO_RUN_MARKED_TOOLS_CMD, OnToggleAutoRunAfterLoad)
    ON_UPDATE_COMMAND_UI(ID_AUTO_RUN_MARKED_TOOLS_CMD, OnUpdateAutoRunAfterLoad)
    ON_COMMAND_RANGE(ID_EXTERNAL_TOOL_FIRST_CMD, ID_EXTERNAL_TOOL_LAST_CMD, OnExternalToolCommand)
END_MESSAGE_MAP()

CExternalTools::~CExternalTools() { ForgetProcesses(); }

void CExternalTools::ForgetProcesses()
{
    // Only handles are closed here; the entries' m_dwProcessId values stay as they are.
    for (auto& entry : m_processes)
        if (entry.second) ::CloseHandle(entry.second);
    m_processes.clear();
}

// ---- The list ---------------------------------------------------------------------------------

int CExternalTools::Load() { return ReadExternalToolList(m_host.GetProfilePath(), m_list); }

// The trailing backslash is needed by the scan's "*" pattern.
int CExternalTools::ScanPlugins() { return ScanPluginFolders(m_host.ProgramFolder() + "plugin\\", m_list); }

// Writes on the calling thread, but under the same lock, so it waits for any background save still
// running.
void CExternalTools::SaveNow()
{
    auto* job = new SaveJob;
    job->strProfile = m_host.GetProfilePath();
    job->list.CopyFrom(m_list);
    SaveExternalToolsThread(job);
}

void CExternalTools::SaveLater()
{
    auto* job = new SaveJob;
    job->strProfile = m_host.GetProfilePath();
    job->list.CopyFrom(m_list);
    // When no thread can be started, the job is written here instead; either way the thread
    // function deletes it.
    if (!AfxBeginThread(SaveExternalToolsThread, job, THREAD_PRIORITY_NORMAL)) SaveExternalToolsThread(job);
}

CString CExternalTools::GetToolName(int index)
{
    const CExternalTool* tool = m_list.GetAt(index);
    return tool ? tool->m_strName : CString();
}

// ---- The submenu and the band -------------------------------------------------------------------

HICON CExternalTools::LoadSmallIcon(const CString& file)
{
    // Extracts one small icon at index 0 from the file's resources. The caller must destroy it.
    if (file.IsEmpty() || !PathExists(file)) return nullptr;
    // Read from the file as data: nothing of it runs in this process.
    HICON small = nullptr;
    if (::ExtractIconExA(file, 0, nullptr, &small, 1) == 0 || !small) return nullptr;
    return small;
}

CString CExternalTools::IconFileOf(const CString& prepared)
{
    // A plug-in shows its own icon file, which is empty when the name is unsafe; any other command
    // shows the icon of its own file.
    if (GetPluginType(prepared) != kPluginNone) return GetPluginIconFile(prepared);
    return prepared;
}

// Keeps a cache from file to image index for the host's menu image list. The cache is cleared when
// the list handle changes or the list has fewer images than were counted last time. A missing file
// gives -1 even when it is cached.
int CExternalTools::MenuImageFor(const CString& file)
{
    CImageList* images = m_host.GetMenuImageList();
    if (!images || !images->m_hImageList) return -1;
    CIconIndexCache& cache = m_host.MenuIconCache();
    const int count = ::ImageList_GetImageCount(images->m_hImageList);
    // A list made again (a new skin) holds none of the icons added before.
    if (images->m_hImageList != m_hCachedList || count < m_nCachedCount) cache.RemoveAll();
    HICON icon = LoadSmallIcon(file);
    if (!icon) return -1;
    int index = cache.FindIndex(file);
    if (index < 0) {
        index = ::ImageList_AddIcon(images->m_hImageList, icon);
        if (index >= 0) cache.SetIndex(file, index);
    }
    ::DestroyIcon(icon);
    // The handle and count are recorded after each call, so the next call can tell whether the
    // list was rebuilt.
    m_hCachedList = images->m_hImageList;
    m_nCachedCount = ::ImageList_GetImageCount(images->m_hImageList);
    return index;
}

void CExternalTools::BuildMenu()
{
    const CString programFolder = m_host.ProgramFolder();
    if (HMENU h = m_host.GetToolsSubmenu()) {
        // The owner-draw data is freed while the items still exist. The loop then deletes by
        // position 4 until only the four fixed items remain.
        FreeOwnerDrawMenuItems(h, kFixedMenuItems);
        while (::GetMenuItemCount(h) > kFixedMenuItems) ::DeleteMenu(h, kFixedMenuItems, MF_BYPOSITION);
        for (int i = 0; i < m_list.GetCount(); ++i) {
            const CExternalTool* tool = m_list.GetAt(i);
            if (tool->IsSeparator()) {
                CMenu wrapper;
                wrapper.Attach(h);
                m_host.AppendOwnerDrawSeparator(&wrapper);
                // Detaching keeps the CMenu destructor from destroying the host's submenu.
                wrapper.Detach();
                continue;
            }
            auto* item = new COwnerDrawMenuItem;
            SetOwnerDrawItemText(tool->m_strName, item);
            item->m_pImageList = m_host.GetMenuImageList();
            // Image 1 is the fallback when no icon can be loaded.
            item->m_nImage = 1;
            // For example, index 5 gives 3589, which OnExternalTool turns back into 5.
            const UINT id = ID_EXTERNAL_TOOL_FIRST + (UINT)i;
            item->m_nID = id;
            int image = MenuImageFor(IconFileOf(PrepareToolCommand(tool->m_strCommand, programFolder)));
            if (image >= 0) item->m_nImage = image;
            UINT flags = MF_OWNERDRAW | (tool->m_bRunAfterLoad ? MF_CHECKED : 0);
            // The item pointer goes in as the owner-draw data; it is deleted here only when
            // appending fails.
            if (!::AppendMenuA(h, flags, id, (const char*)item)) delete item;
        }
        m_host.SplitMenuColumns(h);
    }
    BuildBandButtons();
}

void CExternalTools::BuildBandButtons()
{
    CToolBar* bar = m_host.GetExternalBar();
    if (!bar || !bar->GetSafeHwnd()) return;
    const CString programFolder = m_host.ProgramFolder();
    // The image list is made once and emptied on each rebuild, so its indexes match the buttons
    // added below.
    if (!m_bandImages.m_hImageList) m_bandImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8);
    if (m_bandImages.m_hImageList) ::ImageList_RemoveAll(m_bandImages.m_hImageList);
    while (bar->SendMessage(TB_BUTTONCOUNT) > 0) bar->SendMessage(TB_DELETEBUTTON, 0);
    // The list is attached again after the buttons are cleared.
    if (m_bandImages.m_hImageList) bar->SendMessage(TB_SETIMAGELIST, 0, (LPARAM)m_bandImages.m_hImageList);
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const CExternalTool* tool = m_list.GetAt(i);
        TBBUTTON button = {};
        // Separators take ids too, so every button's id stays 3584 + its index.
        button.idCommand = (int)(ID_EXTERNAL_TOOL_FIRST + (UINT)i);
        button.dwData = 0;
        button.iString = -1;
        if (tool->IsSeparator()) {
            button.fsStyle = BTNS_SEP;
        } else {
            button.fsStyle = BTNS_BUTTON;
            button.fsState = TBSTATE_ENABLED;
            button.iBitmap = I_IMAGENONE;
            CString file = IconFileOf(PrepareToolCommand(tool->m_strCommand, programFolder));
            if (HICON icon = LoadSmallIcon(file)) {
                // ImageList_AddIcon copies the icon, so the icon can be destroyed right after.
                // With no icon, iBitmap stays I_IMAGENONE.
                if (m_bandImages.m_hImageList) button.iBitmap = ::ImageList_AddIcon(m_bandImages.m_hImageList, icon);
                ::DestroyIcon(icon);
            }
        }
        bar->SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&button);
    }
    m_host.FitExternalBand();
}

// ---- Running an entry ---------------------------------------------------------------------------

void CExternalTools::ShowRunFailed()
{
    if (s_pfnMessage) s_pfnMessage(IDS_EXTOOL_RUN_FAILED);
}

void CExternalTools::OnExternalToolCommand(UINT id) { OnExternalTool(id, nullptr); }

// A null frame means a click from the menu or the band. Ctrl alone toggles the entry's mark, and
// Shift alone makes it the only marked entry. With both keys or neither, the entry runs. When a
// page load passes a frame, the keys are ignored.
void CExternalTools::OnExternalTool(UINT id, CChildFrame* frame)
{
    const int index = (int)id - (int)ID_EXTERNAL_TOOL_FIRST;
    CExternalTool* tool = m_list.GetAt(index);
    if (!tool) return;
    if (!frame) {
        const bool ctrl = s_pfnKeyDown && s_pfnKeyDown(VK_CONTROL);
        const bool shift = s_pfnKeyDown && s_pfnKeyDown(VK_SHIFT);
        if (ctrl && !shift) {
            tool->m_bRunAfterLoad = tool->m_bRunAfterLoad ? 0 : 1;
            BuildMenu();
            return;
        }
        if (shift && !ctrl) {
            for (int i = 0; i < m_list.GetCount(); ++i) m_list.GetAt(i)->m_bRunAfterLoad = 0;
            tool->m_bRunAfterLoad = 1;
            BuildMenu();
            return;
        }
    }
    if (tool->IsSeparator()) return;

    CString command = PrepareToolCommand(tool->m_strCommand, m_host.ProgramFolder());
    const int type = GetPluginType(command);
    if (type != kPluginNone) {
        CString file = GetPluginTargetFile(command);
        // A FileName that leaves the plug-in's folder runs nothing and shows the failure message.
        if (file.IsEmpty()) {
            ShowRunFailed();
            return;
        }
        if (type == kPluginScript) {
            char* text = ReadWholeFile(file);
            if (!text) return;
            CString block = text;
            // The file's text was allocated with new[], so it is freed with delete[] once copied.
            delete[] text;
            if (block.IsEmpty()) return;
            // A script runs in the frame's view after a page load, or in the tabs after a click.
            if (frame) m_host.RunScriptInView(block, frame);
            else m_host.RunScriptInTabs(block);
            return;
        }
        command = file;
    }
    const CString folder = ToolWorkingFolder(tool->m_strFolder, command);
    CString parameters = tool->m_strParameters;
    // Only the exact text "$current_url" is replaced; anything else is passed as it is.
    if (parameters == "$current_url") parameters = CurrentUrlParameter(m_host.GetActivePageUrl());
    HINSTANCE started = m_host.ShellOpen(command, parameters.IsEmpty() ? nullptr : (const char*)parameters,
                                         folder.IsEmpty() ? nullptr : (const char*)folder);
    // Values up to 32 count as failure, which is the ShellExecute convention.
    if ((INT_PTR)started <= 32) ShowRunFailed();
}

// Starts an entry together with the browser. Scripts need a page, so they are skipped, and a
// program plug-in runs its target file.
void CExternalTools::RunExternalTool(int index)
{
    CExternalTool* tool = m_list.GetAt(index);
    if (!tool || tool->IsSeparator()) return;
    CString command = PrepareToolCommand(tool->m_strCommand, m_host.ProgramFolder());
    const int type = GetPluginType(command);
    if (type == kPluginScript) return;
    if (type == kPluginExe) {
        command = GetPluginTargetFile(command);
        if (command.IsEmpty()) return;
    }
    CString line = ToolProcessCommandLine(command);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    // CreateProcessA may write into the command line, so it gets a writable buffer, which is
    // released on both paths.
    if (!s_pfnCreateProcess ||
        !s_pfnCreateProcess(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, TRUE,
                            NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process)) {
        line.ReleaseBuffer();
        return;
    }
    line.ReleaseBuffer();
    if (process.hThread) ::CloseHandle(process.hThread);
    tool->m_dwProcessId = process.dwProcessId;
    // The handle stays open: the id alone may belong to another program by the close.
    auto known = m_processes.find(process.dwProcessId);
    // A handle already kept under the same id is closed before the new handle replaces it.
    if (known != m_processes.end() && known->second) ::CloseHandle(known->second);
    m_processes[process.dwProcessId] = process.hProcess;
}

// Starts at most one entry per call, using m_nNextAutoRun as the cursor. With sta set on entries 1
// and 4, the calls start 1 (cursor 2), then 4 (cursor 5), then return FALSE.
BOOL CExternalTools::StartNextAutoRunTool()
{
    for (int i = m_nNextAutoRun; i < m_list.GetCount(); ++i) {
        if (!m_list.GetAt(i)->m_bStartWithBrowser) continue;
        m_nNextAutoRun = i + 1;
        RunExternalTool(i);
        return TRUE;
    }
    m_nNextAutoRun = m_list.GetCount();
    return FALSE;
}

void CExternalTools::CloseExternalTools()
{
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const CExternalTool* tool = m_list.GetAt(i);
        // Only entries that were started and are marked to close with the browser are closed;
        // script plug-ins never had a process.
        if (!tool->m_dwProcessId || !tool->m_bCloseWithBrowser) continue;
        if (GetPluginType(PrepareToolCommand(tool->m_strCommand, m_host.ProgramFolder())) == kPluginScript) continue;
        auto started = m_processes.find(tool->m_dwProcessId);
        if (started != m_processes.end()) CloseProcessWindows(started->second);
    }
    // Every kept handle is closed afterwards, including those of entries that were not closed.
    ForgetProcesses();
}

void CExternalTools::RunToolsAfterPageLoad(CChildFrame* frame, BOOL scriptsOnly)
{
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const CExternalTool* tool = m_list.GetAt(i);
        // scriptsOnly limits the run to script plug-ins. Passing the frame makes OnExternalTool
        // ignore the keys and run each script in that view.
        if (!tool || !tool->m_bRunAfterLoad) continue;
        if (scriptsOnly &&
            GetPluginType(PrepareToolCommand(tool->m_strCommand, m_host.ProgramFolder())) != kPluginScript)
            continue;
        OnExternalTool(ID_EXTERNAL_TOOL_FIRST + (UINT)i, frame);
    }
}

// ---- Commands ---------------------------------------------------------------------------------

void CExternalTools::OnSetExternalToolbar()
{
    CExternalToolsDlg dialog(m_host.GetFrameWnd());
    dialog.m_pSource = &m_list;
    dialog.m_openFolder = [this](const CString& folder) { m_host.OpenInNewTab(folder); };
    // The dialog edits its own m_working list, so Cancel leaves m_list as it was.
    if (!s_pfnRunDialog || s_pfnRunDialog(dialog) != IDOK) return;
    m_list.CopyFrom(dialog.m_working);
    // The walk of the start continues by index over the new list.
    SaveLater();
    BuildMenu();
}

void CExternalTools::OnRunMarkedTools()
{
    // Without an active page frame, nothing runs.
    if (CChildFrame* frame = m_host.ActivePageFrame()) RunToolsAfterPageLoad(frame, FALSE);
}

// The band's button is always shown checked.
void CExternalTools::OnUpdateExternalToolsButton(CCmdUI* ui) { m_host.SetCmdUICheck(ui, 1); }

void CExternalTools::OnToggleAutoRunAfterLoad()
{
    CFrameOptions& options = m_host.FrameOptions();
    options.m_bAutoRunExternal = options.m_bAutoRunExternal ? 0 : 1;
}

void CExternalTools::OnUpdateAutoRunAfterLoad(CCmdUI* ui)
{
    m_host.SetCmdUICheck(ui, m_host.FrameOptions().m_bAutoRunExternal ? 1 : 0);
}
