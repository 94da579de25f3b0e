/*
 * Keeps the proxy lists in memory and moves them to and from the profile file. Addresses, aliases,
 * category names and bypass lists pass CleanProxyText, and speeds pass ClampProxySpeed, except in
 * AppendCleanEntry and CopyFrom, which take texts as given. Load reads the numbered sections
 * through CProfileSection, which fetches a whole section in one call and answers per-key lookups
 * from a sorted vector, then appends any missing built-in categories. ComposeProxyFile writes the
 * same keys back, and Save hands that text to ReplaceFileText. Lists and categories own their
 * objects through raw pointers, so CopyFrom builds new objects rather than sharing them.
 */
#include "proxy/ProxyList.h"
#include "address/AddressInput.h"
#include "common/Language.h"
#include "res/proxy_res.h"
#include "session/SessionFiles.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The C0 control bytes and DEL. Bytes 0x80 and above count as text, so double-byte characters
// pass.
bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool HasControlByte(const CString& text)
{
    const std::string& s = text.str();
    for (unsigned char c : s)
        if (IsControlByte(c)) return true;
    return false;
}

}  // namespace

// Cleaning runs only when a control byte is present. In both branches the limit applies to the
// text that would be stored. On refusal out keeps its earlier value, so a caller that ignores the
// result (AddCategory, Load) is left with what the field already held, which is empty for a new
// category.
BOOL CleanProxyText(const CString& text, CString& out)
{
    // Most texts hold no control byte and are taken as they are.
    if (!HasControlByte(text)) {
        if (text.GetLength() > kMaxProxyText) return FALSE;
        // text and out may be the same object, and then the text is already in place.
        if (&out != &text) out = text;
        return TRUE;
    }
    CString clean = CleanProfileText(text);
    if (clean.GetLength() > kMaxProxyText) return FALSE;
    out = std::move(clean);
    return TRUE;
}

// Example: 5 stays 5, while 6 and -1 both become 3.
int ClampProxySpeed(int speed) { return speed >= 0 && speed <= 5 ? speed : kDefaultProxySpeed; }

// ---- CProxyCategory ---------------------------------------------------------------------------

int CProxyCategory::FindEntry(const CString& address) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[i]->m_strAddress == address) return i;
    return -1;
}

CProxyEntry* CProxyCategory::AddEntry(const CString& address, const CString& alias, int speed)
{
    // Goes through InsertEntry at the end position, so the cleaning and the null result on refusal
    // are the same.
    return InsertEntry(GetCount(), address, alias, speed);
}

CProxyEntry* CProxyCategory::AppendCleanEntry(CString&& address, CString&& alias, int speed)
{
    // No cleaning and no refusal: the strings are moved in as they are and the caller's variables
    // are left moved-from, so they must already have passed CleanProxyText.
    CProxyEntry* entry = new CProxyEntry;
    entry->m_strAddress = std::move(address);
    entry->m_strAlias = std::move(alias);
    entry->m_nSpeed = ClampProxySpeed(speed);
    m_entries.Add(entry);
    return entry;
}

CProxyEntry* CProxyCategory::InsertEntry(int index, const CString& address, const CString& alias, int speed)
{
    CString cleanAddress, cleanAlias;
    // Both texts are checked before anything is allocated, so a refused address or alias leaves
    // the category unchanged.
    if (!CleanProxyText(address, cleanAddress) || !CleanProxyText(alias, cleanAlias)) return nullptr;
    CProxyEntry* entry = new CProxyEntry;
    entry->m_strAddress = cleanAddress;
    entry->m_strAlias = cleanAlias;
    entry->m_nSpeed = ClampProxySpeed(speed);
    // An index out of range appends: with 4 entries, both -1 and 9 insert at 4.
    if (index < 0 || index > GetCount()) index = GetCount();
    m_entries.InsertAt(index, entry);
    return entry;
}

void CProxyCategory::DeleteEntry(int index)
{
    if (index < 0 || index >= GetCount()) return;
    // The category owns the entry, so the object is deleted before its pointer leaves the array.
    delete m_entries[index];
    m_entries.RemoveAt(index);
}

void CProxyCategory::RemoveAllEntries()
{
    for (int i = 0; i < GetCount(); ++i) delete m_entries[i];
    m_entries.RemoveAll();
}

void CProxyCategory::CopyFrom(const CProxyCategory& other)
{
    // Copying into itself would delete the entries before they are read, hence the guard.
    if (&other == this) return;
    RemoveAllEntries();
    m_strProxyByPass = other.m_strProxyByPass;
    m_strCategoryName = other.m_strCategoryName;
    m_nProxyType = other.m_nProxyType;
    m_bTranslation = other.m_bTranslation;
    m_nUpdateInterval = other.m_nUpdateInterval;
    m_nSpare = other.m_nSpare;
    m_bFixedItem = other.m_bFixedItem;
    for (int i = 0; i < other.GetCount(); ++i) {
        // Each entry is copied field by field, m_nId included, so the copy shares no object with
        // other.
        CProxyEntry* copy = new CProxyEntry(*other.m_entries[i]);
        m_entries.Add(copy);
    }
}

// ---- CProxyList -------------------------------------------------------------------------------

void CProxyList::RemoveAll()
{
    for (int i = 0; i < GetCount(); ++i) delete m_categories[i];
    m_categories.RemoveAll();
}

void CProxyList::CopyFrom(const CProxyList& other)
{
    // Same guard as for categories: RemoveAll would free other's categories before they are
    // copied.
    if (&other == this) return;
    RemoveAll();
    m_nAutoRefresh = other.m_nAutoRefresh;
    m_nUpdateInterval = other.m_nUpdateInterval;
    for (int i = 0; i < other.GetCount(); ++i) {
        // Categories cannot be copy-constructed, so each one is created empty and then filled by
        // CopyFrom.
        CProxyCategory* copy = new CProxyCategory;
        copy->CopyFrom(*other.m_categories[i]);
        m_categories.Add(copy);
    }
}

CProxyCategory* CProxyList::AddCategory(const CString& name, int proxyType, int translation, const CString& byPass)
{
    CProxyCategory* category = new CProxyCategory;
    // The results are not checked: a refused name or bypass list leaves that field empty, and the
    // category is still appended.
    CleanProxyText(name, category->m_strCategoryName);
    CleanProxyText(byPass, category->m_strProxyByPass);
    category->m_nProxyType = proxyType;
    category->m_bTranslation = translation;
    m_categories.Add(category);
    return category;
}

void CProxyList::DeleteCategory(int index)
{
    if (index < 0 || index >= GetCount()) return;
    delete m_categories[index];
    m_categories.RemoveAt(index);
}

CProxyCategory* CProxyList::FindSpecialCategory(BOOL translation) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CProxyCategory* c = m_categories[i];
        // With translation, this is the first category whose translation flag is set, whatever its
        // type. Without it, this is the first category of nonzero type whose translation flag is
        // clear.
        if (translation ? c->m_bTranslation != 0 : (c->m_nProxyType && !c->m_bTranslation)) return c;
    }
    return nullptr;
}

CProxyCategory* CProxyList::FindPlainCategory() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_categories[i]->IsProxyServers()) return m_categories[i];
    return nullptr;
}

CProxyEntry* CProxyList::FindEntry(int id, CProxyCategory** category) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CProxyCategory* c = m_categories[i];
        for (int k = 0; k < c->GetCount(); ++k) {
            if (c->m_entries[k]->m_nId != id) continue;
            // category is written only on a match and keeps its value otherwise. When ids repeat,
            // the first match in category order wins.
            if (category) *category = c;
            return c->m_entries[k];
        }
    }
    return nullptr;
}

std::vector<CProxyCategory*> CProxyList::GetPlainCategories() const
{
    std::vector<CProxyCategory*> out;
    for (int i = 0; i < GetCount(); ++i)
        if (m_categories[i]->IsProxyServers()) out.push_back(m_categories[i]);
    return out;
}

void CProxyList::AddMissingBuiltIns()
{
    CString name;
    // The checks run in a fixed order (web, translation, proxy servers), and each missing category
    // is appended at the end and marked fixed. Only the proxy-server one gets "<local>" as its
    // bypass list. A file whose first section has no CategoryName therefore ends up with exactly
    // these three categories.
    if (!FindSpecialCategory(FALSE)) {
        LoadLangString(name, IDS_PROXY_WEB_CATEGORY);
        CProxyCategory* c = AddCategory(name, 1, 0, "");
        c->m_bFixedItem = 1;
    }
    if (!FindSpecialCategory(TRUE)) {
        LoadLangString(name, IDS_PROXY_TRANSLATION_CATEGORY);
        CProxyCategory* c = AddCategory(name, 1, 1, "");
        c->m_bFixedItem = 1;
    }
    if (!FindPlainCategory()) {
        LoadLangString(name, IDS_PROXY_SERVER_CATEGORY);
        CProxyCategory* c = AddCategory(name, 0, 0, "<local>");
        c->m_bFixedItem = 1;
    }
}

CString ProxySectionName(int index)
{
    CString name("Proxy");
    // Index 0 gives "Proxy" and 2 gives "Proxy2"; a negative index also gives "Proxy".
    if (index > 0) {
        char digits[16];
        _itoa(index, digits, 10);
        name += digits;
    }
    return name;
}

namespace {

CString Numbered(const char* key, int k)
{
    char text[48];
    // ("speed", 4) gives "speed4". _snprintf leaves no terminator when the text fills the buffer,
    // so the last byte is set by hand.
    _snprintf(text, sizeof text, "%s%d", key, k);
    text[sizeof text - 1] = 0;
    return CString(text);
}

}  // namespace

void CProxyList::Load(const char* path, const CString& defaultByPass)
{
    RemoveAll();
    CProfileSection first;
    // The first section is read once. It decides whether the file holds lists at all, supplies the
    // list-wide interval and refresh, and is reused as category 0.
    first.Read(path, "Proxy");
    // Without a CategoryName there, no category is read. m_nUpdateInterval and m_nAutoRefresh then
    // keep the values they had, since RemoveAll does not touch them.
    if (!first.Get("CategoryName").IsEmpty()) {
        m_nUpdateInterval = first.GetInt("UpdateIntevel", 10);
        m_nAutoRefresh = first.GetInt("AutoRefresh", 1024);
        for (int index = 0;; ++index) {
            CProfileSection other;
            const CProfileSection* s = &first;
            if (index > 0) {
                other.Read(path, ProxySectionName(index));
                s = &other;
            }
            CString name = s->Get("CategoryName");
            // Sections are read up to the first one without a CategoryName: if Proxy, Proxy1 and
            // Proxy3 are present, Proxy3 is never read.
            if (name.IsEmpty()) break;
            CProxyCategory* c = new CProxyCategory;
            // Every entry of the section gets the section's UpdateIntevel and TestPort (80 when
            // absent). The category itself takes UpdateIntevel below, with a default of 10.
            int interval = s->GetInt("UpdateIntevel", 80);
            int testPort = s->GetInt("TestPort", 80);
            for (int k = 1;; ++k) {
                CString address = s->Get(Numbered("proxy", k));
                // Keys proxy1, proxy2 ... are read up to the first missing or empty one. An entry
                // that AddEntry refuses is skipped without ending the loop.
                if (address.IsEmpty()) break;
                CProxyEntry* e = c->AddEntry(address, s->Get(Numbered("alias", k)), s->GetInt(Numbered("speed", k), 3));
                if (!e) continue;
                e->m_nUpdateInterval = interval;
                e->m_nTestPort = testPort;
            }
            c->m_bFixedItem = s->GetInt("bFixedItem", 0);
            // A ProxyByPass key that is present with an empty value still wins over defaultByPass.
            CleanProxyText(s->Has("ProxyByPass") ? s->Get("ProxyByPass") : defaultByPass, c->m_strProxyByPass);
            c->m_nProxyType = s->GetInt("ProxyType", 0);
            c->m_bTranslation = s->GetInt("Translation", 0);
            // A refused name leaves the category name empty, yet the category is still added.
            CleanProxyText(name, c->m_strCategoryName);
            c->m_nUpdateInterval = s->GetInt("UpdateIntevel", 10);
            m_categories.Add(c);
        }
    }
    AddMissingBuiltIns();
}

CString ComposeProxyFile(const CProxyList& list)
{
    std::string text;
    char number[16];
    auto line = [&](const char* key, const CString& value) {
        text += key;
        text += '=';
        // The profile writer drops the blanks at the start of a value.
        CString clean = CleanProfileText(value);
        const char* v = clean.GetString();
        while (*v == ' ' || *v == '\t') ++v;
        text += v;
        text += "\r\n";
    };
    auto lineInt = [&](const char* key, int value) {
        _itoa(value, number, 10);
        line(key, number);
    };
    for (int i = 0; i < list.GetCount(); ++i) {
        const CProxyCategory* c = list.m_categories[i];
        // Sections are named by position, so their order in the file matches the list order and
        // has no gaps for Load to stop at.
        text += "[";
        text += ProxySectionName(i).GetString();
        text += "]\r\n";
        // Only the last entry's test port is written, and 0 for an empty category. Load then gives
        // that value to every entry of the section.
        int lastTestPort = 0;
        for (int k = 0; k < c->GetCount(); ++k) lastTestPort = c->m_entries[k]->m_nTestPort;
        for (int k = 0; k < c->GetCount(); ++k) {
            const CProxyEntry* e = c->m_entries[k];
            line(Numbered("proxy", k + 1), e->m_strAddress);
            lineInt(Numbered("speed", k + 1), e->m_nSpeed);
            line(Numbered("alias", k + 1), e->m_strAlias);
            // The two keys without a number sit after the first entry and keep the last
            // values written to them.
            if (k == 0) {
                lineInt("TestPort", lastTestPort);
                // The list-wide interval is written here, not the category's own. On reading, Load
                // gives it to the category and its entries, and section 0 also supplies it to the
                // list.
                lineInt("UpdateIntevel", list.m_nUpdateInterval);
            }
        }
        line("CategoryName", c->m_strCategoryName);
        line("ProxyByPass", c->m_strProxyByPass);
        lineInt("ProxyType", c->m_nProxyType);
        lineInt("bFixedItem", c->m_bFixedItem);
        lineInt("Translation", c->m_bTranslation);
        // An empty category writes no entry, so UpdateIntevel is written here instead.
        if (c->GetCount() == 0) lineInt("UpdateIntevel", list.m_nUpdateInterval);
        // AutoRefresh goes into every section, though Load reads it only from the first.
        lineInt("AutoRefresh", list.m_nAutoRefresh);
    }
    return CString(text.c_str());
}

BOOL CProxyList::Save(const char* path) const
{
    // Returns whatever ReplaceFileText reports for the composed text.
    return ReplaceFileText(path, ComposeProxyFile(*this));
}

// ---- CProfileSection --------------------------------------------------------------------------

namespace {

std::string Lower(const char* text, size_t length)
{
    std::string out(text, length);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void CProfileSection::Parse(const char* block, size_t length)
{
    m_sorted.clear();
    size_t pos = 0;
    // The block is a run of NUL-terminated lines ended by an empty one. Reading stops there or at
    // length, whichever comes first, and strnlen keeps a last line without a terminator inside
    // length.
    while (pos < length && block[pos]) {
        const char* line = block + pos;
        size_t lineLength = strnlen(line, length - pos);
        pos += lineLength + 1;
        const char* equals = (const char*)memchr(line, '=', lineLength);
        // A line without '=' is skipped.
        if (!equals) continue;
        const char* keyBegin = line;
        const char* keyEnd = equals;
        while (keyBegin < keyEnd && IsBlank(*keyBegin)) ++keyBegin;
        while (keyEnd > keyBegin && IsBlank(keyEnd[-1])) --keyEnd;
        const char* valueBegin = equals + 1;
        const char* valueEnd = line + lineLength;
        while (valueBegin < valueEnd && IsBlank(*valueBegin)) ++valueBegin;
        while (valueEnd > valueBegin && IsBlank(valueEnd[-1])) --valueEnd;
        // A value such as 'a b' gives a b. A single quote character, or a pair that does not
        // match, stays.
        if (valueEnd - valueBegin >= 2 && (*valueBegin == '"' || *valueBegin == '\'') && valueEnd[-1] == *valueBegin) {
            ++valueBegin;
            --valueEnd;
        }
        std::string value(valueBegin, (size_t)(valueEnd - valueBegin));
        if ((int)value.size() > kMaxProxyText) {
            size_t cut = 0;
            // Never in the middle of a double-byte character.
            while (cut < value.size()) {
                // Example: with a lead byte at offset 1022, its pair would reach 1024 bytes, so
                // the value is cut to 1022. A lead byte in the last position counts as one byte.
                size_t step = ::IsDBCSLeadByte((BYTE)value[cut]) && cut + 1 < value.size() ? 2 : 1;
                if (cut + step > (size_t)kMaxProxyText) break;
                cut += step;
            }
            value.resize(cut);
        }
        // Names are stored lower-cased so that Find can compare them without case.
        m_sorted.emplace_back(Lower(keyBegin, (size_t)(keyEnd - keyBegin)), std::move(value));
    }
    // Sorted by name, the file's order kept among equal names: the first one is found.
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
                     [](const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) {
                         return a.first < b.first;
                     });
}

void CProfileSection::Read(const char* path, const char* section)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD got = ::GetPrivateProfileSectionA(section, buffer.data(), (DWORD)buffer.size(), path);
        // GetPrivateProfileSectionA returns the buffer size minus two when the section does not
        // fit, so a smaller count means it was read whole. Otherwise the buffer grows fourfold (64
        // KiB, 256 KiB ...) and the section is read again, up to 256 MiB; at that size the
        // truncated text is parsed.
        if (got + 2 < buffer.size() || buffer.size() >= (1u << 28)) {
            // got + 1 takes in the terminator of the last line, and the bound keeps the length
            // inside the buffer.
            Parse(buffer.data(), got + 1 <= buffer.size() ? got + 1 : buffer.size());
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

const std::string* CProfileSection::Find(const char* key) const
{
    std::string name = Lower(key, strlen(key));
    // lower_bound lands on the first of equal names, which the stable sort left in file order, so
    // a repeated key yields its first value.
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), name,
                               [](const std::pair<std::string, std::string>& a, const std::string& k) {
                                   return a.first < k;
                               });
    if (it == m_sorted.end() || it->first != name) return nullptr;
    return &it->second;
}

BOOL CProfileSection::Has(const char* key) const { return Find(key) != nullptr; }

CString CProfileSection::Get(const char* key, const char* defaultValue) const
{
    const std::string* value = Find(key);
    return CString(value ? value->c_str() : defaultValue);
}

int CProfileSection::GetInt(const char* key, int defaultValue) const
{
    const std::string* value = Find(key);
    // A missing or empty value gives the default.
    if (!value || value->empty()) return defaultValue;
    const char* p = value->c_str();
    char* end = nullptr;
    long v = strtol(p, &end, 10);
    // A value with no leading number, such as "abc", gives 0 rather than the default. "12abc"
    // gives 12 and "-4" gives -4.
    if (end == p) return 0;
    return (int)v;
}

PageProxyResult AddPageProxy(CProxyList& list, const CString& alias, const CString& address, int speed, int kind,
                             int& changed)
{
    // Kind 0 or below returns at once and leaves changed untouched.
    if (kind <= 0) return kPageProxyIgnored;
    // changed is set even when no entry is added below.
    changed = 1;
    // Kind 1 picks the web-proxy category; any other positive kind picks the translation category.
    CProxyCategory* category = list.FindSpecialCategory(kind != 1);
    const CString cleanAddress = CleanProfileText(address);
    // The duplicate check compares the cleaned address exactly. AddEntry then passes it through
    // CleanProxyText and may still refuse it.
    if (!category || category->FindEntry(cleanAddress) >= 0) return kPageProxyUnchanged;
    return category->AddEntry(cleanAddress, CleanProfileText(alias), speed) ? kPageProxyAdded : kPageProxyUnchanged;
}
