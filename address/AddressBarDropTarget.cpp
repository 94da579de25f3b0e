/*
 * Handles text, links and files dropped on the address bar. GetAddressBarDropText pulls the text
 * from the data object. OnDrop writes that text into the search box, then, when a frame and an
 * input were registered, asks DecideAddressBarDrop what to run: an engine command, or the search
 * command with an open mode stored on the input. The keys come from the last OnDragOver state or
 * from the keys held now, and the strip slot comes from the drop point.
 */
#include "address/AddressBarDropTarget.h"
#include <commctrl.h>
#include <shlobj.h>
#include "address/Search.h"
#include "address/SearchEngineList.h"
#include "address/AddressBar.h"
#include "address/AddressInputPart.h"
#include "common/FrameSeam.h"
#include "gesture/DragActions.h"
#include "res/search_res.h"
#include "common/Guard.h"

AddressBarDropDecision DecideAddressBarDrop(bool ctrl, bool shift, int slot, int iconEngines)
{
    AddressBarDropDecision d;
    if (ctrl) {
        d.bSearch = TRUE;
        // Ctrl ignores the slot: with Shift it gives mode 4, without Shift mode 2.
        d.nSearchMode = shift ? 4 : 2;
        return d;
    }
    // Shift alone returns the default decision, so nothing runs beyond filling the search box.
    if (shift) return d;
    const int first = CSearchStrip::kFirstEngineSlot;
    if (iconEngines > 0 && slot >= first && slot <= iconEngines + first - 1) {
        // With first = F and 3 engines, slots F to F+2 give icon engines 0 to 2.
        d.nIconEngine = slot - first;
        return d;
    }
    // Highlight and Find in Page follow the engines and their separator.
    const int highlight = iconEngines > 0 ? iconEngines + first + 1 : first;
    d.bSearch = TRUE;
    // Continuing that example, F+3 falls to mode 1, F+4 gives mode 4, F+5 gives mode 2, and any
    // other slot, -1 included, gives mode 1; with no engines the highlight slot is F itself.
    d.nSearchMode = slot == highlight ? 4 : slot == highlight + 1 ? 2 : 1;
    return d;
}

BOOL GetAddressBarDropText(const COleDataObject& data, DROPEFFECT effect, CString& text)
{
    auto readText = [&text](const void* p, SIZE_T size) { text = TextFromAnsiBlock(p, size); };
    if (data.ReadGlobalData(CF_TEXT, readText)) {
        // Text without a link effect is final; with a link effect a title from the descriptor,
        // when present, replaces it.
        if (effect != DROPEFFECT_LINK) return TRUE;
        // A descriptor without an entry, or whose first entry does not lie inside its block,
        // is passed over.
        static const UINT group = ::RegisterClipboardFormatA(CFSTR_FILEDESCRIPTORA);
        data.ReadGlobalData((CLIPFORMAT)group, [&text](const void* p, SIZE_T size) {
            if (size >= sizeof(FILEGROUPDESCRIPTORA) && ((const FILEGROUPDESCRIPTORA*)p)->cItems >= 1)
                text = TitleFromFileGroupDescriptor(p, size);
        });
        return TRUE;
    }
    // Cleared first so that a failed CF_HDROP read returns FALSE.
    text.Empty();
    data.ReadGlobalData(CF_HDROP, [&text](const void* p, SIZE_T size) { text = FirstDroppedFile(p, size); });
    return !text.IsEmpty();
}

BOOL CAddressBarDropTarget::Register(CAddressBar* bar, IFrameSeam* frame, CAddressInputPart* input)
{
    m_pBar = bar;
    m_pFrame = frame;
    m_pInput = input;
    // The pointers are stored even when the registration fails.
    return bar && SUCCEEDED(COleDropTarget::Register(bar));
}

int CAddressBarDropTarget::StripSlotAt(POINT barPoint) const
{
    HWND strip = m_pBar ? m_pBar->m_searchStrip.GetSafeHwnd() : nullptr;
    if (!strip || !m_pBar->GetSafeHwnd()) return -1;
    POINT p = barPoint;
    ::MapWindowPoints(m_pBar->GetSafeHwnd(), strip, &p, 1);
    RECT client;
    ::GetClientRect(strip, &client);
    if (!::PtInRect(&client, p)) return -1;
    return m_pBar->m_searchStrip.HitTest(p);
}

BOOL CAddressBarDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, POINT point)
{
    CString text;
    if (!data || !GetAddressBarDropText(*data, effect, text)) return FALSE;
    return Guarded("CAddressBarDropTarget::OnDrop", TRUE, [&]() -> BOOL {
        if (m_pBar && m_pBar->m_wndSearch.GetSafeHwnd()) {
            HWND search = m_pBar->m_wndSearch.GetSafeHwnd();
            // The text goes into the combo's edit, or into the combo itself when it has no edit.
            HWND edit = (HWND)::SendMessageA(search, CBEM_GETEDITCONTROL, 0, 0);
            ::SetWindowTextA(edit ? edit : search, text);
        }
        CWnd* main = m_pFrame ? m_pFrame->GetFrameWnd() : nullptr;
        if (!main || !main->GetSafeHwnd() || !m_pInput) return TRUE;
        // A key counts if it was held at the last drag-over or is held now.
        const bool ctrl = (m_dwKeyState & MK_CONTROL) || ::GetAsyncKeyState(VK_CONTROL) < 0;
        const bool shift = (m_dwKeyState & MK_SHIFT) || ::GetAsyncKeyState(VK_SHIFT) < 0;
        CSearchEngineList& engines = m_pInput->SearchEngines();
        // With a modifier held the slot does not matter, so -1 is passed.
        const int slot = ctrl || shift ? -1 : StripSlotAt(point);
        const AddressBarDropDecision d = DecideAddressBarDrop(ctrl, shift, slot, engines.GetIconCount());
        if (d.nIconEngine >= 0) {
            int engine = engines.FindIconEngine(d.nIconEngine);
            // The icon number is mapped to an engine index; an engine outside the command range
            // sends nothing.
            if (engine >= 0 && engine < SearchCommand::kMaxEngines)
                main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ENGINE_FIRST + engine, 0), 0);
        } else if (d.bSearch) {
            // The mode is stored before SendMessage because the search command's handler reads it
            // during that synchronous call.
            m_pInput->m_nSearchOpenMode = d.nSearchMode;
            main->SendMessage(WM_COMMAND, MAKEWPARAM(SearchCommand::kSearch, 0), 0);
        }
        return TRUE;
    });
}
