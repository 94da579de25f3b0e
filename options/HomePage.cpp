// The system browser's start page, which the locked home page keeps in place.
#include "options/HomePage.h"
#include "common/Registry.h"

namespace {
const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kStartPage[] = "Start Page";
}  // namespace

void GetIeStartPage(CString& startPage)
{
    startPage = ReadRegString(HKEY_CURRENT_USER, kIeMain, kStartPage);
    if (startPage.IsEmpty()) {
        startPage = "about:blank";
        SetIeStartPage(startPage);
    }
}

void SetIeStartPage(const CString& startPage)
{
    WriteRegString(HKEY_CURRENT_USER, kIeMain, kStartPage, startPage);
}
