// The address input and the search: what is typed or picked in the address box becomes a page,
// the typed addresses and the aliases are kept, and the search box, the search engines and the
// quick keys search and open pages. Owned by the main frame; it reaches the window only through
// the frame seam and its own host (address/AddressInputHost.h).
#pragma once
#include "platform/Afx.h"
#include "address/AddressInputHost.h"

class IFrameSeam;
class ILinkHandOff;
class IAddressBox;
class CAddressBoxLink;
class CSearchEngineList;
class CChildFrame;
struct CFrameOptions;

class CAddressInputPart : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    CAddressInputPart(IFrameSeam& frame, IAddressInputHost& host, ILinkHandOff& links)
        : m_frame(frame), m_host(host), m_links(links)
    {
    }
    ~CAddressInputPart() override;
    CAddressInputPart(const CAddressInputPart&) = delete;
    CAddressInputPart& operator=(const CAddressInputPart&) = delete;

    // ---- address input (address/AddressFrame.cpp, TypedUrls.cpp, Aliases.cpp) ----
    // Enter in the address box and the Go button (IDOK), an item picked from the drop-down
    // (CBN_SELENDOK of the box 59393), an entry chosen in the completion list (command 9).
    afx_msg void OnAddressEnter();
    afx_msg void OnAddressSelEndOk();
    afx_msg void OnAddressItemActivate();
    // What Enter does with the modifier keys given (OnAddressEnter reads the keyboard).
    void EnterAddress(bool ctrl, bool shift, bool alt);
    // F9: open or close the drop-down; Alt+D: focus the box; the alias switch.
    afx_msg void OnAddressDropDown();
    afx_msg void OnAddressFocus();
    afx_msg void OnToggleUseAlias();
    afx_msg void OnUpdateToggleUseAlias(CCmdUI* cmdUI);
    // Open (32892): an address or file opened in the shown tab or a new one.
    afx_msg void OnOpenAddress();
    // Set URL Alias (32904), and the alias of the tab (33029): the right-clicked tab after the
    // tab menu, else the one shown.
    afx_msg void OnSetAliases();
    afx_msg void OnAliasTab();
    // Puts a URL into the address box with its site icon.
    void SetAddressText(const CString& url);
    // Opens an entered or picked address: in a new tab when newTab is set or no tab is active,
    // else in the active tab.
    void OpenAddressInTab(const CString& url, BOOL newTab);
    // Opens url in the tab's view.
    void NavigateAddressTab(CChildFrame* tab, const CString& url);
    // The typed addresses into the address box (the deferred start calls it).
    void LoadTypedUrls();
    // The typed addresses: back to the registry's TypedUrls and section urlsettings; a new
    // address into the drop-down and the table; a page's new title.
    void SaveTypedUrls();
    void RecordTypedAddress(const CString& address);
    void UpdateTypedUrlTitle(const CString& url, const CString& title);
    // The URL aliases of section Alias: read by the deferred start, written back whole; an
    // alias set (or replaced) is written at once.
    void LoadAliases();
    void SaveAliases();
    void SetAlias(const CString& alias, const CString& url);
    // The search engines of SearchEngine.ini, read on first use.
    CSearchEngineList& SearchEngines();
    // The address and search boxes: m_pAddressInput when it is set, else the address bar's
    // two boxes (null while they do not exist).
    IAddressBox* AddressInput();

    IAddressBox* m_pAddressInput = nullptr;  // set to drive other boxes than the bar's
    CMapStringToString m_typedUrlTitles;     // typed address -> page title ("_" unknown)
    CMapStringToString m_urlAliases;         // [Alias] A0/U0, A1/U1 ...: alias -> URL
    int m_nSearchOpenMode = 0;               // 0 none, 1 search, 2 find in page, 4 highlight

    // ---- search engines, search box and quick keys (address/SearchCommands.cpp) ----
    // 61212 by the search-open mode; the keys held are given (OnSearch reads the keyboard).
    afx_msg void OnSearch();
    void RunSearchCommand(bool ctrl, bool shift);
    // The search command on text, with a search-open mode (1 search, 2 find in page,
    // 4 highlight), run as a menu would run it.
    void SearchText(const CString& text, int openMode);
    // Engine id (30208 + i, 30720 + i on the page's text, 0 the built-in search).
    void OnSearchEngine(UINT id);
    void RunSearchEngine(UINT id, bool ctrl, bool shift);
    // Opens the pages of a search of text with a template, each in a new tab.
    void SearchWithTemplate(const CString& text, const CString& templ);
    // The engine submenu (its first three items stay) and the drop menu of dragged text.
    void BuildSearchEngineMenu(CMenu* menu);
    void BuildSearchEngineDropMenu(CMenu* menu);
    // 32913-32923: F2 ... F12.
    void OnQuickKey(UINT id);
    // 33011: the engine dialog, then the bar, the band and the file.
    void OnSetSearchEngines();
    // 32906 and 33030: the quick-key dialog, its edit preset with preset (33030: the address
    // of the tab menu's tab).
    void OnSetQuickKeys(const CString& preset);
    afx_msg void OnSetQuickKeysCommand();
    afx_msg void OnSetQuickKeyOfTab();
    // Opening the submenu that holds the engine dialog's item (33011) rebuilds the engines.
    afx_msg void OnUpdateSetEngines(CCmdUI* ui);
    // 33228: the found words are not kept; 32905: the quick keys on or off.
    afx_msg void OnUpdateNotSaveKeyword(CCmdUI* ui);
    afx_msg void OnToggleNotSaveKeyword();
    afx_msg void OnUpdateUseQuickKeys(CCmdUI* ui);
    afx_msg void OnToggleUseQuickKeys();
    // 33108: the page's selected text goes to the search box and is searched.
    afx_msg void OnSearchSelection();
    // The search box (null when there is none), its text, and whether it has the focus.
    HWND GetSearchBoxWindow();
    CString GetSearchBoxText();
    void SetSearchBoxText(const CString& text);
    BOOL SearchBoxHasFocus();
    void FocusSearchBox();
    // Writes SearchEngine.ini from the list given (a CSearchEngineList, read under its lock).
    static UINT SearchEngineFileWriterThread(LPVOID job);
    CStringList m_searchKeywords;  // the search box's keywords (section SearchKey)
    // The search box's keywords from section SearchKey, into the list and the box.
    void LoadSearchKeywords();
    // A word found or highlighted in a page joins the head of the keyword list and the search
    // box, unless the list holds it.
    void RememberSearchKeyword(const CString& word);
    void InsertSearchBoxItem(HWND search, int index, const CString& keyword);
    // Removes the entry of the search-box keyword list at index (FALSE when the list has no
    // such entry).
    BOOL RemoveSearchKeyword(int index);

private:
    CFrameOptions& Options();
    // Runs a command of the frame as a menu would: through the window when there is one.
    void RunFrameCommand(UINT id);
    static int SiteIconOfHost(const CString& url, void* host);

    IFrameSeam& m_frame;
    IAddressInputHost& m_host;
    ILinkHandOff& m_links;  // the downloads' hand-off of a typed or chosen address
    // The search-engine list and the link to the bar's boxes, made on first use.
    CSearchEngineList* m_pEngines = nullptr;
    CAddressBoxLink* m_pBoxLink = nullptr;
};

// The search commands of the part (address/SearchCommands.cpp), asked after the page commands.
const AFX_MSGMAP* SearchCommandTable();
