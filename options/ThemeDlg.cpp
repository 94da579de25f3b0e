/*
 * Lets the user pick a theme file from one of two folders, then a colour scheme and a size inside
 * that file, and previews each choice at once. LoadPage is the single refill path. It reads the
 * location radio, clears the list and both boxes, and walks the folder. Each readable theme file
 * is listed, with its record owned by m_records and pointed to by the list item's data.
 * FillChoices then fills the scheme and size boxes with pointers to the record's entries.
 * ApplyChoice follows those pointers back to load the matching entry and store its names in the
 * fields the options dialog reads.
 */
#include "options/ThemeDlg.h"
#include "skin/Skins.h"
#include "res/skin_res.h"
#include "common/Paths.h"

BEGIN_MESSAGE_MAP(CThemeDlg, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_THEME_LOCAL, OnLocationClicked)
    ON_BN_CLICKED(IDC_THEME_SYSTEM, OnLocationClicked)
    ON_LBN_SELCHANGE(IDC_THEME_LIST, OnThemeSelChange)
    ON_CBN_SELCHANGE(IDC_THEME_SCHEME, OnChoiceChange)
    ON_CBN_SELCHANGE(IDC_THEME_SIZE, OnChoiceChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The index of the item whose text is exactly text (case counts), or -1.
int FindExact(const CComboBox& combo, const CString& text)
{
    // An item whose text cannot be read is skipped rather than ending the search.
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString item;
        if (combo.GetLBText(i, item) != CB_ERR && item == text) return i;
    }
    return -1;
}

}  // namespace

CThemeDlg::CThemeDlg(CWnd* parent) : CSAPrefsSubDlg(IDD_THEME, parent) {}

CThemeDlg::~CThemeDlg()
{
    FreeRecords();
}

void CThemeDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_THEME_LIST, m_listThemes);
    DDX_Control(dx, IDC_THEME_SCHEME, m_comboSchemes);
    DDX_Control(dx, IDC_THEME_SIZE, m_comboSizes);
    DDX_Radio(dx, IDC_THEME_LOCAL, m_nLocalSkins);
}

BOOL CThemeDlg::OnInitDialog()
{
    CSAPrefsSubDlg::OnInitDialog();
    // -1 makes AddThemeFile select the file named by m_strSkinFile rather than a kept position.
    m_nKeepIndex = -1;
    LoadPage();
    return TRUE;
}

void CThemeDlg::FreeRecords()
{
    m_records.clear();
}

void CThemeDlg::OnDestroy()
{
    // The boxes are emptied before the records are freed, so no item data is left pointing at a
    // freed record; the m_hWnd checks let this run when a control is not attached.
    if (m_listThemes.m_hWnd) m_listThemes.ResetContent();
    if (m_comboSchemes.m_hWnd) m_comboSchemes.ResetContent();
    if (m_comboSizes.m_hWnd) m_comboSizes.ResetContent();
    FreeRecords();
    CSAPrefsSubDlg::OnDestroy();
}

void CThemeDlg::AddThemeFile(const CString& path, const CString& name)
{
    std::unique_ptr<CThemeRecord> record(new CThemeRecord);
    // A file that cannot be read or has no entries is not listed; the unique_ptr frees its record
    // on each early return, including a failed AddString.
    if (!ReadThemeFile(path, *record) || record->m_entries.empty()) return;
    int index = m_listThemes.AddString(name);
    if (index < 0) return;
    // The pointer is taken before the move and stays valid, because only the unique_ptr moves into
    // the vector while the record stays where it is on the heap.
    m_listThemes.SetItemData(index, (DWORD_PTR)record.get());
    m_records.push_back(std::move(record));
    // With no kept position, the file whose name matches the configured one (ignoring case) is
    // selected; after a list click, the same position is selected again.
    if ((m_nKeepIndex == -1 && name.CompareNoCase(m_strSkinFile) == 0) || index == m_nKeepIndex)
        m_listThemes.SetCurSel(index);
}

void CThemeDlg::LoadPage()
{
    if (!m_hWnd) return;
    // Reads the radio into m_nLocalSkins first, so a location click takes effect.
    UpdateData(TRUE);
    m_listThemes.ResetContent();
    m_comboSchemes.ResetContent();
    m_comboSizes.ResetContent();
    // Records are freed only after the list's item data is gone.
    FreeRecords();

    auto add = [this](const CString& path, const CString& name) -> BOOL {
        AddThemeFile(path, name);
        return TRUE;
    };
    if (m_nLocalSkins == 1) {
        // In the Windows theme folder the first file is selected when none matches; an empty
        // folder leaves both boxes empty.
        WalkThemeFiles(m_pSkins ? m_pSkins->GetSystemThemeFolder() : GetWindowsThemeFolder(), TRUE, add);
        if (m_listThemes.GetCurSel() < 0) {
            if (m_listThemes.GetCount() <= 0) return;
            m_listThemes.SetCurSel(0);
        }
    } else if (m_nLocalSkins == 0) {
        WalkThemeFiles(m_pSkins ? m_pSkins->GetProgramThemeFolder() : ProgramPaths().programFolder, FALSE, add);
        // In the program folder nothing is selected except a match, so the boxes stay empty until
        // a file is chosen.
        if (m_listThemes.GetCurSel() < 0) return;
    } else {
        return;
    }
    CThemeRecord* record = (CThemeRecord*)m_listThemes.GetItemData(m_listThemes.GetCurSel());
    // LB_ERR as item data means the read failed.
    if (record && record != (CThemeRecord*)(INT_PTR)LB_ERR) FillChoices(*record);
}

void CThemeDlg::FillChoices(CThemeRecord& record)
{
    for (const auto& entry : record.m_entries) {
        int scheme = FindExact(m_comboSchemes, entry->m_strScheme);
        if (scheme < 0) {
            scheme = m_comboSchemes.AddString(entry->m_strScheme);
            if (scheme >= 0) m_comboSchemes.SetItemData(scheme, (DWORD_PTR)entry.get());
        }
        // A scheme item holds the first entry with that scheme, and it is selected when any entry
        // of that scheme has the configured INI name.
        if (scheme >= 0 && entry->m_strIniName == m_strSkinIni) m_comboSchemes.SetCurSel(scheme);
        if (FindExact(m_comboSizes, entry->m_strSize) < 0) {
            int size = m_comboSizes.AddString(entry->m_strSize);
            if (size >= 0) m_comboSizes.SetItemData(size, (DWORD_PTR)entry.get());
        }
    }
    // With no match, the first scheme and size are selected, so ApplyChoice has a scheme whenever
    // the record has entries.
    if (m_comboSchemes.GetCurSel() < 0 && m_comboSchemes.GetCount() > 0) m_comboSchemes.SetCurSel(0);
    if (m_comboSizes.GetCurSel() < 0 && m_comboSizes.GetCount() > 0) m_comboSizes.SetCurSel(0);
}

void CThemeDlg::ApplyChoice()
{
    int schemeIndex = m_comboSchemes.GetCurSel();
    if (schemeIndex < 0) return;
    CThemeEntry* chosen = (CThemeEntry*)m_comboSchemes.GetItemData(schemeIndex);
    // The scheme item's entry only leads to its record; the entry to load is found again by both
    // names, since the size box's item data is not read.
    if (!chosen || chosen == (CThemeEntry*)(INT_PTR)CB_ERR || !chosen->m_pRecord) return;
    CString scheme, size;
    m_comboSchemes.GetLBText(schemeIndex, scheme);
    int sizeIndex = m_comboSizes.GetCurSel();
    if (sizeIndex >= 0) m_comboSizes.GetLBText(sizeIndex, size);

    CThemeRecord& record = *chosen->m_pRecord;
    for (const auto& entry : record.m_entries) {
        // With no size selected, any size of the scheme matches; the first matching entry wins,
        // and with no match nothing is loaded.
        if (entry->m_strScheme != scheme || (sizeIndex >= 0 && entry->m_strSize != size)) continue;
        XTPSkinManager()->LoadSkin(record.m_strPath, entry->m_strIniName);
        m_strSkinFile = record.GetFileName();
        m_strSkinIni = entry->m_strIniName;
        m_strFontSize = entry->m_strSize;
        // The skins refresh first; then the page repaints itself and its children with erased
        // backgrounds, so the preview shows at once.
        if (m_pSkins) m_pSkins->RefreshAfterThemeChange();
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return;
    }
}

void CThemeDlg::OnLocationClicked()
{
    LoadPage();
}

void CThemeDlg::OnThemeSelChange()
{
    // The position stays set after this, so later reloads, a location click included, select that
    // position instead of the configured file.
    m_nKeepIndex = m_listThemes.GetCurSel();
    // The reload refills the boxes for the new file before ApplyChoice previews it.
    LoadPage();
    ApplyChoice();
}

void CThemeDlg::OnChoiceChange()
{
    ApplyChoice();
}
