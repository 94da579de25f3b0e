// The main window as the session files, the undo-close commands and the tab groups see it
// (session/SessionHost.h).
#pragma once
#include "session/SessionHost.h"

class CMainFrame;

// Session host that forwards each call to the main frame: the undo-close ring, finding, selecting
// and closing tabs, opening links, gestures, menu helpers and favorites.
class CFrameSessionHost : public ISessionHost
{
public:
    explicit CFrameSessionHost(CMainFrame& frame) : m_frame(frame) {}
    UndoCloseRing& ClosedPages() override;
    int TabCount() override;
    CChildFrame* GetTabFrame(int index) override;
    BOOL IsLiveChildFrame(CChildFrame* frame) override;
    int FindTabIndex(CChildFrame* frame) override;
    int MenuTabIndex() override;
    void SelectTab(int index) override;
    BOOL RequestCloseTab(CChildFrame* frame, int index) override;
    void CloseUnlockedTabs() override;
    BOOL OpenLinkTarget(const CString& url) override;
    CPageGestures& Gestures() override;
    void CutMenuText(CString& text) override;
    void SplitMenuColumns(HMENU menu) override;
    CImageList* MenuImages() override;
    void AppendOwnerDrawSeparator(CMenu* menu) override;
    void OpenFavoriteItem(UINT id, const CString& target, int downloadFlags) override;

private:
    // Held by reference, not owned; the frame must outlive this host.
    CMainFrame& m_frame;
};
