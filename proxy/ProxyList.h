// The proxy lists: categories of proxy servers, web proxies and translation proxies, kept in
// "Proxy.ini" (one section a category: "Proxy", "Proxy1", "Proxy2" ...).
//
// Every text that enters a list passes one gate (CleanProxyText): no control characters, at
// most kMaxProxyText bytes; a speed outside 0-5 becomes 3. A CR inside a value would start a
// section of its own in the file and take every list with it at the next start.
#pragma once
#include "platform/Afx.h"
#include <string>
#include <utility>
#include <vector>

// The longest value the file keeps (its values are read into 1024 bytes).
const int kMaxProxyText = 1023;
const int kDefaultProxySpeed = 3;

// Menu limits: the proxy-server items take 25600 + n (n below 512, 26112 is the first group
// member), the translation items 4352 + i and the web items 4608 + i (i below 256).
const int kMaxProxyServerItems = 512;
const int kMaxWebProxyItems = 256;

// A text as the list keeps it: control characters removed. FALSE (out untouched) when the
// cleaned text is longer than kMaxProxyText bytes.
BOOL CleanProxyText(const CString& text, CString& out);
// 0-5 stay, anything else is 3.
int ClampProxySpeed(int speed);

// One proxy.
class CProxyEntry
{
public:
    virtual ~CProxyEntry() {}
    int m_nId = -1;          // index among the proxy-server menu items, -1 until a menu is built
    CString m_strAlias;      // an alias beginning with "--" makes the entry a separator
    CString m_strAddress;    // host:port or scheme=host:port; a URL template for web proxies
    int m_nSpeed = kDefaultProxySpeed;  // 0-5, string 769 + speed
    int m_nUpdateInterval = 80;         // UpdateIntevel of the section; kept only
    int m_nTestPort = 80;               // TestPort of the section; kept only

    BOOL IsSeparator() const { return m_strAlias.Left(2) == "--"; }
};

// One category, one section of the file.
class CProxyCategory
{
public:
    CProxyCategory() {}
    ~CProxyCategory() { RemoveAllEntries(); }
    CProxyCategory(const CProxyCategory&) = delete;
    CProxyCategory& operator=(const CProxyCategory&) = delete;

    CArray<CProxyEntry*> m_entries;  // owned
    CString m_strProxyByPass;
    CString m_strCategoryName;
    int m_nProxyType = 0;     // 0 proxy servers, 1 web or translation proxies
    int m_bTranslation = 0;   // with ProxyType 1: translation proxies
    int m_nUpdateInterval = 10;
    int m_nSpare = 0;
    int m_bFixedItem = 0;

    BOOL IsProxyServers() const { return !m_nProxyType && !m_bTranslation; }
    int GetCount() const { return (int)m_entries.GetSize(); }
    CProxyEntry* GetEntry(int i) const { return i >= 0 && i < GetCount() ? m_entries[i] : nullptr; }
    // Index of the first entry with that address; -1 when none.
    int FindEntry(const CString& address) const;
    // Appends an entry whose texts passed CleanProxyText already (the speed is clamped).
    CProxyEntry* AppendCleanEntry(CString&& address, CString&& alias, int speed);
    // Appends a new entry (texts through CleanProxyText, speed clamped); null when a text is
    // refused.
    CProxyEntry* AddEntry(const CString& address, const CString& alias, int speed);
    // The same at a position (clamped to the list); null when a text is refused.
    CProxyEntry* InsertEntry(int index, const CString& address, const CString& alias, int speed);
    void DeleteEntry(int index);
    void RemoveAllEntries();
    // Copies fields and entries (as new objects) of another category.
    void CopyFrom(const CProxyCategory& other);
};

// The whole list: one instance in the program, copies in the Set Proxy dialog.
class CProxyList
{
public:
    CProxyList() {}
    ~CProxyList() { RemoveAll(); }
    CProxyList(const CProxyList&) = delete;
    CProxyList& operator=(const CProxyList&) = delete;

    CArray<CProxyCategory*> m_categories;  // owned
    int m_nUpdateInterval = 10;
    int m_nAutoRefresh = 0;
    int m_nSpare = 0;

    int GetCount() const { return (int)m_categories.GetSize(); }
    CProxyCategory* GetCategory(int i) const { return i >= 0 && i < GetCount() ? m_categories[i] : nullptr; }
    void RemoveAll();
    void CopyFrom(const CProxyList& other);
    // Appends a new, empty category; the list owns it.
    CProxyCategory* AddCategory(const CString& name, int proxyType, int translation, const CString& byPass);
    void DeleteCategory(int index);
    // The translation category (translation) or the web-proxy category; null when none.
    CProxyCategory* FindSpecialCategory(BOOL translation) const;
    // The first proxy-server category; null when none.
    CProxyCategory* FindPlainCategory() const;
    // The entry whose id is id, walking the categories in order; its category too.
    CProxyEntry* FindEntry(int id, CProxyCategory** category = nullptr) const;
    // The proxy-server categories in list order.
    std::vector<CProxyCategory*> GetPlainCategories() const;

    // Reads the file (the list emptied first); defaultByPass is the bypass list of a section
    // without ProxyByPass. The built-in categories are appended when missing, named by
    // strings 61313, 61312 and 61311.
    void Load(const char* path, const CString& defaultByPass);
    // Replaces the file with the list in one step. FALSE (the old file kept) on failure.
    BOOL Save(const char* path) const;
    // The built-in categories that are missing, appended.
    void AddMissingBuiltIns();
};

// The text of "Proxy.ini" for a list, as the private-profile functions would write it.
CString ComposeProxyFile(const CProxyList& list);
// The section name of category index: "Proxy", "Proxy1", "Proxy2" ...
CString ProxySectionName(int index);

// One section of a private-profile file as the per-key reads see it: names compared without
// case, the first of a repeated name wins, surrounding blanks and one pair of enclosing
// quotes off, values cut to kMaxProxyText bytes.
class CProfileSection
{
public:
    // Parses the block GetPrivateProfileSectionA returns ("key=value\0 ... \0").
    void Parse(const char* block, size_t length);
    // Reads the section from the file in one call.
    void Read(const char* path, const char* section);
    BOOL Has(const char* key) const;
    CString Get(const char* key, const char* defaultValue = "") const;
    // As GetPrivateProfileInt: a missing or empty value gives the default; a sign counts.
    int GetInt(const char* key, int defaultValue) const;

private:
    std::vector<std::pair<std::string, std::string>> m_sorted;  // lower-case name, value
    const std::string* Find(const char* key) const;
};

// What a page's addProxy did to the proxy lists.
enum PageProxyResult
{
    kPageProxyIgnored = 0,   // kind 0 or below: nothing
    kPageProxyUnchanged = 1, // no such category, the address is there already, or refused
    kPageProxyAdded = 2,     // a new entry
};
// A page's addProxy (window.external) on a list: kind 1 the web-proxy category, any other
// kind above 0 the translation category; the alias and address as the profile keeps them.
// Sets changed to 1 for any kind above 0.
PageProxyResult AddPageProxy(CProxyList& list, const CString& alias, const CString& address, int speed, int kind,
                             int& changed);
