// The options page Download: the download-control flags of new views, the system browser's
// animations and Flash switches, the pages that download everything, and the download manager
// that takes downloads with the file types it watches. The manager and the types are kept in
// DownManager.ini, which the page writes itself when the options dialog is confirmed.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"
#include "pagetools/DownloadRules.h"

// The six download-control switches the page shows, as check boxes (1 = checked).
struct DownloadSwitches
{
    int images = 0;   // DLCTL_DLIMAGES 0x10
    int sounds = 0;   // DLCTL_BGSOUNDS 0x40
    int videos = 0;   // DLCTL_VIDEOS 0x20
    int script = 0;   // DLCTL_NO_SCRIPTS 0x80, checked when clear
    int java = 0;     // DLCTL_NO_JAVA 0x100, checked when clear
    int activex = 0;  // DLCTL_NO_RUNACTIVEXCTLS 0x200, checked when clear
};
DownloadSwitches DownloadSwitchesOf(UINT flags);
// The flags built from nothing: bits outside the six are not kept.
UINT DownloadControlOf(const DownloadSwitches& switches);

// The manager chosen at OK: index 0 (none) with an empty script, or the index with its
// script, whose two-character "\n" sequences became CR LF. A manager without a script
// cannot be chosen.
struct DownloadManagerChoice
{
    int index = 0;
    CString script;
};
DownloadManagerChoice ChooseDownloadManager(int index, const CString& storedScript);

class CDownProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    CDownProp() : CSAPrefsSubDlg(IDD_DOWN_PROP, nullptr) {}

    DownloadSwitches m_switches;  // 1057 to 1062
    int m_bAnimations = 0;        // 1168: the system browser plays animations
    int m_bFlash = 0;             // 1170: the Flash control may run
    int m_nDownAll = 0;           // 1215
    int m_nManagerIndex = 0;      // 1216
    CString m_strMonitorFileType; // 1326

    // Where the manager and the watched types live: the download part's values and
    // DownManager.ini.
    DownloadManagerSettings* m_pManager = nullptr;
    CString m_strDownManagerIni;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Runs while the options dialog is confirmed: takes and writes the manager and the types.
    void OnOK() override;

    afx_msg void OnEditManagers();
};
