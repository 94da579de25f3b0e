// The status bar's information pane: the format's fields, the byte counters over a synthetic
// block of performance data, the caches on a test clock, and the pane on a real status bar.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <winperf.h>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "common/Language.h"
#include "common/Options.h"
#include "controls/StatusBarWithProgress.h"
#include "statuspane/StatusInfo.h"
#include "TestSupport.h"
#include "NullSeam.h"

using plenqtest::PumpMessages;

namespace {

// Builds a SYSTEMTIME from its calendar fields, with milliseconds left at zero. The round trip
// through FILETIME at its end is what fills the weekday that the format's G field turns into text.
SYSTEMTIME Time(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME t = {};
    t.wYear = (WORD)year;
    t.wMonth = (WORD)month;
    t.wDay = (WORD)day;
    t.wHour = (WORD)hour;
    t.wMinute = (WORD)minute;
    t.wSecond = (WORD)second;
    // The day of the week as the system computes it.
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    FileTimeToSystemTime(&f, &t);
    return t;
}

// The fixture points the resource handle at the program's resources and clears g_bLangLoaded for
// each test. TearDown puts both back, so later tests see the state they had before.
class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, plenqtest::ProgramResources());
        // Both old values are saved before being replaced, so TearDown can restore them.
        m_old = AfxGetResourceHandle();
        AfxSetResourceHandle(plenqtest::ProgramResources());
        m_oldLang = g_bLangLoaded;
        g_bLangLoaded = 0;
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_old);
        g_bLangLoaded = m_oldLang;
    }
    HINSTANCE m_old = nullptr;
    int m_oldLang = 0;
};

// ---- The format ---------------------------------------------------------------------------

typedef ResourcesTest InterpretTest;

TEST_F(InterpretTest, FieldsOfTheFormat)
{
    StatusSample base;
    base.time = Time(2024, 3, 5, 9, 5, 7);
    base.blocked = 3;
    base.tabs = 12;
    // With -1 as the resource figure this gives the megabyte text rather than a percentage.
    base.freeMemory = FormatFreeMemoryText(512ull << 20, -1);
    base.uptime = FormatUptimeSeconds(90061);
    base.proxyName = "Home";
    base.proxyAddress = "10.0.0.1:8080";
    StatusSample proxyOn = base;
    proxyOn.proxyOn = TRUE;
    // A double-byte character whose trail byte is a capital letter ("丄" is 0x81 'A').
    const char* wide = "丄";
    ASSERT_EQ('A', wide[1]);
    const struct
    {
        const char* format;
        const StatusSample* sample;
        const char* expected;
    } cases[] = {
        {"L_J_D:E:F", &base, "512M_3_09:05:07"},
        {"A-B-C G", &base, "2024-3-5 星期二"},
        {"abc-VWXYZ", &base, "abc-"},
        {"[T|U]", &base, "[|]"},
        {"[T|U]", &proxyOn, "[Home|10.0.0.1:8080]"},
        {"H I", &base, "01:01:01 12"},
        {"丄D", &base, "丄09"},
        {"", &base, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, std::string(InterpretStatusFormat(c.format, *c.sample))) << c.format;
}

// From the cases, the uptime wraps at a whole day, so 25 hours shows "01:00:00". The kilobyte text
// is bytes / 1024 in at least four characters with about three significant digits: 153600 gives "
// 150", padded, while 5120 kB shows all four digits. The megabyte text is bytes / 1048576 with an
// 'M' and no padding: 51200 bytes is 0.049, shown rounded as "0.05M".
TEST(StatusFieldTexts, NumbersAsThePaneShowsThem)
{
    EXPECT_EQ("00:00:00", std::string(FormatUptimeSeconds(0)));
    EXPECT_EQ("01:00:00", std::string(FormatUptimeSeconds(25 * 3600)));
    EXPECT_EQ("23:59:59", std::string(FormatUptimeSeconds(86399)));
    const struct
    {
        double bytes;
        const char* kilo;
        const char* mega;
    } cases[] = {
        {0, "0.00", "0.00M"},
        {5120, "5.00", "0.00M"},
        {51200, "50.0", "0.05M"},
        {153600, " 150", "0.15M"},
        {5.0 * 1048576, "5120", "5.00M"},
        {50.0 * 1048576, "51200", "50.0M"},
        {150.0 * 1048576, "153600", "150M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kilo, std::string(FormatKilobytes(c.bytes))) << c.bytes;
        EXPECT_EQ(c.mega, std::string(FormatMegabytes(c.bytes))) << c.bytes;
    }
    // Above 4 GiB free the count does not wrap; Windows 9x shows its free resources instead.
    EXPECT_EQ("6144M", std::string(FormatFreeMemoryText(6ull << 30, -1)));
    EXPECT_EQ("37%", std::string(FormatFreeMemoryText(6ull << 30, 37)));
    // Copying the octets into a DWORD keeps their memory order whatever the byte order.
    // LastAddressText shows the last address of the list as a dotted quad, and an empty list gives
    // empty text.
    BYTE a[4] = {192, 168, 1, 20}, b[4] = {10, 0, 0, 7};
    DWORD first, second;
    memcpy(&first, a, 4);
    memcpy(&second, b, 4);
    EXPECT_EQ("10.0.0.7", std::string(LastAddressText({first, second})));
    EXPECT_EQ("", std::string(LastAddressText({})));
}

// ---- The performance data -------------------------------------------------------------------

// A PERF_DATA_BLOCK with one object (index objectIndex) whose counters (name index -> value of
// each instance) hold one DWORD per instance, the instances named as given; an object of another
// index comes first so that the walk has to step over it.
std::vector<BYTE> PerfBlock(const std::vector<std::wstring>& names, const std::map<DWORD, std::vector<DWORD>>& counters,
                            DWORD objectIndex = 510)
{
    // Appends the raw bytes of any plain structure or buffer to the block being built.
    auto put = [](std::vector<BYTE>& out, const void* p, size_t n) {
        const BYTE* b = (const BYTE*)p;
        out.insert(out.end(), b, b + n);
    };
    // One object is built in this order: its header, one counter definition per map entry in
    // ascending name-index order (the map's order), then, per instance, its definition, its padded
    // wide name, a counter block and the values.
    auto object = [&](DWORD index) {
        std::vector<BYTE> defs;
        // Counter offsets count from the start of the instance's counter block, past its
        // ByteLength DWORD. With four counters the offsets are 4, 8, 12 and 16, and the block
        // length is 20.
        DWORD offset = sizeof(PERF_COUNTER_BLOCK);
        for (const auto& c : counters) {
            PERF_COUNTER_DEFINITION d = {};
            d.ByteLength = sizeof d;
            d.CounterNameTitleIndex = c.first;
            d.CounterSize = 4;
            d.CounterOffset = offset;
            offset += 4;
            put(defs, &d, sizeof d);
        }
        const DWORD blockLength = offset;
        std::vector<BYTE> instances;
        for (size_t i = 0; i < names.size(); ++i) {
            PERF_INSTANCE_DEFINITION inst = {};
            // The length includes the terminator, and the name is padded to a multiple of 8. For
            // example, "Loopback" is 9 wide characters, 18 bytes, padded to 24.
            const DWORD nameBytes = (DWORD)((names[i].size() + 1) * sizeof(wchar_t));
            DWORD padded = (nameBytes + 7) & ~7u;
            inst.ByteLength = (DWORD)sizeof inst + padded;
            inst.NameOffset = sizeof inst;
            inst.NameLength = nameBytes;
            inst.UniqueID = PERF_NO_UNIQUE_ID;
            put(instances, &inst, sizeof inst);
            std::vector<BYTE> name(padded, 0);
            memcpy(name.data(), names[i].c_str(), nameBytes);
            put(instances, name.data(), name.size());
            PERF_COUNTER_BLOCK block = {};
            block.ByteLength = blockLength;
            put(instances, &block, sizeof block);
            // Each counter's vector needs at least one value per name, because it is indexed by
            // instance number.
            for (const auto& c : counters) put(instances, &c.second[i], 4);
        }
        PERF_OBJECT_TYPE o = {};
        o.HeaderLength = sizeof o;
        // DefinitionLength puts the first instance right after the definitions. TotalByteLength is
        // what lets a walker step from this object to the next one.
        o.DefinitionLength = (DWORD)(sizeof o + defs.size());
        o.TotalByteLength = (DWORD)(o.DefinitionLength + instances.size());
        o.ObjectNameTitleIndex = index;
        o.NumCounters = (DWORD)counters.size();
        o.NumInstances = (LONG)names.size();
        std::vector<BYTE> out;
        put(out, &o, sizeof o);
        put(out, defs.data(), defs.size());
        put(out, instances.data(), instances.size());
        return out;
    };
    // The decoy object carries the same names and counters, so only its index tells it apart from
    // the wanted one.
    std::vector<BYTE> other = object(238), wanted = object(objectIndex);
    PERF_DATA_BLOCK block = {};
    // The signature is four wide characters, eight bytes, with no terminator.
    memcpy(block.Signature, L"PERF", 8);
    block.HeaderLength = sizeof block;
    block.NumObjectTypes = 2;
    block.TotalByteLength = (DWORD)(sizeof block + other.size() + wanted.size());
    std::vector<BYTE> out;
    put(out, &block, sizeof block);
    put(out, other.data(), other.size());
    put(out, wanted.data(), wanted.size());
    return out;
}

// ParsePerfCounter yields one name and value per instance, in listed order. It gives false when
// the object index or the counter index is not in the block.
TEST(PerfData, TwoInterfacesWithTheirNamesAndValues)
{
    std::vector<BYTE> data = PerfBlock({L"Loopback", L"Ethernet 网卡"},
                                       {{264, {11, 21}}, {506, {12, 22}}, {388, {13, 23}}, {520, {100, 1000}}});
    std::vector<PerfInstanceValue> values;
    ASSERT_TRUE(ParsePerfCounter(data.data(), data.size(), 510, 506, values));
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ("Loopback", std::string(values[0].name));
    EXPECT_EQ("Ethernet 网卡", std::string(values[1].name));
    EXPECT_EQ(12u, values[0].value);
    EXPECT_EQ(22u, values[1].value);
    // No such counter, no such object.
    EXPECT_FALSE(ParsePerfCounter(data.data(), data.size(), 510, 999, values));
    EXPECT_FALSE(ParsePerfCounter(data.data(), data.size(), 511, 506, values));

    // The constructor reads once through the given reader. Before any SetCounterId, the recorded
    // values are those of counter 520, so the second instance holds 1000 in both the first and
    // last values after that single reading.
    CNetInterfaceCounter counter([&](std::vector<BYTE>& out) {
        out = data;
        return TRUE;
    });
    ASSERT_EQ(2u, counter.m_names.size());
    EXPECT_EQ("Ethernet 网卡", std::string(counter.m_names[1]));
    EXPECT_EQ(1000u, counter.m_firstValues[1]);
    EXPECT_EQ(1000u, counter.m_lastValues[1]);
}

// Every prefix of the block, from zero bytes up, is parsed. The result is ignored, and only a
// bounded instance count is required.
TEST(PerfData, CutOrBrokenBlocksReadNothingOutsideThemselves)
{
    std::vector<BYTE> data = PerfBlock({L"Loopback", L"Ethernet"}, {{264, {11, 21}}, {520, {1, 2}}});
    std::vector<PerfInstanceValue> values;
    for (size_t size = 0; size < data.size(); ++size) {
        // Each cut copy lives in a buffer of exactly its size, so a read past it is a fault the
        // heap checks of the run see.
        std::unique_ptr<BYTE[]> cut(new BYTE[size ? size : 1]);
        memcpy(cut.get(), data.data(), size);
        ParsePerfCounter(cut.get(), size, 510, 264, values);
        EXPECT_LE(values.size(), 2u);
    }
    // An instance whose length points far beyond the block.
    std::vector<BYTE> broken = data;
    // These steps walk to the second object's first instance: past the data block header and the
    // first object's TotalByteLength, then past the second object's definitions.
    size_t at = sizeof(PERF_DATA_BLOCK);
    PERF_OBJECT_TYPE first;
    memcpy(&first, &broken[at], sizeof first);
    at += first.TotalByteLength;
    PERF_OBJECT_TYPE second;
    memcpy(&second, &broken[at], sizeof second);
    PERF_INSTANCE_DEFINITION inst;
    memcpy(&inst, &broken[at + second.DefinitionLength], sizeof inst);
    inst.ByteLength = 0x7FFFFFF0;
    memcpy(&broken[at + second.DefinitionLength], &inst, sizeof inst);
    // The object and counter are still found, so the result is true. The instance whose length
    // runs past the block contributes nothing.
    EXPECT_TRUE(ParsePerfCounter(broken.data(), broken.size(), 510, 264, values));
    EXPECT_TRUE(values.empty());
}

// The counters of one interface "Ethernet" after a loopback interface that counts too.
class CounterFeed
{
public:
    // The next values of counters 264, 506 and 388 of the Ethernet interface.
    void Push(DWORD received, DWORD sent, DWORD total) { m_next.push_back({received, sent, total}); }
    // Each read takes the next pushed triple if there is one, and otherwise repeats the last.
    // Counter 520 stays fixed, large for Ethernet and zero for loopback.
    BOOL Read(std::vector<BYTE>& out)
    {
        if (!m_next.empty()) {
            m_current = m_next.front();
            m_next.pop_front();
        }
        // The loopback values grow on every read, so their deltas are never zero.
        ++m_loopback;
        // The chosen interface is the first one listed: the loopback one goes behind it.
        out = PerfBlock({L"Ethernet", L"Loopback"}, {{264, {m_current[0], m_loopback * 7}},
                                                     {506, {m_current[1], m_loopback * 9}},
                                                     {388, {m_current[2], m_loopback * 11}},
                                                     {520, {100000000, 0}}});
        return TRUE;
    }

private:
    std::deque<std::vector<DWORD>> m_next;
    std::vector<DWORD> m_current{0, 0, 0};
    DWORD m_loopback = 0;
};

// The null seam supplies the host's other members. The character width of 7 is what pane widths
// are multiplied by, and -1 keeps the free-memory text in megabytes.
class TestHost : public plenqtest::CNullSeam<IStatusInfoHost>
{
public:
    CFrameOptions& FrameOptions() override { return options; }
    int GetTabCount() override { return tabs; }
    int GetBlockedCount() override { return blocked; }
    CStatusBarWithProgress* GetStatusBar() override { return bar; }
    int GetStatusCharWidth() override { return 7; }
    int GetFreeSystemResources() override { return -1; }

    CFrameOptions options;
    int tabs = 0;
    int blocked = 0;
    CStatusBarWithProgress* bar = nullptr;
};

// Only the first value of each triple changes, so the rates come from it. The first two pushed
// readings are equal, which gives 0.00. After that, deltas of 5120, 51200 and 153600 bytes give
// 5.00, 50.0 and " 150", exactly the kilobyte texts of those byte counts.
TEST(InterfaceCounters, RatesAreDeltasOfTheirOwnCounterInKilobytes)
{
    TestHost host;
    CStatusInfo info(host);
    CounterFeed feed;
    info.m_perfReader = [&](std::vector<BYTE>& out) { return feed.Read(out); };
    // The construction reads once; then every rate reads once.
    const DWORD start = 1000000;
    feed.Push(start, 5, 5);
    feed.Push(start, 5, 5);
    feed.Push(start + 5120, 5, 5);
    feed.Push(start + 5120 + 51200, 5, 5);
    feed.Push(start + 5120 + 51200 + 153600, 5, 5);
    EXPECT_EQ("0.00", std::string(info.FormatInterfaceRate(0))) << "nothing to compare the first reading with";
    EXPECT_EQ("5.00", std::string(info.FormatInterfaceRate(0)));
    EXPECT_EQ("50.0", std::string(info.FormatInterfaceRate(0)));
    EXPECT_EQ(" 150", std::string(info.FormatInterfaceRate(0)));
}

// The first delta after SetCounterId is zero, even though the reading rose from 0. The DWORD
// difference from 0xFFFFF000 to 0x1000 is 0x2000, which is 8192 bytes or 8.00 kB, not a huge
// negative jump.
TEST(InterfaceCounters, AWrappedCounterGivesTheSmallTrueDelta)
{
    CounterFeed feed;
    CNetInterfaceCounter counter([&](std::vector<BYTE>& out) { return feed.Read(out); });
    counter.SetCounterId(264);
    feed.Push(0xFFFFF000, 0, 0);
    EXPECT_EQ(0.0, counter.GetCounterDelta(0));
    feed.Push(0x1000, 0, 0);
    EXPECT_EQ("8.00", std::string(FormatKilobytes(counter.GetCounterDelta(0))));
    // Another interface index starts again from nothing.
    EXPECT_EQ(0.0, counter.GetCounterDelta(1));
    // An index past the two instances gives zero rather than failing.
    EXPECT_EQ(0.0, counter.GetCounterDelta(7)) << "no such interface";
}

// 5, 50 and 150 MiB come out as 5.00M, 50.0M and 150M, and the slashes of the format are copied
// between them.
TEST(InterfaceCounters, TotalsOfEachCounterInMegabytes)
{
    TestHost host;
    CStatusInfo info(host);
    CounterFeed feed;
    info.m_perfReader = [&](std::vector<BYTE>& out) { return feed.Read(out); };
    feed.Push(5u << 20, 50u << 20, 150u << 20);
    SYSTEMTIME now = Time(2024, 3, 5, 9, 5, 7);
    EXPECT_EQ("5.00M/50.0M/150M", std::string(info.ComposeText("P/Q/R", now)));
}

// ---- The caches ---------------------------------------------------------------------------------

TEST(StatusCaches, AddressMemoryAndDialUpKeepTheirTexts)
{
    // The clock is fed by hand, so cache expiry depends only on `now`. A loopback address is kept
    // for 5 s and resolved again only when more than 5 s have passed. A real address is kept for
    // 20 s. That makes three resolves in all: one at the start and one each at 5.5 s and 20.5 s.
    TestHost host;
    CStatusInfo info(host);
    double now = 1000;
    info.m_clock = [&] { return now; };
    int resolves = 0;
    std::vector<DWORD> answer;
    auto address = [](BYTE a, BYTE b, BYTE c, BYTE d) {
        BYTE bytes[4] = {a, b, c, d};
        DWORD v;
        memcpy(&v, bytes, 4);
        return v;
    };
    answer = {address(127, 0, 0, 1)};
    info.m_resolveHost = [&](const CString&) {
        ++resolves;
        return answer;
    };
    EXPECT_EQ("127.0.0.1", std::string(info.FormatLocalAddress()));
    answer = {address(192, 168, 0, 9)};
    now += 5;
    EXPECT_EQ("127.0.0.1", std::string(info.FormatLocalAddress())) << "5 s are not more than 5 s";
    now += 0.5;
    EXPECT_EQ("192.168.0.9", std::string(info.FormatLocalAddress()));
    answer = {address(192, 168, 0, 10)};
    now += 20;
    EXPECT_EQ("192.168.0.9", std::string(info.FormatLocalAddress())) << "a real address is kept 20 s";
    now += 0.5;
    EXPECT_EQ("192.168.0.10", std::string(info.FormatLocalAddress()));
    EXPECT_EQ(3, resolves);

    // The free-memory text is kept below 5 s and read again at 5 s.
    ULONGLONG free = 512ull << 20;
    info.m_availablePhysical = [&] { return free; };
    EXPECT_EQ("512M", std::string(info.FormatFreeMemory()));
    free = 100ull << 20;
    now += 4.9;
    EXPECT_EQ("512M", std::string(info.FormatFreeMemory()));
    now += 0.1;
    EXPECT_EQ("100M", std::string(info.FormatFreeMemory()));
}

// RasSource() is shared state, so every field is reset here and closed again at the end, keeping
// other tests unaffected. The first call starts the source once and shows nothing. No reading is
// taken within a second of the first one. After 2 s, 20480 bytes more gives 10240 a second, shown
// as 10.0.
TEST(StatusCaches, DialUpRateWaitsForTheSourceAndKeepsItsTextOnFailure)
{
    TestHost host;
    CStatusInfo info(host);
    double now = 50;
    info.m_clock = [&] { return now; };
    RasSourceState& state = RasSource();
    state.bOpened = 0;
    state.bOpening = 0;
    state.nLastReading = -999;
    state.nLastGood = -1;
    state.llReadTimeUs = 0;
    int starts = 0;
    // The worker's part, done at once: the first reading 10000 at this moment.
    info.m_startRasSource = [&] {
        ++starts;
        state.bOpened = 1;
        state.nLastReading = 10000;
        state.nLastGood = 10000;
        // The read time is kept in microseconds of the test clock.
        state.llReadTimeUs = (LONGLONG)(now * 1e6);
    };
    int reading = 0;
    int reads = 0;
    info.m_readRas = [&] {
        ++reads;
        return reading;
    };
    EXPECT_EQ("", std::string(info.FormatRasReceiveRate()));
    EXPECT_EQ(1, starts);
    now += 0.5;
    EXPECT_EQ("", std::string(info.FormatRasReceiveRate())) << "less than a second since the first reading";
    EXPECT_EQ(0, reads);
    now += 1.5;  // 2 s after the first reading: 20480 bytes more is 10 kB a second
    reading = 10000 + 20480;
    EXPECT_EQ("10.0", std::string(info.FormatRasReceiveRate()));
    // A failed reading leaves the text and waits 5 s for the next one.
    now += 1;
    reading = -999;
    EXPECT_EQ("10.0", std::string(info.FormatRasReceiveRate()));
    EXPECT_EQ(2, reads);
    now += 4;
    // This reading is 10240 bytes past the last good one. Divided by 5 s that is 2048 a second, so
    // the text becomes 2.00.
    reading = 10000 + 20480 + 5 * 2048;
    EXPECT_EQ("10.0", std::string(info.FormatRasReceiveRate())) << "4 s after a failure is too early";
    EXPECT_EQ(2, reads);
    now += 1;
    EXPECT_EQ("2.00", std::string(info.FormatRasReceiveRate())) << "from the last good reading, over 5 s";
    // While the source is being opened the pane keeps its text.
    state.bOpening = 1;
    // While the source is opening no reading is taken, so the count of reads stays at 3.
    now += 10;
    EXPECT_EQ("2.00", std::string(info.FormatRasReceiveRate()));
    EXPECT_EQ(3, reads);
    state.bOpening = 0;
    state.bOpened = 0;
}

// ---- The pane ------------------------------------------------------------------------------------

class PaneHost : public CWnd
{
public:
    // A visible popup window to parent the status bar; it clips its children.
    PaneHost()
    {
        const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        CreateEx(WS_EX_TOOLWINDOW, cls, "status info test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 200,
                 nullptr, nullptr);
    }
};

// ShowText sets the pane width to the text's length times the host's character width: 8 × 7 = 56
// for the time, and 4 × 7 = 28 for "[42]". A width change also leaves the style at 256, which is
// SBPS_NOBORDERS alone. When the length is unchanged, the style set by hand survives, which shows
// the pane info was not touched.
TEST(StatusPane, WidthFollowsTheLengthAndTheTextIsSetOnlyWhenItChanges)
{
    OleInitialize(nullptr);
    PaneHost window;
    ASSERT_NE(nullptr, window.GetSafeHwnd());
    CStatusBarWithProgress bar;
    ASSERT_TRUE(bar.Create(&window, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    static const UINT panes[] = {ID_SEPARATOR, 59144, 59145, 59152};
    bar.SetIndicators(panes, 4);
    bar.SetPaneInfo(3, 59152, SBPS_NOBORDERS | SBPS_POPOUT, 60);
    TestHost host;
    host.bar = &bar;
    CStatusInfo info(host);

    info.ShowText(3, "12:00:01");
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(3, id, style, width);
    EXPECT_EQ(59152u, id);
    EXPECT_EQ(256u, style);
    EXPECT_EQ(8 * 7, width);
    EXPECT_EQ("12:00:01", std::string(bar.GetPaneText(3)));

    // Same length: the width is not touched (a changed style would show it).
    bar.SetPaneInfo(3, 59152, SBPS_POPOUT, 10);
    info.ShowText(3, "12:00:02");
    bar.GetPaneInfo(3, id, style, width);
    EXPECT_EQ((UINT)SBPS_POPOUT, style);
    EXPECT_EQ("12:00:02", std::string(bar.GetPaneText(3)));
    // Same text: not set again.
    bar.SetPaneText(3, "changed behind its back");
    info.ShowText(3, "12:00:02");
    EXPECT_EQ("changed behind its back", std::string(bar.GetPaneText(3)));

    // The update handler runs the frame's format through the pane's route.
    host.options.m_strStatusDispFormat = "[J]";
    host.blocked = 42;
    CCmdUI ui;
    ui.m_nID = 59152;
    ui.m_nIndex = 3;
    EXPECT_FALSE(info.OnCmdMsg(59152, (int)CN_UPDATE_COMMAND_UI, AFX_CMD_PROBE, nullptr));  // no CCmdUI to update
    // With a CCmdUI for the pane, the handler takes the message. It runs the host's format "[J]"
    // with the host's blocked count, so the pane shows "[42]" and its width follows.
    EXPECT_TRUE(info.OnCmdMsg(59152, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ("[42]", std::string(bar.GetPaneText(3)));
    bar.GetPaneInfo(3, id, style, width);
    EXPECT_EQ(4 * 7, width);
    // The bar is destroyed while its parent window still exists.
    bar.DestroyWindow();
}

}  // namespace
