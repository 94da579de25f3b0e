// The dialogs of the tab groups: one page of a group (name, address, open with the group,
// download control), saving the open tabs as a group, and Set Groups.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "session/GroupFiles.h"
#include "res/session_res.h"
#include <vector>
#include "controls/ListRowDrag.h"

class CGroups;

// "URL in Group".
class CGroupUrlDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GROUP_URL };
    // owner: the window the dialog belongs to (the frame without one).
    explicit CGroupUrlDlg(CGroups* groups, CWnd* owner = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTextChange();
    afx_msg void OnSpecialDownload();

    CString m_strName;
    CString m_strUrl;
    BOOL m_bOpenWithGroup = TRUE;
    int m_nDownload = -1;
    BOOL m_bNameRequired = FALSE;

private:
    void EnableBoxes();
    CGroups* m_pGroups;
};

// A list of pages whose rows are (name, address, check box, flags as item data), edited with
// the URL dialog and moved with a spin; shared by the two group dialogs.
class CGroupPageList : public CListCtrl
{
public:
    GroupEntry GetRow(int row) const;
    // Inserts (at position) or replaces (row) a row; returns its index.
    int InsertRow(int position, const GroupEntry& entry);
    void SetRow(int row, const GroupEntry& entry);
    std::vector<GroupEntry> Rows() const;
    int Selected() const { return GetNextItem(-1, LVNI_SELECTED); }
    // Scrolls the row into view, selects and focuses it.
    void Select(int row);
    // The URL dialog on entry; on OK entry takes the trimmed name (empty: a "blank<n>" name no
    // row has), the left-trimmed address, the choice and the flags. FALSE on Cancel.
    BOOL EditWithUrlDialog(CGroups* groups, CWnd* owner, GroupEntry& entry);
    // Moves the selected row one up (delta < 0) or down within the list.
    void MoveSelected(int delta);
};

// "Select URL": the open tabs saved as a group.
class CGroupSelectDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GROUP_SELECT };
    explicit CGroupSelectDlg(CGroups* groups);
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnGetTime();
    afx_msg void OnSelectAll();
    afx_msg void OnSelectNone();
    afx_msg void OnEdit();
    afx_msg void OnListDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSpin(NMHDR* nm, LRESULT* result);

    CGroupPageList m_list;

protected:
    // The local time; tests fix it.
    virtual void GetTime(SYSTEMTIME& time) { ::GetLocalTime(&time); }

private:
    CGroups* m_pGroups;
};

// "Set Groups".
class CGroupDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GROUP };
    explicit CGroupDlg(CGroups* groups);
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnGroupInsert();
    afx_msg void OnGroupDelete();
    afx_msg void OnMemberInsert();
    afx_msg void OnMemberEdit();
    afx_msg void OnMemberDelete();
    afx_msg void OnGroupChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnGroupLabelEnd(NMHDR* nm, LRESULT* result);
    afx_msg void OnGroupLabelEndW(NMHDR* nm, LRESULT* result);
    afx_msg void OnMemberDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnMemberBeginDrag(NMHDR* nm, LRESULT* result);
    afx_msg void OnSpin(NMHDR* nm, LRESULT* result);
    afx_msg void OnMouseMove(UINT flags, POINT point);
    afx_msg void OnLButtonUp(UINT flags, POINT point);

    // Shows group index's members (the group shown before is saved first); -1 shows none.
    void SelectGroup(int index);
    // Writes the members of group row index, when they differ from what its file held.
    void SaveGroup(int index);
    // Renames group row to name; FALSE (nothing changed) when the name is not usable or the
    // file cannot be moved.
    BOOL RenameGroup(int row, CString name);

    CListCtrl m_groups;
    CGroupPageList m_members;
    CString m_strStartGroup;
    int m_nCurrentGroup = -1;
    BOOL m_bInitialising = FALSE;

private:
    CString GroupPath(int row) const;
    CGroups* m_pGroups;
    CString m_strFolder;
    std::vector<GroupEntry> m_loaded;  // the members as the current group's file held them
    BOOL m_bSettingChecks = FALSE;
    CListRowDrag m_drag;
};
