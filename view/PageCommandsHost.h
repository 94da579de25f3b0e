// What the page commands ask of the main window beyond the frame seam and the tab set: the
// tab strip's count, the tab menu's tab, the search box and the system browser's settings.
// The frame gives them one of these (frame/hosts/FramePageCommandsHost.h).
#pragma once
#include "platform/Afx.h"

class CChildFrame;

class IPageCommandsHost
{
public:
    // ---- tabs ----
    // The number of tab items (the frame's count is brought up to date with it).
    virtual int TabCount() = 0;
    // The tab item the tab menu was opened on (the one last selected or right-clicked).
    virtual int MenuTabIndex() = 0;
    // Whether commands may reach the tab of item index (a protected tab asks its password).
    virtual BOOL CanCommandTab(int index) = 0;
    // Stops the page of the tab of item index.
    virtual void StopTab(int index) = 0;

    // ---- search box and address box ----
    // The search box's window (null when there is none) and its text.
    virtual HWND SearchBoxWindow() = 0;
    virtual CString GetSearchBoxText() = 0;
    virtual void SetSearchBoxText(const CString& text) = 0;
    // Puts a word at the head of the search box's keyword list.
    virtual void RememberSearchKeyword(const CString& word) = 0;
    // The address box's text; empty without one.
    virtual CString AddressBoxText() = 0;

    // ---- the system browser and the tools ----
    // The system browser's start page and proxy, read again after its options dialog.
    virtual void GetIeStartPage(CString& startPage) = 0;
    virtual void ReadIeProxy() = 0;
    // Opens the page in an editor (the command line of the editor).
    virtual void EditPageExternally(const CString& command, const CString& address) = 0;

protected:
    ~IPageCommandsHost() = default;
};
