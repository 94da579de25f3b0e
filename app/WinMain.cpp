// The executable's entry: hands over to the application object's start.
#include "app/PlenqExplorerApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmdLine, int cmdShow)
{
    // Using the application object here links it in from the program library.
    theApp.m_hInstance = instance;
    return AfxWinMain(instance, prev, cmdLine, cmdShow);
}
