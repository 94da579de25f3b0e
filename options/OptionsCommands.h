// The commands that open the options dialog: 32807 from the page shown last, 32819 at the
// popup filter and 33194 at the delete-records page. Owned by the main frame; it reaches
// the window only through the frame seam and its own host.
#pragma once
#include "platform/Afx.h"
#include "options/OptionPagesHost.h"
#include <memory>

class IFrameSeam;
class ITypedRecords;

// What the options command asks of the main window: what the pages' rows need of it
// (options/OptionPagesHost.h), the Delete records page's lists, the skin pictures read again
// after OK, and the theme put back after a preview the dialog did not keep. The frame gives
// it one of these (frame/hosts/FrameOptionsCommandsHost.h).
class IOptionsCommandsHost : public IOptionPagesHost
{
public:
    // The Delete records page's lists in the window's address and search boxes.
    virtual std::unique_ptr<ITypedRecords> MakeTypedRecords() = 0;
    // Reads the skin pictures again from the skin folder in use, for every bar and menu.
    virtual void ReloadSkinImages() = 0;
    // Loads the configured theme.
    virtual void FindAndLoadSkin() = 0;
    // Redraws the window and the tabs after a theme change.
    virtual void RefreshAfterThemeChange() = 0;

protected:
    ~IOptionsCommandsHost() = default;
};

class COptionsCommands : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    COptionsCommands(IFrameSeam& frame, IOptionsCommandsHost& host) : m_frame(frame), m_host(host) {}
    COptionsCommands(const COptionsCommands&) = delete;
    COptionsCommands& operator=(const COptionsCommands&) = delete;

    // 32807: the options dialog with its seventeen pages, from the page shown last.
    afx_msg void OnOptions();
    // 32819: the options dialog at the popup filter (or the content filter when it was last).
    afx_msg void OnAdFilterSettings();
    // 33194: the options dialog at the delete-records page.
    afx_msg void OnClearRecordsSettings();

private:
    IFrameSeam& m_frame;
    IOptionsCommandsHost& m_host;
};
