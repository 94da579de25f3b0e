// The typed addresses: the drop-down of the address box, the part's table of addresses and
// page titles, the system browser's TypedUrls key ("url1", "url2" ...) and the titles in
// profile section urlsettings.
#include "address/AddressInputPart.h"
#include "address/AddressInput.h"
#include <wininet.h>
#include "common/Registry.h"
#include "common/Guard.h"

namespace {

const char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedUrls";
// Stored as the title of an address that has no page title yet, so it can be told apart from an
// empty title.
const char kNoTitle[] = "_";
// Four spaces separate the address from the title in the drop-down item text.
const char kFourSpaces[] = "    ";
// Longest item text read when the drop-down is searched for an address or a title.
const int kAddressItemBytes = 260;
// Title items hold address and title, so they are read with a larger limit than plain addresses.
const int kTitleItemBytes = 2048;

// The first drop-down item whose address part equals the address (any letter case), or -1.
int FindAddressItem(IAddressBox* box, const CString& address)
{
    int count = box->GetCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        // The address part of the item text is compared without regard to letter case.
        if (box->GetItemText(i, text, kAddressItemBytes) && GetAddressPart(text).CompareNoCase(address) == 0)
            return i;
    }
    return -1;
}

void WriteTitle(const CString& address, const CString& title)
{
    CString key = TypedUrlKey(address);
    // An address that gives no key writes nothing.
    if (!key.IsEmpty()) AfxGetApp()->WriteProfileString(kTypedUrlTitleSection, key, CleanProfileText(title));
}

}  // namespace

CString NormalizeTypedAddress(const CString& address)
{
    if (address.IsEmpty()) return address;
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    // Nonzero lengths with null buffers ask InternetCrackUrl to return pointers into the address
    // and the length of each part.
    parts.dwSchemeLength = 1;
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (!::InternetCrackUrlA(address, (DWORD)address.GetLength(), 0, &parts) || parts.dwHostNameLength == 0)
        return address;
    DWORD objectLength = parts.dwUrlPathLength + parts.dwExtraInfoLength;
    bool rootOnly = objectLength == 0 ||
                    (objectLength == 1 && parts.dwUrlPathLength == 1 && parts.lpszUrlPath && *parts.lpszUrlPath == '/');
    if (rootOnly && address.Right(1) != "/") return address + "/";
    return address;
}

void CAddressInputPart::LoadTypedUrls()
{
    Guarded("CAddressInputPart::LoadTypedUrls", [&] {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, kTypedUrlsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        IAddressBox* box = AddressInput();
        // Values are read as url1, url2 and so on until the first one that is missing; a value of
        // another type or an empty one is skipped, but its number still counts.
        for (int n = 1;; ++n) {
            char name[32];
            wsprintfA(name, "url%d", n);
            // One byte more than is asked for, so the text always ends in a zero.
            char value[261] = {};
            DWORD size = n == 1 ? 260 : 259, type = 0;
            if (::RegQueryValueExA(key, name, nullptr, &type, (BYTE*)value, &size) != ERROR_SUCCESS) break;
            if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
            CString address(value);
            if (address.IsEmpty()) continue;
            CString title = AfxGetApp()->GetProfileString(kTypedUrlTitleSection, TypedUrlKey(address), kNoTitle);
            CString normal = NormalizeTypedAddress(address);
            // A titled item shows the normalized address, four spaces and the title; an untitled
            // one shows the address as stored, and the table is keyed by the normalized form.
            CString itemText = title != kNoTitle ? normal + kFourSpaces + title : address;
            if (box) box->InsertItem(n - 1, itemText, box->GetSiteIconIndex(address));
            m_typedUrlTitles[normal] = title;
        }
        ::RegCloseKey(key);
    });
}

void CAddressInputPart::SaveTypedUrls()
{
    Guarded("CAddressInputPart::SaveTypedUrls", [&] {
        // The key is deleted and created again so that no urlN value from a longer earlier list
        // stays behind.
        DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrlsKey);
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, kTypedUrlsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        // The numbers start at url1 and follow the table's own iteration order, not the order of
        // the drop-down.
        int n = 0;
        POSITION pos = m_typedUrlTitles.GetStartPosition();
        while (pos) {
            CString address, title;
            m_typedUrlTitles.GetNextAssoc(pos, address, title);
            if (address.IsEmpty()) continue;
            char name[32];
            wsprintfA(name, "url%d", ++n);
            ::RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)address.GetString(), (DWORD)address.GetLength() + 1);
            WriteTitle(address, title);
        }
        ::RegCloseKey(key);
    });
}

void CAddressInputPart::RecordTypedAddress(const CString& address)
{
    if (address.IsEmpty()) return;
    IAddressBox* box = AddressInput();
    if (!box) {
        // Without the drop-down the table alone says whether the address is known.
        CString title;
        // An address already in the table keeps its title.
        if (!m_typedUrlTitles.Lookup(address, title)) m_typedUrlTitles[address] = kNoTitle;
        return;
    }
    if (FindAddressItem(box, address) >= 0) return;
    CString other = address;
    if (other.Right(1) == "/")
        other = other.Left(other.GetLength() - 1);
    else
        other += "/";
    if (FindAddressItem(box, other) >= 0) return;
    // New addresses go to the top of the drop-down.
    box->InsertItem(0, address, box->GetSiteIconIndex(address));
    m_typedUrlTitles[address] = kNoTitle;
}

void CAddressInputPart::UpdateTypedUrlTitle(const CString& url, const CString& title)
{
    Guarded("CAddressInputPart::UpdateTypedUrlTitle", [&] {
        IAddressBox* box = AddressInput();
        if (!box || url.IsEmpty()) return;
        // Page titles may hold line breaks and other control characters; none is kept.
        CString newTitle = CleanProfileText(title);
        CString stored;
        m_typedUrlTitles.Lookup(url, stored);
        // The item text is rebuilt the way LoadTypedUrls built it, so the item that shows the
        // stored title can be found.
        CString expected = stored == kNoTitle ? url : url + kFourSpaces + stored;
        int count = box->GetCount();
        for (int i = 0; i < count; ++i) {
            CString text;
            if (!box->GetItemText(i, text, kTitleItemBytes) || text.CompareNoCase(expected) != 0) continue;
            box->SetItemText(i, url + kFourSpaces + newTitle);
            m_typedUrlTitles[url] = newTitle;
            WriteTitle(url, newTitle);
            // Only the first matching item is changed, together with its table entry and its saved
            // title.
            break;
        }
    });
}
