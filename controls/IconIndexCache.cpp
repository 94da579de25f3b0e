/*
 * Maps site keys to image-list icon indices by exact string match, returning -1 for unknown keys.
 */
#include "controls/IconIndexCache.h"

// ---- CIconIndexCache ----

int CIconIndexCache::FindIndex(const CString& key) const
{
    auto found = m_records.find(key.str());
    return found != m_records.end() ? found->second : -1;
}

void CIconIndexCache::SetIndex(const CString& key, int index)
{
    m_records[key.str()] = index;
}
