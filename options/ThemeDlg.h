// The options page "颜色主题方案": choosing a theme file, its colour scheme and size. A
// choice is applied at once as a preview; the options dialog writes it on OK.
#pragma once
#include "common/Skin.h"
#include "options/SAPrefsSubDlg.h"
#include <memory>
#include <vector>

class CSkins;

class CThemeDlg : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CThemeDlg(CWnd* parent = nullptr);
    ~CThemeDlg() override;

    CListBox m_listThemes;     // 1000: the theme files of the chosen location
    CComboBox m_comboSchemes;  // 1022: the colour schemes of the selected file
    CComboBox m_comboSizes;    // 1023: its sizes
    // Set by the options dialog before the page is shown, read back after OK.
    int m_nLocalSkins = 0;     // 0 = the program folder, 1 = the Windows theme folder
    CString m_strSkinFile;     // the theme file's name
    CString m_strSkinIni;      // the colour scheme's INI inside it
    CString m_strFontSize;     // the size
    // The window's skins: the two theme folders, and the redraw after a preview. Without
    // them the page lists the application's program folder and the Windows theme folder.
    CSkins* m_pSkins = nullptr;
    // The list index kept while the page is reloaded; -1 selects the configured file.
    int m_nKeepIndex = -1;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Reads the location, lists its theme files and fills the two boxes from the selected one.
    void LoadPage();

    afx_msg void OnLocationClicked();
    afx_msg void OnThemeSelChange();
    afx_msg void OnChoiceChange();
    afx_msg void OnDestroy();

private:
    void AddThemeFile(const CString& path, const CString& name);
    void FillChoices(CThemeRecord& record);
    void ApplyChoice();
    void FreeRecords();

    std::vector<std::unique_ptr<CThemeRecord>> m_records;  // one per list item
};
