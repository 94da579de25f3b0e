// The options page Other: the texts that Ctrl, Shift and Ctrl+Shift with Enter add to an
// address, the menu style, the notification-area icon switches, the global show/hide hot key
// (applied at once, not at OK) and the button that makes the program the default browser.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"
#include <memory>

// The hot-key control's flags (HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4) and the
// system's hot-key modifiers (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4): Alt and Shift swap, and
// no other bit converts (HOTKEYF_EXT would read as MOD_WIN).
WORD HotKeyFlagsOfModifiers(UINT modifiers);
UINT ModifiersOfHotKeyFlags(WORD flags);

// What the page does to the running program at once.
class IOtherPageHost
{
public:
    virtual ~IOtherPageHost() {}
    // The frame's show/hide hot key (id 0) becomes this one; a key of 0 only removes it.
    // TRUE when it is registered.
    virtual BOOL RegisterBossKey(UINT modifiers, UINT key) = 0;
    // Takes and writes ShowHideModifiers and ShowHideKey.
    virtual void SaveBossKey(int modifiers, int key) = 0;
    // Offers to make the program the default browser.
    virtual void RegisterFileTypes() = 0;
};

class COtherProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    COtherProp() : CSAPrefsSubDlg(IDD_OTHER_PROP, nullptr) {}

    CString m_strCE1, m_strCE2;    // 1073, 1068: Ctrl
    CString m_strSE1, m_strSE2;    // 1071, 1072: Shift
    CString m_strCSE1, m_strCSE2;  // 1069, 1070: Ctrl+Shift
    int m_nMenuStyle = 0;          // 1242, 1243
    int m_bShowTrayIcon = 0;       // 1076
    int m_bMinimizeToTray = 0;     // 1222
    int m_bCloseToTray = 0;        // 1223
    int m_bCloseAllWhenCloseToTray = 0;  // 1224

    // The hot key in force, as the system takes it.
    WORD m_wModifiers = 0;
    WORD m_wKey = 0;
    CHotKeyCtrl m_hotKey;  // 1283

    std::unique_ptr<IOtherPageHost> m_pHost;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnShowTrayIcon();
    afx_msg void OnSetHotKey();
    afx_msg void OnSetDefaultBrowser();
};
