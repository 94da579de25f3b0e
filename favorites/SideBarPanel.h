// A panel of the side bar: favorites, history, folders or resources. The main frame keeps one
// current panel, made with the panel's factory below and deleted through the destructor.
#pragma once
#include "platform/Afx.h"

class CSideBarPanel
{
public:
    virtual ~CSideBarPanel() {}
    // Reloads the panel's content.
    virtual void Refresh(BOOL full) = 0;
    // Empties the panel before it is destroyed.
    virtual void Clear() = 0;
    // Fills the panel after Create.
    virtual void Load() = 0;
    // Creates the panel's window as a child of the side bar.
    virtual BOOL Create(CWnd* sideBar) = 0;
    // The window embedded in the panel object.
    virtual CWnd* GetWnd() = 0;
    // The panel's caption, looked up anew in the language file each time.
    virtual CString GetTitle() = 0;
};

class CFavorites;
class IFrameSeam;

// The four panels (null when one cannot be made). The favorites panel belongs to the
// favorites part; the others reach the window through frame (null: no window).
CSideBarPanel* NewFavoritesPanel(CFavorites& favorites);
CSideBarPanel* NewHistoryPanel(IFrameSeam* frame);
CSideBarPanel* NewFolderPanel(IFrameSeam* frame);
CSideBarPanel* NewResourcePanel(IFrameSeam* frame);

// The command that opens the panel whose caption is the text (as the side bar shows it, from
// the language file or built in); 0 when no panel has that caption.
UINT SideBarPanelCommand(const CString& caption);
