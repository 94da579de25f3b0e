// The main window as the session files, the undo-close commands and the tab groups see it
// (session/SessionHost.h).
#pragma once
#include "session/SessionHost.h"

class CMainFrame;

class CFrameSessionHost : public ISessionHost
{
public:
    explicit CFrameSessionHost(CMainFrame& frame) : m_frame(frame) {}
    UndoCloseRing& ClosedPages() override;
    int TabCount() override;
    BOOL IsLiveChildFrame(CChildFrame* frame) override;
    void SelectTab(int index) override;
    void CloseUnlockedTabs() override;
    CImageList* MenuImages() override;
    void OpenFavoriteItem(UINT id, const CString& target, int downloadFlags) override;

private:
    CMainFrame& m_frame;
};
