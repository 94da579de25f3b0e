// Real mouse input and hand-made drag data for the drag-and-drop tests.
#pragma once
#include <windows.h>
#include <cstring>
#include <vector>

namespace plenqtest {

// Moves the pointer to a screen point with SendInput, with extra flags (a button going down
// or up there).
inline void SendMouseAt(POINT screen, DWORD flags = 0)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (LONG)((screen.x * 65535LL) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = (LONG)((screen.y * 65535LL) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &in, sizeof in);
}

// Drag data of the customisable toolbars written byte by byte, as any program could.
struct ArchiveBytes
{
    std::vector<BYTE> v;
    ArchiveBytes& b(BYTE x) { v.push_back(x); return *this; }
    ArchiveBytes& w(WORD x) { b((BYTE)x); return b((BYTE)(x >> 8)); }
    ArchiveBytes& i(int x) { w((WORD)x); return w((WORD)((DWORD)x >> 16)); }
    ArchiveBytes& raw(const char* s) { v.insert(v.end(), s, s + strlen(s)); return *this; }
    ArchiveBytes& str(const char* s) { b((BYTE)strlen(s)); return raw(s); }
    // The tag of a class written for the first time.
    ArchiveBytes& cls(const char* name, WORD schema = 0) { w(0xFFFF).w(schema).w((WORD)strlen(name)); return raw(name); }
    // A drag item's fields before its record: kind, bitmap, source index, image, command,
    // state, style, data word, string index.
    ArchiveBytes& head(int command, int sourceIndex = 0, DWORD data = 0x41414141)
    {
        return i(1).i(0).i(sourceIndex).i(3).i(command).b(4).b(0x10).i((int)data).i(-1);
    }
    // A button record's fields.
    ArchiveBytes& record(int command, const char* text = "")
    {
        i(command).i(-1).i(0).i(-1).i(0x10);
        str(text);
        return i(1).i(2).i(3).i(4).i(332).i(0);
    }
    // The bytes as a new movable global block.
    HGLOBAL Global() const
    {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, v.empty() ? 1 : v.size());
        if (h && !v.empty()) {
            memcpy(GlobalLock(h), v.data(), v.size());
            GlobalUnlock(h);
        }
        return h;
    }
};

}  // namespace plenqtest
