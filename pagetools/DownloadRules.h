// The decisions of the download hand-off, the FTP program and the link targets, free of
// windows so that they can be checked on their own. The part (pagetools/DownloadPart.*) applies
// them.
#pragma once
#include "platform/Afx.h"
#include "common/Utils.h"  // QuotedUrlArgument

// TRUE when the address's extension (its text from the last "." on, upper-cased) occurs in the
// watched types followed by the end of the list, a blank or ";". The extension is taken from
// the whole address, so a query after it does not match.
BOOL MatchesWatchedType(const CString& url, const CString& watchedTypes);

// Text put inside a string literal of a script: for JScript a backslash before "\", "'", "\"",
// CR (as "\r") and LF (as "\n"), and "</" as "<\/"; for VBScript a double quote doubled and the
// line breaks dropped. Either way the text cannot end the literal or the script block.
CString EscapeScriptText(const CString& text, BOOL vbscript);
// TRUE when a script block names VBScript as its language.
BOOL IsVbScriptBlock(const CString& block);
// The download template with "%download_url" and "%download_info" replaced by the address and
// the link text, both escaped for the block's language.
CString FillDownloadScript(const CString& templ, const CString& url, const CString& info);

// The download manager chosen in DownManager.ini: its index (0: none), its template (the "S" +
// index value, whose two-character "\n" sequences became CR LF) and the file types it watches.
struct DownloadManagerSettings
{
    int index = 0;
    CString script;
    CString watchedTypes = ".ZIP;.RAR;.EXE";
};
// One value of [DownManager] in the file (def when it is missing).
CString ReadManagerValue(const char* downManagerIni, const char* key, const char* def = "");
// Reads [DownManager] of the file. A manager without a template is no manager; an unreadable
// file gives no manager and the default types.
void LoadDownloadManager(const char* downManagerIni, DownloadManagerSettings& settings);

// The address the FTP client gets: a leading "http://" goes, and "ftp://" is put in front
// when the address does not begin with it.
CString FtpClientAddress(const CString& url);
// The folder of a program path: up to and including its last backslash (empty without one).
CString ProgramFolderOf(const CString& path);

// What the link-target rule makes of an address (after the download check).
enum LinkTargetChoice
{
    kLinkOpensInTab = 0,  // the address opens in a tab
    kLinkOpensInShell,    // the shell opens shellTarget
};
// The local-folder rule of an address about to be opened. userInput: the address is the user's
// own (typed, a favorite, a command line); otherwise it came from a page, which may only name
// an existing folder by a drive or "file:///X:" path. "%...%" and ".\" (replaced by
// programFolder) are expanded only for the user's input.
int DecideLinkTarget(const CString& text, BOOL userInput, BOOL openFolderOut, const CString& programFolder,
                     CString& shellTarget);
