// Set External Toolbar (dialog 156): edits a copy of the external tools, one row per entry,
// the row's check box being the entry's mark (run after page load).
#pragma once
#include "platform/Afx.h"
#include "exttools/ExternalTool.h"
#include "res/extools_res.h"
#include <functional>

class CExternalToolsDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_EXTERNAL_TOOLS };
    explicit CExternalToolsDlg(CWnd* parent) : CDialog(IDD, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set before the dialog opens: the list it copies. After OK, m_working is the new list.
    const CExternalToolList* m_pSource = nullptr;
    CExternalToolList m_working;
    // Opens the folder of a row's command (double-click); the frame's new tab by default.
    std::function<void(const CString&)> m_openFolder;

    afx_msg void OnInsert();
    afx_msg void OnUpdate();
    afx_msg void OnDelete();
    afx_msg void OnClean();
    afx_msg void OnAutoRun();
    afx_msg void OnBrowseCommand();
    afx_msg void OnBrowsePath();
    afx_msg void OnImportPlugins();
    afx_msg void OnItemChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnLabelEnd(NMHDR* nm, LRESULT* result);
    afx_msg void OnLabelEndW(NMHDR* nm, LRESULT* result);
    afx_msg void OnDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSpin(NMHDR* nm, LRESULT* result);

    // Fills the name and command edits from a chosen file (a plug-in's Name, else the file's
    // name without its extension; the path in double quotes).
    void FillFromFile(const CString& path);
    // Inserts one row for each plug-in folder of folder (with or without a trailing
    // backslash); the number inserted.
    int ImportPluginFolder(const CString& folder);

    // Seams for tests: the file chooser (TRUE with a path) and the folder chooser.
    typedef BOOL (*ChooseProc)(CWnd* owner, CString& path);
    static ChooseProc s_pfnChooseFile;
    static ChooseProc s_pfnChooseFolder;

    CListCtrl m_list;

private:
    int SelectedRow() const;
    void SelectRow(int row);
    void SetRow(int row, const CExternalTool& tool);
    void FillEdits(int row);
    void ClearEdits();
    // The edits as an entry; FALSE when the command is empty and the name no separator.
    BOOL ReadEdits(CExternalTool& tool);
    CString ItemText(int id) const;
    BOOL m_bFilling = FALSE;
};
