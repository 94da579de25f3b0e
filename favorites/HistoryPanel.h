// The history panel of the side bar: the browsing history as a tree of periods, sites and
// pages. It reads the shell's History folder when the system has one (shell mode), else the
// URL history store (URL-history mode, periods and sites worked out from each entry).
#pragma once
#include "platform/Afx.h"
#include "favorites/SideBarPanel.h"
#include <shlobj.h>
#include <urlhist.h>
#include <map>
#include <string>

class CHistoryPanel;
class IFrameSeam;

// Images of the history tree (bitmap 164).
enum HistoryImage
{
    kHistoryPeriodImage = 0,
    kHistorySiteImage = 1,
    kHistoryPageImage = 2,
    kHistoryOpenSiteImage = 3,
};

class CHistoryTree : public CTreeCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    // The addresses of the page items; a page item's data is its position here, from 1.
    CStringArray m_urls;
    CHistoryPanel* m_pPanel = nullptr;

    // The address of a page item, or empty for any other item and for a page without one.
    CString GetPageUrl(HTREEITEM item) const;
    // The child of a shell folder whose normal display name is name, or null; the caller
    // frees it through the panel's allocator.
    LPITEMIDLIST FindChildByName(IShellFolder* folder, const char* name);

    afx_msg void OnClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnMouseMove(UINT flags, POINT pt);

private:
    void FillShellItem(HTREEITEM item);
};

class CHistoryPanel : public CSideBarPanel
{
public:
    // frame: the window the panel shows addresses in and owns its shell dialogs; null for none.
    explicit CHistoryPanel(IFrameSeam* frame);
    ~CHistoryPanel() override;

    void Refresh(BOOL full) override { LightRefresh(full); }
    void Clear() override;
    void Load() override { FullBuild(); }
    BOOL Create(CWnd* sideBar) override;
    CWnd* GetWnd() override { return &m_tree; }
    CString GetTitle() override;

    // The whole tree anew; TRUE only in shell mode when the folder was read.
    BOOL FullBuild();
    // Today's entries read again (see the modes); FALSE when the source could not be read.
    BOOL LightRefresh(BOOL full);
    // Files one URL-history entry under its period and site; false when its address belongs
    // to no site.
    bool AddUrlEntry(const STATURL& entry, int position);
    // The child of parent with the text (sites, key 0 or more) or with the key (periods, key
    // below 0); a new one in its place when there is none. The item gets the key as its data.
    HTREEITEM FindOrInsertChild(HTREEITEM parent, const char* text, int image, int selectedImage, int key);
    // Lists a shell folder's entries under parent; image 2 makes page items with addresses.
    void FillFromShellFolder(IShellFolder* folder, HTREEITEM parent, int image, int selectedImage, BOOL duplicateCheck);
    // The History folder bound to a shell folder (the caller releases it), or null.
    IShellFolder* BindHistoryFolder();
    // A shell display name as ANSI text; frees a wide name through the allocator.
    CString TakeDisplayName(STRRET& name, LPCITEMIDLIST item);
    void FreeShellMemory(void* p);

    CHistoryTree m_tree;
    int m_nUrlHistoryMode = 0;
    LONGLONG m_weekStart = 0;  // local seconds (see HistoryRules.h)
    int m_nTodayWeekday = 1;   // 1 = Sunday ... 7 = Saturday
    CString m_strCaption;
    IMalloc* m_pMalloc = nullptr;
    CImageList m_images;
    IFrameSeam* m_pFrame = nullptr;

private:
    // The main window, owner of the shell's dialogs; null without one.
    HWND MainWindow();
    // Reads the store's entries: all of them, or those visited today.
    BOOL ReadUrlHistory(bool todayOnly);
    // AddUrlEntry with the entry's address already in ANSI text.
    bool AddEntry(const STATURL& entry, int position, const CString& url);
    HTREEITEM FindRootItemByText(const char* text);
    // The children of one parent by key and by lower-case text, so that thousands of entries
    // find their period and site without walking the tree each time. Made from the tree at
    // the first look-up, kept up to date by FindOrInsertChild and dropped when items are
    // deleted.
    struct ChildIndex
    {
        std::map<int, HTREEITEM> byKey;
        std::map<std::string, std::pair<HTREEITEM, int>> byName;  // item and its key
    };
    ChildIndex& IndexOf(HTREEITEM parent);
    std::map<HTREEITEM, ChildIndex> m_childIndex;
    // The period and site texts, looked up once for each reading of the store.
    const CString& Text(UINT id);
    std::map<UINT, CString> m_texts;
};

// Test seam: where the panel takes its sources from. Null restores the system's.
struct HistorySources
{
    BOOL noHistoryFolder = FALSE;                       // as if the system had no History folder
    HRESULT (*createStore)(IUrlHistoryStg2** out) = nullptr;  // instead of the URL history object
    LONGLONG now = 0;                                   // local seconds instead of the clock; 0: the clock
};
void SetHistorySources(const HistorySources* sources);
