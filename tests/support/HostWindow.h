// A plain top-level window of the program's window layer, to host controls and panels in
// tests and benchmarks (its notifications reach the controls as in the program).
#pragma once
#include "platform/Afx.h"

namespace plenqtest {

inline bool CreateHostWindow(CWnd& wnd, const char* title, DWORD style, int x, int y, int cx, int cy)
{
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    return wnd.CreateEx(0, cls, title, style, x, y, cx, cy, nullptr, nullptr) != FALSE;
}

}  // namespace plenqtest
