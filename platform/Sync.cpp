/*
 * Starts worker threads through a heap-allocated ThreadStart block that the new thread copies and
 * frees. Each worker raises g_running before it starts, and lowers it when it ends, after closing
 * its own handle and deleting its CWinThread. AfxWaitForWorkers polls that count until it reaches
 * zero or the time runs out.
 */
#include "Sync.h"
#include <process.h>

namespace {
volatile LONG g_running = 0;

struct ThreadStart
{
    AFX_THREADPROC proc;
    LPVOID param;
    CWinThread* thread;
};

unsigned __stdcall ThreadEntry(void* p)
{
    // The block is copied first so that it can be freed at once; the procedure runs on the copy.
    // An exception that escapes the procedure becomes exit code -1.
    ThreadStart start = *(ThreadStart*)p;
    delete (ThreadStart*)p;
    UINT code = 0;
    try {
        code = start.proc(start.param);
    } catch (...) {
        code = (UINT)-1;
    }
    if (start.thread->m_hThread) ::CloseHandle(start.thread->m_hThread);
    delete start.thread;
    ::InterlockedDecrement(&g_running);
    return code;
}
}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority)
{
    CWinThread* t = new CWinThread;
    ThreadStart* start = new ThreadStart{proc, param, t};
    ::InterlockedIncrement(&g_running);
    unsigned id = 0;
    // The thread is created suspended, so that m_hThread and the priority are set before it runs;
    // ThreadEntry closes m_hThread when it ends.
    HANDLE h = (HANDLE)_beginthreadex(nullptr, 0, ThreadEntry, start, CREATE_SUSPENDED, &id);
    if (!h) {
        ::InterlockedDecrement(&g_running);
        delete start;
        delete t;
        return nullptr;
    }
    HANDLE dup = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), h, ::GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS);
    t->m_hThread = dup;
    t->m_nThreadID = id;
    ::SetThreadPriority(h, priority);
    ::ResumeThread(h);
    ::CloseHandle(h);
    return t;
}

BOOL AfxWaitForWorkers(DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (g_running > 0) {
        // The unsigned subtraction stays correct when the tick count wraps.
        if (::GetTickCount() - start >= timeoutMs) return FALSE;
        ::Sleep(10);
    }
    return TRUE;
}
