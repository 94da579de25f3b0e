// The collector: a tool window with a text page the user collects into, an output page where
// the program logs blocked and saved items, and a script page; each page persists in its file
// of the user-data folder (pagetools/CollectorRules.h). The frame owns one CCollector; its window
// is created hidden at the deferred start and kept.
#pragma once
#include "platform/Afx.h"
#include "platform/DialogToolBar.h"
#include "platform/OleDragDrop.h"

class IToolsHost;
class CCollectorDlg;

// A page edit that hands its double-click and the keys Ctrl+S and Ctrl+A to the window.
class CCollectorEdit : public CEdit
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CCollectorDlg* m_pOwner = nullptr;
};

class CCollectorDropTarget : public COleDropTarget
{
public:
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, POINT point) override;
    CCollectorDlg* m_pOwner = nullptr;
};

class CCollectorDlg : public CDialog
{
public:
    explicit CCollectorDlg(IToolsHost& host);

    enum { kTextPage = 0, kOutputPage = 1, kScriptPage = 2 };

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { CloseToHide(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;

    // Shows a page, hides the others, presses its button and focuses it.
    void ShowPage(int page);
    int CurrentPage() const { return m_nPage; }
    HWND PageEdit(int page) const;
    CString PageText(int page) const;
    void SetPageText(int page, const CString& text);
    // Adds a line to a page (at its start, or its end with bottom) and scrolls to it; FALSE
    // (after the page's message) when the page is full.
    BOOL AddLine(int page, const CString& line, BOOL bottom);
    // Registers the window as a drop target.
    BOOL RegisterDropTarget() { return SUCCEEDED(m_dropTarget.Register(this)); }
    // Loads the three files into the pages (a missing file gives an empty page).
    void LoadFiles();
    // Rewrites each file from its page.
    void SaveFiles();
    // WM_CLOSE: the pages saved, the window hidden.
    void CloseToHide();
    // The alpha of the window: 255 opaque; below it the window is layered with that alpha.
    void SetAlpha(int alpha);
    int Alpha() const { return m_nAlpha; }

    // The commands of the toolbar and the keys.
    void OnSave();
    void OnClean();
    void OnTransparent();
    void OnRunScript();
    void OnOpenSelectedText();
    void OnOpenCaretLine();
    void OnSelectAll();
    // Dropped data: text as a text-page line, files as a picture.
    BOOL DropData(COleDataObject* data);
    void SaveDroppedImage(const CString& file);

    // The save-file chooser (a test may put its own here).
    typedef BOOL (*SaveDialogProc)(HWND owner, const CString& filter, CString& path);
    static SaveDialogProc s_pfnSaveDialog;

    IToolsHost& m_host;

private:
    void Layout();
    CDialogToolBar m_toolBar;
    CCollectorEdit m_edits[3];
    CCollectorDropTarget m_dropTarget;
    int m_nPage = kTextPage;
    int m_nAlpha = 255;
    HICON m_hIcon = nullptr;
};

class CCollector
{
public:
    explicit CCollector(IToolsHost& host) : m_host(host) {}
    ~CCollector();

    // Creates the window when missing (hidden, placed from section Collector, a drop target,
    // the files loaded); shows it when show is set. A visible window is closed (hidden).
    void ToggleWindow(BOOL show);
    // The window, or null while it does not exist.
    CCollectorDlg* Window() const;
    // A line of a kind, on the user-interface thread: 0 the text page, 11 to 15 the output page
    // by their switches, any other kind the output page.
    void AddLine(const CString& text, int kind);
    // Hands dropped data to the window (made, hidden, when missing) as a drop at (0, 0).
    void TakeDrop(IDataObject* data);
    // A new CollectorTrans: a transparent window is made opaque, then given the new alpha.
    void ApplyTransparency(int alpha);
    // The window's rectangle into section Collector and the window destroyed (the close).
    void Destroy();

private:
    IToolsHost& m_host;
    CCollectorDlg* m_pDlg = nullptr;
};

// Writes a line into a page's file while the window does not exist: before the file's content,
// or after it with bottom; a file that holds kCollectorPageLimit characters takes no line.
BOOL AddLineToCollectorFile(int page, const CString& line, BOOL bottom);
