// How a feature reaches the main window, and how a tab view reaches its host. This header
// includes nothing of the program's features, so a feature can include it without the frame.
//
// A feature arrives as a part:
// - Its state and its methods are one class in the feature's own folder (gesture/PageGestures.h
//   is the example). The class keeps the names its handlers have always had.
// - The frame owns it as a member and constructs it with the frame's IFrameSeam, or with a host
//   interface of the part's own that extends IFrameSeam by the part's own calls (the frame's
//   adapter derives from CSeamRelay, frame/hosts/SeamRelay.h). The part keeps that reference
//   and reaches the window only through it, never through frame/MainFrame.h or g_pMainFrame.
// - The peers it needs (the tab set, the address box, the gestures ...) are handed to it as
//   their narrow interfaces when the frame builds it, not relayed by a host method.
// - Its commands are rows of one table in the part's folder: its message map (ON_COMMAND and
//   friends with the part as ThisClass; the part derives from CCmdTarget) or a table function
//   of its own. The frame's command route (frame/Dispatch.cpp) lists each part with its table
//   and runs AfxDispatchCommand on them in turn, inside a catch.
// - What other features need of it is a method of the part; the frame hands the part out
//   (a member; for the tab views, narrow calls of IViewHost) rather than copying its state.
// - A new call goes into the seam only when several features need it; a call for one
//   feature stays in that feature.
#pragma once
#include "platform/Afx.h"
#include <functional>

class CChildFrame;
class CPlenqExplorerView;
class CStatusBarWithProgress;
class CPageCommands;
class CProxyList;
class CNavigationPolicy;
class IRightButton;
struct CFrameOptions;
struct OpenTabRequest;

// Submenus that one feature fills for another's menu.
enum FeatureMenu
{
    kMenuAddToGroup = 0,       // the "add to group" list of the tab groups (owner-drawn items off)
    kMenuSearchEngineDrop = 1, // the search engines, as the drop menu of dragged text shows them
};

// What every feature may ask of the main window.
class IFrameSeam
{
public:
    // The frame window: owner of dialogs and menus; null window before it is created.
    virtual CWnd* GetFrameWnd() = 0;
    // The frame's options (the values of the profile keys it keeps).
    virtual CFrameOptions& FrameOptions() = 0;
    // The program folder, with a trailing backslash.
    virtual CString ProgramFolder() = 0;

    // ---- tabs ----
    // The active tab and its view; null without one.
    virtual CChildFrame* GetActiveChildFrame() = 0;
    virtual CPlenqExplorerView* GetActivePageView() = 0;
    // The one way to open a page in a tab of its own; null when nothing opened.
    virtual CChildFrame* OpenUrlInNewTab(const OpenTabRequest& request) = 0;
    // Activates a tab that shows the address already (by the duplicate-tab rule); null when
    // none does.
    virtual CChildFrame* ActivateTabShowingUrl(const CString& address) = 0;

    // ---- status ----
    // Shows a text in pane 0 of the status bar; any thread may call it.
    virtual void PostStatusText(const char* text) = 0;
    // The status bar (its window may not exist yet).
    virtual CStatusBarWithProgress* GetStatusBar() = 0;
    // A ready line into the collector's output with a collector kind.
    virtual void AddFilterLogLine(const CString& text, int kind) = 0;

    // ---- menus and commands ----
    // The main menu (menu 127, the menu bar's), attached on first use.
    virtual CMenu* GetMainMenu() = 0;
    // Appends an owner-drawn item carrying a new record with the text, the menu image list and
    // the id; the Ex form also stores the item's target. The menu's owner frees the records.
    virtual void AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text) = 0;
    virtual void AppendOwnerDrawItemEx(CMenu* menu, UINT flags, UINT_PTR id, const char* text,
                                       const char* target) = 0;
    // Appends an owner-drawn separator (its record freed with the menu's other records).
    virtual void AppendOwnerDrawSeparator(CMenu* menu) = 0;
    // Cuts a menu item's text to the menu width the options give (MenuWidth).
    virtual void CutMenuText(CString& text) = 0;
    // Breaks a long menu into columns that fit the screen's height.
    virtual void SplitMenuColumns(HMENU menu) = 0;
    // Fills a submenu that another feature owns.
    virtual void FillFeatureMenu(FeatureMenu which, CMenu* menu) = 0;
    // Runs a command through the frame's command route at once, as a menu item would; FALSE
    // when nothing handles it.
    virtual BOOL RouteCommand(UINT id) = 0;
    // Checks a command's menu item or toolbar button.
    virtual void SetCmdUICheck(CCmdUI* ui, int check) = 0;
    // The search command (61212) on text, with a search-open mode: 1 search, 2 find in page,
    // 4 highlight.
    virtual void SearchText(const CString& text, int openMode) = 0;
    // Puts a URL into the address box with its site icon.
    virtual void SetAddressText(const CString& url) = 0;
    // Opens the favorite that a dragged favorites-bar button or favorites-menu item names when
    // format is the format of such a drag; FALSE when it is not or names none.
    virtual BOOL OpenDroppedFavorite(IDataObject* data, UINT format) = 0;
    // A bitmap of the current skin, else of the "default" skin; null when neither has it. The
    // caller deletes it.
    virtual HBITMAP LoadSkinBitmap(const char* fileName) = 0;
    // The question before a command that cleans or resets something: TRUE for Yes.
    virtual BOOL ConfirmCommand(UINT id) = 0;

    // ---- favorites and proxies ----
    // The shell's add-favorite dialog for an address and a title.
    virtual void AddFavoriteViaShell(BSTR address, VARIANT title) = 0;
    // The program's proxy lists (Proxy.ini).
    virtual CProxyList& ProxyList() = 0;
    // The start page that LockHomepage keeps the system browser at: taken at the start, from
    // the home button and after the system browser's options.
    virtual CString& LockedHomePage() = 0;

    // ---- threads ----
    // Runs task on the user-interface thread once its queue gets there; any thread may post.
    // FALSE (and the task dropped unrun) when the frame has no window to post to.
    virtual BOOL PostToUiThread(std::function<void()> task) = 0;

protected:
    ~IFrameSeam() = default;
};

// What a tab view may ask of the window that hosts its tab, beyond what every feature may ask.
// The tabs hand it to each tab's frame when they make it, and the frame to its view; what the
// view asks of the tabs themselves it asks its frame's set of tabs (view/ChildFrame.h).
class IViewHost : public IFrameSeam
{
public:
    // The text of tab item index, cut to TabSize bytes.
    virtual void SetTabText(const CString& text, int index) = 0;
    // Closes a tab (index -1: the frame's own item); FALSE when the tab refused.
    virtual BOOL RequestCloseTab(CChildFrame* frame, int index) = 0;
    // The last other tab whose view carries the window name, or null.
    virtual CChildFrame* FindFrameByName(CChildFrame* excluded, const CString& name) = 0;
    // The popup filter's confirmation (kind 0 popup, 1 popup tab) and its log.
    virtual BOOL ConfirmPopupBlock(const CString& url, int kind) = 0;
    virtual void LogBlockedItem(const CString& url, int kind) = 0;
    // Runs the external tools marked to run after each page, for the frame's tab.
    virtual void RunToolsAfterPageLoad(CChildFrame* frame) = 0;
    // Reads and writes the system browser's start page.
    virtual void GetIeStartPage(CString& startPage) = 0;
    virtual void SetIeStartPage(const CString& startPage) = 0;
    // A tab was inserted or a page completed: the open pages are written again soon.
    virtual void MarkTabsChanged() = 0;
    // The navigation policy: zones, the tab showing an address, the popup counters.
    virtual CNavigationPolicy& Navigation() = 0;

    // The page commands (automatic scrolling of every tab, scripts run in every tab).
    virtual CPageCommands& PageCommands() = 0;

    // The right button's gestures, which the pages share (view/RightButton.h).
    virtual IRightButton& RightButton() = 0;

    // ---- the address box and downloads ----
    // Gives the address box the focus; FALSE when there is none.
    virtual BOOL FocusAddressInput() = 0;
    // The address box's text; FALSE (and text untouched) when there is none.
    virtual BOOL GetAddressBoxText(CString& text) = 0;
    // A typed address that leads to the page at address takes title as its title.
    virtual void NoteTypedUrlTitle(const CString& address, const CString& title) = 0;
    // TRUE when a download manager is chosen and watches the file type of url.
    virtual BOOL IsMonitoredDownload(const CString& url) = 0;
    // Hands url to the download manager for frame's tab.
    virtual void HandOffDownload(const CString& url, CChildFrame* frame) = 0;

    // ---- tab windows ----
    // A new tab's first show: its frame shown, its item inserted, activated unless opened in
    // the background.
    virtual void ShowNewTab(CChildFrame* frame) = 0;
    // Makes frame the active child window, then selects its tab item when it has one.
    virtual void ActivateTabWindow(CChildFrame* frame) = 0;
    // TRUE when the main window exists and frame is its active child window (closing or not).
    virtual BOOL IsActiveChildWindow(CChildFrame* frame) = 0;
    // Shows title as the main window's caption when tab item index is the selected one.
    virtual void SetCaptionOfTab(const CString& title, int index) = 0;
    // The client rectangle of the area the tab windows share; FALSE while it has no window.
    virtual BOOL GetTabAreaRect(RECT& rect) = 0;

    // ---- status, focus, sizes ----
    // A page's status text into pane 0; an empty text right after an empty one is dropped.
    virtual void ShowPageStatusText(const CString& text) = 0;
    // TRUE when a finished load gives the focus to the page (or the address box).
    virtual BOOL FocusesPageAfterLoad() = 0;
    // TRUE when the keyboard focus is in the address box or the search box.
    virtual BOOL InputBoxHasFocus() = 0;
    // The width of a vertical scroll bar and the height of a horizontal one, as last measured.
    virtual SIZE GetScrollBarSize() = 0;

    // ---- what a page's window.external asks ----
    // addProxy on the program's proxy lists (Proxy.ini): kind 1 the web-proxy category, any
    // other kind above 0 the translation category; marks the lists changed for any kind above
    // 0. TRUE when a new entry went in.
    virtual BOOL AddProxyFromPage(const CString& alias, const CString& address, int speed, int kind) = 0;
    // The URL filter's verdict on an address (compared as given).
    virtual BOOL IsBlockedUrl(const char* address) = 0;

    // ---- the page tools ----
    // Saves the view's page automatically (command 33025).
    virtual void AutoSavePage(CPlenqExplorerView* view) = 0;
    // Hands an FTP address to the configured program; TRUE when it was handed on (the tab then
    // does not browse it).
    virtual BOOL OpenFtpUrl(const CString& url) = 0;

protected:
    ~IViewHost() = default;
};
