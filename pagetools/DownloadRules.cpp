/*
 * Implements the window-free rules. It matches an address's extension against the watched-type
 * list, escapes text for a JScript or VBScript download template and fills it, and shapes an FTP
 * client address. It also decides whether an address opens in a tab or in the shell. The manager
 * settings come from the [DownManager] section of an INI file: the index first, then the template
 * named by it. The results depend only on the arguments, the environment and the file system.
 */
#include "pagetools/DownloadRules.h"
#include "view/NavigationPolicy.h"
#include <string.h>

namespace {

bool StartsWith(const CString& text, const char* prefix)
{
    // Case-sensitive prefix test; strncmp stops at the end of the shorter string, so a text
    // shorter than the prefix never matches.
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    return _strnicmp(text, prefix, strlen(prefix)) == 0;
}

}  // namespace

BOOL MatchesWatchedType(const CString& url, const CString& watchedTypes)
{
    int dot = url.ReverseFind('.');
    if (dot < 0) return FALSE;
    CString extension = url.Mid(dot);
    // Only the extension is upper-cased, not the list, so only upper-case list entries can match.
    extension.MakeUpper();
    const int length = extension.GetLength();
    // Example: "x/file.zip" gives ".ZIP", found in ".ZIP;.RAR" at 0; the character at 4 is ";", so
    // TRUE. The extension ".ZI" is also found at 0, but is followed by "P", so the search goes on
    // from 1.
    for (int at = watchedTypes.Find(extension); at >= 0; at = watchedTypes.Find(extension, at + 1)) {
        const int end = at + length;
        // An extension that reaches the end of the list is the last entry.
        if (end >= watchedTypes.GetLength()) return TRUE;
        const char next = watchedTypes[end];
        if (next == ' ' || next == ';') return TRUE;
    }
    return FALSE;
}

CString EscapeScriptText(const CString& text, BOOL vbscript)
{
    CString out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (vbscript) {
            // VBScript has no backslash escapes: a quote inside a literal is written twice.
            if (c == '"') out += "\"\"";
            else if (c != '\r' && c != '\n') out += c;
            continue;
        }
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '<':
            // Only a "<" followed by "/" gets the backslash, so "</script>" becomes "<\/script>"
            // and cannot close the block early.
            out += (i + 1 < length && text[i + 1] == '/') ? "<\\" : "<";
            break;
        default: out += c;
        }
    }
    return out;
}

BOOL IsVbScriptBlock(const CString& block)
{
    int close = block.Find('>');
    // Only the text before the first ">", the opening tag, is searched, so "vbscript" in the body
    // does not switch the language; without a ">" the whole block counts.
    CString head = close >= 0 ? block.Left(close) : block;
    head.MakeLower();
    return head.Find("vbscript") >= 0;
}

CString FillDownloadScript(const CString& templ, const CString& url, const CString& info)
{
    // The language is decided once from the template and used for both replacements.
    const BOOL vb = IsVbScriptBlock(templ);
    CString script = templ;
    script.Replace("%download_url", EscapeScriptText(url, vb));
    script.Replace("%download_info", EscapeScriptText(info, vb));
    return script;
}

CString FtpClientAddress(const CString& url)
{
    CString address = url;
    if (StartsWithNoCase(address, "http://")) address = address.Mid(7);
    if (!StartsWithNoCase(address, "ftp://")) address = "ftp://" + address;
    return address;
}

CString ProgramFolderOf(const CString& path)
{
    int slash = path.ReverseFind('\\');
    // Example: "C:\Tools\ftp.exe" gives "C:\Tools\".
    return slash >= 0 ? path.Left(slash + 1) : CString();
}

int DecideLinkTarget(const CString& text, BOOL userInput, BOOL openFolderOut, const CString& programFolder,
                     CString& shellTarget)
{
    shellTarget.Empty();
    CString target = text;
    if (userInput) {
        if (StartsWith(target, "%")) {
            char expanded[MAX_PATH] = "";
            // The call returns the size it needs, counting the terminator; a result larger than
            // the buffer, or 0 on failure, keeps the text unexpanded.
            DWORD n = ::ExpandEnvironmentStringsA(target, expanded, sizeof expanded);
            if (n > 0 && n <= sizeof expanded) target = expanded;
        }
        // Example: ".\docs" with a program folder of "C:\App\" becomes "C:\App\docs".
        if (StartsWith(target, ".\\")) target = programFolder + target.Mid(2);
    }
    // With the option off, or a text of 7 characters or fewer, the address opens in a tab.
    if (!openFolderOut || target.GetLength() <= 7) return kLinkOpensInTab;
    const int dot = target.ReverseFind('.');
    const int backslash = target.ReverseFind('\\'), slash = target.ReverseFind('/');
    const bool endsWithDot = target[target.GetLength() - 1] == '.';
    // A dot after the last separator that does not end the text marks a file: "C:\a\b.txt" opens
    // in a tab, while "C:\a\b" goes on.
    if (dot > backslash && dot > slash && !endsWithDot) return kLinkOpensInTab;  // a file
    if (!userInput) {
        // A page names only a folder of this computer that exists.
        if (endsWithDot || !IsExistingLocalFolder(target)) return kLinkOpensInTab;
        shellTarget = target;
        return kLinkOpensInShell;
    }
    // The user's own file:, UNC, shell: or drive addresses go to the shell without an existence
    // check.
    if (StartsWith(target, "file:") || StartsWith(target, "\\\\") || StartsWith(target, "shell:") ||
        IsDrivePath(target)) {
        shellTarget = target;
        return kLinkOpensInShell;
    }
    return kLinkOpensInTab;
}

CString ReadManagerValue(const char* downManagerIni, const char* key, const char* def)
{
    char value[1024] = "";
    ::GetPrivateProfileStringA("DownManager", key, def, value, sizeof value, downManagerIni);
    return value;
}

void LoadDownloadManager(const char* downManagerIni, DownloadManagerSettings& settings)
{
    // A missing index reads as "0", and atoi of non-numeric text also gives 0, meaning no manager.
    settings.index = atoi(ReadManagerValue(downManagerIni, "ManagerIndex", "0"));
    CString key;
    key.Format("S%d", settings.index);
    CString script = ReadManagerValue(downManagerIni, key);
    // An INI value holds one line, so a literal two-character "\n" in the template stands for a
    // line break.
    script.Replace("\\n", "\r\n");
    settings.script = script;
    // A missing "S<index>" template resets the index to 0, so TakesDownload stays FALSE.
    if (script.IsEmpty()) settings.index = 0;
    settings.watchedTypes = ReadManagerValue(downManagerIni, "MonitorFileType", ".ZIP;.RAR;.EXE");
}
