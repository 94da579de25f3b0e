// Content-filter benchmark: IsUrlBlocked per request (the tab lock included) over 100,000
// lower-cased addresses, with 100, 1,000 and 10,000 UrlFilter entries (exact addresses,
// prefixes, suffixes, substrings and patterns with two inner stars, in equal parts, plus 1 %
// as many exceptions), beside std::unordered_set<std::string>::find of the same addresses in
// a set of the same entries. Goals: within 3x of the bare lookup at 10,000 entries, and the
// 10,000 figure within 1.5x of the 100 one.
// The work per request does not grow with the list: the address is read once, each run of it
// costs one bit-table look and, where the run is filed, one slot. What grows is where those
// tables live: from a few kilobytes at 100 entries to about a megabyte at 10,000, past the
// processor's nearer caches, and far more addresses hold runs that are filed (one in twenty
// is blocked at 10,000, one in two thousand at 100). The bare set lookup beside it grows by
// the same cause, so its growth over the same lists is printed with the goal.
#include <winsock2.h>
#include "platform/Afx.h"
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>
#include "filter/Filters.h"
#include "frame/MainFrame.h"
#include "TestSupport.h"

namespace {

const int kAddresses = 100000;
const int kRuns = 5;

class Words
{
public:
    explicit Words(unsigned seed) : m_random(seed) {}
    std::string Word(int minLength, int maxLength)
    {
        int n = minLength + (int)(m_random() % (unsigned)(maxLength - minLength + 1));
        std::string s;
        for (int i = 0; i < n; ++i) s += (char)('a' + m_random() % 26);
        return s;
    }
    unsigned Next(unsigned n) { return (unsigned)(m_random() % n); }

private:
    std::mt19937 m_random;
};

struct Site
{
    std::string host;
    std::vector<std::string> folders;
};

std::string Address(Words& w, const std::vector<Site>& sites)
{
    static const char* const kinds[] = {".htm", ".gif", ".js", ".jpg", ".swf", ".css", ""};
    const Site& s = sites[w.Next((unsigned)sites.size())];
    std::string a = "http://" + s.host + "/" + s.folders[w.Next((unsigned)s.folders.size())] + "/" + w.Word(3, 10) +
                    kinds[w.Next(7)];
    if (w.Next(5) == 0) a += "?id=" + std::to_string(w.Next(100000));
    return a;
}

// One entry of each kind in turn: exact, prefix, suffix, substring, two inner stars.
std::string Entry(Words& w, const std::vector<Site>& sites, int i)
{
    const Site& s = sites[w.Next((unsigned)sites.size())];
    const std::string& folder = s.folders[w.Next((unsigned)s.folders.size())];
    switch (i % 5) {
    case 0: return Address(w, sites);
    case 1: return "http://" + s.host + "/" + folder + "/*";
    case 2: return "*/" + folder + "/" + w.Word(3, 6) + ".gif";
    case 3: return "*/" + folder + "/*";
    default: return "http://" + s.host + "/*" + folder + "*.swf";
    }
}

struct Result
{
    double filterNs;
    double setNs;
    int blocked;
};

Result Measure(int entries, const std::vector<Site>& sites, const std::vector<std::string>& addresses)
{
    CMainFrame* frame = g_pMainFrame;
    Words w(1000u + (unsigned)entries);
    frame->Filters().Lists().m_urlFilter.RemoveAll();
    frame->Filters().Lists().m_urlUnFilter.RemoveAll();
    std::unordered_set<std::string> set;
    for (int i = 0; i < entries; ++i) {
        std::string e = Entry(w, sites, i);
        frame->Filters().Lists().m_urlFilter.Add(e.c_str());
        set.insert(e);
    }
    for (int i = 0; i < entries / 100; ++i) frame->Filters().Lists().m_urlUnFilter.Add(Entry(w, sites, i).c_str());
    frame->Filters().Lists().m_bUrlFilterRebuild = 1;
    frame->Filters().RebuildUrlFilterTables();

    Result r = {1e30, 1e30, 0};
    for (int run = 0; run < kRuns; ++run) {
        int blocked = 0;
        double t0 = plenqtest::NowMs() * 1e6;
        for (const std::string& a : addresses) blocked += frame->Filters().IsUrlBlocked(a.c_str()) ? 1 : 0;
        double t1 = plenqtest::NowMs() * 1e6;
        size_t found = 0;
        for (const std::string& a : addresses) found += set.find(a) != set.end() ? 1 : 0;
        double t2 = plenqtest::NowMs() * 1e6;
        r.filterNs = std::min(r.filterNs, (t1 - t0) / addresses.size());
        r.setNs = std::min(r.setNs, (t2 - t1) / addresses.size());
        r.blocked = blocked;
        if (found == (size_t)-1) printf("\n");  // keeps the lookups
    }
    return r;
}

}  // namespace

int main()
{
    CMainFrame frame;  // the tab lock and the lists
    Words w(20261214u);
    std::vector<Site> sites(20000);
    for (Site& s : sites) {
        static const char* const tlds[] = {".com", ".net", ".cn", ".com.cn", ".org"};
        s.host = (w.Next(2) ? "www." : w.Word(2, 5) + ".") + w.Word(4, 12) + tlds[w.Next(5)];
        for (int i = 0; i < 4; ++i) s.folders.push_back(w.Word(3, 9));
    }
    std::vector<std::string> addresses;
    addresses.reserve(kAddresses);
    for (int i = 0; i < kAddresses; ++i) addresses.push_back(Address(w, sites));

    printf("Content filter: IsUrlBlocked per request over %d addresses (ns, lock included)\n", kAddresses);
    printf("%8s %14s %18s %8s %10s\n", "entries", "IsUrlBlocked", "unordered_set", "ratio", "blocked");
    double first = 0, last = 0, lastRatio = 0, setFirst = 0, setLast = 0;
    for (int entries : {100, 1000, 10000}) {
        Result r = Measure(entries, sites, addresses);
        double ratio = r.filterNs / r.setNs;
        printf("%8d %14.1f %18.1f %8.2f %10d\n", entries, r.filterNs, r.setNs, ratio, r.blocked);
        if (entries == 100) first = r.filterNs, setFirst = r.setNs;
        last = r.filterNs;
        setLast = r.setNs;
        lastRatio = ratio;
    }
    printf("Goal: within 3x of the bare lookup at 10,000 entries: %.2fx (%s)\n", lastRatio,
           lastRatio <= 3.0 ? "met" : "missed");
    printf("Goal: 10,000 entries within 1.5x of 100: %.2fx (%s); the bare lookup grows %.2fx over the same lists\n",
           last / first, last / first <= 1.5 ? "met" : "missed", setLast / setFirst);
    return 0;
}
