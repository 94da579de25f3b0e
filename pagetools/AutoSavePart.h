// Automatic saving: a tab's page stored without a file-name question into the automatic-save
// folder, by date, site or category, as the save type of the options says. The view's
// command 33025 runs AutoSavePage; the frame's commands send it to the right views.
#pragma once
#include "platform/Afx.h"

class CPlenqExplorerView;
class CSaveSendPart;
class IPageToolsHost;
class ITabSet;
class CSortSaveDlg;

// Runs the sort-save dialog (a test may put its own here): IDOK or IDCANCEL.
typedef INT_PTR (*SortSaveDialogProc)(CSortSaveDlg& dialog);
extern SortSaveDialogProc g_pfnRunSortSaveDialog;

class CAutoSavePart
{
public:
    // The saved page's tab shows the saved state through the tab set.
    CAutoSavePart(IPageToolsHost& host, CSaveSendPart& saver, ITabSet& tabs)
        : m_host(host), m_saver(saver), m_tabs(tabs)
    {
    }

    // 33025 of a view: saves its page; TRUE when a save was confirmed.
    BOOL AutoSavePage(CPlenqExplorerView* view);
    void OnAutoSaveCurrent();            // 33028
    void OnAutoSaveAll();                // 33123
    void OnAutoSortSave();               // 33206
    void OnSaveToCategory(UINT id);      // 31488-31743
    // Rebuilds the category items of the save submenu from position 7.
    void UpdateSortSaveMenu();

    CString m_strCurrentSaveFolder;  // the folder of the last automatic save
    CStringArray m_categoryItems;    // the categories the save submenu lists, by id order

private:
    // Stores the page by the save type; TRUE when the save is confirmed.
    BOOL StorePage(CPlenqExplorerView* view, int saveType, const CString& address, const CString& folder,
                   const CString& name, const CString& extension, CString& logTarget);
    BOOL SaveThroughControlDialog(CPlenqExplorerView* view, int saveType, const CString& folder);

    IPageToolsHost& m_host;
    CSaveSendPart& m_saver;
    ITabSet& m_tabs;
};
