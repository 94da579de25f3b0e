/*
 * Runs Save Whole Content on a job the worker owns. Three reading scans of the saved page gather
 * resource addresses, each resource is then copied from the internet cache into the companion
 * folder, and three writing scans point the page's attributes at the copies. A resource starts
 * with an empty file name and gets one only when its copy succeeded. Each return that has a job
 * deletes it.
 */
#include "view/SaveContent.h"
#include "view/HtmlTagEditor.h"
#include "view/SaveNames.h"
#include <wininet.h>
#include <algorithm>
#include <vector>

namespace {

const char* const kScanInputScript[] = {"input", "script", nullptr};
const char* const kScanTables[] = {"table", "tr", "td", nullptr};
const char* const kScanLink[] = {"link", nullptr};
const char* const kWriteSources[] = {"img", "input", "script", "image", nullptr};
const char* const kWriteBackgrounds[] = {"body", "table", "tr", "td", nullptr};

// One reading scan: every value of the attribute (resolved) joins the resources.
void CollectAttribute(CSaveContentJob& job, const CString& root, const char* const* tags, const char* attribute,
                      bool cssOnly)
{
    CHtmlTagEditor editor;
    if (!editor.Load(job.strTarget, FALSE)) return;
    while (editor.NextTag(tags)) {
        CString value = editor.GetAttribute(attribute);
        if (value.IsEmpty()) continue;
        // Only values whose last four characters are ".css", case ignored, count: "main.CSS"
        // joins, an icon link does not.
        if (cssOnly) {
            CString tail = value.Right(4);
            tail.MakeLower();
            if (tail != ".css") continue;
        }
        // Resolving before adding lets a relative and an absolute reference to one resource meet
        // as a single key.
        ResolvePageUrl(job.strBase, root, value);
        job.AddResource(value);
    }
    editor.Close();
}

// One writing scan: an attribute naming a copied resource points into the companion folder.
void RewriteAttribute(CSaveContentJob& job, const CString& root, const CString& prefix, const char* const* tags,
                      const char* attribute, const CString& header)
{
    CHtmlTagEditor editor;
    if (!editor.Load(job.strTarget, TRUE)) return;
    // Only the first writing scan is handed a header, so the download note is put in front of the
    // page once.
    if (!header.IsEmpty()) editor.Prepend(header);
    while (editor.NextTag(tags)) {
        CString value = editor.GetAttribute(attribute);
        if (value.IsEmpty()) continue;
        ResolvePageUrl(job.strBase, root, value);
        CString file;
        // A resource whose copy failed keeps an empty file name, so its attribute keeps the
        // original address.
        if (job.resources.Lookup(value, file) && !file.IsEmpty()) editor.SetAttribute(attribute, prefix + file);
    }
    editor.Close();
}

}  // namespace

BOOL CopyFromUrlCache(const CString& address, const CString& path)
{
    // Called with no buffer, the call only reports the size the entry needs; a size of 0 means
    // there is no entry.
    DWORD size = 0;
    ::GetUrlCacheEntryInfoA(address, nullptr, &size);
    if (size == 0) return FALSE;
    std::vector<BYTE> buffer(size);
    auto* entry = (INTERNET_CACHE_ENTRY_INFOA*)buffer.data();
    // The size field is set before the second call fills the entry.
    entry->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOA);
    if (!::GetUrlCacheEntryInfoA(address, entry, &size) || !entry->lpszLocalFileName) return FALSE;
    // With FALSE, an existing file at path is overwritten.
    return ::CopyFileA(entry->lpszLocalFileName, path, FALSE);
}

UINT SaveContentThread(LPVOID param)
{
    CSaveContentJob* job = (CSaveContentJob*)param;
    if (!job) return 0;
    // An empty map ends the job before the folder is made or any scan runs.
    if (job->resources.IsEmpty()) {
        delete job;
        return 0;
    }
    CString companion = job->strCompanion;
    CString folder = companion;
    folder.TrimRight('\\');
    ::CreateDirectoryA(folder, nullptr);
    int slash = folder.ReverseFind('\\');
    // The prefix is the folder's own name, for a path relative to the page beside it:
    // "C:\Saves\page_files\" gives "page_files/".
    const CString prefix = (slash >= 0 ? folder.Mid(slash + 1) : folder) + "/";
    const CString root = AddressRoot(job->strBase);
    const CString header = "<!--Download from " + job->strBase + " -->\n";

    CollectAttribute(*job, root, kScanInputScript, "src", false);
    CollectAttribute(*job, root, kScanTables, "background", false);
    CollectAttribute(*job, root, kScanLink, "href", true);

    // Copying: a resource gets its file name only when its copy succeeded.
    CStringArray keys;
    // The keys are collected before any SetAt, so the copy loop does not walk a map it is
    // changing.
    for (POSITION pos = job->resources.GetStartPosition(); pos;) {
        CString key, value;
        job->resources.GetNextAssoc(pos, key, value);
        keys.Add(key);
    }
    for (int i = 0; i < keys.GetSize(); ++i) {
        const CString& address = keys[i];
        int cut = std::max(address.ReverseFind('/'), address.ReverseFind('\\'));
        CString name = cut >= 0 ? address.Mid(cut + 1) : address;
        if (name.IsEmpty()) continue;
        name = MakeSafeFileName(name);
        if (CopyFromUrlCache(address, companion + name)) job->resources.SetAt(address, name);
    }

    RewriteAttribute(*job, root, prefix, kWriteSources, "src", header);
    RewriteAttribute(*job, root, prefix, kWriteBackgrounds, "background", CString());
    RewriteAttribute(*job, root, prefix, kScanLink, "href", CString());
    delete job;
    return 0;
}
