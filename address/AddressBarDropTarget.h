// Text, links and files dropped on the address bar: the text goes into the search box, and the
// keys held and the search strip's slot under the drop point choose a search, a find in the
// page or a highlight.
#pragma once
#include "platform/Afx.h"

class CAddressBar;
class CAddressInputPart;
class IFrameSeam;

// What runs after the search box got a dropped text.
struct AddressBarDropDecision
{
    BOOL bSearch = FALSE;  // the search command (61212) with the search-open mode nSearchMode
    int nSearchMode = 0;
    int nIconEngine = -1;  // 0 and above: the engine with that icon number searches
};

// ctrl and shift: the keys held; slot: the search strip's slot under the drop point (negative
// off every slot); iconEngines: the number of engines that have an icon.
AddressBarDropDecision DecideAddressBarDrop(bool ctrl, bool shift, int slot, int iconEngines);

// The text a drop gives the search box: the CF_TEXT text, or with a link effect and a file
// group descriptor beside it the descriptor's first name without its last four characters
// (a shortcut's name without ".url"); without CF_TEXT the first dropped file (at most 1024
// characters). FALSE when the data has neither.
BOOL GetAddressBarDropText(const COleDataObject& data, DROPEFFECT effect, CString& text);

class CAddressBarDropTarget : public COleDropTarget
{
public:
    // Remembers the bar, the window that runs the searches and the address input with its
    // engines (either may be null: the drop then only fills the search box), and registers
    // the target on the bar; FALSE when that fails.
    BOOL Register(CAddressBar* bar, IFrameSeam* frame, CAddressInputPart* input);

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) override { return DROPEFFECT_COPY; }
    // Also keeps the key state: a drop asks this last.
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keyState, POINT) override
    {
        m_dwKeyState = keyState;
        return DROPEFFECT_COPY;
    }
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, POINT point) override;
    void OnDragLeave(CWnd*) override {}
    // The scroll bit: this answer is the effect of every drag over the bar.
    DROPEFFECT OnDragScroll(CWnd*, DWORD, POINT) override
    {
        return DROPEFFECT_SCROLL | DROPEFFECT_COPY | DROPEFFECT_LINK;
    }

    CAddressBar* m_pBar = nullptr;  // not owned
    IFrameSeam* m_pFrame = nullptr;
    CAddressInputPart* m_pInput = nullptr;
    DWORD m_dwKeyState = 0;         // of the last OnDragOver

private:
    // The search strip's slot under a point of the bar; -1 off the strip.
    int StripSlotAt(POINT barPoint) const;
};
