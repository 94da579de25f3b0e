// Reorders after a drop on a favorites menu or bar, on a worker thread: one job at a time, in
// the order the drops came, each with the worker's own database connection.
#include "favorites/Favorites.h"
#include "favorites/FavoritesDb.h"
#include "controls/FavoritesOrderJob.h"
#include "common/FrameSeam.h"
#include "common/Options.h"
#include <deque>
#include "common/Guard.h"

namespace {

// Jobs dropped while the worker is busy, and whether a worker runs.
CCriticalSection g_jobLock;
std::deque<FavoritesOrderJob*> g_jobs;
bool g_workerRunning = false;
// The favorites-changed flag a finished job sets: the options of the favorites that started
// the worker, forgotten when they go.
int* g_changedFlag = nullptr;

void ApplyJob(FavoritesOrderJob* job)
{
    Guarded("ApplyJob", [&] {
        CFavoritesDb db;
        db.Init();
        if (db.Open()) db.ApplyReorder(job->id, job->pid, job->newPos);
        db.Close();
    });
    {
        CSingleLock lock(&g_jobLock, TRUE);
        if (g_changedFlag) ::InterlockedExchange((LONG*)g_changedFlag, job->changedFlag);
    }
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

BOOL CFavorites::StartFavoritesOrderThread(FavoritesOrderJob* job)
{
    if (!job) return FALSE;
    {
        CSingleLock lock(&g_jobLock, TRUE);
        g_changedFlag = &m_nFavoritesChanged;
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

void ForgetFavoritesChangedFlag(int* flag)
{
    CSingleLock lock(&g_jobLock, TRUE);
    if (g_changedFlag == flag) g_changedFlag = nullptr;
}
