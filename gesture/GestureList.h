// The mouse gestures: each a text of direction letters ("U", "D", "L", "R", never the same
// letter twice in a row, at most 8 letters) with the main-menu command it runs. The list
// lives in the main frame and is kept in the profile's section MouseGesture as N<i> (the
// letters) and C<i> (the command) from i = 0 up to the first missing or empty N<i>.
#pragma once
#include "platform/Afx.h"

struct GestureEntry
{
    CString letters;
    int command = 0;
};

class CGestureList
{
public:
    CGestureList() {}
    ~CGestureList() { RemoveAll(); }
    CGestureList(const CGestureList&) = delete;
    CGestureList& operator=(const CGestureList&) = delete;

    // The command of the first gesture whose letters equal the text exactly; 0 for none.
    int Lookup(const char* letters) const;
    // Frees every entry.
    void RemoveAll();
    // Appends a gesture at the end.
    void Add(const CString& letters, int command);
    // Appends the gestures of the profile's section MouseGesture.
    void Load();
    // Writes every gesture in order, then an empty N<count> that ends the list.
    void Save() const;

    int GetCount() const { return m_entries.GetSize(); }
    const GestureEntry* GetAt(int index) const;

private:
    CArray<GestureEntry*> m_entries;
};
