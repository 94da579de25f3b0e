#include "common/Version.h"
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
    CString text;
    if (fourPart)
        text.Format("%u.%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                    HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
    else
        text.Format("%u", LOWORD(info->dwFileVersionMS) & 0xFFF);
    return text;
}
