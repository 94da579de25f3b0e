// The proxy dialogs: Set Proxy (a working copy of the lists), the proxy item and the
// category choice of export and import.
#pragma once
#include "platform/Afx.h"
#include "proxy/Proxies.h"
#include "proxy/ProxyList.h"
#include "res/proxy_res.h"
#include "controls/ListRowDrag.h"

// One proxy: name, URL and speed.
class CProxyInfoDlg : public CDialog
{
public:
    enum { IDD = IDD_PROXY_INFO };
    explicit CProxyInfoDlg(CWnd* parent) : CDialog(IDD, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    CString m_strName;
    CString m_strUrl;
    int m_nSpeed = kDefaultProxySpeed;
};

// A proxy-server category of the lists, chosen or typed.
class CSelectProxyCategoryDlg : public CDialog
{
public:
    enum { IDD = IDD_SELECT_PROXY_CATEGORY };
    explicit CSelectProxyCategoryDlg(CWnd* parent) : CDialog(IDD, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    const CProxyList* m_pList = nullptr;  // whose proxy-server categories are offered
    BOOL m_bCleanDisabled = FALSE;
    int m_nIndex = -1;   // the chosen item; -1 when a name was typed
    CString m_strText;
    int m_bClean = 0;
};

class CProxyDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_PROXY };
    explicit CProxyDlg(CWnd* parent) : CDialog(IDD, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set before the dialog opens: the lists copied, and the choice it starts with; read
    // after OK.
    const CProxyList* m_pSource = nullptr;
    SetProxyChoice m_choice;
    CProxyList m_working;

    int m_nShownCategory = -1;

    afx_msg void OnCategoryInsert();
    afx_msg void OnCategoryDelete();
    afx_msg void OnEntryInsert();
    afx_msg void OnEntryDelete();
    afx_msg void OnEntryEdit();
    afx_msg void OnByPassChange();
    afx_msg void OnCategoryChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnEntryChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnCategoryLabelEnd(NMHDR* nm, LRESULT* result);
    afx_msg void OnCategoryLabelEndW(NMHDR* nm, LRESULT* result);
    afx_msg void OnEntryLabelEnd(NMHDR* nm, LRESULT* result);
    afx_msg void OnEntryLabelEndW(NMHDR* nm, LRESULT* result);
    afx_msg void OnEntryDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnEntryBeginDrag(NMHDR* nm, LRESULT* result);
    afx_msg void OnCategorySpin(NMHDR* nm, LRESULT* result);
    afx_msg void OnEntrySpin(NMHDR* nm, LRESULT* result);
    afx_msg void OnMouseMove(UINT flags, POINT point);
    afx_msg void OnLButtonUp(UINT flags, POINT point);

    // Shows category index's entries (and its bypass list); -1 shows none.
    void ShowCategory(int index);
    // Drops entry row of the shown category on category row target: a copy goes there when
    // both are of one kind (and the entry leaves unless copy); else message 172.
    void DropEntry(int row, int target, BOOL copy);

    CListCtrl m_categories;
    CListCtrl m_entries;

private:
    CProxyCategory* Shown() const { return m_working.GetCategory(m_nShownCategory); }
    void SelectCategoryRow(int row);
    void SelectEntryRow(int row);
    void InsertEntryRow(int row, const CProxyEntry& entry);
    void RenameCategory(int row, CString name);
    void RenameEntry(int row, CString name);
    CImageList m_images;
    BOOL m_bIgnoreSelect = FALSE;  // the next category selection is the code's own
    BOOL m_bFilling = FALSE;
    CListRowDrag m_drag;
};
