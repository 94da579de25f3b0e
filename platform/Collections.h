// The collections the program uses: arrays, lists and a string map.
#pragma once
#include "String.h"
#include <vector>
#include <list>
#include <unordered_map>

// A position is an opaque pointer: a node address in CList, and a 1-based entry count in
// CMapStringToString.
typedef void* POSITION;

// A dynamic array over std::vector with int indices. Element access does no bounds checking, so
// indices must lie in 0 to GetSize() - 1.
template <class T>
class CArray
{
public:
    int GetSize() const { return (int)m_v.size(); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_v.empty(); }
    // Negative sizes clear the array, and growing fills the new slots with value-initialised
    // elements.
    void SetSize(int n) { m_v.resize(n < 0 ? 0 : (size_t)n); }
    void FreeExtra() { m_v.shrink_to_fit(); }
    void RemoveAll() { m_v.clear(); }
    T& ElementAt(int i) { return m_v[(size_t)i]; }
    const T& GetAt(int i) const { return m_v[(size_t)i]; }
    void SetAt(int i, const T& v) { m_v[(size_t)i] = v; }
    // Grows the array to i + 1 when needed, so SetAtGrow(5, v) on a 2-element array leaves slots 2
    // to 4 default and sets slot 5.
    void SetAtGrow(int i, const T& v) { if (i >= GetSize()) SetSize(i + 1); m_v[(size_t)i] = v; }
    T& operator[](int i) { return m_v[(size_t)i]; }
    const T& operator[](int i) const { return m_v[(size_t)i]; }
    int Add(const T& v) { m_v.push_back(v); return GetSize() - 1; }
    void InsertAt(int i, const T& v, int count = 1)
    {
        // An index past the end first pads the array to that size, so the inserted run starts
        // exactly at i.
        if (i > GetSize()) SetSize(i);
        m_v.insert(m_v.begin() + i, (size_t)count, v);
    }
    void RemoveAt(int i, int count = 1)
    {
        // Out-of-range starts and non-positive counts do nothing. A count that runs past the end
        // is cut, so RemoveAt(3, 10) on 5 elements removes elements 3 and 4.
        if (i < 0 || i >= GetSize() || count <= 0) return;
        int end = i + count > GetSize() ? GetSize() : i + count;
        m_v.erase(m_v.begin() + i, m_v.begin() + end);
    }
    // Exposes the underlying vector for callers that need standard algorithms.
    std::vector<T>& data() { return m_v; }
    const std::vector<T>& data() const { return m_v; }

private:
    std::vector<T> m_v;
};

class CStringArray : public CArray<CString> {};
class CPtrArray : public CArray<void*> {};
class CDWordArray : public CArray<DWORD> {};
class CUIntArray : public CArray<UINT> {};

// A doubly linked list; a POSITION is a node pointer, as the program walks it.
template <class T>
class CList
{
    struct Node { Node* prev; Node* next; T value; };
public:
    CList() {}
    // Copying is forbidden because each list owns its nodes and a copy would free them twice.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }
    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    T& GetHead() { return m_head->value; }
    T& GetTail() { return m_tail->value; }
    // Returns the element at pos and moves pos to the next node, which is null after the tail. The
    // walking loop is therefore while (pos) v = GetNext(pos).
    T& GetNext(POSITION& pos) { Node* n = (Node*)pos; pos = n->next; return n->value; }
    T& GetPrev(POSITION& pos) { Node* n = (Node*)pos; pos = n->prev; return n->value; }
    T& GetAt(POSITION pos) { return ((Node*)pos)->value; }
    void SetAt(POSITION pos, const T& v) { ((Node*)pos)->value = v; }
    POSITION AddTail(const T& v)
    {
        Node* n = new Node{m_tail, nullptr, v};
        if (m_tail) m_tail->next = n; else m_head = n;
        m_tail = n; ++m_count;
        return n;
    }
    POSITION AddHead(const T& v)
    {
        Node* n = new Node{nullptr, m_head, v};
        if (m_head) m_head->prev = n; else m_tail = n;
        m_head = n; ++m_count;
        return n;
    }
    POSITION InsertAfter(POSITION pos, const T& v)
    {
        Node* at = (Node*)pos;
        // A null position appends at the tail; InsertBefore likewise puts a null position at the
        // head.
        if (!at) return AddTail(v);
        Node* n = new Node{at, at->next, v};
        if (at->next) at->next->prev = n; else m_tail = n;
        at->next = n; ++m_count;
        return n;
    }
    POSITION InsertBefore(POSITION pos, const T& v)
    {
        Node* at = (Node*)pos;
        if (!at) return AddHead(v);
        Node* n = new Node{at->prev, at, v};
        if (at->prev) at->prev->next = n; else m_head = n;
        at->prev = n; ++m_count;
        return n;
    }
    void RemoveAt(POSITION pos)
    {
        Node* n = (Node*)pos;
        if (!n) return;
        // Unlinking moves the head or tail when the node is at an end, so both become null
        // together when the list empties.
        if (n->prev) n->prev->next = n->next; else m_head = n->next;
        if (n->next) n->next->prev = n->prev; else m_tail = n->prev;
        delete n; --m_count;
    }
    // The list must not be empty. The value is copied out before its node is freed.
    T RemoveHead() { T v = m_head->value; RemoveAt(m_head); return v; }
    T RemoveTail() { T v = m_tail->value; RemoveAt(m_tail); return v; }
    void RemoveAll() { while (m_head) RemoveAt(m_head); }
    POSITION Find(const T& v, POSITION after = nullptr) const
    {
        // Searches after the given node, or from the head when none is given, and compares with
        // operator==.
        for (Node* n = after ? ((Node*)after)->next : m_head; n; n = n->next)
            if (n->value == v) return n;
        return nullptr;
    }
    POSITION FindIndex(int index) const
    {
        Node* n = m_head;
        while (n && index-- > 0) n = n->next;
        // After the walk, index is -1 exactly when the loop reached the wanted node. So
        // FindIndex(2) returns the third node, and an index past the end returns null.
        return index < 0 || index == -1 ? n : nullptr;
    }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

class CStringList : public CList<CString> {};

class CObject;
// A list of objects; the list does not own them. The block size is kept for the callers
// that name it; nodes are allocated one by one.
class CObList : public CList<CObject*>
{
public:
    // The block size is stored only so GetBlockSize can return it.
    explicit CObList(int blockSize = 10) : m_nBlockSize(blockSize) {}
    int GetBlockSize() const { return m_nBlockSize; }

private:
    int m_nBlockSize;
};
class CPtrList : public CList<void*> {};

// String-to-string map. Iteration order is the table's own (not insertion order).
class CMapStringToString
{
public:
    int GetCount() const { return (int)m_map.size(); }
    bool IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(const char* key, CString& value) const
    {
        auto it = m_map.find(key);
        if (it == m_map.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    void SetAt(const char* key, const char* value) { m_map[key] = value; }
    // A missing key is inserted with an empty value, as std::unordered_map::operator[] does.
    CString& operator[](const char* key)
    {
        return m_map[key];
    }
    BOOL RemoveKey(const char* key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }
    // Sizing hints are ignored for this map.
    void InitHashTable(UINT) {}
    POSITION GetStartPosition() const { return m_map.empty() ? nullptr : (POSITION)1; }
    // Walks the map: pos counts entries from 1; null after the last.
    void GetNextAssoc(POSITION& pos, CString& key, CString& value) const
    {
        // Each call advances from the start of the table to entry pos - 1, so the map must not
        // change during a walk.
        size_t idx = (size_t)(UINT_PTR)pos - 1;
        auto it = m_map.begin();
        std::advance(it, (long)idx);
        key = it->first.c_str();
        value = it->second;
        // With 3 entries the positions run 1, 2, 3, and the call at 3 sets pos to null.
        pos = (idx + 1 < m_map.size()) ? (POSITION)(UINT_PTR)(idx + 2) : nullptr;
    }

private:
    struct Hash { size_t operator()(const std::string& s) const { return std::hash<std::string>()(s); } };
    std::unordered_map<std::string, CString, Hash> m_map;
};

// Pointer-to-pointer map (the block size of the original is only a memory hint here).
class CMapPtrToPtr
{
public:
    // The block size is accepted and ignored.
    explicit CMapPtrToPtr(int blockSize = 10) {}
    int GetCount() const { return (int)m_map.size(); }
    bool IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(void* key, void*& value) const
    {
        auto it = m_map.find(key);
        if (it == m_map.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    void SetAt(void* key, void* value) { m_map[key] = value; }
    void*& operator[](void* key) { return m_map[key]; }
    BOOL RemoveKey(void* key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }
    // Unlike the string map, this map reserves room for size entries.
    void InitHashTable(UINT size) { m_map.reserve(size); }

private:
    std::unordered_map<void*, void*> m_map;
};
