// The status bar's information pane and the counters behind it.
#include "statuspane/StatusInfo.h"
#include "res/frame_res.h"
#include <winsock2.h>
#include <winperf.h>
#include <pdh.h>  // the types only: pdh.dll is loaded by name
#include <cstring>
#include "common/Language.h"
#include "common/Options.h"
#include "controls/StatusBarWithProgress.h"
#include "common/Guard.h"

namespace {

const UINT kStatusInfoPane = ID_STATUS_PANE_INFO;
const UINT kWeekdayFirstString = 158;  // Sunday; Monday to Saturday follow
const UINT kPaneNoBorders = 256;
const DWORD kNetInterfaceObject = 510;
const DWORD kBandwidthCounter = 520;
const DWORD kCounterIds[3] = {264, 506, 388};  // bytes received, sent, in total
// The failure value of every dial-up reading and of CPdhQuery::GetLong; it is negative, so the
// checks "reading < 0" and "reading >= 0" elsewhere treat it as failed.
const int kRasFailed = -999;

// Seconds from the performance counter. The frequency is kept in a static and asked for again
// while it is still zero. Without a counter the fallback is GetTickCount in milliseconds / 1000.
// For example, a count of 30,000,000 at a frequency of 10,000,000 gives 3.0.
double PerformanceSeconds()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) ::QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return frequency.QuadPart ? (double)now.QuadPart / (double)frequency.QuadPart : ::GetTickCount() / 1000.0;
}

// Asks gethostbyname for the host. It answers empty for an empty host, a failed lookup, or an
// answer that is not 4-byte IPv4. Otherwise each address goes into one DWORD in the order the
// answer lists them.
std::vector<DWORD> ResolveHostAddresses(const CString& host)
{
    std::vector<DWORD> addresses;
    if (host.IsEmpty()) return addresses;
    hostent* answer = ::gethostbyname(host);
    if (!answer || answer->h_addrtype != AF_INET || answer->h_length != 4 || !answer->h_addr_list) return addresses;
    for (char** entry = answer->h_addr_list; *entry; ++entry) {
        DWORD address = 0;
        // memcpy keeps the four bytes in the order they came, network order, which LastAddressText
        // reads back byte by byte.
        memcpy(&address, *entry, 4);
        addresses.push_back(address);
    }
    return addresses;
}

ULONGLONG AvailablePhysicalMemory()
{
    MEMORYSTATUSEX status = {};
    // GlobalMemoryStatusEx requires dwLength to be set before the call; a failed call makes the
    // answer 0.
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailPhys;
}

// A field's number as %d.
CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

CString TwoDigits(int value)
{
    CString text;
    // Zero-padded to two digits: 7 becomes "07", while 123 stays "123".
    text.Format("%02d", value);
    return text;
}

// Reads a DWORD at offset of the block; FALSE when it lies outside.
bool ReadDword(const BYTE* data, size_t size, size_t offset, DWORD& out)
{
    // Testing offset > size first keeps size - offset from wrapping. For example, size 10 and
    // offset 8 leave 2 bytes, fewer than 4, so the read is refused.
    if (offset > size || size - offset < sizeof(DWORD)) return false;
    memcpy(&out, data + offset, sizeof out);
    return true;
}

// An instance's name (UTF-16 in the block) in the system code page, at most 255 bytes.
CString InstanceName(const BYTE* data, size_t size, size_t nameOffset, DWORD nameBytes)
{
    // The same bounds rule as ReadDword. An odd nameBytes loses its last byte to the division
    // below.
    if (nameOffset > size || nameBytes > size - nameOffset) return CString();
    size_t chars = nameBytes / sizeof(wchar_t);
    // The extra zero element terminates the name even when the block's name has no terminator of
    // its own.
    std::vector<wchar_t> wide(chars + 1, L'\0');
    if (chars) memcpy(wide.data(), data + nameOffset, chars * sizeof(wchar_t));
    char narrow[256] = "";
    // With length -1 the conversion includes the terminator. It returns 0 when the 256-byte buffer
    // is too small.
    int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, narrow, (int)sizeof narrow, nullptr, nullptr);
    if (n <= 0) {
        // Too long for 255 bytes: the part that fits, never half a character.
        n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wcsnlen(wide.data(), chars), nullptr, 0, nullptr, nullptr);
        // The first call only measured the length. When it fails (n <= 0) the buffer is a single
        // zero byte, so the loop below stops at once and the name is empty.
        std::vector<char> all((size_t)(n > 0 ? n : 0) + 1, '\0');
        if (n > 0)
            ::WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wcsnlen(wide.data(), chars), all.data(), n, nullptr, nullptr);
        // cut advances by whole characters while the next one still ends within 255 bytes. At cut
        // 254 a two-byte character would end at 256, so the name is cut at 254.
        size_t cut = 0;
        while (all[cut] && cut + (size_t)CharLen(&all[cut]) <= 255) cut += (size_t)CharLen(&all[cut]);
        return CString(all.data(), (int)cut);
    }
    return CString(narrow);
}

}  // namespace

// ---- The pure part ---------------------------------------------------------------------------

BOOL FormatUsesField(const CString& format, char letter)
{
    // Walks by characters rather than bytes, so the trail byte of a double-byte character that
    // equals the letter is not taken for the field.
    const char* p = format;
    while (*p) {
        int n = CharLen(p);
        if (n == 1 && *p == letter) return TRUE;
        p += n;
    }
    return FALSE;
}

CString InterpretStatusFormat(const CString& format, const StatusSample& s)
{
    CString text;
    const char* p = format;
    while (*p) {
        int n = CharLen(p);
        char c = *p;
        // Lower case, digits, punctuation and every double-byte character are copied as they
        // stand. For example, "D:E" at 9:05 gives "09:05".
        if (n > 1 || c < 'A' || c > 'Z') {
            text += CString(p, n);
            p += n;
            continue;
        }
        p += n;
        switch (c) {
        case 'A': text += Number(s.time.wYear); break;
        case 'B': text += Number(s.time.wMonth); break;
        case 'C': text += Number(s.time.wDay); break;
        case 'D': text += TwoDigits(s.time.wHour); break;
        case 'E': text += TwoDigits(s.time.wMinute); break;
        case 'F': text += TwoDigits(s.time.wSecond); break;
        case 'G': {
            CString day;
            // A day of the week outside 0-6 leaves the field empty. Otherwise the string is 158
            // plus the day, so Wednesday (3) is string 161.
            if (s.time.wDayOfWeek < 7) LoadLangString(day, kWeekdayFirstString + s.time.wDayOfWeek);
            text += day;
            break;
        }
        case 'H': text += s.uptime; break;
        case 'I': text += Number(s.tabs); break;
        case 'J': text += Number(s.blocked); break;
        case 'K': text += s.localAddress; break;
        case 'L': text += s.freeMemory; break;
        // c - 'M' maps M, N, O to 0, 1, 2, the order of kCounterIds: received, sent, in total. P,
        // Q, R map the same way.
        case 'M': case 'N': case 'O': text += s.rate[c - 'M']; break;
        case 'P': case 'Q': case 'R': text += s.total[c - 'P']; break;
        case 'S': text += s.rasRate; break;
        // While the proxy is off, both T and U add nothing at all.
        case 'T': if (s.proxyOn) text += s.proxyName; break;
        case 'U': if (s.proxyOn) text += s.proxyAddress; break;
        default: break;  // V to Z: nothing
        }
    }
    return text;
}

CString FormatUptimeSeconds(LONGLONG seconds)
{
    // A negative count shows as 00:00:00. Hours wrap at 24, so 90061 seconds (one day, 1 h, 1 min,
    // 1 s) gives "01:01:01".
    if (seconds < 0) seconds = 0;
    CString text;
    text.Format("%02d:%02d:%02d", (int)((seconds / 3600) % 24), (int)((seconds / 60) % 60), (int)(seconds % 60));
    return text;
}

CString FormatKilobytes(double bytes)
{
    // Three bands of kilobytes. 5120 bytes gives "5.00", 51200 gives "50.0", and 1,048,576 gives
    // "1024"; "%4.0f" pads 200 to " 200".
    double x = bytes / 1024.0;
    CString text;
    if (x < 10)
        text.Format("%.2f", x);
    else if (x < 100)
        text.Format("%.1f", x);
    else
        text.Format("%4.0f", x);
    return text;
}

CString FormatMegabytes(double bytes)
{
    // The same bands in megabytes with an M: 5,242,880 bytes gives "5.00M".
    double x = bytes / (1024.0 * 1024.0);
    CString text;
    if (x < 10)
        text.Format("%.2fM", x);
    else if (x < 100)
        text.Format("%.1fM", x);
    else
        text.Format("%.0fM", x);
    return text;
}

CString FormatFreeMemoryText(ULONGLONG availableBytes, int freeResources)
{
    CString text;
    // A percentage from the host wins whenever it is 0 or more. Otherwise the free bytes are
    // shifted by 20 into megabytes: 536,870,912 becomes "512M".
    if (freeResources >= 0)
        text.Format("%d%%", freeResources);
    else
        text.Format("%uM", (unsigned)(availableBytes >> 20));
    return text;
}

CString LastAddressText(const std::vector<DWORD>& addresses)
{
    CString text;
    // Format replaces the text on each pass, so only the last address is left, and an empty list
    // leaves the text empty. b[0] is the first byte in memory, which network order makes the first
    // octet.
    for (DWORD address : addresses) {
        BYTE b[4];
        memcpy(b, &address, 4);
        text.Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    }
    return text;
}

BOOL ParsePerfCounter(const BYTE* data, size_t size, DWORD objectIndex, DWORD counterIndex,
                      std::vector<PerfInstanceValue>& out)
{
    out.clear();
    if (!data || size < sizeof(PERF_DATA_BLOCK)) return FALSE;
    PERF_DATA_BLOCK block;
    memcpy(&block, data, sizeof block);
    // L"PERF" is four 2-byte characters, so the 8 bytes compare the signature without its
    // terminator.
    if (memcmp(block.Signature, L"PERF", 8) != 0) return FALSE;
    // The object types follow the block's header, one after another, each TotalByteLength long.
    size_t objectAt = block.HeaderLength;
    BOOL found = FALSE;
    for (DWORD o = 0; o < block.NumObjectTypes; ++o) {
        // Any object whose header does not fit in what is left ends the walk. What was found until
        // then stands.
        if (objectAt > size || size - objectAt < sizeof(PERF_OBJECT_TYPE)) break;
        PERF_OBJECT_TYPE object;
        memcpy(&object, data + objectAt, sizeof object);
        // A length of zero would read the same object for ever, and one that passes the end points
        // outside the block; both end the walk.
        if (object.TotalByteLength == 0 || object.TotalByteLength > size - objectAt) break;
        // objectEnd bounds every later read of this object; it is the size handed to ReadDword and
        // InstanceName.
        const size_t objectEnd = objectAt + object.TotalByteLength;
        if (object.ObjectNameTitleIndex == objectIndex) {
            // The counter's definition.
            size_t counterAt = objectAt + object.HeaderLength;
            bool haveCounter = false;
            DWORD counterOffset = 0;
            for (DWORD c = 0; c < object.NumCounters; ++c) {
                if (counterAt > objectEnd || objectEnd - counterAt < sizeof(PERF_COUNTER_DEFINITION)) break;
                PERF_COUNTER_DEFINITION counter;
                memcpy(&counter, data + counterAt, sizeof counter);
                if (counter.CounterNameTitleIndex == counterIndex) {
                    haveCounter = true;
                    counterOffset = counter.CounterOffset;
                    break;
                }
                // A zero length would not move on, so the search stops there without the counter.
                if (counter.ByteLength == 0) break;
                counterAt += counter.ByteLength;
            }
            // A matching object without the counter ends the walk. found then tells only whether
            // an earlier object held it.
            if (!haveCounter) return found;
            found = TRUE;
            // The instances, or the lone counter block of an object without instances, begin after
            // all the definitions.
            size_t instanceAt = objectAt + object.DefinitionLength;
            if (object.NumInstances == PERF_NO_INSTANCES) {
                DWORD value = 0;
                // Without instances there is one value with an empty name, taken at CounterOffset
                // inside the single counter block.
                if (instanceAt <= objectEnd && ReadDword(data, objectEnd, instanceAt + counterOffset, value))
                    out.push_back({CString(), value});
            } else {
                // Each instance is its definition and name, ByteLength long, then a counter block
                // whose first DWORD is its own length. The next instance follows that block.
                for (LONG i = 0; i < object.NumInstances; ++i) {
                    if (instanceAt > objectEnd || objectEnd - instanceAt < sizeof(PERF_INSTANCE_DEFINITION)) break;
                    PERF_INSTANCE_DEFINITION instance;
                    memcpy(&instance, data + instanceAt, sizeof instance);
                    // A ByteLength shorter than the definition itself would put the counter block
                    // inside it, so the instances stop there.
                    if (instance.ByteLength < sizeof(PERF_INSTANCE_DEFINITION)) break;
                    size_t blockAt = instanceAt + instance.ByteLength;
                    DWORD blockLength = 0;
                    DWORD value = 0;
                    if (!ReadDword(data, objectEnd, blockAt, blockLength) || blockLength == 0) break;
                    if (!ReadDword(data, objectEnd, blockAt + counterOffset, value)) break;
                    PerfInstanceValue entry;
                    // NameOffset counts from the start of this instance's definition, not from the
                    // block.
                    entry.name = InstanceName(data, objectEnd, instanceAt + instance.NameOffset, instance.NameLength);
                    entry.value = value;
                    out.push_back(entry);
                    instanceAt = blockAt + blockLength;
                }
            }
        }
        // Walking on means every matching object adds its instances to out.
        objectAt = objectEnd;
    }
    return found;
}

// ---- CNetInterfaceCounter --------------------------------------------------------------------

BOOL CNetInterfaceCounter::ReadRegistryPerfData(std::vector<BYTE>& data)
{
    // Grows the buffer in steps of 40960 bytes while the registry answers ERROR_MORE_DATA. Growth
    // stops at 64 MiB, which fails. Every path closes HKEY_PERFORMANCE_DATA after the query.
    const DWORD step = 40960;
    data.assign(step, 0);
    for (;;) {
        // size is set again on each pass because the query overwrites it with a length.
        DWORD size = (DWORD)data.size(), type = 0;
        LONG r = ::RegQueryValueExA(HKEY_PERFORMANCE_DATA, "510", nullptr, &type, data.data(), &size);
        if (r == ERROR_MORE_DATA) {
            if (data.size() >= 64u * 1024 * 1024) break;
            data.resize(data.size() + step);
            continue;
        }
        ::RegCloseKey(HKEY_PERFORMANCE_DATA);
        if (r != ERROR_SUCCESS) return FALSE;
        // The buffer is cut to the bytes the query actually wrote, which is the size
        // ParsePerfCounter later walks.
        data.resize(size);
        return TRUE;
    }
    ::RegCloseKey(HKEY_PERFORMANCE_DATA);
    return FALSE;
}

CNetInterfaceCounter::CNetInterfaceCounter(PerfReader reader) : m_reader(reader)
{
    // The first reading happens here, so first and last values start with the bandwidth of each
    // interface.
    ReadInterfaces();
}

// Reads counter 520, not m_dwCounterId. A failed reader leaves all three vectors empty, and every
// later index is then out of range.
void CNetInterfaceCounter::ReadInterfaces()
{
    m_names.clear();
    m_firstValues.clear();
    m_lastValues.clear();
    std::vector<BYTE> data;
    std::vector<PerfInstanceValue> instances;
    if (!m_reader || !m_reader(data)) return;
    ParsePerfCounter(data.data(), data.size(), kNetInterfaceObject, kBandwidthCounter, instances);
    for (const auto& instance : instances) {
        m_names.push_back(instance.name);
        m_firstValues.push_back(instance.value);
        m_lastValues.push_back(instance.value);
    }
}

double CNetInterfaceCounter::GetCounterDelta(int index)
{
    if (index < 0 || (size_t)index >= m_names.size()) return 0;
    // The interface is found again by the name stored by ReadInterfaces, not by its place in the
    // new data.
    const CString name = m_names[(size_t)index];
    std::vector<BYTE> data;
    std::vector<PerfInstanceValue> instances;
    if (!m_reader || !m_reader(data)) return 0;
    if (!ParsePerfCounter(data.data(), data.size(), kNetInterfaceObject, m_dwCounterId, instances)) return 1.0;
    // The last values, unlike the delta, follow the new data by position rather than by name.
    for (size_t i = 0; i < instances.size() && i < m_lastValues.size(); ++i) m_lastValues[i] = instances[i].value;
    for (const auto& instance : instances) {
        if (instance.name != name) continue;
        // A counter that wrapped gives the small true count: the difference of two DWORDs.
        double delta = index == m_nLastIndex ? (double)(DWORD)(instance.value - m_dwLastValue) : 0.0;
        m_dwLastValue = instance.value;
        m_nLastIndex = index;
        return delta;
    }
    return 0;
}

void CNetInterfaceCounter::RefreshLastValues()
{
    std::vector<BYTE> data;
    std::vector<PerfInstanceValue> instances;
    if (!m_reader || !m_reader(data)) return;
    if (!ParsePerfCounter(data.data(), data.size(), kNetInterfaceObject, m_dwCounterId, instances)) return;
    for (size_t i = 0; i < instances.size() && i < m_lastValues.size(); ++i) m_lastValues[i] = instances[i].value;
}

DWORD CNetInterfaceCounter::GetLastValue(int index)
{
    if (index < 0 || (size_t)index >= m_lastValues.size()) return 0;
    // A stored 0 triggers one GetCounterDelta. That also moves the rate's previous value and
    // index, so the next GetCounterDelta counts from this reading.
    if (m_lastValues[(size_t)index] == 0) GetCounterDelta(index);
    return m_lastValues[(size_t)index];
}

// ---- The dial-up source ----------------------------------------------------------------------

namespace {

// pdh.dll, loaded by name on first use.
struct PdhFunctions
{
    // The ANSI signatures of the six PDH functions, looked up by name below.
    typedef LONG(WINAPI* OpenQueryProc)(LPCSTR, DWORD_PTR, HANDLE*);
    typedef LONG(WINAPI* CloseQueryProc)(HANDLE);
    typedef LONG(WINAPI* AddCounterProc)(HANDLE, LPCSTR, DWORD_PTR, HANDLE*);
    typedef LONG(WINAPI* RemoveCounterProc)(HANDLE);
    typedef LONG(WINAPI* CollectProc)(HANDLE);
    typedef LONG(WINAPI* FormattedValueProc)(HANDLE, DWORD, DWORD*, PDH_FMT_COUNTERVALUE*);

    HMODULE module = nullptr;
    bool tried = false;
    OpenQueryProc open = nullptr;
    CloseQueryProc close = nullptr;
    AddCounterProc add = nullptr;
    RemoveCounterProc remove = nullptr;
    CollectProc collect = nullptr;
    FormattedValueProc value = nullptr;

    // Tries pdh.dll at most once per process, even when that fails. It is ready only when all six
    // functions were found.
    bool Load()
    {
        if (!tried) {
            tried = true;
            module = ::LoadLibraryA("pdh.dll");
            if (module) {
                open = (OpenQueryProc)(void*)::GetProcAddress(module, "PdhOpenQueryA");
                close = (CloseQueryProc)(void*)::GetProcAddress(module, "PdhCloseQuery");
                add = (AddCounterProc)(void*)::GetProcAddress(module, "PdhAddCounterA");
                remove = (RemoveCounterProc)(void*)::GetProcAddress(module, "PdhRemoveCounter");
                collect = (CollectProc)(void*)::GetProcAddress(module, "PdhCollectQueryData");
                value = (FormattedValueProc)(void*)::GetProcAddress(module, "PdhGetFormattedCounterValue");
            }
        }
        return open && close && add && remove && collect && value;
    }
};

PdhFunctions g_pdh;

}  // namespace

// A PDH query with one counter.
class CPdhQuery
{
public:
    // An open query is kept as it is. Any nonzero status, or a null handle, is a failure.
    BOOL Open()
    {
        if (m_query) return TRUE;
        if (!g_pdh.Load()) return FALSE;
        return g_pdh.open(nullptr, 0, &m_query) == 0 && m_query;
    }
    void Close()
    {
        if (m_query && g_pdh.close) g_pdh.close(m_query);
        m_query = nullptr;
    }
    int AddCounter(const char* path)
    {
        // One counter per query: -1 when the query is not open or already holds a counter.
        if (!m_query || m_counter) return -1;
        if (g_pdh.add(m_query, path, 0, &m_counter) != 0 || !m_counter) {
            m_counter = nullptr;
            return -1;
        }
        return 0;
    }
    void RemoveCounter()
    {
        if (m_counter && g_pdh.remove) g_pdh.remove(m_counter);
        m_counter = nullptr;
    }
    // The counter must be collected before GetLong can give a fresh value.
    BOOL Collect() { return m_query && g_pdh.collect(m_query) == 0; }
    // The counter as a long; -999 when the call or the value's status fails.
    long GetLong()
    {
        PDH_FMT_COUNTERVALUE value = {};
        DWORD type = 0;
        if (!m_counter || g_pdh.value(m_counter, PDH_FMT_LONG, &type, &value) != 0) return kRasFailed;
        // PDH_CSTATUS_VALID_DATA and PDH_CSTATUS_NEW_DATA.
        if (value.CStatus != 0 && value.CStatus != 1) return kRasFailed;
        return value.longValue;
    }
    bool IsOpen() const { return m_query != nullptr; }

private:
    HANDLE m_query = nullptr;
    HANDLE m_counter = nullptr;
};

namespace {

CPdhQuery g_rasQuery;
// Set when the system is Windows 9x or the query cannot be opened. From then on the readings come
// from the registry statistics.
bool g_bRasRegistry = false;
bool g_bRasCounterValid = false;
// In field order: the last reading failed, no good reading yet (-1), read at time 0, neither
// opened nor opening.
RasSourceState g_rasState = {kRasFailed, -1, 0, 0, 0};

// For example, 2.5 seconds becomes 2,500,000.
LONGLONG ToMicroseconds(double seconds) { return (LONGLONG)(seconds * 1e6); }

}  // namespace

RasSourceState& RasSource() { return g_rasState; }

void OpenRasCounter()
{
    // Runs once until CloseRasCounter clears bOpened. It sets bOpening but leaves clearing it to
    // StartRasCounterThread.
    if (g_rasState.bOpened) return;
    ::InterlockedExchange(&g_rasState.bOpening, 1);
    // The high bit of GetVersion marks Windows 9x.
    const bool win9x = ::GetVersion() & 0x80000000u;
    if (win9x || !g_rasQuery.Open()) {
        g_bRasRegistry = true;
    } else {
        // A counter that cannot be added leaves g_bRasCounterValid false, so every reading gives
        // -999.
        g_bRasCounterValid = g_rasQuery.AddCounter("\\RAS Total\\Bytes Received") >= 0;
    }
    ::InterlockedExchange(&g_rasState.bOpened, 1);
}

int ReadRasBytesReceived(int& out)
{
    // out starts at -999, so every failing path, and a source that was never opened, returns the
    // failure value.
    out = kRasFailed;
    if (g_bRasRegistry) {
        const HKEY kDynData = (HKEY)(ULONG_PTR)((LONG)0x80000006);
        HKEY key = nullptr;
        if (::RegOpenKeyExA(kDynData, "PerfStats\\StatData", 0, KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD value = 0, size = sizeof value, type = 0;
            // Only a value of exactly four bytes is taken as the count.
            if (::RegQueryValueExA(key, "Dial-Up Adapter\\TotalBytesRecvd", nullptr, &type, (BYTE*)&value, &size) ==
                    ERROR_SUCCESS &&
                size == sizeof value)
                out = (int)value;
            ::RegCloseKey(key);
        }
    } else if (g_bRasCounterValid) {
        // Collect first, then the formatted value; a failure of either leaves -999.
        if (g_rasQuery.Collect()) out = (int)g_rasQuery.GetLong();
    }
    return out;
}

void CloseRasCounter()
{
    // A worker still opening the source owns it until it is done; the process ends after the
    // close in any case.
    if (::InterlockedCompareExchange(&g_rasState.bOpening, 0, 0)) return;
    // The registry source holds no query, so there is nothing to close for it.
    if (!g_bRasRegistry && g_rasQuery.IsOpen()) {
        if (g_bRasCounterValid) g_rasQuery.RemoveCounter();
        g_bRasCounterValid = false;
        g_rasQuery.Close();
    }
    ::InterlockedExchange(&g_rasState.bOpened, 0);
}

// The source's opening and first reading, away from the user-interface thread.
UINT StartRasCounterThread(LPVOID)
{
    // Publishes a first reading and its time. The pane's next rate then waits its interval from
    // now, and a good reading becomes the previous value to compare with.
    Guarded("StartRasCounterThread", [&] {
        OpenRasCounter();
        int reading = kRasFailed;
        ReadRasBytesReceived(reading);
        ::InterlockedExchange(&g_rasState.nLastReading, reading);
        if (reading >= 0) ::InterlockedExchange(&g_rasState.nLastGood, reading);
        ::InterlockedExchange64(&g_rasState.llReadTimeUs, ToMicroseconds(PerformanceSeconds()));
    });
    // Last: the pane reads the source again only once everything above is in place.
    ::InterlockedExchange(&g_rasState.bOpening, 0);
    return 0;
}

// ---- CStatusInfo -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStatusInfo, CCmdTarget)
    ON_UPDATE_COMMAND_UI(kStatusInfoPane, OnUpdateStatusInfo)
END_MESSAGE_MAP()

CStatusInfo::CStatusInfo(IStatusInfoHost& host)
    : m_clock(PerformanceSeconds),
      m_resolveHost(ResolveHostAddresses),
      m_availablePhysical(AvailablePhysicalMemory),
      m_perfReader(CNetInterfaceCounter::ReadRegistryPerfData),
      m_host(host)
{
    // bOpening is set before the thread exists, so updates in the meantime neither start a second
    // worker nor read the source. It is cleared again if the thread cannot be started, so a later
    // update tries again.
    m_startRasSource = [] {
        ::InterlockedExchange(&g_rasState.bOpening, 1);
        if (!AfxBeginThread(StartRasCounterThread, nullptr, THREAD_PRIORITY_NORMAL))
            ::InterlockedExchange(&g_rasState.bOpening, 0);
    };
    m_readRas = [] {
        int reading = kRasFailed;
        return ReadRasBytesReceived(reading);
    };
}

CStatusInfo::~CStatusInfo()
{
    // Only counters that Counter() created are non-null; the others stay null from the
    // initializer.
    for (auto*& counter : m_counters) {
        delete counter;
        counter = nullptr;
    }
}

CNetInterfaceCounter& CStatusInfo::Counter(int index)
{
    // Created on first use with the reader held by m_perfReader at that moment. The index must be
    // 0-2; the callers check it.
    if (!m_counters[index]) {
        m_counters[index] = new CNetInterfaceCounter(m_perfReader);
        m_counters[index]->SetCounterId(kCounterIds[index]);
    }
    return *m_counters[index];
}

CString CStatusInfo::FormatUptime()
{
    time_t start = m_tStartTime;
    // A start time of 0 shows 00:00:00.
    if (!start) return FormatUptimeSeconds(0);
    return FormatUptimeSeconds((LONGLONG)difftime(time(nullptr), start));
}

CString CStatusInfo::FormatLocalAddress()
{
    const double now = m_clock();
    const double age = now - m_dLocalAddressTime;
    // The cached address is looked up again after 20 s, or after 5 s while it is the loopback
    // address. For example, loopback cached at 6 and shown at 12 has age 6 > 5, so it is resolved
    // again. An empty answer is resolved again on every call.
    const double limit = m_strLocalAddress == "127.0.0.1" ? 5.0 : 20.0;
    if (m_strLocalAddress.IsEmpty() || age > limit) {
        m_strLocalAddress = LastAddressText(m_resolveHost(m_strHostName));
        m_dLocalAddressTime = now;
    }
    return m_strLocalAddress;
}

CString CStatusInfo::FormatFreeMemory()
{
    const double now = m_clock();
    // Memory is asked again at most once every 5 seconds, or whenever the text is still empty.
    if (m_strFreeMemory.IsEmpty() || now - m_dFreeMemoryTime >= 5.0) {
        m_strFreeMemory = FormatFreeMemoryText(m_availablePhysical(), m_host.GetFreeSystemResources());
        m_dFreeMemoryTime = now;
    }
    return m_strFreeMemory;
}

CString CStatusInfo::FormatInterfaceRate(int counter)
{
    if (counter < 0 || counter > 2) return CString();
    // Always the first interface (index 0). The delta is the count since this counter's previous
    // reading, in kB, not divided by the time between them.
    return FormatKilobytes(Counter(counter).GetCounterDelta(0));
}

CString CStatusInfo::FormatInterfaceTotal(int counter)
{
    if (counter < 0 || counter > 2) return CString();
    // The last value of the first interface, in megabytes.
    return FormatMegabytes((double)Counter(counter).GetLastValue(0));
}

CString CStatusInfo::FormatRasReceiveRate()
{
    RasSourceState& state = g_rasState;
    // While the worker opens the source, the pane keeps the old text and touches nothing shared.
    if (::InterlockedCompareExchange(&state.bOpening, 0, 0)) return m_strRasRate;
    const bool failed = state.nLastReading == kRasFailed;
    // Readings come every second, or every 5 seconds after a failed one, measured from the last
    // reading's time.
    const double interval = failed ? 5.0 : 1.0;
    const double now = m_clock();
    const LONGLONG readAt = ::InterlockedCompareExchange64(&state.llReadTimeUs, 0, 0);
    // The initial time of 0 makes elapsed the whole clock value, so the first update almost always
    // goes on.
    const double elapsed = now - (double)readAt / 1e6;
    if (elapsed < interval) return m_strRasRate;
    if (!state.bOpened) {
        // The first due update only starts the source; the rate comes from later updates.
        if (m_startRasSource) m_startRasSource();
        return m_strRasRate;
    }
    const int reading = m_readRas ? m_readRas() : kRasFailed;
    ::InterlockedExchange(&state.nLastReading, reading);
    ::InterlockedExchange64(&state.llReadTimeUs, ToMicroseconds(now));
    // A failed reading leaves the text as it was; so does the first good one, which has
    // nothing to be compared with.
    if (reading < 0) return m_strRasRate;
    const LONG previous = state.nLastGood;
    ::InterlockedExchange(&state.nLastGood, reading);
    // The initial -1 of nLastGood makes the first good reading only store itself.
    if (previous < 0 || elapsed <= 0) return m_strRasRate;
    // The DWORD difference keeps a count that wrapped small. For example, 100,000 and then 120,480
    // after 2 s gives 10,240 bytes per second, shown as "10.0".
    m_strRasRate = FormatKilobytes((double)(DWORD)((DWORD)reading - (DWORD)previous) / elapsed);
    return m_strRasRate;
}

StatusSample CStatusInfo::TakeSample(const CString& format, const SYSTEMTIME& now)
{
    StatusSample sample;
    sample.time = now;
    CFrameOptions& options = m_host.FrameOptions();
    // Only the fields the format uses are computed. Without S, for instance, the dial-up source is
    // never started.
    if (FormatUsesField(format, 'H')) sample.uptime = FormatUptime();
    if (FormatUsesField(format, 'I')) sample.tabs = m_host.GetTabCount();
    if (FormatUsesField(format, 'J')) sample.blocked = m_host.GetBlockedCount();
    if (FormatUsesField(format, 'K')) sample.localAddress = FormatLocalAddress();
    if (FormatUsesField(format, 'L')) sample.freeMemory = FormatFreeMemory();
    for (int c = 0; c < 3; ++c) {
        const BOOL rate = FormatUsesField(format, (char)('M' + c));
        if (rate) sample.rate[c] = FormatInterfaceRate(c);
        if (FormatUsesField(format, (char)('P' + c))) {
            // Without its rate field nothing else reads the counter: the total reads it itself
            // rather than showing the interface's bandwidth of the first reading for ever.
            if (!rate) Counter(c).RefreshLastValues();
            sample.total[c] = FormatInterfaceTotal(c);
        }
    }
    if (FormatUsesField(format, 'S')) sample.rasRate = FormatRasReceiveRate();
    // The proxy fields are copied every time, used or not; T and U test proxyOn.
    sample.proxyOn = options.m_bEnableProxy ? TRUE : FALSE;
    sample.proxyName = options.m_strCurrentProxyName;
    sample.proxyAddress = options.m_strCurrentProxy;
    return sample;
}

CString CStatusInfo::ComposeText(const CString& format, const SYSTEMTIME& now)
{
    // The format is scanned twice: once for the fields to take, once to build the text.
    return InterpretStatusFormat(format, TakeSample(format, now));
}

void CStatusInfo::ShowText(int index, const CString& text)
{
    CStatusBarWithProgress* bar = m_host.GetStatusBar();
    // No bar, no window, or an index outside the bar leaves the pane as it is.
    if (!bar || !bar->GetSafeHwnd() || index < 0 || index >= bar->GetCount()) return;
    if (text.GetLength() != m_strShown.GetLength()) {
        // The width is the length times one character's width: 12 characters at 7 pixels give 84.
        // The progress bar and tool bar are then placed again beside the new width.
        bar->SetPaneInfo(index, kStatusInfoPane, kPaneNoBorders, text.GetLength() * m_host.GetStatusCharWidth());
        bar->RepositionProgress();
        bar->RepositionToolBar();
    }
    // m_strShown is compared before it changes, so the width above is judged against the previous
    // text too.
    if (text != m_strShown) {
        m_strShown = text;
        bar->SetPaneText(index, text);
    }
}

void CStatusInfo::OnUpdateStatusInfo(CCmdUI* ui)
{
    if (!ui) return;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // Runs on each update of the pane's command UI; the pane's index comes from the CCmdUI.
    CString text = ComposeText(m_host.FrameOptions().m_strStatusDispFormat, now);
    ShowText((int)ui->m_nIndex, text);
}
