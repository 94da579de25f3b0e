// The status information pane, the privacy cleaning and the language chooser as the frame owns
// them, with the hosts that answer their calls for the frame.
#pragma once
#include "privacy/Clean.h"
#include "language/SelectLang.h"
#include "statuspane/StatusInfo.h"
#include "frame/hosts/SeamRelay.h"

class CMainFrame;

class CFrameStatusInfoHost : public CSeamRelay<IStatusInfoHost>
{
public:
    explicit CFrameStatusInfoHost(CMainFrame& frame);
    int GetTabCount() override;
    int GetBlockedCount() override;
    int GetStatusCharWidth() override;
    int GetFreeSystemResources() override;

private:
    CMainFrame& m_frame;
};

class CFrameCleanHost : public CSeamRelay<ICleanHost>
{
public:
    explicit CFrameCleanHost(CMainFrame& frame);
    void ClearAddressBoxItems() override;
    void ClearTypedAddressTable() override;
    void ClearSearchKeywords() override;
    void ReloadHistoryPanel() override;

private:
    CMainFrame& m_frame;
};

class CFrameLanguageHost : public CSeamRelay<ILanguageHost>
{
public:
    explicit CFrameLanguageHost(CMainFrame& frame);
    // The main menu, the tab menu and the tray menu loaded again in the new language; the band
    // titles; every part of the main menu filled at run time filled again.
    void RebuildLanguageMenus() override;

private:
    CMainFrame& m_frame;
};

class CCleanParts
{
public:
    explicit CCleanParts(CMainFrame& frame)
        : statusHost(frame), status(statusHost), cleanHost(frame), cleaner(cleanHost), languageHost(frame),
          chooser(languageHost)
    {
    }
    // The three answer their commands and pane updates by their own message maps.
    CFrameStatusInfoHost statusHost;
    CStatusInfo status;
    CFrameCleanHost cleanHost;
    CPrivacyCleaner cleaner;
    CFrameLanguageHost languageHost;
    CLanguageChooser chooser;
};

// The rebar's band titles: each band's string while the toolbar-text-label switch is on, else
// no text.
void UpdateBandTitles(CMainFrame& frame);
