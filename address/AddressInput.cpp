/*
 * Holds the text rules of the address box and the decision made when Enter is pressed, and
 * CAddressBoxLink, a wrapper over the raw handles of the address and search combo boxes.
 * DecideAddress changes nothing itself. It passes the typed text through the cut, the error-page
 * rule, aliases and engine keywords, and then a modifier wrapping, a scheme guess or a search. It
 * returns an AddressDecision for the caller to act on. Each link method checks its handle first
 * and gives an empty, 0, FALSE or CB_ERR result while unattached.
 */
#include "address/AddressInput.h"
#include <string>
#include "address/SearchEngineList.h"
#include "common/Utils.h"
#include "common/Options.h"

namespace {

// The marker that separates an item's address from the rest of its text.
const char kFourSpaces[] = "    ";

bool BeginsWith(const CString& text, const char* prefix)
{
    // The comparison is case-sensitive and covers only the length of the prefix.
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

}  // namespace

// ---- Text rules -------------------------------------------------------------------------------

CString GetAddressPart(const CString& itemText)
{
    // The search starts at index 1, so a text that begins with four spaces is never cut to
    // nothing; a text without the marker is returned whole.
    int cut = itemText.Find(kFourSpaces, 1);
    return cut > 0 ? itemText.Left(cut) : itemText;
}

CString CutAddressText(const CString& typed)
{
    CString text = typed;
    text.Trim();
    return GetAddressPart(text);
}

CString ApplyErrorPageRule(const CString& text, BOOL* isErrorPage)
{
    BOOL errorPage = BeginsWith(text, "res://");
    if (isErrorPage) *isErrorPage = errorPage;
    if (!errorPage) return text;
    int hash = text.Find('#', 1);
    if (hash <= 0) return text;
    CString failed = text.Mid(hash + 1);
    if (BeginsWith(failed, "file:")) {
        failed.Replace('\\', '/');
        if (failed.Find("file:///") < 0) failed.Replace("file://", "file:///");
    }
    return failed;
}

CString FillSearchTemplate(const CString& templ, const CString& keyword)
{
    CString url = templ;
    CString encoded = keyword;
    // When a template holds both placeholders only "%u" is replaced; a template with neither comes
    // back unchanged.
    if (url.Find("%u") >= 0) {
        Utf8PercentEncode(encoded);
        url.Replace("%u", encoded);
    } else {
        PercentEncode(encoded);
        url.Replace("%s", encoded);
    }
    return url;
}

CString TypedUrlKey(const CString& address)
{
    CString key = CleanProfileText(address);
    // In a profile line an '=' would end the key.
    key.Replace('=', '(');
    // A line that begins with "[" would be read as a section of its own.
    if (key.GetAt(0) == '[') key.SetAt(0, '(');
    return key;
}

// ---- The decision of Enter --------------------------------------------------------------------

AddressDecision DecideAddress(const CString& typed, bool ctrl, bool shift, bool alt,
                              const AddressInputContext& context)
{
    AddressDecision d;
    CString text = CutAddressText(typed);
    if (text.IsEmpty()) return d;
    CFrameOptions defaults;
    // Null options fall back to default-constructed options.
    const CFrameOptions& o = context.pOptions ? *context.pOptions : defaults;

    auto show = [&d](const CString& shown) {
        d.bShow = TRUE;
        d.strShow = shown;
    };

    BOOL errorPage = FALSE;
    text = ApplyErrorPageRule(text, &errorPage);
    if (errorPage) show(text);

    // Aliases and engine keywords apply only without Ctrl and Shift (Alt does not matter).
    if (!ctrl && !shift) {
        CString aliasUrl;
        // An alias wins over an engine keyword.
        if (o.m_bUseAlias && context.pAliases && context.pAliases->Lookup(text, aliasUrl)) {
            text = aliasUrl;
            show(text);
        } else if (context.pEngines) {
            // The keyword is the text before the first blank after index 0: "g cats" gives name
            // "g" and words "cats".
            int blank = text.Find(' ', 1);
            if (blank > 0) {
                CString name = text.Left(blank);
                name.Trim();
                CString words = text.Mid(blank + 1);
                words.TrimLeft();
                // An entry without a template (a menu separator "--") gives no address.
                CString templ;
                if (context.pEngines->FindByName(name, templ) >= 0 && !templ.IsEmpty()) {
                    // A '|' template returns at once with the raw words, before any address
                    // guessing, and shows nothing.
                    if (templ.Find('|') >= 0) {
                        // Several pages: each opens in a tab of its own, as a search does.
                        d.action = AddressAction::EngineSearch;
                        d.strUrl = words;
                        d.strTemplate = templ;
                        return d;
                    }
                    // A filled single template continues below as a complete address, because it
                    // holds a colon.
                    text = FillSearchTemplate(templ, words);
                    show(text);
                }
            }
        }
    }

    CString toOpen = text;
    text.Trim();
    if (text.Find(':', 1) > 0) {
        // A complete address opens as it stands; the drop-down records it with slashes.
        text.Replace('\\', '/');
    } else {
        bool search = false;
        // Only these exact key combinations wrap the text; any combination with Alt skips all
        // three.
        if (ctrl && !shift && !alt) {
            text = o.m_strCE1 + text + o.m_strCE2;
        } else if (ctrl && shift && !alt) {
            text = o.m_strCSE1 + text + o.m_strCSE2;
        } else if (shift && !ctrl && !alt) {
            text = o.m_strSE1 + text + o.m_strSE2;
        } else if (text == "localhost") {
            text = "http://localhost";
        } else if (BeginsWith(text, "ftp.")) {
            text = "ftp://" + text;
        } else if (text.Find('.', 1) < 0 && text.Find('/', 1) < 0 && text.Find('\\') < 0) {
            // Example: "weather" has no '.', '/' or '\', so it becomes a search.
            search = true;  // a single word
        } else if (text.Find('@', 1) > 0 && !BeginsWith(text, "www.")) {
            search = true;  // an at sign: a mail address or a search for one
        } else if (BeginsWith(text, "\\\\")) {
            // a network path stays as it is
        } else {
            text = "http://" + text;
        }
        if (search) {
            // An empty word yields the default decision.
            if (text.IsEmpty()) return d;
            d.action = AddressAction::Search;
            d.strUrl = text;
            d.nSearchMode = shift ? 4 : 1;
            return d;
        }
        toOpen = text;
        show(text);
    }

    d.action = AddressAction::Open;
    d.strUrl = toOpen;
    d.strRecord = text;
    // A new tab is used when no tab is active, when the option is on, or when Alt is held.
    d.bNewTab = !context.bHasActiveTab || context.bAddressInNewWindow || alt;
    return d;
}

// ---- CAddressBoxLink --------------------------------------------------------------------------

namespace {

HWND EditOf(HWND comboEx)
{
    HWND edit = comboEx ? (HWND)::SendMessageA(comboEx, CBEM_GETEDITCONTROL, 0, 0) : nullptr;
    // A null handle stays null, and a combo without an edit stands for itself.
    return edit ? edit : comboEx;
}

CString WindowText(HWND h)
{
    if (!h) return CString();
    int length = ::GetWindowTextLengthA(h);
    // A zero or failed length returns an empty string without allocating.
    if (length <= 0) return CString();
    // The buffer has room for the length plus the terminator, and it is zero-filled.
    std::vector<char> buf((size_t)length + 2, '\0');
    ::GetWindowTextA(h, buf.data(), length + 1);
    return CString(buf.data());
}

}  // namespace

CString CAddressBoxLink::GetText() const
{
    return WindowText(EditOf(m_hAddress));
}

void CAddressBoxLink::SetText(const CString& text)
{
    if (m_hAddress) ::SetWindowTextA(EditOf(m_hAddress), text);
}

void CAddressBoxLink::SetEditImage(int image)
{
    if (!m_hAddress) return;
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    // Item -1 addresses the edit part of the combo, not a list item.
    item.iItem = -1;
    item.iImage = image;
    item.iSelectedImage = image;
    ::SendMessageA(m_hAddress, CBEM_SETITEMA, 0, (LPARAM)&item);
}

void CAddressBoxLink::SetFocus()
{
    if (m_hAddress) ::SetFocus(EditOf(m_hAddress));
}

void CAddressBoxLink::ToggleDropDown()
{
    if (!m_hAddress) return;
    // Sends the opposite of the current state: an open list closes, a closed list opens.
    BOOL dropped = (BOOL)::SendMessageA(m_hAddress, CB_GETDROPPEDSTATE, 0, 0);
    ::SendMessageA(m_hAddress, CB_SHOWDROPDOWN, !dropped, 0);
}

int CAddressBoxLink::GetCount() const
{
    return m_hAddress ? (int)::SendMessageA(m_hAddress, CB_GETCOUNT, 0, 0) : 0;
}

int CAddressBoxLink::GetCurSel() const
{
    return m_hAddress ? (int)::SendMessageA(m_hAddress, CB_GETCURSEL, 0, 0) : CB_ERR;
}

BOOL CAddressBoxLink::GetItemText(int index, CString& text, int maxBytes) const
{
    text.Empty();
    if (!m_hAddress || index < 0 || index >= GetCount()) return FALSE;
    CString whole;
    if (!AfxControlFromHandle<CComboBoxEx>(m_hAddress)->GetItemText(index, whole)) return FALSE;
    text = CutToBytes(whole, maxBytes - 1);  // maxBytes counts the closing null
    return TRUE;
}

BOOL CAddressBoxLink::SetItemText(int index, const CString& text)
{
    if (!m_hAddress || index < 0 || index >= GetCount()) return FALSE;
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = (LPSTR)text.GetString();
    item.cchTextMax = text.GetLength() + 1;
    return AfxControlFromHandle<CComboBoxEx>(m_hAddress)->SetItem(&item);
}

int CAddressBoxLink::InsertItem(int index, const CString& text, int image)
{
    if (!m_hAddress) return -1;
    int count = GetCount();
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    // A negative or out-of-range index appends: with 5 items, index 9 inserts at 5.
    item.iItem = (index < 0 || index > count) ? count : index;
    item.pszText = (LPSTR)text.GetString();
    item.cchTextMax = text.GetLength() + 1;
    item.iImage = image;
    item.iSelectedImage = image;
    return AfxControlFromHandle<CComboBoxEx>(m_hAddress)->InsertItem(&item);
}

int CAddressBoxLink::GetSiteIconIndex(const CString& url)
{
    // Without a lookup the icon index is 0.
    return m_lookup ? m_lookup(url, m_lookupParam) : 0;
}

void CAddressBoxLink::SetSearchText(const CString& text)
{
    // The search-box methods act on m_hSearch, which is attached separately from the address box
    // and may be null on its own.
    if (m_hSearch) ::SetWindowTextA(EditOf(m_hSearch), text);
}

CString CAddressBoxLink::GetSearchText() const
{
    return m_hSearch ? WindowText(EditOf(m_hSearch)) : CString();
}

void CAddressBoxLink::FocusSearchBox()
{
    if (m_hSearch) ::SetFocus(EditOf(m_hSearch));
}
