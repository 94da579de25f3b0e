// Records that travel with a posted message. The message carries a bare pointer, and any
// window (of any process) may post the same message: the poster registers each record it
// hands out and the handler takes it back before it reads or frees it. A pointer that was
// never handed out, or was taken back already, is refused.
#pragma once
#include <mutex>
#include <set>

class CPostedRecords
{
public:
    void Add(const void* record)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_records.insert(record);
    }
    // TRUE when the record was handed out and not yet taken back; it is the caller's now.
    bool Take(const void* record)
    {
        if (!record) return false;
        std::lock_guard<std::mutex> lock(m_lock);
        return m_records.erase(record) != 0;
    }

private:
    std::mutex m_lock;
    std::set<const void*> m_records;
};
