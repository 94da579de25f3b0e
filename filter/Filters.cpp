// The filters' lists, tables and tests, the confirmation and log of a blocked item, the
// dialogs that add entries and the writer of "Filter.ini".
#include "filter/Filters.h"
#include "filter/FiltersPart.h"
#include "common/FrameSeam.h"
#include "common/ShellStart.h"
#include "filter/FilterDlgs.h"
#include "common/Options.h"
#include "view/PageCommands.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "address/AddressInput.h"
#include "controls/InputDlg.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "tabs/TabList.h"
#include "res/filter_res.h"
#include <mmsystem.h>
#include <memory>
#include "common/Paths.h"
#include "common/Guard.h"

// Filled only by LoadKillFlyingScript. Both this and the script below are emptied together when
// the file is too short or its script block does not parse. RunKillFlyingScript does nothing while
// the script is empty.
CString g_strKillFlyingLanguage;
CString g_strKillFlyingScript;
// Set by BuildKillTagScript from the options at the time of the call. It stays empty while the
// kill-blank option is off.
CString g_strKillTagScript;

namespace {

// One writer of "Filter.ini" at a time, for a whole pass.
CCriticalSection g_filterFileLock;


// Exact, case-sensitive CString comparison from the head of the list. The popup tests need this
// because MatchWildcardList skips every entry without "*".
bool ListHolds(const CStringList& list, const CString& entry)
{
    return list.Find(entry) != nullptr;
}

// Linear scan for an equal entry. AddAddressToContentFilter uses it to keep duplicates out of
// UrlFilter.
bool ArrayHolds(const CStringArray& array, const CString& entry)
{
    for (int i = 0; i < array.GetSize(); ++i)
        if (array.GetAt(i) == entry) return true;
    return false;
}

// What a worker writes: which sections, where, and its own copy of the lists.
struct FilterFileJob
{
    // 0 selects the popup lists, any other value the URL lists. Only the chosen pair is copied;
    // the other pair stays empty.
    int nWhich;
    CString strFile;
    CStringList popFilter, popUnFilter;
    CStringArray urlFilter, urlUnFilter;
};

UINT FilterFileWriterThread(LPVOID param)
{
    // The worker owns the job from here, and unique_ptr frees it however WriteFilterSections
    // returns.
    std::unique_ptr<FilterFileJob> job((FilterFileJob*)param);
    if (!job) return 0;
    Guarded("FilterFileWriterThread", [&] {
        WriteFilterSections(job->strFile, job->nWhich, job->popFilter, job->popUnFilter, job->urlFilter,
                            job->urlUnFilter);
    });
    return 0;
}

template <class List>
void CopyList(const List& from, List& to)
{
    // The target is emptied first, so the copy replaces its contents rather than appending to
    // them.
    to.RemoveAll();
    for (POSITION pos = from.GetHeadPosition(); pos;) to.AddTail(const_cast<List&>(from).GetNext(pos));
}

// A null key deletes the whole section before it is rewritten. Without that, stale keys from a
// longer earlier list would survive: for example, 5 old entries and 3 new ones would leave pop4
// and pop5 behind.
void WriteSection(const char* file, const char* section, const char* prefix, const CStringArray& entries)
{
    ::WritePrivateProfileStringA(section, nullptr, nullptr, file);
    for (int i = 0; i < entries.GetSize(); ++i) {
        CString key;
        // Keys are numbered from 1 with no gaps, which is what ReadFilterSection expects. Three
        // entries become pop1, pop2 and pop3.
        key.Format("%s%d", prefix, i + 1);
        ::WritePrivateProfileStringA(section, key, entries.GetAt(i), file);
    }
}

CStringArray ListToArray(const CStringList& list)
{
    CStringArray array;
    for (POSITION pos = list.GetHeadPosition(); pos;) array.Add(const_cast<CStringList&>(list).GetNext(pos));
    return array;
}

CString ReadIniValue(const char* file, const char* section, const char* key)
{
    // Values longer than the buffer come back truncated. A missing key yields "" through the empty
    // default.
    char buf[1024] = "";
    ::GetPrivateProfileStringA(section, key, "", buf, sizeof buf, file);
    return CString(buf);
}

// Reads one section ("pop1", "pop2" ... or "url1" ...) up to its first gap.
template <class List>
void ReadFilterSection(const char* file, const char* section, const char* keyPrefix, List add)
{
    for (int i = 1;; ++i) {
        CString key;
        key.Format("%s%d", keyPrefix, i);
        CString value = ReadIniValue(file, section, key);
        // Reading stops at the first missing or empty value. If the file holds pop1, pop2 and
        // pop4, only pop1 and pop2 are read.
        if (value.IsEmpty()) break;
        add(value);
    }
}

// A text for a double-quoted script string.
CString ScriptStringText(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text.GetAt(i);
        // A lead byte is copied together with its trail byte. This keeps a trail byte that equals
        // '\\' or '"' from being escaped. A lead byte in the last position falls through to the
        // single-byte cases.
        if (IsDBCSLeadByte((BYTE)c) && i + 1 < text.GetLength()) {
            out += c;
            out += text.GetAt(++i);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace


// ---- Tests -------------------------------------------------------------------------------

BOOL CFilters::IsPopupNotExcepted(const char* address)
{
    // A null address counts as excepted, so IsPopupBlocked never blocks it.
    if (!address) return FALSE;
    const CStringList& exceptions = m_lists.m_popUnFilter;
    // An exception is either an exact entry or an entry with "*" that matches under the popup
    // rule.
    return !ListHolds(exceptions, address) && !MatchWildcardList(exceptions, address);
}

BOOL CFilters::IsPopupBlocked(const char* address)
{
    if (!address) return FALSE;
    const CStringList& list = m_lists.m_popFilter;
    // An address is blocked only when it is listed in PopFilter and also not excepted.
    if (!ListHolds(list, address) && !MatchWildcardList(list, address)) return FALSE;
    return IsPopupNotExcepted(address);
}

BOOL CFilters::IsUrlNotExcepted(const char* address)
{
    if (!address) return FALSE;
    // The tab lock keeps this test off the tables while RebuildUrlFilterTables swaps them.
    CSingleLock lock(&m_tabs.TabLock(), TRUE);
    return !m_urlTables.exception.Matches(address);
}

BOOL CFilters::IsUrlBlocked(const char* address)
{
    if (!address) return FALSE;
    {
        // The lock is left before IsUrlNotExcepted takes it again. The filter test and the
        // exception test therefore run under separate holds, and a rebuild can swap the tables
        // between them.
        CSingleLock lock(&m_tabs.TabLock(), TRUE);
        if (!m_urlTables.filter.Matches(address)) return FALSE;
    }
    return IsUrlNotExcepted(address);
}

CString CleanFilterEntry(const CString& text)
{
    CString entry = CleanProfileText(text);
    entry.Trim();
    return entry;
}

void CFilters::RebuildUrlFilterTables()
{
    FilterLists& o = m_lists;
    // The rebuild runs only when the URL lists were marked as changed. AddAddressToContentFilter
    // and ReadFilterLists set that mark.
    if (!o.m_bUrlFilterRebuild) return;
    try {
        // Built aside and swapped in, so that requests wait only for the swap; the old tables
        // go when the lock is left.
        CUrlFilterTable filter, exception;
        filter.Build(o.m_urlFilter);
        exception.Build(o.m_urlUnFilter);
        CSingleLock lock(&m_tabs.TabLock(), TRUE);
        m_urlTables.filter.Swap(filter);
        m_urlTables.exception.Swap(exception);
        // The flag is cleared only after both swaps have succeeded.
        o.m_bUrlFilterRebuild = 0;
    } catch (...) {
        // The flag stays set: the namespace handler skips the content test until a rebuild works.
        ReportCurrentException("CFilters::RebuildUrlFilterTables");
    }
}

// ---- A blocked item ----------------------------------------------------------------------

BOOL CFilters::ConfirmPopupBlock(const CString& url, int check)
{
    return Guarded("CFilters::ConfirmPopupBlock", TRUE, [&]() -> BOOL {
        CFrameOptions& o = Options();
        // The sound plays whether or not a confirmation follows.
        if (o.m_bPlayPopupFilterSound) {
            CString sound = ProgramFolder() + "Resource\\PopFilter.wav";
            if (PathExists(sound)) FramePlaySound(sound);
        }
        // With check 0 the item is blocked without asking.
        if (!check) return TRUE;
        FilterLists& lists = m_lists;
        // An address that PopFilter already covers is blocked without asking, because confirming
        // it again would add nothing.
        if (ListHolds(lists.m_popFilter, url) || MatchWildcardList(lists.m_popFilter, url)) return TRUE;
        if (o.m_bNotConfirmPopupFilter) return TRUE;
        if (url == "about:blank") return TRUE;
        CPopupConfirmDlg dlg(m_frame.GetFrameWnd());
        dlg.m_strUrl = url;
        // Any result other than IDOK returns FALSE. In that case nothing is added and the
        // no-confirm option is left as it was.
        if (dlg.DoModal() != IDOK) return FALSE;
        if (dlg.m_bAddToList) {
            // The entry is built from the dialog's possibly edited text, not from the original
            // url.
            CString entry = CleanFilterEntry(dlg.m_strUrl);
            if (!entry.IsEmpty() && !ListHolds(lists.m_popFilter, entry)) {
                lists.m_popFilter.AddTail(entry);
                m_bFilterListsChanged = 1;
            }
        }
        // The option is saved only when the dialog changed it.
        if (dlg.m_bNoConfirm != o.m_bNotConfirmPopupFilter) {
            o.m_bNotConfirmPopupFilter = dlg.m_bNoConfirm;
            SaveOptionOf(o, &CFrameOptions::m_bNotConfirmPopupFilter);
        }
        return TRUE;
    });
}

void CFilters::LogBlockedItem(const CString& url, int kind)
{
    // The counter rises for every kind, including kinds without a prefix.
    m_host.CountBlockedPopup();
    UINT prefixId = 0;
    if (kind == kBlockedAutoPopup) prefixId = IDS_FILTER_LOG_AUTO_POPUP;
    else if (kind == kBlockedByList) prefixId = IDS_FILTER_LOG_LIST;
    else if (kind == kBlockedDialog) prefixId = IDS_FILTER_LOG_DIALOG;
    CString line;
    // A kind with no prefix, such as 1, logs the bare url. Every line goes out as
    // kCollectorFilterLine.
    if (prefixId) LoadLangString(line, prefixId);
    m_frame.AddFilterLogLine(line + url, kCollectorFilterLine);
}

void CFilters::AddFilterLogLine(const CString& text, int kind) { m_frame.AddFilterLogLine(text, kind); }

// ---- Dialogs that add entries ------------------------------------------------------------

void CFilters::AddPageToPopupFilter(CChildFrame* frame)
{
    // The frame must still be live and must still have a view.
    if (!frame || !m_host.IsLiveChildFrame(frame) || !frame->m_pView) return;
    CPlenqExplorerView* view = frame->m_pView;
    CString url = view->GetLocationURL();
    // The view's stored address is used when the location is empty.
    if (url.IsEmpty()) url = view->m_strUrl;
    if (url.IsEmpty() || url == "about:blank") return;
    CAddToPopupDlg dlg(m_frame.GetFrameWnd());
    dlg.m_strUrl = url;
    if (dlg.DoModal() != IDOK) return;
    CString entry = CleanFilterEntry(dlg.m_strUrl);
    CStringList& list = m_lists.m_popFilter;
    if (!entry.IsEmpty() && !ListHolds(list, entry)) {
        list.AddTail(entry);
        m_bFilterListsChanged = 1;
    }
    // The dialog ran its own loop: the tab may have closed meanwhile.
    if (!dlg.m_bClosePage || !m_host.IsLiveChildFrame(frame) || frame->m_pView != view) return;
    int wasClosing = view->m_bClosing;
    // The view is marked as closing before the close is requested. If the request fails and the
    // view is unchanged, its previous mark is restored.
    view->m_bClosing = 1;
    if (!m_tabs.RequestCloseTab(frame, -1) && frame->m_pView == view) view->m_bClosing = wasClosing;
}

void CFilters::AddAddressToContentFilter(const CString& address)
{
    CInputDlg dlg(m_frame.GetFrameWnd());
    LoadLangString(dlg.m_strPrompt, IDS_FILTER_ADD_CONTENT_PROMPT);
    dlg.m_strValue = address;
    if (dlg.DoModal() != IDOK) return;
    CString entry = CleanFilterEntry(dlg.m_strValue);
    FilterLists& o = m_lists;
    // Empty and duplicate entries are dropped without notice.
    if (entry.IsEmpty() || ArrayHolds(o.m_urlFilter, entry)) return;
    o.m_urlFilter.Add(entry);
    m_bUrlFilterAdded = 1;
    // The rebuild mark has to be set first, or RebuildUrlFilterTables returns at once.
    o.m_bUrlFilterRebuild = 1;
    RebuildUrlFilterTables();
}

// ---- "Filter.ini" ------------------------------------------------------------------------

void WriteFilterSections(const char* filterIni, int which, const CStringList& popFilter,
                         const CStringList& popUnFilter, const CStringArray& urlFilter,
                         const CStringArray& urlUnFilter)
{
    // The lock covers both sections of a pass, so two workers never interleave their writes to the
    // file.
    CSingleLock lock(&g_filterFileLock, TRUE);
    if (which == 0) {
        WriteSection(filterIni, "PopFilter", "pop", ListToArray(popFilter));
        WriteSection(filterIni, "PopUnFilter", "pop", ListToArray(popUnFilter));
    } else {
        WriteSection(filterIni, "UrlFilter", "url", urlFilter);
        WriteSection(filterIni, "UrlUnFilter", "url", urlUnFilter);
    }
}

void ReadFilterLists(const char* filterIni, FilterLists& o)
{
    // The lists are emptied first, so a missing file or a missing section leaves them empty.
    o.m_popFilter.RemoveAll();
    o.m_popUnFilter.RemoveAll();
    o.m_urlFilter.RemoveAll();
    o.m_urlUnFilter.RemoveAll();
    ReadFilterSection(filterIni, "PopFilter", "pop", [&](const CString& v) { o.m_popFilter.AddTail(v); });
    ReadFilterSection(filterIni, "PopUnFilter", "pop", [&](const CString& v) { o.m_popUnFilter.AddTail(v); });
    ReadFilterSection(filterIni, "UrlFilter", "url", [&](const CString& v) { o.m_urlFilter.Add(v); });
    ReadFilterSection(filterIni, "UrlUnFilter", "url", [&](const CString& v) { o.m_urlUnFilter.Add(v); });
    // The mark is set even when nothing changed, so the next RebuildUrlFilterTables always
    // rebuilds.
    o.m_bUrlFilterRebuild = 1;
}

void CFilters::LoadLists()
{
    const CString userFolder = ProgramPaths().userFolder;
    // Without a user folder the lists and the tables keep whatever they held.
    if (userFolder.IsEmpty()) return;
    ReadFilterLists(userFolder + "Filter.ini", m_lists);
    RebuildUrlFilterTables();
}

void CFilters::StartFilterFileWriter(int which)
{
    FilterLists& o = m_lists;
    if (ProgramPaths().userFolder.IsEmpty()) return;
    // The job carries its own copies, so the worker never touches lists that the UI thread goes on
    // editing.
    FilterFileJob* job = new FilterFileJob;
    job->nWhich = which;
    job->strFile = ProgramPaths().userFolder + "Filter.ini";
    if (which == 0) {
        CopyList(o.m_popFilter, job->popFilter);
        CopyList(o.m_popUnFilter, job->popUnFilter);
        // The change flag is cleared when the job is handed off, not when the write finishes.
        m_bFilterListsChanged = 0;
    } else {
        job->urlFilter = o.m_urlFilter;
        job->urlUnFilter = o.m_urlUnFilter;
        m_bUrlFilterAdded = 0;
    }
    // When the thread cannot start, the worker never receives the job, so it is freed here.
    if (!AfxBeginThread(FilterFileWriterThread, job)) delete job;
}

void CFilters::SaveLists()
{
    // Both writers may start, each on its own thread. g_filterFileLock runs them one after the
    // other.
    if (m_bFilterListsChanged) StartFilterFileWriter(0);
    if (m_bUrlFilterAdded) StartFilterFileWriter(1);
}

// ---- Page scripts ------------------------------------------------------------------------

void CFilters::LoadKillFlyingScript()
{
    CString path = ProgramFolder() + "Resource\\KillFlying.htm";
    char* data = ReadWholeFile(path);
    CString text(data ? data : "");
    // The buffer is released with delete[]. A null result leaves the text empty.
    delete[] data;
    // A file shorter than 40 characters clears the script and also turns the flying filter option
    // off. A parse failure below clears the script but leaves the option alone.
    if (text.GetLength() < 40) {
        g_strKillFlyingLanguage.Empty();
        g_strKillFlyingScript.Empty();
        Options().m_bUseFlyingFilter = 0;
        return;
    }
    CString language;
    if (!m_host.PageCommands().ParseScriptBlock(text, language)) {
        g_strKillFlyingLanguage.Empty();
        g_strKillFlyingScript.Empty();
        return;
    }
    g_strKillFlyingLanguage = language;
    // The text is stored as ParseScriptBlock left it, together with the language it reported.
    g_strKillFlyingScript = text;
}

void CFilters::RunKillFlyingScript(CChildFrame* frame)
{
    if (!frame || g_strKillFlyingScript.IsEmpty()) return;
    CPageCommands& commands = m_host.PageCommands();
    // Script error notices are switched off for this run and restored afterwards.
    int notice = commands.m_bScriptErrorNotice;
    commands.m_bScriptErrorNotice = 0;
    Guarded("CFilters::RunKillFlyingScript", [&] {
        commands.ExecScriptInView(g_strKillFlyingScript, g_strKillFlyingLanguage, frame);
    });
    commands.m_bScriptErrorNotice = notice;
}

CString MakeKillTagScript(int killBlank, const CString& blankContent)
{
    // With killBlank off, an empty script is returned, so no page script is built.
    if (!killBlank) return CString();
    // For each iframe, img, embed and object element, the script takes the element's address. It
    // makes a relative address absolute against the folder of the page's address. When
    // window.external reports the address, the script replaces the element's outerHTML. The i--
    // then revisits the same index, because the element list shrinks after a replacement.
    CString script =
        "window.onerror=function(){return true;};"
        "function killTag(tag){"
        "var list=document.getElementsByTagName(tag);"
        "for(var i=0;i<list.length;i++){"
        "var e=list[i];"
        "var u=(tag==\"object\")?e.movie:e.src;"
        "if(!u)continue;"
        "if(u.indexOf(\"://\")<0){var b=document.URL;u=b.substring(0,b.lastIndexOf(\"/\")+1)+u;}"
        "if(window.external&&window.external.gZezuvezIsAdContent(u)){e.outerHTML=\"$AD\";i--;}"
        "}}"
        "killTag(\"iframe\");killTag(\"img\");killTag(\"embed\");killTag(\"object\");killTag(\"OBJECT\");";
    // The blank content is escaped so a quote inside it cannot end the string literal in which
    // "$AD" sits. For example, <b>"x"</b> becomes <b>\"x\"</b>.
    script.Replace("$AD", ScriptStringText(blankContent));
    return script;
}

void CFilters::BuildKillTagScript()
{
    // The script reflects the options at the time of this call, so it must be built again after
    // they change.
    g_strKillTagScript = MakeKillTagScript(Options().m_bKillBlank, Options().m_strBlankContent);
}
