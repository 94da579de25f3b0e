// A URL history store in memory, for the history panel's URL-history mode where the system's
// store cannot be read (Wine's only says "not implemented"). Entries are handed out as the
// system's are: address and title allocated with the task allocator, for the reader to free.
#pragma once
#include <windows.h>
#include <urlhist.h>
#include <string>
#include <vector>

namespace plenqtest {

// Times are handed out unchanged, so they must already be UTC. An empty title is handed out as a
// null title.
struct FakeUrlEntry
{
    std::wstring url;
    std::wstring title;
    FILETIME visited;  // UTC
    FILETIME updated;  // UTC
};

// A local date and time as a FILETIME, and as the UTC FILETIME the store keeps.
inline FILETIME LocalFileTime(WORD year, WORD month, WORD day, WORD hour = 12, WORD minute = 0)
{
    // Seconds and milliseconds stay zero. An invalid date makes the conversion fail and leaves the
    // result all zero.
    SYSTEMTIME st = {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    FILETIME local = {};
    SystemTimeToFileTime(&st, &local);
    return local;
}
inline FILETIME LocalTimeToUtc(WORD year, WORD month, WORD day, WORD hour = 12, WORD minute = 0)
{
    FILETIME local = LocalFileTime(year, month, day, hour, minute), utc = {};
    // The conversion applies the time-zone bias in force now, not the one in force on that date.
    LocalFileTimeToFileTime(&local, &utc);
    return utc;
}

// Copies the terminator too, into task-allocator memory the reader frees with CoTaskMemFree; it
// returns null when allocation fails.
inline WCHAR* TaskCopy(const std::wstring& s)
{
    WCHAR* p = (WCHAR*)CoTaskMemAlloc((s.size() + 1) * sizeof(WCHAR));
    if (p) memcpy(p, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
    return p;
}

// Walks the shared entry list by index through a pointer, not a copy. Entries added during a walk
// therefore show up, and the list must outlive the enumerator. It starts with one reference, owned
// by its creator.
class FakeUrlEnum final : public IEnumSTATURL
{
public:
    explicit FakeUrlEnum(const std::vector<FakeUrlEntry>* entries) : m_entries(entries) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IEnumSTATURL) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG r = --m_refs;
        if (!r) delete this;
        return r;
    }
    // Hands out one entry per call; any other count gives E_INVALIDARG. Past the last entry it
    // gives S_FALSE with nothing fetched. Expiry and flags are always cleared.
    STDMETHODIMP Next(ULONG count, STATURL* out, ULONG* fetched) override
    {
        if (fetched) *fetched = 0;
        if (count != 1 || !out) return E_INVALIDARG;
        if (m_next >= m_entries->size()) return S_FALSE;
        const FakeUrlEntry& e = (*m_entries)[m_next++];
        out->pwcsUrl = TaskCopy(e.url);
        out->pwcsTitle = e.title.empty() ? nullptr : TaskCopy(e.title);
        out->ftLastVisited = e.visited;
        out->ftLastUpdated = e.updated;
        out->ftExpires = FILETIME{};
        out->dwFlags = 0;
        if (fetched) *fetched = 1;
        return S_OK;
    }
    // May move past the end; the next Next then gives S_FALSE.
    STDMETHODIMP Skip(ULONG count) override { m_next += count; return S_OK; }
    STDMETHODIMP Reset() override { m_next = 0; return S_OK; }
    STDMETHODIMP Clone(IEnumSTATURL** out) override { *out = nullptr; return E_NOTIMPL; }
    // The filter is accepted and ignored, so every entry is listed.
    STDMETHODIMP SetFilter(LPCOLESTR, DWORD) override { return S_OK; }

private:
    const std::vector<FakeUrlEntry>* m_entries;
    size_t m_next = 0;
    ULONG m_refs = 1;
};

// One store for the process: the history panel's test seam creates it through Create.
class FakeUrlHistory final : public IUrlHistoryStg2
{
public:
    // One list for the process, shared by every store and enumerator. Its contents outlive any
    // single store.
    static std::vector<FakeUrlEntry>& Entries()
    {
        static std::vector<FakeUrlEntry> entries;
        return entries;
    }
    // Each call makes a new store holding one reference for the caller. All stores read the same
    // Entries().
    static HRESULT Create(IUrlHistoryStg2** out)
    {
        *out = new FakeUrlHistory;
        return S_OK;
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IUrlHistoryStg || iid == IID_IUrlHistoryStg2) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG r = --m_refs;
        if (!r) delete this;
        return r;
    }
    // Only enumeration is supported; every write and query gives E_NOTIMPL.
    STDMETHODIMP AddUrl(LPCOLESTR, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteUrl(LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP QueryUrl(LPCOLESTR, DWORD, LPSTATURL) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(LPCOLESTR, REFIID, void** out) override { *out = nullptr; return E_NOTIMPL; }
    // A fresh enumerator starting at the first entry, with its one reference owned by the caller.
    STDMETHODIMP EnumUrls(IEnumSTATURL** out) override
    {
        *out = new FakeUrlEnum(&Entries());
        return S_OK;
    }
    STDMETHODIMP AddUrlAndNotify(LPCOLESTR, LPCOLESTR, DWORD, BOOL, IOleCommandTarget*, IUnknown*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP ClearHistory() override { return E_NOTIMPL; }

private:
    ULONG m_refs = 1;
};

}  // namespace plenqtest
