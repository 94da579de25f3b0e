// Finding and highlighting a word in the page, the page's selection and the links inside it.
#include "view/PageCommands.h"
#include "common/FrameSeam.h"
#include "common/Options.h"
#include "view/OpenTabRequest.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "view/PageDocument.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "res/pagecmds_res.h"
#include "common/Guard.h"

namespace {

// More matches than this are not counted (a page cannot show them usefully anyway).
const int kMaxMatches = 100000;
// How far findText looks from the start of the range.
const LONG kFindReach = 1000000;

// Builds findText's flag word from the two options: whole word adds 2 and match case adds 4, so
// both on gives 6 and both off gives 0.
LONG FindFlags(const CFrameOptions& options)
{
    return (options.m_bSearchMatchWhole ? 2 : 0) | (options.m_bSearchMatchCase ? 4 : 0);
}

// Moves the range onto the next match within kFindReach characters of its start. A failed call
// counts as no match, so every loop built on it ends.
BOOL FindNext(IHTMLTxtRange* range, BSTR word, LONG flags)
{
    VARIANT_BOOL found = VARIANT_FALSE;
    return SUCCEEDED(range->findText(word, kFindReach, flags, &found)) && found != VARIANT_FALSE;
}

// Runs an editing command such as BackColor on the range with a string value. The command's own
// result is ignored, and the variant only borrows text's string and is not cleared here.
void ExecRangeCommand(IHTMLTxtRange* range, const char* command, const char* value)
{
    PageBstr name(command), text(value);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    VARIANT_BOOL done = VARIANT_FALSE;
    range->execCommand(name, VARIANT_FALSE, v, &done);
}

// Returns the string LoadLangString loads for id as a value, so it can be used inline in Format
// calls and concatenations.
CString LangText(UINT id)
{
    CString text;
    LoadLangString(text, id);
    return text;
}

// The text range of the view's selection, or FALSE.
BOOL GetSelectionRange(IHTMLDocument2* document, PageRef<IHTMLTxtRange>& range)
{
    // Emptied first, so every FALSE return leaves range unset for the caller.
    range.Release();
    PageRef<IHTMLSelectionObject> selection;
    if (!document || FAILED(document->get_selection(&selection)) || !selection) return FALSE;
    PageRef<IDispatch> dispatch;
    if (FAILED(selection->createRange(&dispatch)) || !dispatch) return FALSE;
    // When the selection's range does not offer IHTMLTxtRange, From fails and the result is FALSE.
    return range.From(dispatch, IID_IHTMLTxtRange);
}

}  // namespace

// Counts matches of the trimmed word in the page body, up to kMaxMatches. It gives 0 for an empty
// word, a missing document or body, or when the guarded body throws.
int CPageCommands::CountMatches(const CString& wordIn)
{
    CString word = wordIn;
    word.Trim();
    if (word.IsEmpty()) return 0;
    return Guarded("CPageCommands::CountMatches", 0, [&]() -> int {
        PageRef<IHTMLDocument2> document;
        PageRef<IHTMLTxtRange> range;
        if (!GetPageDocument(GetActivePageView(), document) || !GetPageBodyRange(document, range)) return 0;
        PageBstr text(word);
        int count = 0;
        // Each find moves the range onto a match. Collapsing to its end (VARIANT_FALSE) starts the
        // next find after it, so "aa" in "aaa" counts once.
        while (count < kMaxMatches && FindNext(range, text, FindFlags(Options()))) {
            ++count;
            range->collapse(VARIANT_FALSE);
        }
        return count;
    });
}

// m_nFindIndex is the zero-based match to select, with -1 meaning none yet. m_nFindLast is the
// last index counted; the status bar shows both as "n/total".
void CPageCommands::OnFindInPage()
{
    // A find posted by the wrap of the last one does not wrap again.
    BOOL reposted = m_bFindReposted;
    m_bFindReposted = 0;
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    CString word = m_host.GetSearchBoxText();
    word.Trim();
    if (word.IsEmpty()) {
        LangMessageBox(IDS_FIND_NO_KEYWORD);
        return;
    }
    if (!Options().m_bNotSaveKeyword) m_host.RememberSearchKeyword(word);

    // A new word is counted again, and its first find starts over.
    if (word != view->m_strFindText) {
        // When matching ignores case, a change only in letter case keeps the old count and
        // position.
        if (Options().m_bSearchMatchCase || word.CompareNoCase(view->m_strFindText) != 0) {
            view->m_nFindIndex = -1;
            int matches = CountMatches(word);
            // For example, 5 matches give m_nFindLast 4, and no match gives 0.
            view->m_nFindLast = matches > 0 ? matches - 1 : 0;
        }
        view->m_strFindText = word;
    }
    // Shift, or a flag set by OnFindSelectionBackward or by a repost, makes this find go
    // backwards. The flag is cleared once read, so the next find goes forward again.
    if (GetKeyState(VK_SHIFT) < 0) view->m_bFindBackward = 1;
    BOOL backward = view->m_bFindBackward;
    // Backwards from -1 wraps to the last match: with m_nFindLast 4 the index becomes 4. Backwards
    // from 0 gives -1, and forwards from -1 gives 0.
    if (backward) view->m_nFindIndex = view->m_nFindIndex == -1 ? view->m_nFindLast : view->m_nFindIndex - 1;
    else ++view->m_nFindIndex;
    view->m_bFindBackward = 0;

    PageRef<IHTMLDocument2> document;
    PageRef<IHTMLTxtRange> range;
    if (!GetPageDocument(view, document) || !GetPageBodyRange(document, range)) return;
    PageBstr text(word);
    int count = 0;
    // Walks the matches from the start of the body until the count reaches m_nFindIndex. An index
    // of -1 is never reached, so it falls through to the wrap below.
    while (count < kMaxMatches && FindNext(range, text, FindFlags(Options()))) {
        if (count == view->m_nFindIndex) {
            range->select();
            range->scrollIntoView(VARIANT_TRUE);
            CString status;
            // For example, the third of five matches shows the position label followed by "3/5".
            status.Format("%s%d/%d", (const char*)LangText(IDS_FIND_POSITION), count + 1, view->m_nFindLast + 1);
            m_frame.PostStatusText(status);
            return;
        }
        ++count;
        range->collapse(VARIANT_FALSE);
    }
    // Reaching here with index 0 means the page has no match at all, so that case goes straight to
    // 0/0.
    if (view->m_nFindIndex != 0 && count > 0) {
        // Past the last match (or before the first): the page holds count matches now,
        // whatever was counted before. The find starts over once, at the first match or,
        // going backwards, at the last.
        view->m_nFindLast = count - 1;
        view->m_nFindIndex = -1;
        if (!reposted) {
            view->m_bFindBackward = backward;
            m_bFindReposted = 1;
            // The second run is marked by m_bFindReposted. If it also misses, it ends at 0/0
            // instead of posting again.
            m_frame.GetFrameWnd()->PostMessage(WM_COMMAND, 33112);
            return;
        }
    }
    // Reached with no match at all, or when the reposted find missed too.
    view->m_nFindIndex = -1;
    m_frame.PostStatusText(LangText(IDS_FIND_POSITION) + "0/0");
}

// Toggles yellow-background, red-text colouring on every match. A second run with the same word
// sends the colour commands with empty values. Source 2 takes the word from the address box and
// copies it into the search box; the source is then reset to 1.
void CPageCommands::OnHighlight()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    CString word;
    if (g_nSearchTextSource == 2) {
        word = m_host.AddressBoxText();
        word.Trim();
        if (!word.IsEmpty()) m_host.SetSearchBoxText(word);
    } else {
        word = m_host.GetSearchBoxText();
    }
    g_nSearchTextSource = 1;
    word.Trim();
    if (word.IsEmpty()) {
        LangMessageBox(IDS_FIND_NO_KEYWORD);
        return;
    }
    if (!Options().m_bNotSaveKeyword) m_host.RememberSearchKeyword(word);
    // A new word restarts the toggle, so its first run always applies colours.
    if (word != view->m_strFindState) {
        view->m_strFindState = word;
        view->m_bHighlighted = 0;
    }
    BOOL takeOff = view->m_bHighlighted;
    Guarded("CPageCommands::OnHighlight", [&] {
        PageRef<IHTMLDocument2> document;
        PageRef<IHTMLTxtRange> range;
        if (GetPageDocument(view, document) && GetPageBodyRange(document, range)) {
            PageBstr text(word);
            int count = 0;
            while (count < kMaxMatches && FindNext(range, text, FindFlags(Options()))) {
                ExecRangeCommand(range, "BackColor", takeOff ? "" : "yellow");
                ExecRangeCommand(range, "ForeColor", takeOff ? "" : "red");
                // Only the first match is scrolled to, and only when colours are being applied.
                if (count == 0 && !takeOff) range->scrollIntoView(VARIANT_TRUE);
                ++count;
                range->collapse(VARIANT_FALSE);
            }
            CString status;
            // The status is the label plus the count, with a minus sign when colours were taken
            // off, for example "-3".
            status.Format("%s%s%d", (const char*)LangText(IDS_HIGHLIGHT_COUNT), takeOff && count > 0 ? "-" : "", count);
            m_frame.PostStatusText(status);
        }
    });
    HWND search = m_host.SearchBoxWindow();
    HWND focus = ::GetFocus();
    // This applies only while the focus is in the search box or a window inside it.
    if (search && focus && (focus == search || ::IsChild(search, focus))) {
        if (CChildFrame* frame = view->GetChildFrame()) frame->PostFocusView();
    }
    // Flips between 0 and 1 even when nothing matched, so the next run with the same word does the
    // opposite.
    view->m_bHighlighted = 1 - view->m_bHighlighted;
}

void CPageCommands::GetSelectedText(CString& out)
{
    // Gives the trimmed selection text. It is empty on no view, no document, a non-text selection
    // or any exception, which is reported and then swallowed.
    out.Empty();
    try {
        PageRef<IHTMLDocument2> document;
        PageRef<IHTMLTxtRange> range;
        if (!GetPageDocument(GetActivePageView(), document) || !GetSelectionRange(document, range)) return;
        PageBstr text;
        if (FAILED(range->get_text(&text))) return;
        out = text.Text();
        out.Trim();
    } catch (...) {
        ReportCurrentException("CPageCommands::GetSelectedText");
        out.Empty();
    }
}

// The selection goes into the search box and the search box's command runs it, with search-open
// mode 4 (highlight) or 2 (find in page).
void CPageCommands::OnHighlightSelection()
{
    CString text;
    GetSelectedText(text);
    if (!text.IsEmpty()) m_frame.SearchText(text, 4);
}

void CPageCommands::OnFindSelection()
{
    CString text;
    GetSelectedText(text);
    if (!text.IsEmpty()) m_frame.SearchText(text, 2);
}

void CPageCommands::OnFindSelectionBackward()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    // Sets the backward flag that OnFindInPage reads on the next find, then clears.
    view->m_bFindBackward = 1;
    OnFindSelection();
}

void CPageCommands::OnToggleMatchCase()
{
    // Emptying the remembered word makes the next find recount matches under the new case rule.
    Options().m_bSearchMatchCase = !Options().m_bSearchMatchCase;
    if (CPlenqExplorerView* view = GetActivePageView()) view->m_strFindText.Empty();
}

void CPageCommands::OnUpdateToggleMatchCase(CCmdUI* ui)
{
    m_frame.SetCmdUICheck(ui, Options().m_bSearchMatchCase != 0);
}

void CPageCommands::OnToggleMatchWhole()
{
    // As with match case, the next find recounts under the new whole-word rule.
    Options().m_bSearchMatchWhole = !Options().m_bSearchMatchWhole;
    if (CPlenqExplorerView* view = GetActivePageView()) view->m_strFindText.Empty();
}

void CPageCommands::OnUpdateToggleMatchWhole(CCmdUI* ui)
{
    m_frame.SetCmdUICheck(ui, Options().m_bSearchMatchWhole != 0);
}

// Opens a new tab for each link whose text lies inside the selection. body serves as a scratch
// range moved onto each link's text, and selection->inRange(body) tests containment. Nothing
// happens without a selection text range.
void CPageCommands::OnOpenSelectedLinks()
{
    CPlenqExplorerView* view = GetActivePageView();
    PageRef<IHTMLDocument2> document;
    PageRef<IHTMLTxtRange> selection, body;
    if (!GetPageDocument(view, document) || !GetSelectionRange(document, selection) || !GetPageBodyRange(document, body))
        return;
    ForEachPageElement(view, PageElements::Links, [&](IDispatch* item) {
        PageRef<IHTMLElement> element;
        if (!element.From(item, IID_IHTMLElement) || FAILED(body->moveToElementText(element))) return;
        VARIANT_BOOL inside = VARIANT_FALSE;
        if (FAILED(selection->inRange(body, &inside)) || inside == VARIANT_FALSE) return;
        PageRef<IHTMLAnchorElement> anchor;
        if (!anchor.From(item, IID_IHTMLAnchorElement)) return;
        PageBstr href;
        if (FAILED(anchor->get_href(&href))) return;
        CString url = href.Text();
        url.Trim();
        OpenTabRequest request;
        request.strText = url;
        // Whether each new tab is activated follows m_bActiveFileNew.
        request.bActivate = Options().m_bActiveFileNew != 0;
        m_frame.OpenUrlInNewTab(request);
    });
}
