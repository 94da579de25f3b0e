// The language chooser: a language file from the Language\ folder of the program folder (or
// the built-in texts) is loaded, recorded in the profile, and the menus and bar titles are
// rebuilt in the new language. The frame owns one CLanguageChooser; it reaches the window only
// through ILanguageHost.
#pragma once
#include "platform/Afx.h"
#include "common/FrameSeam.h"
#include <vector>

// What the chooser asks of the main window beyond the frame seam, whose window owns the dialog
// and whose program folder holds the Language\ folder.
class ILanguageHost : public IFrameSeam
{
public:
    // Rebuilds the menus and bar titles in the language now loaded.
    virtual void RebuildLanguageMenus() = 0;

protected:
    ~ILanguageHost() = default;
};

// One row of the chooser: the file's name and its language's display name.
struct LanguageRow
{
    CString strFile;
    CString strLanguage;
};
// The most language files the chooser lists, after its built-in row.
const int kMaxLanguageFiles = 254;
// The chooser's rows: the built-in row (its text given), then the *.ini files of the folder
// (given with its trailing backslash) in the order the system lists them, at most 254, each
// with the Language value of its Information section. selected becomes the row whose file is
// currentName (0 when none is).
std::vector<LanguageRow> ListLanguageRows(const CString& folder, const CString& builtInText, const CString& currentName,
                                          int& selected);

class CSelectLangDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // folder: the program folder's Language\ with its trailing backslash.
    explicit CSelectLangDlg(const CString& folder, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);

    // After OK: the row chosen (-1 none), its column-0 text, and the file chosen (empty for the
    // built-in texts).
    int m_nChosenRow = -1;
    CString m_strChosenText;
    CString m_strChosenFile;

private:
    HWND List() const { return ::GetDlgItem(m_hWnd, 1040); }
    // Loads the chosen language and records it; FALSE when no row is selected.
    BOOL ApplySelection();

    CString m_strFolder;
    std::vector<LanguageRow> m_rows;
};

class CLanguageChooser : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CLanguageChooser(ILanguageHost& host) : m_host(host) {}

    // Command 33209 stands in its message map.
    afx_msg void OnSelectLanguage();

    // The chooser (a test replaces it): IDOK or IDCANCEL.
    typedef INT_PTR (*RunDialogProc)(CSelectLangDlg& dialog);
    static RunDialogProc s_pfnRunDialog;

private:
    ILanguageHost& m_host;
};

// Loads a language: a file name of the folder (empty: the built-in texts), sets the language
// flag and path of the application, and records UseLngFile and LngFile (rowText).
void ApplyLanguageChoice(const CString& folder, const CString& fileName, const CString& rowText);
// The language file a start loads: folder's LngFile when UseLngFile is 1 and LngFile is a plain
// file name (no folder, no drive, not "." or "..") present in languageFolder; else
// defaultFile.
CString ChooseStartLanguageFile(int useLngFile, const CString& lngFile, const CString& languageFolder,
                                const CString& defaultFile);
