// The session files: composing, writing in one step, and the frame's lists of open tabs and
// closed pages.
#include "session/SessionFiles.h"
#include "tabs/UndoCloseRing.h"
#include "address/AddressInput.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <map>
#include <memory>
#include <set>
#include <string>
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

// Shared by all threads; it is changed only through InterlockedIncrement.
volatile LONG g_nSessionSequence = 0;

// The writers' turn and, per file, the order stamp of the list it holds.
struct SessionWriters
{
    // Never deleted: the object lives until the process ends.
    CRITICAL_SECTION lock;
    std::map<std::string, LONG> written;  // lower-case path -> sequence
    // Built on first use through Writers(); a function-local static is initialised only once, even
    // when several threads reach it at the same time.
    SessionWriters() { ::InitializeCriticalSection(&lock); }
};

SessionWriters& Writers()
{
    static SessionWriters writers;
    return writers;
}

// Paths that differ only in case share one entry in the stamp map.
std::string FileKey(const CString& path)
{
    CString key = path;
    key.MakeLower();
    return std::string((const char*)key);
}

}  // namespace

int CSessions::s_bTabsChanged = 0;

// The first call returns 1, so every stamp handed out is above the default of 0.
LONG NextSessionSequence() { return ::InterlockedIncrement(&g_nSessionSequence); }

BOOL IsSessionAddress(const CString& url)
{
    return url.GetLength() > 7 && url != "about:blank";
}

CString ComposeSessionFile(const SessionFileSnapshot& snapshot)
{
    // For a closed page named A at address B, the text is "[LastClose]\r\nname0=A\r\nurl0=B\r\n";
    // open tabs also get a state0 line.
    CString text = snapshot.bClosedPages ? "[LastClose]\r\n" : "[LastVisit]\r\n";
    int n = 0;
    for (const SessionPage& page : snapshot.pages) {
        CString lines;
        if (snapshot.bClosedPages)
            lines.Format("name%d=%s\r\nurl%d=%s\r\n", n, (const char*)page.strName, n, (const char*)page.strUrl);
        else
            lines.Format("state%d=%d\r\nname%d=%s\r\nurl%d=%s\r\n", n, page.nState, n, (const char*)page.strName, n,
                         (const char*)page.strUrl);
        text += lines;
        ++n;
    }
    return text;
}

BOOL ReplaceFileText(const char* path, const CString& text)
{
    if (!path || !*path) return FALSE;
    CString temp;
    // The process id in the temporary name keeps two processes writing the same file from sharing
    // one temporary file.
    temp.Format("%s.%lu.tmp", path, ::GetCurrentProcessId());
    HANDLE file = ::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD done = 0;
    BOOL ok = ::WriteFile(file, (const char*)text, (DWORD)text.GetLength(), &done, nullptr) &&
              done == (DWORD)text.GetLength();
    // The flush and the close are placed before && so they run even after a failed write, and the
    // handle is always closed.
    ok = ::FlushFileBuffers(file) && ok;
    ok = ::CloseHandle(file) && ok;
    // The rename happens only after the whole text is on disk; MOVEFILE_WRITE_THROUGH waits until
    // the move itself is written.
    if (ok) ok = ::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // On any failure the temporary file is removed and the target file stays as it was.
    if (!ok) ::DeleteFileA(temp);
    return ok;
}

BOOL WriteSessionSnapshot(const SessionFileSnapshot& snapshot)
{
    if (snapshot.strFile.IsEmpty()) return FALSE;
    SessionWriters& writers = Writers();
    ::EnterCriticalSection(&writers.lock);
    BOOL ok = TRUE;
    try {
        std::string key = FileKey(snapshot.strFile);
        auto last = writers.written.find(key);
        // With stamp 5 already written, a list stamped 4 is skipped and the result stays TRUE,
        // since the file already holds a newer list.
        if (last == writers.written.end() || last->second < snapshot.nSequence) {
            ok = ReplaceFileText(snapshot.strFile, ComposeSessionFile(snapshot));
            if (ok) writers.written[key] = snapshot.nSequence;
        }
    } catch (...) {
        ReportCurrentException("WriteSessionSnapshot");
        ok = FALSE;
    }
    ::LeaveCriticalSection(&writers.lock);
    return ok;
}

std::vector<SessionPage> ComposeClosedPages(const std::vector<SessionPage>& closed,
                                            const std::vector<SessionPage>& tabs)
{
    std::vector<SessionPage> pages;
    std::set<std::string> seen;
    // Closed pages come first and open tabs last, so the tabs end up as the newest entries.
    for (const std::vector<SessionPage>* list : {&closed, &tabs}) {
        for (const SessionPage& page : *list) {
            if (!IsSessionAddress(page.strUrl)) continue;
            // Duplicates are compared as exact, case-sensitive strings; the first copy is the one
            // kept.
            if (!seen.insert(std::string((const char*)page.strUrl)).second) continue;
            pages.push_back(page);
            // The reader stops at the first empty name: a page without a title shows its address.
            if (pages.back().strName.IsEmpty()) pages.back().strName = page.strUrl;
        }
    }
    // With 40 pages, the first 6 (the oldest) are erased, which keeps the last 34.
    if ((int)pages.size() > kMaxClosedPages) pages.erase(pages.begin(), pages.end() - kMaxClosedPages);
    return pages;
}

// ---- The lists of the tabs ------------------------------------------------------------------------

CSessions::OpenTabsSnapshot* CSessions::CollectOpenTabs(BOOL visiting)
{
    // Without a user folder nothing is returned, and the callers then skip the write.
    if (ProgramPaths().userFolder.IsEmpty()) return nullptr;
    // Ownership passes to the caller through release(); the thread procs take it back in a
    // unique_ptr.
    std::unique_ptr<OpenTabsSnapshot> snapshot(new OpenTabsSnapshot);
    snapshot->strFile = ProgramPaths().userFolder + (visiting ? "Visiting.ini" : "LastVisit.ini");
    // The stamp is taken before the tabs are read, so of two collections the later one wins.
    snapshot->nSequence = NextSessionSequence();
    int count = m_host.TabCount();
    for (int i = 0; i < count; ++i) {
        CChildFrame* child = m_tabs.GetTabFrame(i);
        CPlenqExplorerView* view = child && m_host.IsLiveChildFrame(child) ? child->m_pView : nullptr;
        if (!view || view->m_bClosing) continue;
        CString url = view->GetOwnUrl();
        if (!IsSessionAddress(url)) continue;
        // Keys follow the strip without gaps: a reader stops at the first missing number.
        SessionPage page;
        page.nState = view->m_nTabImage;
        // Titles come from pages: no line breaks or other control characters reach the file.
        page.strName = CleanProfileText(child->ShownTitle());
        page.strUrl = CleanProfileText(url);
        snapshot->pages.push_back(page);
    }
    return snapshot.release();
}

void CSessions::WriteOpenTabs(const OpenTabsSnapshot& snapshot)
{
    WriteSessionSnapshot(snapshot);
}

void CSessions::SaveOpenTabs(BOOL visiting)
{
    std::unique_ptr<OpenTabsSnapshot> snapshot(CollectOpenTabs(visiting));
    if (snapshot) WriteOpenTabs(*snapshot);
}

UINT CSessions::SaveVisitingThreadProc(LPVOID record)
{
    // Takes ownership of the snapshot handed to the thread, which is freed when this function
    // returns.
    std::unique_ptr<OpenTabsSnapshot> snapshot((OpenTabsSnapshot*)record);
    Guarded("CSessions::SaveVisitingThreadProc", [&] {
        if (snapshot) WriteOpenTabs(*snapshot);
    });
    return 0;
}

SessionFileSnapshot* CSessions::CollectClosedPages()
{
    if (ProgramPaths().userFolder.IsEmpty()) return nullptr;
    std::unique_ptr<SessionFileSnapshot> snapshot(new SessionFileSnapshot);
    snapshot->strFile = ProgramPaths().userFolder + "LastClose.ini";
    snapshot->bClosedPages = TRUE;
    snapshot->nSequence = NextSessionSequence();
    std::vector<SessionPage> closed, tabs;
    const UndoCloseRing& ring = m_host.ClosedPages();
    // The ring is read oldest first, in the same order ComposeClosedPages expects for closed
    // pages.
    for (int slot = ring.nHead; slot != ring.nTail; slot = (slot + 1) % UndoCloseRing::kSlots) {
        SessionPage page;
        page.strName = CleanProfileText(ring.strTitle[slot]);
        page.strUrl = CleanProfileText(ring.strUrl[slot]);
        closed.push_back(page);
    }
    int count = m_host.TabCount();
    for (int i = 0; i < count; ++i) {
        CChildFrame* child = m_tabs.GetTabFrame(i);
        CPlenqExplorerView* view = child && m_host.IsLiveChildFrame(child) ? child->m_pView : nullptr;
        if (!view || view->m_bClosing) continue;
        SessionPage page;
        // This list uses the tab's stored title, where the open-tabs list uses the shown title.
        page.strName = CleanProfileText(child->m_strTitle);
        page.strUrl = CleanProfileText(view->GetOwnUrl());
        tabs.push_back(page);
    }
    snapshot->pages = ComposeClosedPages(closed, tabs);
    return snapshot.release();
}

void CSessions::SaveClosedPages()
{
    std::unique_ptr<SessionFileSnapshot> snapshot(CollectClosedPages());
    if (snapshot) WriteSessionSnapshot(*snapshot);
}

UINT CSessions::SaveClosedPagesThreadProc(LPVOID record)
{
    std::unique_ptr<SessionFileSnapshot> snapshot((SessionFileSnapshot*)record);
    Guarded("CSessions::SaveClosedPagesThreadProc", [&] {
        if (snapshot) WriteSessionSnapshot(*snapshot);
    });
    return 0;
}

void CSessions::StartSaveClosedPages()
{
    SessionFileSnapshot* snapshot = CollectClosedPages();
    // If the worker thread cannot start, the write runs on this thread, which also frees the
    // snapshot.
    if (snapshot && !AfxBeginThread(SaveClosedPagesThreadProc, snapshot)) SaveClosedPagesThreadProc(snapshot);
}

void CSessions::LoadClosedPages()
{
    Guarded("CSessions::LoadClosedPages", [&] {
        if (!ProgramPaths().userFolder.IsEmpty()) {
            CString file = ProgramPaths().userFolder + "LastClose.ini";
            // Reads in file order, oldest first, so the last entry pushed becomes the newest in
            // the ring; the first empty name ends the list.
            for (int n = 0;; ++n) {
                char key[32], name[2048] = "", url[2048] = "";
                wsprintfA(key, "name%d", n);
                ::GetPrivateProfileStringA("LastClose", key, "", name, sizeof name, file);
                if (!name[0]) break;
                wsprintfA(key, "url%d", n);
                ::GetPrivateProfileStringA("LastClose", key, "", url, sizeof url, file);
                m_host.ClosedPages().Push(url, name);
            }
        }
    });
    // The menu is rebuilt even when nothing was loaded or the load failed.
    BuildUndoCloseMenu();
}
