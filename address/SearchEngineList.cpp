/*
 * Holds the search engines in file order behind one lock, with a running count of the entries that
 * have an icon path. Load empties the list, then reads the numbered keys of one profile section
 * through Append until it meets an empty name. Append and RemoveAll are the only members that
 * change m_nIconCount, so every path that adds or clears entries goes through them. The find and
 * get members read under the same lock, and FindIconEngine maps the n-th icon entry back to its
 * index in the list.
 */
#include "address/SearchEngineList.h"
#include <string>
#include "common/Options.h"

namespace {

const char kSection[] = "SearchEngine";
// The largest value kept: 1023 characters plus the closing zero fill a 1024-byte buffer.
const size_t kValueMax = 1023;

// A value of the section as the per-key profile function reads it into 1024 bytes.
CString ReadValue(const CProfileKeys& keys, const char* prefix, int i)
{
    char key[32];
    // The key is the prefix followed by the decimal number, so prefix "N" and i 3 give "N3".
    wsprintfA(key, "%s%d", prefix, i);
    std::string value;
    if (!keys.Lookup(key, value)) return CString();
    // Longer values are cut so that they match what a 1024-byte read would return.
    if (value.size() > kValueMax) value.resize(kValueMax);
    return CString(value.c_str());
}

}  // namespace

void CSearchEngineList::Load(const char* iniPath)
{
    CSingleLock lock(&m_lock, TRUE);
    m_entries.RemoveAll();
    m_nIconCount = 0;
    // The list counts as loaded even when no path is given and it stays empty.
    m_bLoaded = TRUE;
    if (!iniPath || !*iniPath) return;
    // The section is read once, not once a key.
    CProfileReader file(iniPath);
    const CProfileKeys& keys = file.Section(kSection);
    for (int i = 0;; ++i) {
        SearchEngineEntry entry;
        entry.strName = ReadValue(keys, "N", i);
        // The first missing or empty name ends the list, so the keys after a gap in the numbering
        // are never read.
        if (entry.strName.IsEmpty()) break;
        entry.strTemplate = ReadValue(keys, "S", i);
        entry.nCheck = (int)CWinApp::ParseProfileInt(ReadValue(keys, "C", i), 0);
        entry.strIcon = ReadValue(keys, "I", i);
        // Append takes the lock again while Load holds it; a Windows critical section may be
        // entered again by the thread that already owns it.
        Append(entry);
    }
}

void CSearchEngineList::RemoveAll()
{
    CSingleLock lock(&m_lock, TRUE);
    m_entries.RemoveAll();
    m_nIconCount = 0;
}

void CSearchEngineList::Append(const SearchEngineEntry& entry)
{
    CSingleLock lock(&m_lock, TRUE);
    m_entries.Add(entry);
    if (!entry.strIcon.IsEmpty()) ++m_nIconCount;
}

int CSearchEngineList::FindByName(const char* name, CString& templ) const
{
    if (!name) return -1;
    CSingleLock lock(&m_lock, TRUE);
    for (int i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i].strName == name) {
            templ = m_entries[i].strTemplate;
            return i;
        }
    }
    return -1;
}

int CSearchEngineList::FindIconEngine(int n) const
{
    if (n < 0) return -1;
    CSingleLock lock(&m_lock, TRUE);
    for (int i = 0; i < m_entries.GetSize(); ++i) {
        if (m_entries[i].strIcon.IsEmpty()) continue;
        // The count goes down only on entries with an icon. For entries [A with icon, B without, C
        // with icon] and n 1, A uses the 1 and C matches 0, so the result is 2.
        if (n-- == 0) return i;
    }
    return -1;
}

int CSearchEngineList::GetCount() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_entries.GetSize();
}

int CSearchEngineList::GetIconCount() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nIconCount;
}

BOOL CSearchEngineList::GetAt(int i, SearchEngineEntry& entry) const
{
    CSingleLock lock(&m_lock, TRUE);
    if (i < 0 || i >= m_entries.GetSize()) return FALSE;
    entry = m_entries[i];
    return TRUE;
}

void CSearchEngineList::SetCheck(int i, int check)
{
    CSingleLock lock(&m_lock, TRUE);
    // Any nonzero check is stored as 1.
    if (i >= 0 && i < m_entries.GetSize()) m_entries[i].nCheck = check ? 1 : 0;
}

void CSearchEngineList::ClearChecks()
{
    CSingleLock lock(&m_lock, TRUE);
    for (int i = 0; i < m_entries.GetSize(); ++i) m_entries[i].nCheck = 0;
}
