/*
 * Converts between download-control flag words and the page's six switches, and runs the Download
 * page on top of DownManager.ini. The manager list holds a no-manager row followed by the names
 * stored as N1, N2 and on until the first empty value, so list index k matches the script key Sk.
 * At OK the chosen manager and the upper-cased watched types are written to the ini and to the
 * DownloadManagerSettings held by m_pManager, each only when it differs from the value held there.
 */
#include "options/DownProp.h"
#include "common/Language.h"
#include <shellapi.h>

namespace {

const char kSection[] = "DownManager";

}  // namespace

DownloadSwitches DownloadSwitchesOf(UINT flags)
{
    DownloadSwitches s;
    // Example: flags 0x90 give images 1, sounds 0, videos 0, script 0 because 0x80 is set, and
    // java and activex 1.
    s.images = (flags & 0x10) ? 1 : 0;
    s.sounds = (flags & 0x40) ? 1 : 0;
    s.videos = (flags & 0x20) ? 1 : 0;
    s.script = (flags & 0x80) ? 0 : 1;
    s.java = (flags & 0x100) ? 0 : 1;
    s.activex = (flags & 0x200) ? 0 : 1;
    return s;
}

UINT DownloadControlOf(const DownloadSwitches& s)
{
    // Example: all six switches at 1 give 0x70, all at 0 give 0x380.
    UINT flags = 0;
    if (s.images) flags |= 0x10;
    if (s.sounds) flags |= 0x40;
    if (s.videos) flags |= 0x20;
    if (!s.script) flags |= 0x80;
    if (!s.activex) flags |= 0x200;
    if (!s.java) flags |= 0x100;
    return flags;
}

DownloadManagerChoice ChooseDownloadManager(int index, const CString& storedScript)
{
    DownloadManagerChoice choice;
    // Index 0, a negative index or an empty script keep the default of index 0 with no script.
    if (index > 0 && !storedScript.IsEmpty()) {
        choice.index = index;
        choice.script = storedScript;
        // Example: the stored text a, backslash, n, b becomes a, CR LF, b.
        choice.script.Replace("\\n", "\r\n");
    }
    return choice;
}

BEGIN_MESSAGE_MAP(CDownProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_DOWN_EDIT_MANAGERS, OnEditManagers)
END_MESSAGE_MAP()

void CDownProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_DOWN_IMAGES, m_switches.images);
    DDX_Check(dx, IDC_DOWN_SOUNDS, m_switches.sounds);
    DDX_Check(dx, IDC_DOWN_VIDEOS, m_switches.videos);
    DDX_Check(dx, IDC_DOWN_SCRIPT, m_switches.script);
    DDX_Check(dx, IDC_DOWN_JAVA, m_switches.java);
    DDX_Check(dx, IDC_DOWN_ACTIVEX, m_switches.activex);
    DDX_Check(dx, IDC_DOWN_ANIMATIONS, m_bAnimations);
    DDX_Check(dx, IDC_DOWN_FLASH, m_bFlash);
    // DDX_CBIndex yields -1 when nothing is selected, which OnOK treats as no change.
    DDX_CBIndex(dx, IDC_DOWN_ALL, m_nDownAll);
    DDX_CBIndex(dx, IDC_DOWN_MANAGER, m_nManagerIndex);
    DDX_Text(dx, IDC_DOWN_MONITOR_TYPES, m_strMonitorFileType);
}

BOOL CDownProp::OnInitDialog()
{
    TranslateDialog(this, "DialogDownProp");
    CSAPrefsSubDlg::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, IDC_DOWN_MANAGER);
    if (list) {
        CString none;
        // Row 0 is the no-manager entry, which puts manager N1 at index 1.
        LoadLangString(none, IDS_DOWN_NO_MANAGER);
        ::SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)none.GetString());
        // Keys N1, N2 and on are read until the first empty name, so a gap in the numbering ends
        // the list there.
        for (int i = 1;; ++i) {
            CString key;
            key.Format("N%d", i);
            // Without an ini path no names are read and only the no-manager row is shown.
            CString name = m_strDownManagerIni.IsEmpty() ? CString() : ReadManagerValue(m_strDownManagerIni, key);
            if (name.IsEmpty()) break;
            ::SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)name.GetString());
        }
    }
    // The held settings replace whatever was placed in the two fields, so with m_pManager set the
    // shown index and types come from it.
    if (m_pManager) {
        m_nManagerIndex = m_pManager->index;
        m_strMonitorFileType = m_pManager->watchedTypes;
    }
    // The values go into the controls again, now that the list of managers is filled.
    UpdateData(FALSE);
    return TRUE;
}

void CDownProp::OnOK()
{
    // Without held settings or an ini path nothing is taken or written.
    if (m_pManager && !m_strDownManagerIni.IsEmpty()) {
        DownloadManagerSettings& o = *m_pManager;
        // A list without a selection leaves the manager as it is.
        if (m_nManagerIndex >= 0 && m_nManagerIndex != o.index) {
            CString script;
            // Index 0 reads no script, so the choice below is none; index k reads key Sk.
            if (m_nManagerIndex > 0) {
                CString key;
                key.Format("S%d", m_nManagerIndex);
                script = ReadManagerValue(m_strDownManagerIni, key);
            }
            // A manager whose script is empty falls back to index 0, and that 0 is what is held
            // and written.
            DownloadManagerChoice choice = ChooseDownloadManager(m_nManagerIndex, script);
            o.script = choice.script;
            o.index = choice.index;
            CString index;
            index.Format("%d", choice.index);
            ::WritePrivateProfileStringA(kSection, "ManagerIndex", index, m_strDownManagerIni);
        }
        CString types = m_strMonitorFileType;
        // The types are upper-cased before the comparison, so once held in upper case a change of
        // case alone writes nothing.
        types.MakeUpper();
        if (types != o.watchedTypes) {
            ::WritePrivateProfileStringA(kSection, "MonitorFileType", types, m_strDownManagerIni);
            o.watchedTypes = types;
        }
    }
    CSAPrefsSubDlg::OnOK();
}

void CDownProp::OnEditManagers()
{
    // Opens the ini with the shell's open verb; without a path nothing happens.
    if (!m_strDownManagerIni.IsEmpty())
        ::ShellExecuteA(m_hWnd, "open", m_strDownManagerIni, nullptr, nullptr, SW_SHOWNORMAL);
}
