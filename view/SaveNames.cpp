/*
 * String helpers for naming saved pages and building the page mail. MakeSafeFileName cleans every
 * name made from page text. The save-target functions turn a page name or a chosen path into a
 * page file and its "_files\" companion folder. The address helpers cut and resolve page addresses
 * for the whole-content save, and the mail helpers encode mailto text and split registered
 * commands. Double-byte characters are kept as whole pairs when names are cleaned and cut.
 */
#include "view/SaveNames.h"
#include "common/Utils.h"
#include "common/ShellStart.h"
#include <string.h>

namespace {

bool IsLeadByte(unsigned char c) { return ::IsDBCSLeadByte(c) != 0; }

// text cut to at most limit bytes, never inside a double-byte character.
CString CutOnCharacter(const CString& text, int limit)
{
    if (text.GetLength() <= limit) return text;
    int i = 0;
    // Example with limit 3 and text "ab" plus a double-byte pair: i goes 0, 1, 2, the pair would
    // reach 4, so the result is "ab".
    while (i < limit) {
        // A lead byte in the last position has no trail byte and counts as one byte.
        int step = (IsLeadByte((unsigned char)text[i]) && i + 1 < text.GetLength()) ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return text.Left(i);
}

}  // namespace

CString MakeSafeFileName(const CString& name, int limit)
{
    CString out;
    const int length = name.GetLength();
    for (int i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)name[i];
        // A lead byte and its trail byte are copied together unchecked, so a trail byte that
        // equals "\" or "|" is not replaced.
        if (IsLeadByte(c) && i + 1 < length) {
            out += (char)c;
            out += name[++i];
            continue;
        }
        if (c < 32 || c == 127 || strchr("\\/:*?\"<>|", c)) out += '_';
        else out += (char)c;
    }
    // "." and "..." become "_"; an empty name stays empty.
    bool dotsOnly = !out.IsEmpty();
    for (int i = 0; i < out.GetLength() && dotsOnly; ++i) dotsOnly = out[i] == '.';
    if (dotsOnly) out = "_";
    if (IsReservedDeviceName(out)) out = "_" + out;
    // The cut comes last, so a "_" added for a device name counts toward limit.
    return CutOnCharacter(out, limit);
}

CString PageNameFromAddress(const CString& address)
{
    CString name = address;
    name.Replace('/', '\\');
    if (!name.IsEmpty() && name[name.GetLength() - 1] == '\\') name = name.Left(name.GetLength() - 1);
    int slash = name.ReverseFind('\\');
    if (slash >= 0) name = name.Mid(slash + 1);
    name.Replace(':', '_');
    int query = name.Find('?');
    // A position greater than 0 is required, so a name starting with "?" is kept whole.
    if (query > 0) name = name.Left(query);
    return name;
}

void AutomaticSaveTarget(const CString& folder, const CString& name, CString& target, CString& companion)
{
    CString stem = name, extension;
    int dot = name.ReverseFind('.');
    // A dot at position 0, as in ".profile", is not an extension: the whole name is the stem and
    // ".htm" is used.
    if (dot > 0) {
        stem = name.Left(dot);
        extension = name.Mid(dot);
        extension.MakeLower();
    }
    // "index.php" becomes stem "index" with ".htm", giving "index.htm".
    if (extension != ".htm" && extension != ".html") extension = ".htm";
    stem = MakeSafeFileName(stem);
    CString base = folder + stem;
    target = base + extension;
    // If "a.htm" exists, "a[1].htm" is tried, then "a[2].htm". The companion folder follows the
    // numbered base, "a[1]_files\". After 99999 tries the last name is kept.
    for (int n = 1; PathExists(target) && n < 100000; ++n) {
        base.Format("%s%s[%d]", (const char*)folder, (const char*)stem, n);
        target = base + extension;
    }
    companion = base + "_files\\";
}

void InteractiveSaveTarget(const CString& chosen, CString& target, CString& companion)
{
    target = chosen;
    int dot = chosen.ReverseFind('.');
    int slash = chosen.ReverseFind('\\');
    // The dot must follow the last backslash: "C:\my.dir\page" has no extension. "C:\p.txt"
    // becomes "C:\p.txt.htm" with the folder "C:\p.txt_files\".
    CString extension = dot > slash ? chosen.Mid(dot + 1) : CString();
    extension.MakeLower();
    if (extension == "htm" || extension == "html") {
        companion = chosen.Left(dot) + "_files\\";
    } else {
        target = chosen + ".htm";
        companion = chosen + "_files\\";
    }
}

CString AddressBase(const CString& address)
{
    int slash = address.ReverseFind('/');
    return slash >= 0 ? address.Left(slash + 1) : address;
}

CString AddressRoot(const CString& base)
{
    int at = -1;
    for (int n = 0; n < 3; ++n) {
        at = base.Find('/', at + 1);
        if (at < 0) return base;
    }
    return base.Left(at);
}

void ResolvePageUrl(const CString& base, const CString& root, CString& address)
{
    // Any ":" (a scheme or a drive) and any "\\" path leave the address as it is.
    if (address.Find(':') >= 0 || strncmp(address, "\\\\", 2) == 0) return;
    if (strncmp(address, "/", 1) == 0) {
        address = root + address;
    } else if (strncmp(address, "../", 3) == 0) {
        CString up = base.Left(base.GetLength() - 1);
        int slash = up.ReverseFind('/');
        up = slash >= 0 ? up.Left(slash + 1) : up;
        address = up + address.Mid(3);
    } else if (strncmp(address, "./", 2) == 0) {
        address = base + address.Mid(2);
    } else {
        address = base + address;
    }
}

CString MailNameOf(const CString& name)
{
    // Names without these two prefixes, "https:" ones included, are returned unchanged.
    if (strncmp(name, "file:", 5) != 0 && strncmp(name, "http:", 5) != 0) return name;
    CString out = name;
    if (!out.IsEmpty() && out[out.GetLength() - 1] == '/') out = out.Left(out.GetLength() - 1);
    int slash = out.ReverseFind('/');
    if (slash >= 0) out = out.Mid(slash + 1);
    out.Replace(':', '_');
    return out;
}

CString EncodeMailtoPart(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        // c <= 32 includes the blank, so "a b&c" becomes "a%20b%26c".
        if (c <= 32 || c == 127 || strchr("%&#?\"<>", c)) {
            CString hex;
            hex.Format("%%%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out;
}

CString ComposeMailtoText(const CString& subject, const CString& body)
{
    return "mailto:?subject=" + EncodeMailtoPart(subject) + "&body=" + EncodeMailtoPart(body);
}

CString LocalPathFromFileUrl(const CString& address)
{
    CString path = address.GetLength() > 8 ? address.Mid(8) : CString();
    path.Replace('/', '\\');
    CString decoded = path;
    // Only the path: the whole text is decoded, a "?" or "#" included.
    CString text;
    for (int i = 0; i < decoded.GetLength(); ++i) {
        if (decoded[i] == '%' && i + 2 < decoded.GetLength() && isxdigit((unsigned char)decoded[i + 1]) &&
            isxdigit((unsigned char)decoded[i + 2])) {
            char hex[3] = {decoded[i + 1], decoded[i + 2], 0};
            char c = (char)strtol(hex, nullptr, 16);
            // "%00" is kept as its three characters, because a zero byte would end the string.
            if (c) {
                text += c;
                i += 2;
                continue;
            }
        }
        text += decoded[i];
    }
    return text;
}

CString PlaceCommandText(const CString& parameters, const CString& text)
{
    CString out = parameters;
    int at = out.Find("%1");
    // Only the first "%1" is replaced, and the text goes in as it is, without quotes.
    if (at >= 0) return out.Left(at) + text + out.Mid(at + 2);
    // Trailing blanks are trimmed so that exactly one space comes before the quoted text.
    out.TrimRight();
    if (!out.IsEmpty()) out += ' ';
    return out + QuotedUrlArgument(text);
}

void SplitRegisteredCommand(const CString& command, CString& program, CString& parameters)
{
    char expanded[MAX_PATH] = "";
    CString text = command;
    DWORD n = ::ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    // n counts the ending zero. A result of 0 or one larger than the buffer means the expansion
    // failed or did not fit, and then the command is split as given.
    if (n > 0 && n <= sizeof expanded) text = expanded;
    SplitOpenCommand(text, program, parameters);
}
