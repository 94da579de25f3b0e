/*
 * Implements the Other page. Its text boxes, radio group and check boxes go through DDX, but the
 * hot key is read from the options when the page is created and is changed at once through
 * m_pHost, not at OK. m_wModifiers and m_wKey always hold the hot key in force, in system form. A
 * rejected or declined change uses them to put the control and the registration back.
 */
#include "options/OtherProp.h"
#include "common/Language.h"
#include "common/Options.h"

// Each modifier maps on its own; for example MOD_CONTROL|MOD_SHIFT (2|4 = 6) gives
// HOTKEYF_CONTROL|HOTKEYF_SHIFT (2|1 = 3).
WORD HotKeyFlagsOfModifiers(UINT modifiers)
{
    WORD flags = 0;
    if (modifiers & MOD_ALT) flags |= HOTKEYF_ALT;
    if (modifiers & MOD_CONTROL) flags |= HOTKEYF_CONTROL;
    if (modifiers & MOD_SHIFT) flags |= HOTKEYF_SHIFT;
    return flags;
}

// The reverse of HotKeyFlagsOfModifiers; for example HOTKEYF_ALT (4) gives MOD_ALT (1), and bits
// other than the three tested are dropped.
UINT ModifiersOfHotKeyFlags(WORD flags)
{
    UINT modifiers = 0;
    if (flags & HOTKEYF_ALT) modifiers |= MOD_ALT;
    if (flags & HOTKEYF_CONTROL) modifiers |= MOD_CONTROL;
    if (flags & HOTKEYF_SHIFT) modifiers |= MOD_SHIFT;
    return modifiers;
}

BEGIN_MESSAGE_MAP(COtherProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_OTHER_SHOW_TRAY, OnShowTrayIcon)
    ON_BN_CLICKED(IDC_OTHER_HOTKEY_SET, OnSetHotKey)
    ON_BN_CLICKED(IDC_OTHER_SET_DEFAULT, OnSetDefaultBrowser)
END_MESSAGE_MAP()

void COtherProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_OTHER_HOTKEY, m_hotKey);
    DDX_Text(dx, IDC_OTHER_CE1, m_strCE1);
    DDX_Text(dx, IDC_OTHER_CE2, m_strCE2);
    DDX_Text(dx, IDC_OTHER_SE1, m_strSE1);
    DDX_Text(dx, IDC_OTHER_SE2, m_strSE2);
    DDX_Text(dx, IDC_OTHER_CSE1, m_strCSE1);
    DDX_Text(dx, IDC_OTHER_CSE2, m_strCSE2);
    DDX_Radio(dx, IDC_OTHER_MENU_STANDARD, m_nMenuStyle);
    DDX_Check(dx, IDC_OTHER_SHOW_TRAY, m_bShowTrayIcon);
    DDX_Check(dx, IDC_OTHER_MINIMIZE_TO_TRAY, m_bMinimizeToTray);
    DDX_Check(dx, IDC_OTHER_CLOSE_TO_TRAY, m_bCloseToTray);
    DDX_Check(dx, IDC_OTHER_CLOSE_ALL_TO_TRAY, m_bCloseAllWhenCloseToTray);
}

BOOL COtherProp::OnInitDialog()
{
    // Translation runs first, so the data exchange in the base OnInitDialog writes the member
    // values after it.
    TranslateDialog(this, "DialogOtherProp");
    CSAPrefsSubDlg::OnInitDialog();
    m_wModifiers = (WORD)ReadOptionInt("Settings", "ShowHideModifiers");
    m_wKey = (WORD)ReadOptionInt("Settings", "ShowHideKey");
    m_hotKey.SetHotKey(m_wKey, HotKeyFlagsOfModifiers(m_wModifiers));
    return TRUE;
}

void COtherProp::OnShowTrayIcon()
{
    // Minimize to tray and close to tray follow the show-tray box; the close-all box is left as it
    // is.
    UINT state = ::IsDlgButtonChecked(m_hWnd, IDC_OTHER_SHOW_TRAY);
    ::CheckDlgButton(m_hWnd, IDC_OTHER_MINIMIZE_TO_TRAY, state);
    ::CheckDlgButton(m_hWnd, IDC_OTHER_CLOSE_TO_TRAY, state);
}

void COtherProp::OnSetHotKey()
{
    // Without a host the button does nothing.
    if (!m_pHost) return;
    WORD key = 0, flags = 0;
    m_hotKey.GetHotKey(key, flags);
    UINT modifiers = ModifiersOfHotKeyFlags(flags);
    // For a non-zero key, RegisterBossKey replaces the frame's key. On failure the key in force is
    // registered again so the frame keeps a working hot key.
    if (key) {
        if (m_pHost->RegisterBossKey(modifiers, key)) {
            m_pHost->SaveBossKey((int)modifiers, key);
            m_wModifiers = (WORD)modifiers;
            m_wKey = key;
            LangMessageBox(IDS_HOTKEY_SET_OK, MB_OK);
        } else {
            LangMessageBox(IDS_HOTKEY_TAKEN, MB_OK);
            m_pHost->RegisterBossKey(m_wModifiers, m_wKey);
        }
        return;
    }
    // A zero key means removal, so the user is asked. No puts the key in force back into the
    // control.
    if (LangMessageBox(IDS_HOTKEY_ASK_NULL, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_pHost->SaveBossKey(0, 0);
        m_pHost->RegisterBossKey(0, 0);
        m_wModifiers = 0;
        m_wKey = 0;
    } else {
        m_hotKey.SetHotKey(m_wKey, HotKeyFlagsOfModifiers(m_wModifiers));
    }
}

// Nothing happens without a host.
void COtherProp::OnSetDefaultBrowser()
{
    if (m_pHost) m_pHost->RegisterFileTypes();
}
