/*
 * Helpers for collector lines, files and names that touch no window: the kind switches, line
 * formatting with an optional time, insertion at the top or bottom, page file paths, whole-file
 * replacement through a temporary file, what a caret's line opens, and free picture names.
 * Collector.cpp uses them both from the dialog and for writes made while no window exists.
 */
#include "pagetools/CollectorRules.h"
#include "common/Utils.h"
#include "controls/InputDlg.h"
#include "common/Options.h"
#include "common/Paths.h"

BOOL IsCollectorKindOn(int kind, const CFrameOptions& o)
{
    switch (kind) {
    case kCollectorPopupLine: return o.m_bOutputSaveFilter != 0;
    case kCollectorSavedPageLine: return o.m_bOutputSavePage != 0;
    case kCollectorSavedImageLine: return o.m_bOutputSaveImg != 0;
    case kCollectorSavedTextLine: return o.m_bOutputSaveText != 0;
    case kCollectorUrlFilterLine: return o.m_bOutputSaveUrlFilter != 0;
    // Kind 0 and any kind without a switch are always on.
    default: return TRUE;
    }
}

CString ComposeCollectorLine(const CString& text, int kind, BOOL withTime, const SYSTEMTIME& now)
{
    CString prefix;
    // For example, 3 March at 09:05:07 gives "[03/03-09:05:07] ".
    if (withTime) prefix.Format("[%02d/%02d-%02d:%02d:%02d] ", now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    // On the text page the time prefix stands on its own line: "[..] " CR LF, then the text and CR
    // LF.
    if (kind == kCollectorTextLine) return withTime ? prefix + "\r\n" + text + "\r\n" : text + "\r\n";
    CString body = text;
    for (int i = 0; i < body.GetLength(); ++i) {
        BYTE ch = (BYTE)body[i];
        // Bytes below 0x20 and DEL become blanks, so a CR LF inside the text cannot split an
        // output line; bytes from 0x80 up stay as they are.
        if (ch < 0x20 || ch == 0x7F) body.SetAt(i, ' ');
    }
    return prefix + body + "\r\n";
}

CString InsertCollectorLine(const CString& page, const CString& line, BOOL bottom)
{
    return bottom ? page + line : line + page;
}

CString CollectorFileName(int page)
{
    static const char* const names[] = {"CollectorText.txt", "CollectorOutput.txt", "CollectorScript.txt"};
    // A page out of range falls back to the text page's file.
    if (page < 0 || page > 2) page = 0;
    return ProgramPaths().userFolder + names[page];
}

BOOL ReplaceFileContent(const CString& path, const CString& text)
{
    CString temporary = path + ".new";
    if (!WriteTextToFile(temporary, text)) {
        ::DeleteFileA(temporary);
        return FALSE;
    }
    // The file is replaced in a single move of path + ".new"; on any failure the temporary file is
    // deleted.
    if (!::MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(temporary);
        return FALSE;
    }
    return TRUE;
}

CString CaretLineTarget(const CString& line, int caretColumn)
{
    CString target = line;
    int to = line.Find(" => ");
    if (to >= 0) {
        int back = line.Find(" <= ", to + 4);
        if (back < 0) target = line.Mid(to + 4);
        else if (caretColumn >= back + 4) target = line.Mid(back + 4);
        else target = line.Mid(to + 4, back - to - 4);
    }
    target.Trim();
    return target;
}

CString StripBracketedName(const CString& name)
{
    int open = name.ReverseFind('[');
    int close = name.ReverseFind(']');
    // Both brackets must exist and the "[" must come first; otherwise the name is returned
    // unchanged.
    if (open < 0 || close < 0 || open > close) return name;
    return name.Left(open) + name.Mid(close + 1);
}

CString FreeImagePath(const CString& folder, const CString& name)
{
    CString path = folder + name;
    if (!PathExists(path)) return path;
    int dot = name.ReverseFind('.');
    CString stem = dot >= 0 ? name.Left(dot) : name;
    CString extension = dot >= 0 ? name.Mid(dot) : CString();
    // Tries numbers 1 to 99999; if all of them are taken, the plain path is returned even though
    // it exists.
    for (int n = 1; n < 100000; ++n) {
        CString candidate;
        candidate.Format("%s%s[%d]%s", folder.GetString(), stem.GetString(), n, extension.GetString());
        if (!PathExists(candidate)) return candidate;
    }
    return path;
}
