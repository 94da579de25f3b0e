// The "Open File" dialog of the Open command: an address (with the typed addresses of the
// system browser to pick from) or a local file chosen with Browse.
#pragma once
#include "platform/Afx.h"
#include "res/addrbar_res.h"

// Reads the typed addresses "url1", "url2", ... of an open key until a value is missing, not a
// string or too long for the buffer (260 bytes for the first, 259 for the others).
void ReadTypedUrlValues(HKEY key, CStringArray& out);

class COpenFileDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_OPEN_FILE };
    // pictures: the skin's "FavBar.bmp" for the address list, deleted by the dialog; null for none.
    explicit COpenFileDlg(CWnd* parent = nullptr, HBITMAP pictures = nullptr);
    ~COpenFileDlg() override;

    CString m_strAddress;       // the combo's text
    int m_bOpenInNew = 1;       // "Open In New Window"
    int m_bDirectOpenFile = 0;  // "Direct Open Local File"

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBrowse();

protected:
    // Shows the file picker; TRUE with the chosen path.
    virtual BOOL PickFile(CString& path);
    // The file filter: string 119 ("|"-separated pairs).
    static CString GetFilter();

private:
    HBITMAP m_hPictures;
    HIMAGELIST m_hImages = nullptr;
};

// The open-file picker with a filter of "text|pattern|...||" pairs (read-only files hidden);
// FALSE when it was cancelled.
BOOL PickFileWithFilter(HWND owner, const CString& filter, CString& path);
