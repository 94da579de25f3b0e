// Script blocks of the page commands: what the filters' page scripts need of them now.
#include "frame/MainFrame.h"
#include "common/Language.h"
#include "res/filter_res.h"

BOOL CMainFrame::ParseScriptBlock(CString& text, CString& language)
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

// Filled in by the page commands (the page's window runs the code with the view's click
// state 2 for the call).
BOOL CMainFrame::ExecScriptInView(const CString&, const CString&, CChildFrame*) { return FALSE; }
