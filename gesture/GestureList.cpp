/*
 * Keeps the gestures as GestureEntry objects that the list allocates, owns and frees, and moves
 * them to and from the application profile under MouseGesture. Each gesture is stored as a pair of
 * keys, N<i> for the letters and C<i> for the command. Load appends to whatever the list already
 * holds, and Save writes the whole list in order.
 */
#include "gesture/GestureList.h"

namespace {

const char kSection[] = "MouseGesture";

// Builds a profile key from a letter and an index: Key('N', 3) gives "N3" and Key('C', 3) gives
// "C3".
CString Key(char kind, int index)
{
    CString key;
    key.Format("%c%d", kind, index);
    return key;
}

}  // namespace

int CGestureList::Lookup(const char* letters) const
{
    if (!letters) return 0;
    // CString == compares exactly, case included, so "ud" does not match "UD". The first matching
    // entry wins, so a later duplicate of the same letters is never returned.
    for (int i = 0; i < m_entries.GetSize(); ++i)
        if (m_entries[i] && m_entries[i]->letters == letters) return m_entries[i]->command;
    return 0;
}

void CGestureList::RemoveAll()
{
    for (int i = 0; i < m_entries.GetSize(); ++i) delete m_entries[i];
    m_entries.RemoveAll();
}

void CGestureList::Add(const CString& letters, int command)
{
    GestureEntry* entry = new GestureEntry;
    entry->letters = letters;
    entry->command = command;
    // If growing the array throws, the new entry is freed before the exception goes on, so a
    // failed Add leaks nothing.
    try {
        m_entries.Add(entry);
    } catch (...) {
        delete entry;
        throw;
    }
}

const GestureEntry* CGestureList::GetAt(int index) const
{
    return index >= 0 && index < m_entries.GetSize() ? m_entries[index] : nullptr;
}

void CGestureList::Load()
{
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // Reading stops at the first N<i> that is missing or empty. Load does not clear the list
    // first, so loading twice without RemoveAll holds every gesture twice.
    for (int i = 0;; ++i) {
        CString letters = app->GetProfileString(kSection, Key('N', i));
        if (letters.IsEmpty()) break;
        Add(letters, (int)app->GetProfileInt(kSection, Key('C', i), 0));
    }
}

void CGestureList::Save() const
{
    CWinApp* app = AfxGetApp();
    if (!app) return;
    int count = m_entries.GetSize();
    for (int i = 0; i < count; ++i) {
        app->WriteProfileString(kSection, Key('N', i), m_entries[i]->letters);
        app->WriteProfileInt(kSection, Key('C', i), m_entries[i]->command);
    }
    // The empty N<count> ends the list on the next Load, so entries left over from an earlier,
    // longer save are not read back.
    app->WriteProfileString(kSection, Key('N', count), "");
}
