// An in-memory dialog template (DLGTEMPLATE), for tests that run the program's dialogs
// without the executable's resources.
#pragma once
#include <windows.h>
#include <vector>

namespace plenqtest {

// A DLGTEMPLATE in memory with controls named by class.
class TemplateBuilder
{
public:
    TemplateBuilder(DWORD style, short cx, short cy, const wchar_t* caption)
    {
        Dword(style | DS_SETFONT);
        Dword(0);
        m_countAt = m_data.size();
        Word(0);
        Word(0); Word(0); Word(cx); Word(cy);
        Word(0); Word(0);
        Text(caption);
        Word(8);
        Text(L"MS Sans Serif");
    }
    void Add(const wchar_t* cls, const wchar_t* text, int id, DWORD style, short x, short y, short cx, short cy)
    {
        while (m_data.size() % 4) m_data.push_back(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word(x); Word(y); Word(cx); Word(cy);
        Word((WORD)id);
        Text(cls);
        Text(text);
        Word(0);
        ++*(WORD*)&m_data[m_countAt];
    }
    const DLGTEMPLATE* Get() const { return (const DLGTEMPLATE*)m_data.data(); }

private:
    void Byte(BYTE b) { m_data.push_back(b); }
    void Word(WORD w) { Byte(LOBYTE(w)); Byte(HIBYTE(w)); }
    void Dword(DWORD d) { Word(LOWORD(d)); Word(HIWORD(d)); }
    void Text(const wchar_t* s) { do Word((WORD)*s); while (*s++); }
    std::vector<BYTE> m_data;
    size_t m_countAt = 0;
};

}  // namespace plenqtest
