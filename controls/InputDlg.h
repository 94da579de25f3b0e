// The input dialog: a prompt over a multi-line edit, asking for an address, a title, a text
// or a filter entry. A preset text that is no address can be saved to a file instead of
// going one level up.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"
#include "res/controls_res.h"

class CInputDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CInputDlg(CWnd* parent = nullptr);

    int m_bOpen = 0;       // set by the caller: the OK button reads "打开"
    int m_bSaveMode = 0;   // the preset is no address: the Up URL button saves the text
    CEdit m_edit;          // the multi-line edit
    CString m_strPrompt;   // text of the label
    CString m_strValue;    // text of the edit; the result

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnUpUrl();
    afx_msg void OnCopySelected();

protected:
    // Runs the save dialog with the proposed name and the filter ("a|b||" form); TRUE with
    // the chosen path, FALSE when the user cancels.
    virtual BOOL ChooseSaveFile(const CString& proposedName, const CString& filter, CString& path);
};

// The file name proposed for saving text: the text up to its first character that a file
// name cannot hold; the whole text when it has none; when the very first character is one,
// the whole text with every such character replaced by "_".
CString ProposeFileNameForText(const CString& text);

// The save dialog for a text file (default extension "txt", a read-only box hidden, a
// question before overwriting): the proposed name cut to the dialog's buffer, the filter in
// the "a|b||" form. TRUE with the chosen path, FALSE when the user cancels.
BOOL RunSaveFileDialog(HWND owner, const CString& proposedName, const CString& filter, CString& path);

// Writes the bytes of text (no terminator) to a new or emptied file; FALSE when the file
// cannot be opened or not every byte was written.
BOOL WriteTextToFile(const char* path, const CString& text);

// The selected part of an edit control, or its whole text when nothing is selected.
CString GetEditSelectionOrText(HWND edit);
