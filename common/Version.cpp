/*
 * Reads the running executable's version resource and turns it into text, along with the program
 * title from its string resource. GetFileVersionText takes the module path, sizes and loads the
 * version block, finds the fixed file information at the root "\\", and hands its two version
 * double words to FormatFileVersion, which prints either form.
 */
#include "common/Version.h"
#include "platform/Ids.h"
#include <vector>

CString GetFileVersionText(BOOL fourPart)
{
    char path[MAX_PATH] = "";
    if (!::GetModuleFileNameA(nullptr, path, MAX_PATH)) return CString();
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    if (!size) return CString();
    std::vector<char> data(size);
    if (!::GetFileVersionInfoA(path, 0, size, data.data())) return CString();
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!::VerQueryValueA(data.data(), "\\", (void**)&info, &len) || !info) return CString();
    return FormatFileVersion(info->dwFileVersionMS, info->dwFileVersionLS, fourPart);
}

CString FormatFileVersion(DWORD mostSignificant, DWORD leastSignificant, BOOL fourPart)
{
    CString text;
    if (fourPart)
        text.Format("%u.%u.%u.%u", HIWORD(mostSignificant), LOWORD(mostSignificant) & 0xFFF, HIWORD(leastSignificant),
                    LOWORD(leastSignificant) & 0xFFF);
    else
        text.Format("%u", LOWORD(mostSignificant) & 0xFFF);
    return text;
}

CString GetAppTitle()
{
    CString title;
    // The fixed title is used when the string resource cannot be loaded.
    if (!title.LoadString(AFX_IDS_APP_TITLE)) title = "Plenq浏览器";
    return title;
}
