#include "Xtp.h"
#include "WinApp.h"

BOOL XTPRegisterWindowClass(const char* className, UINT iconId)
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(iconId));
    wc.hCursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = className;
    return AfxRegisterClass(&wc);
}

CXTPSkinManager* XTPSkinManager()
{
    static CXTPSkinManager manager;
    return &manager;
}
