// The search engines of "SearchEngine.ini" (user-data folder), in file order.
//
// The file has one section, SearchEngine, with one group of keys per engine, i counted from 0:
// "N" + i the name ("--" stands for a menu separator), "S" + i the URL template (the keyword
// goes in place of "%s", or "%u" for UTF-8; several templates may be joined by "|"), "C" + i
// the check mark (0 or 1) and "I" + i the icon path (may be missing). The list ends at the
// first number whose name is missing or empty.
//
// The list is read on the user-interface thread and by the file writer; every member below
// takes the list's own lock, and Lock/Unlock let a caller hold it across several calls.
#pragma once
#include "platform/Afx.h"

struct SearchEngineEntry
{
    int nCheck = 0;         // check mark, 0 or 1
    CString strName;        // "--" for a separator
    CString strTemplate;    // URL template
    CString strIcon;        // icon path, may be empty
};

class CSearchEngineList
{
public:
    CSearchEngineList() = default;
    CSearchEngineList(const CSearchEngineList&) = delete;
    CSearchEngineList& operator=(const CSearchEngineList&) = delete;

    // Empties the list and reads the file (values read into 1024 bytes). A file that cannot
    // be read leaves the list empty.
    void Load(const char* iniPath);
    // TRUE once Load has run.
    BOOL IsLoaded() const { return m_bLoaded; }
    void RemoveAll();
    // Appends an entry (counting its icon).
    void Append(const SearchEngineEntry& entry);

    // Index of the first entry whose name equals name exactly (case-sensitive), with its
    // template in templ; -1 (templ untouched) when there is none.
    int FindByName(const char* name, CString& templ) const;
    // Index of the n-th entry (from 0) that has an icon path, or -1.
    int FindIconEngine(int n) const;

    int GetCount() const;
    int GetIconCount() const;
    // A copy of entry i; FALSE (entry untouched) when i is out of range.
    BOOL GetAt(int i, SearchEngineEntry& entry) const;
    // The check mark of entry i (nothing for a bad index); every check mark cleared.
    void SetCheck(int i, int check);
    void ClearChecks();

    void Lock() const { m_lock.Lock(); }
    void Unlock() const { m_lock.Unlock(); }

private:
    CArray<SearchEngineEntry> m_entries;
    int m_nIconCount = 0;
    BOOL m_bLoaded = FALSE;
    mutable CCriticalSection m_lock;
};
