// Worker threads and locks.
#pragma once
#include <windows.h>

class CCriticalSection
{
public:
    CCriticalSection() { ::InitializeCriticalSection(&m_cs); }
    ~CCriticalSection() { ::DeleteCriticalSection(&m_cs); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    BOOL Lock() { ::EnterCriticalSection(&m_cs); return TRUE; }
    BOOL Unlock() { ::LeaveCriticalSection(&m_cs); return TRUE; }
    CRITICAL_SECTION m_cs;
};

// Holds a lock for one scope.
class CSingleLock
{
public:
    explicit CSingleLock(CCriticalSection* cs, BOOL lockNow = FALSE) : m_cs(cs) { if (lockNow) Lock(); }
    ~CSingleLock() { Unlock(); }
    void Lock() { if (m_cs && !m_locked) { m_cs->Lock(); m_locked = true; } }
    void Unlock() { if (m_cs && m_locked) { m_cs->Unlock(); m_locked = false; } }
private:
    CCriticalSection* m_cs;
    bool m_locked = false;
};

typedef UINT (*AFX_THREADPROC)(LPVOID);

// A one-shot worker thread; the object deletes itself when the thread ends.
class CWinThread
{
public:
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
};

// Starts a worker; returns null when it cannot be started. The thread is counted so that
// the close can wait (bounded) for writers to finish.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL);
// Waits up to timeoutMs for every worker started by AfxBeginThread to end; TRUE when none runs.
BOOL AfxWaitForWorkers(DWORD timeoutMs);
