// The privacy cleaning: the internet cache, the cookies, the history, the typed addresses and
// the typed search keywords, one at a time or several from the clean-all dialog; the saved form
// data and the recently closed pages are cleaned by their own features' commands, which the
// dialog runs through the frame. The frame owns one CPrivacyCleaner; it reaches the window only
// through ICleanHost (which extends the frame seam).
#pragma once
#include "platform/Afx.h"
#include "common/FrameSeam.h"
#include <vector>

struct CFrameOptions;

// What the cleaning asks of the main window beyond the frame seam, whose window owns the
// dialog, whose options hold CleanAllMode and whose command route runs the cleaning of other
// features.
class ICleanHost : public IFrameSeam
{
public:
    // The address box's items go; the frame's table of typed addresses and titles is emptied.
    virtual void ClearAddressBoxItems() = 0;
    virtual void ClearTypedAddressTable() = 0;
    // The frame's keyword list is emptied, the search box's items go and its edit is emptied.
    virtual void ClearSearchKeywords() = 0;
    // The side bar's current panel loads again when it is the history panel.
    virtual void ReloadHistoryPanel() = 0;

protected:
    ~ICleanHost() = default;
};

// The seven items of the clean-all mode, bit i for item i: cookies, history, cache, saved form
// data, typed addresses, typed search keywords, recently closed pages.
const int kCleanItemCount = 7;
// The check box of item i (1313 + i).
UINT CleanItemBox(int item);
// The command of item i.
UINT CleanItemCommand(int item);
// The items in the order they are cleaned: cache, cookies, form data, history, typed
// addresses, typed keywords, closed pages.
extern const int kCleanOrder[kCleanItemCount];
// The mode of seven ticks, and the ticks of a mode.
int CleanModeFromTicks(const BOOL ticks[kCleanItemCount]);
void CleanTicksFromMode(int mode, BOOL ticks[kCleanItemCount]);

// TRUE for a value name "url" + one or more digits (any letter case), as the system browser
// names its typed addresses.
BOOL IsTypedUrlValueName(const char* name);

class CCleanAllDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CCleanAllDlg(int mode, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectAll();
    afx_msg void OnSelectNone();

    int m_nMode;                       // in: the preset; out after OK: the ticks
    BOOL m_bTicks[kCleanItemCount] = {};
};

class CPrivacyCleaner : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CPrivacyCleaner(ICleanHost& host) : m_host(host) {}

    // The commands 32826, 32824, 32825, 33018, 33060 and 32827 stand in its message map.

    afx_msg void OnCleanCache();
    afx_msg void OnCleanCookies();
    afx_msg void OnCleanHistory();
    afx_msg void OnCleanTypedAddress();
    afx_msg void OnCleanTypedSearch();
    afx_msg void OnCleanAllData();

    // Deletes the internet cache entries whose type shares a bit with mask (matching) or shares
    // none (not matching); a mask of 0 takes every entry. TRUE when the walk reached the end.
    static BOOL CleanCacheEntries(DWORD mask, BOOL matching);
    // Deletes every typed-address value of the key; FALSE when the key cannot be opened.
    static BOOL DeleteTypedUrlValues(HKEY root, const char* subKey);

    // The clean-all dialog (a test replaces it): IDOK or IDCANCEL, the dialog's mode set.
    typedef INT_PTR (*RunDialogProc)(CCleanAllDlg& dialog);
    static RunDialogProc s_pfnRunDialog;
    // The key of the typed addresses (a test points it elsewhere).
    static const char* s_pszTypedUrlsKey;

private:
    ICleanHost& m_host;
};
