// The information pane of the status bar (pane 3, id 59152): a line built from the user's
// format (StatusDispFormat) with the date and time, the time since start, counts, the local
// address, free memory, the byte counters of the first network interface, the dial-up receive
// rate and the proxy in use. The frame owns one CStatusInfo; it reaches the window only through
// IStatusInfoHost (which extends the frame seam).
#pragma once
#include "platform/Afx.h"
#include <ctime>
#include "common/FrameSeam.h"
#include <functional>
#include <string>
#include <vector>

struct CFrameOptions;
class CStatusBarWithProgress;

// What the pane asks of the main window beyond the frame seam, whose options hold
// StatusDispFormat, the start time, the host name and the proxy switch, name and address, and
// which hands out the status bar (null without one).
class IStatusInfoHost : public IFrameSeam
{
public:
    virtual int GetTabCount() = 0;
    virtual int GetBlockedCount() = 0;
    // The width of one character of the status bar's font.
    virtual int GetStatusCharWidth() = 0;
    // The free system resources in percent where Windows 9x offers them; -1 elsewhere.
    virtual int GetFreeSystemResources() = 0;

protected:
    ~IStatusInfoHost() = default;
};

// What one moment of the pane shows, field by field; InterpretStatusFormat puts it together.
struct StatusSample
{
    SYSTEMTIME time = {};     // A-F, and G through its day of the week
    CString uptime;           // H
    int tabs = 0;             // I
    int blocked = 0;          // J
    CString localAddress;     // K
    CString freeMemory;       // L
    CString rate[3];          // M, N, O
    CString total[3];         // P, Q, R
    CString rasRate;          // S
    BOOL proxyOn = FALSE;     // T and U only while set
    CString proxyName;        // T
    CString proxyAddress;     // U
};

// The pane's text: every capital letter A-Z of the format is its field (V to Z nothing),
// everything else is copied; double-byte characters are copied whole.
CString InterpretStatusFormat(const CString& format, const StatusSample& sample);
// TRUE when the format uses the field letter (its double-byte characters skipped).
BOOL FormatUsesField(const CString& format, char letter);

// The field texts, without clocks or system calls.
CString FormatUptimeSeconds(LONGLONG seconds);          // "%02d:%02d:%02d", hours modulo 24
CString FormatKilobytes(double bytes);                  // "%.2f", "%.1f" or "%4.0f" of kB
CString FormatMegabytes(double bytes);                  // "%.2fM", "%.1fM" or "%.0fM" of MB
CString FormatFreeMemoryText(ULONGLONG availableBytes, int freeResources);  // "512M" or "37%"
// The addresses of a host's answer: the text of the last one ("%u.%u.%u.%u").
CString LastAddressText(const std::vector<DWORD>& addressesInNetworkOrder);

// The byte counters of the network interfaces in the system's performance data (object 510).
class CNetInterfaceCounter
{
public:
    // Fills the buffer with the performance data of object "510"; FALSE when it cannot.
    typedef std::function<BOOL(std::vector<BYTE>& data)> PerfReader;
    // The reader of the registry's performance data.
    static BOOL ReadRegistryPerfData(std::vector<BYTE>& data);

    explicit CNetInterfaceCounter(PerfReader reader = ReadRegistryPerfData);
    virtual ~CNetInterfaceCounter() {}

    void SetCounterId(DWORD id) { m_dwCounterId = id; }
    // The names and the values of the bandwidth counter (520) of every interface.
    void ReadInterfaces();
    // The count of the counter since the previous call for the same interface (0 at the first
    // and when the interface is gone); 1.0 when the data holds no such counter.
    double GetCounterDelta(int index);
    // The value stored by the last reading (one reading first when it is 0).
    DWORD GetLastValue(int index);
    // Reads the counter's value of every interface into the last values, leaving the rate's
    // previous reading alone.
    void RefreshLastValues();

    std::vector<CString> m_names;
    std::vector<DWORD> m_firstValues;
    std::vector<DWORD> m_lastValues;

private:
    PerfReader m_reader;
    DWORD m_dwCounterId = 388;
    DWORD m_dwLastValue = 0;  // of the interface m_nLastIndex
    int m_nLastIndex = -1;
};

// One instance of a counter in the performance data: the instance's name and its value.
struct PerfInstanceValue
{
    CString name;
    DWORD value = 0;
};
// Walks a PERF_DATA_BLOCK: for every object whose name index is objectIndex, the value of the
// counter counterIndex for every instance. FALSE when no such object holds that counter; a
// block cut short or pointing outside itself gives what was read up to there.
BOOL ParsePerfCounter(const BYTE* data, size_t size, DWORD objectIndex, DWORD counterIndex,
                      std::vector<PerfInstanceValue>& out);

// The dial-up receive counter: "\RAS Total\Bytes Received" through pdh.dll (loaded by name),
// or the Windows 9x registry statistics.
void OpenRasCounter();
// The count received; -999 when it cannot be read. The return value is the same number.
int ReadRasBytesReceived(int& out);
void CloseRasCounter();
UINT StartRasCounterThread(LPVOID);

class CStatusInfo : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CStatusInfo(IStatusInfoHost& host);
    ~CStatusInfo() override;

    // The update of the information pane, in the part's message map.
    afx_msg void OnUpdateStatusInfo(CCmdUI* ui);

    // The fields the format uses at the moment now.
    StatusSample TakeSample(const CString& format, const SYSTEMTIME& now);
    // The pane's text for the format at the moment now.
    CString ComposeText(const CString& format, const SYSTEMTIME& now);
    // Sets the pane (index) to the text: its width when the length changed, its text when the
    // text changed.
    void ShowText(int index, const CString& text);

    CString FormatUptime();
    CString FormatLocalAddress();
    CString FormatFreeMemory();
    CString FormatInterfaceRate(int counter);
    CString FormatInterfaceTotal(int counter);
    CString FormatRasReceiveRate();

    // Seams (the real system by default): a clock in seconds, the host's addresses, the free
    // physical memory, the performance data of the counters made after it is set, the dial-up
    // source's start (run on a worker by default) and reading.
    std::function<double()> m_clock;
    std::function<std::vector<DWORD>(const CString& host)> m_resolveHost;
    std::function<ULONGLONG()> m_availablePhysical;
    CNetInterfaceCounter::PerfReader m_perfReader;
    std::function<void()> m_startRasSource;
    std::function<int()> m_readRas;

    CString m_strShown;  // the pane's text as last set
    time_t m_tStartTime = 0;  // when the deferred start ran: the uptime counts from it
    CString m_strHostName;    // the computer's host name, whose address the pane shows

private:
    CNetInterfaceCounter& Counter(int index);

    IStatusInfoHost& m_host;
    CNetInterfaceCounter* m_counters[3] = {};
    CString m_strLocalAddress;
    double m_dLocalAddressTime = 0;
    CString m_strFreeMemory;
    double m_dFreeMemoryTime = 0;
    CString m_strRasRate;
};

// The dial-up source shared by the pane and its worker (exposed for tests).
struct RasSourceState
{
    // The last reading (-999 failed), its time in microseconds of the pane's clock, the last
    // good reading; the worker publishes them before it clears the opening flag.
    volatile LONG nLastReading;
    volatile LONG nLastGood;
    volatile LONGLONG llReadTimeUs;
    volatile LONG bOpened;
    volatile LONG bOpening;
};
RasSourceState& RasSource();
