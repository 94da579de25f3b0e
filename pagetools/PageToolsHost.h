// What the download, save-and-send and automatic-save parts ask of the main window beyond the
// seam. The frame gives them one of these (frame/hosts/FramePageToolsHost.cpp); a test may give them
// its own.
#pragma once
#include "platform/Afx.h"
#include "common/FrameSeam.h"

class CChildFrame;
class CPlenqExplorerView;
struct CFrameOptions;
struct OpenTabRequest;

class IPageToolsHost : public IFrameSeam
{
public:
    virtual ~IPageToolsHost() = default;
    // The option values and the folders of the plain and the sorted automatic saves.
    virtual CFrameOptions& Options() = 0;
    virtual CString SaveFolder() = 0;
    virtual CString SortSaveFolder() = 0;
    // The frame window (owner of messages and the shell's windows).
    virtual HWND FrameWindow() = 0;
    // The active tab's frame and view; null without one.
    virtual CChildFrame* ActiveTab() = 0;
    virtual CPlenqExplorerView* ActiveView() = 0;
    // Every tab's view, in tab order.
    virtual void TabViews(CPtrArray& views) = 0;
    // Opens a tab; closes one (FALSE when it refused).
    virtual CChildFrame* OpenTab(const OpenTabRequest& request) = 0;
    virtual BOOL CloseTab(CChildFrame* frame) = 0;
    // Runs a script block in the frame's tab.
    virtual void RunScriptInView(const CString& block, CChildFrame* frame) = 0;
    // Full screen: whether it is on, and the switch.
    virtual BOOL IsFullScreen() = 0;
    virtual void ToggleFullScreen() = 0;
    // The address and text that the last link action of the mouse remembered.
    virtual CString DragActionAddress() = 0;
    // Whether a key is held (the keyboard's state; a test gives its own).
    virtual BOOL IsKeyDown(int key) = 0;
    // The File popup's save submenu; frees the owner-drawn records of a menu's items from a
    // position on.
    virtual HMENU SaveMenu() = 0;
    virtual void FreeOwnerDrawItems(HMENU menu, int from) = 0;
};
