// What the features ask of the open tabs. The tab set is handed to a part as this when the
// frame builds the part.
#pragma once
#include "platform/Afx.h"

class CChildFrame;

class ITabList
{
public:
    // The frame of tab item index, or null.
    virtual CChildFrame* GetTabFrame(int index) = 0;
    // The index of the frame's tab item; -2 when it has none.
    virtual int FindTabIndex(CChildFrame* frame) = 0;
    // The tab item the tab menu was last opened on (the selected one otherwise).
    virtual int MenuTabIndex() = 0;
    // Closes a tab (index -1: the frame's own item); FALSE when the tab refused.
    virtual BOOL RequestCloseTab(CChildFrame* frame, int index) = 0;
    // The tab lock: insertion, removal and index searches of tab items hold it.
    virtual CCriticalSection& TabLock() = 0;

protected:
    ~ITabList() = default;
};
