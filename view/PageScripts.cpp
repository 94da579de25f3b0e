// Script blocks "<script language=...>code</script>" and running them in the pages of tabs.
#include "view/PageCommands.h"
#include "common/FrameSeam.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "view/PageDocument.h"
#include "common/Language.h"
#include "res/filter_res.h"
#include "common/Guard.h"

// Only the first '<' and first '>' delimit the tag. The language is a lowercase match inside the
// tag, tried as javascript, jscript, then vbscript. The end tag is searched from the code's second
// character, so empty code is malformed, and text after "</script>" is dropped. For example,
// "<script language=vbscript>msgbox 1</script>" gives text "msgbox 1" and language "vbscript".
BOOL CPageCommands::ParseScriptBlock(CString& text, CString& language)
{
    int open = text.Find('<');
    int close = text.Find('>');
    if (open < 0 || close < 0 || close < open) {
        LangMessageBox(IDS_SCRIPT_BLOCK_ERROR);
        return FALSE;
    }
    CString tag = text.Mid(open, close - open + 1);
    tag.MakeLower();
    if (tag.Find("javascript", 1) > 0) language = "javascript";
    else if (tag.Find("jscript", 1) > 0) language = "jscript";
    else if (tag.Find("vbscript", 1) > 0) language = "vbscript";
    else {
        LangMessageBox(IDS_SCRIPT_BLOCK_ERROR);
        return FALSE;
    }
    CString code = text.Mid(close + 1);
    CString lower(code);
    lower.MakeLower();
    int end = lower.Find("</script>", 1);
    if (end <= 0) {
        LangMessageBox(IDS_SCRIPT_BLOCK_ERROR);
        return FALSE;
    }
    text = code.Left(end);
    return TRUE;
}

void CPageCommands::RunScriptInTabs(const CString& block)
{
    Guarded("CPageCommands::RunScriptInTabs", [&] {
        // Without an active page nothing runs, even with Ctrl and Shift held.
        if (!GetActivePageView()) return;
        CString code(block), language;
        // Parsed once before any tab, so a malformed block shows one message, not one per tab.
        if (!ParseScriptBlock(code, language)) return;
        if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) < 0) {
            // Walks from the last tab down to the first, skipping items that have no frame.
            for (int i = m_host.TabCount() - 1; i >= 0; --i)
                if (CChildFrame* frame = m_tabs.GetTabFrame(i)) ExecScriptInView(code, language, frame);
        } else {
            ExecScriptInView(code, language, m_frame.GetActiveChildFrame());
        }
    });
}

void CPageCommands::RunScriptInView(const CString& block, CChildFrame* frame)
{
    Guarded("CPageCommands::RunScriptInView", [&] {
        CString code(block), language;
        // Unlike RunScriptInTabs, this does not check for an active page; a missing frame or view
        // makes ExecScriptInView give FALSE.
        if (ParseScriptBlock(code, language)) ExecScriptInView(code, language, frame);
    });
}

BOOL CPageCommands::ExecScriptInView(const CString& code, const CString& language, CChildFrame* frame)
{
    CPlenqExplorerView* view = frame ? frame->m_pView : nullptr;
    if (!view || !view->m_hWnd) return FALSE;
    // Stays E_FAIL when the document or its window is missing, so that case also shows the notice.
    HRESULT hr = E_FAIL;
    try {
        PageRef<IHTMLDocument2> document;
        PageRef<IHTMLWindow2> window;
        if (GetPageDocument(view, document) && SUCCEEDED(document->get_parentWindow(&window)) && window) {
            PageBstr text(code), name(language);
            VARIANT result;
            VariantInit(&result);
            // A window that the script opens counts as opened by the page itself.
            view->m_nClickState = 2;
            hr = window->execScript(text, name, &result);
            view->m_nClickState = 0;
            VariantClear(&result);
        }
    } catch (...) {
        ReportCurrentException("CPageCommands::ExecScriptInView");
        // Resets the click state here too, so a throw from execScript does not leave it at 2.
        view->m_nClickState = 0;
        hr = E_FAIL;
    }
    if (FAILED(hr) && m_bScriptErrorNotice) {
        CString error;
        LoadLangString(error, IDS_SCRIPT_RUN_ERROR);
        // Posted as status text, not shown in a box, and only while m_bScriptErrorNotice is set.
        m_frame.PostStatusText(error);
    }
    return SUCCEEDED(hr);
}
