// Reorders after a drop on a favorites menu or bar, on a worker thread: one job at a time, in
// the order the drops came, each with the worker's own database connection.
#include "favorites/FavoritesDb.h"
#include "controls/FavoritesOrderJob.h"
#include "frame/MainFrame.h"
#include <deque>

namespace {

// Jobs dropped while the worker is busy, and whether a worker runs.
CCriticalSection g_jobLock;
std::deque<FavoritesOrderJob*> g_jobs;
bool g_workerRunning = false;

void ApplyJob(FavoritesOrderJob* job)
{
    try {
        CFavoritesDb db;
        db.Init();
        if (db.Open()) db.ApplyReorder(job->id, job->pid, job->newPos);
        db.Close();
    } catch (...) {
    }
    if (g_pMainFrame) ::InterlockedExchange((LONG*)&g_pMainFrame->m_nFavoritesChanged, job->changedFlag);
    delete job;
}

}  // namespace

UINT FavoritesOrderThreadProc(LPVOID param)
{
    HRESULT com = ::CoInitialize(nullptr);
    FavoritesOrderJob* job = (FavoritesOrderJob*)param;
    while (job) {
        ApplyJob(job);
        CSingleLock lock(&g_jobLock, TRUE);
        if (g_jobs.empty()) {
            g_workerRunning = false;
            job = nullptr;
        } else {
            job = g_jobs.front();
            g_jobs.pop_front();
        }
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 1;
}

BOOL WaitForFavoritesOrderJobs(DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        {
            CSingleLock lock(&g_jobLock, TRUE);
            if (!g_workerRunning) return TRUE;
        }
        if (::GetTickCount() - start >= timeoutMs) return FALSE;
        ::Sleep(10);
    }
}

BOOL CMainFrame::StartFavoritesOrderThread(FavoritesOrderJob* job)
{
    if (!job) return FALSE;
    {
        CSingleLock lock(&g_jobLock, TRUE);
        if (g_workerRunning) {
            // The running worker takes it after the jobs before it.
            g_jobs.push_back(job);
            return TRUE;
        }
        g_workerRunning = true;
    }
    // A counted worker: the close waits for it a bounded time.
    if (AfxBeginThread(FavoritesOrderThreadProc, job)) return TRUE;
    CSingleLock lock(&g_jobLock, TRUE);
    g_workerRunning = false;
    delete job;
    return FALSE;
}
