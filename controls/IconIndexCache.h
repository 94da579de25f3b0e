// A site's key -> the index of its icon in an image list, for the address box, the tab strip
// and the menus that show site icons.
#pragma once
#include <string>
#include <unordered_map>
#include "platform/Afx.h"

// Site -> index of its icon in the address box's image list. Keys compare exactly.
class CIconIndexCache
{
public:
    ~CIconIndexCache() { RemoveAll(); }
    // The stored index, or -1.
    int FindIndex(const CString& key) const;
    // Replaces the index of an existing key, or adds a new record.
    void SetIndex(const CString& key, int index);
    int GetCount() const { return (int)m_records.size(); }
    void RemoveAll() { m_records.clear(); }

private:
    // Found by hash: a favorites menu asks once for each of its items.
    std::unordered_map<std::string, int> m_records;
};
