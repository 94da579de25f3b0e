// The two matching rules of the filter lists, and the indexed URL tables.
//
// An entry without "*" is compared whole. An entry with "*" is split at every "*" into
// pieces. The first piece, when not empty, must begin the address; every later piece must
// occur at or after the search position (which starts after the first piece, moves past each
// piece found and goes back to where the last piece was found after an empty piece). The
// popup rule leaves the end of the address free and skips the entry "*" alone; the URL rule
// tests its last piece against the end of the address instead of searching for it, and its
// "*" alone matches every address. Comparisons are byte-exact and case-sensitive, and a piece
// only matches where a character begins (never on the trail byte of a double-byte one).
#pragma once
#include "platform/Afx.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The popup rule over a list, walked in order: TRUE at the first entry with "*" that matches.
bool MatchWildcardList(const CStringList& list, const char* address);
// The URL rule over an array, walked in order: TRUE at the first entry that matches.
bool MatchUrlWildcardArray(const CStringArray& array, const char* address);
// One pattern with the popup rule (FALSE for an entry without "*" and for "*" alone) or the
// URL rule (TRUE for "*" alone; an entry without "*" is compared whole).
bool MatchPopupPattern(const char* pattern, const char* address);
bool MatchUrlPattern(const char* pattern, const char* address);

// A URL-list entry as the tables keep it: lower-cased (double-byte aware) and trimmed.
CString NormalizeUrlFilterEntry(const CString& entry);

// One side of the URL tables (the filter or the exceptions): the exact set and the wildcard
// array built from one list. Matches gives the answer of the exact set and the walk of the
// wildcard array (MatchUrlWildcardArray); the patterns are found through an index of
// four-byte runs of one piece of each, so that an address is scanned once however long the
// list is.
class CUrlFilterTable
{
public:
    CUrlFilterTable();
    ~CUrlFilterTable();
    CUrlFilterTable(const CUrlFilterTable&) = delete;
    CUrlFilterTable& operator=(const CUrlFilterTable&) = delete;

    // Empties the table and fills it from the entries (each normalised; an entry that is
    // empty after trimming is left out).
    void Build(const CStringArray& entries);
    void Clear();
    void Swap(CUrlFilterTable& other);
    // The address as given (callers lower-case it when they want to).
    bool Matches(const char* address) const;

    // The wildcard array in list order and the size of the exact set.
    const CStringArray& Wildcards() const { return m_wildcards; }
    int ExactCount() const;

private:
    struct Index;
    CStringArray m_wildcards;
    std::unique_ptr<Index> m_index;
};
