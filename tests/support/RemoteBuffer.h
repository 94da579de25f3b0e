// Memory in another process, for messages whose structures the receiving process fills or
// reads (rebar bands, toolbar buttons ...).
#pragma once
#include <windows.h>

namespace plenqtest {

class RemoteBuffer
{
public:
    RemoteBuffer(HANDLE process, size_t size) : m_process(process)
    {
        m_remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        if (m_remote) VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    void* Remote() const { return m_remote; }
    bool Write(const void* data, size_t size) { return WriteProcessMemory(m_process, m_remote, data, size, nullptr); }
    bool Read(void* data, size_t size) { return ReadProcessMemory(m_process, m_remote, data, size, nullptr); }

private:
    HANDLE m_process;
    void* m_remote = nullptr;
};

}  // namespace plenqtest
