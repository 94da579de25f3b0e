// Text, links and files dropped on the tab strip: an address dropped on a tab opens in that
// tab, one dropped beside the tabs in a new tab; any other text runs the text drag action
// "Open".
#pragma once
#include "platform/Afx.h"

class CBrowserTabCtrl;
class CTabs;

// What a text dropped on the strip does.
enum class TabDropAction
{
    Refuse,        // a script or mail text: the drop is refused
    OpenInTab,     // the tab under the drop point navigates to strText
    OpenInNewTab,  // a new tab navigates to strText
    TextAction,    // text drag action 3 (Open) on strText
};

struct TabDropDecision
{
    TabDropAction action = TabDropAction::Refuse;
    CString strText;
};

// The decision for a dropped text: onTab tells whether a tab is under the drop point; with
// useAlias set an alias of the table stands for its address. An address given with a leading
// double quote opens without its quotes.
TabDropDecision DecideTabDrop(const CString& text, BOOL onTab, BOOL useAlias, const CMapStringToString& aliases);

class CTabDropTarget : public COleDropTarget
{
public:
    // Remembers the strip and its tabs and registers the target on the strip; FALSE when
    // that fails.
    BOOL Register(CBrowserTabCtrl* strip, CTabs* tabs);

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, POINT) override { return DROPEFFECT_COPY; }
    // The text (CF_TEXT) dropped at a point of the strip; FALSE without text or for a script
    // or mail text.
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, POINT point) override;
    void OnDragLeave(CWnd*) override {}
    // Copy or link, without the scroll bit: the enter and over handlers answer.
    DROPEFFECT OnDragScroll(CWnd*, DWORD, POINT) override { return DROPEFFECT_COPY | DROPEFFECT_LINK; }

    CBrowserTabCtrl* m_pStrip = nullptr;  // not owned
    CTabs* m_pTabs = nullptr;             // not owned

protected:
    // Text drag action 3 of the main window.
    virtual void RunTextAction(const CString& text);
};
