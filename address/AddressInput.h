// What the user types or picks in the address box, turned into a page.
//
// The whole decision taken when Enter is pressed is one pure function, DecideAddress, so that
// every rule (aliases, engine keywords, completion pairs, single words sent to the search box,
// error pages) can be checked without windows. The part's handlers (address/AddressFrame.cpp)
// read the box, ask DecideAddress, open the page and record the address.
//
// Address-box item texts are an address alone, or an address, four spaces and the page's
// title; every reader takes the address as the part before the first run of four spaces.
#pragma once
#include "platform/Afx.h"
#include "common/Utils.h"  // CleanProfileText
#include "res/addrbar_res.h"
#include "res/search_res.h"

struct CFrameOptions;
class CSearchEngineList;

// ---- Text rules -------------------------------------------------------------------------------

// The address part of an item text: the text before the first run of four spaces that starts
// after the first character, or the whole text when there is none.
CString GetAddressPart(const CString& itemText);

// The typed text as Enter takes it: trimmed at both ends and cut before its first run of four
// spaces (the title part of a drop-down item).
CString CutAddressText(const CString& typed);

// An error page of the browser control ("res://...#failed address") gives back the failed
// address: everything after the first "#" (when it follows the first character); a "file:"
// address then gets forward slashes and "file:///". Texts that do not begin with "res://"
// are returned unchanged. isErrorPage (optional) tells whether the text began with "res://".
CString ApplyErrorPageRule(const CString& text, BOOL* isErrorPage = nullptr);

// Fills an engine template with a keyword: a template holding "%u" gets the UTF-8
// percent-encoding in place of every "%u" (its "%s" stay); any other template gets the
// system code page's percent-encoding in place of every "%s".
CString FillSearchTemplate(const CString& templ, const CString& keyword);

// The profile section that keeps the titles of the typed addresses.
inline constexpr char kTypedUrlTitleSection[] = "urlsettings";

// The profile key under which an address keeps its title in section "urlsettings": "="
// (which a key cannot hold) becomes "(", a leading "[" (which would start a section) too, and
// control characters are removed.
CString TypedUrlKey(const CString& address);

// The address a typed address is kept under: an internet address without a path gets "/"
// ("http://host" -> "http://host/"); anything else stays as it is.
CString NormalizeTypedAddress(const CString& address);

// ---- The decision of Enter --------------------------------------------------------------------

struct AddressInputContext
{
    // Aliases, their switch and the Ctrl/Shift/Ctrl+Shift completion pairs.
    const CFrameOptions* pOptions = nullptr;
    const CMapStringToString* pAliases = nullptr;  // alias -> URL (may be null: none)
    // The search engines whose names work as keywords (may be null: no keywords).
    const CSearchEngineList* pEngines = nullptr;
    BOOL bHasActiveTab = FALSE;        // a tab is active
    BOOL bAddressInNewWindow = FALSE;  // AddressInNewWindow
};

enum class AddressAction
{
    Nothing,  // empty text: the command does nothing
    Open,     // open strUrl and record strRecord
    Search,   // hand strUrl to the search box with nSearchMode
    EngineSearch,  // an engine keyword whose template joins pages by "|": search strUrl with strTemplate
};

struct AddressDecision
{
    AddressAction action = AddressAction::Nothing;
    CString strUrl;          // Open: the address to open; Search: the words to search for
    CString strRecord;       // Open: the text recorded in the drop-down and typed addresses
    BOOL bShow = FALSE;      // the address box shows strShow afterwards
    CString strShow;
    BOOL bNewTab = FALSE;    // Open: a new tab (else the active one)
    int nSearchMode = 0;     // Search: 4 with Shift, else 1
    CString strTemplate;     // EngineSearch: the engine's template
};

// Everything Enter decides for the typed text and the modifier keys held.
AddressDecision DecideAddress(const CString& typed, bool ctrl, bool shift, bool alt,
                              const AddressInputContext& context);

// ---- The address toolbar as the address input sees it ---------------------------------------

// The address box (an extended combo box with the site icons of its own cache) and the search
// box beside it. The address toolbar provides it and hands it to CAddressInputPart::m_pAddressInput.
class IAddressBox
{
public:
    virtual ~IAddressBox() {}
    // The box's window text (its edit) and setting it.
    virtual CString GetText() const = 0;
    virtual void SetText(const CString& text) = 0;
    // The image of the edit item (item -1), image and selected image.
    virtual void SetEditImage(int image) = 0;
    virtual void SetFocus() = 0;
    // Opens the drop-down, or closes it when it is open.
    virtual void ToggleDropDown() = 0;

    virtual int GetCount() const = 0;
    virtual int GetCurSel() const = 0;
    // An item's text cut to maxBytes - 1 bytes; FALSE (text empty) for a bad index.
    virtual BOOL GetItemText(int index, CString& text, int maxBytes) const = 0;
    virtual BOOL SetItemText(int index, const CString& text) = 0;
    // Inserts at index (at the end when index is past the last item); the new index or -1.
    virtual int InsertItem(int index, const CString& text, int image) = 0;

    // The index of an address's site icon in the box's image list.
    virtual int GetSiteIconIndex(const CString& url) = 0;
    // Puts text into the search box's edit.
    virtual void SetSearchText(const CString& text) = 0;
    // The search box itself (an extended combo box); null when there is none.
    virtual HWND GetSearchBox() const { return nullptr; }
    // The search box's text (empty without a box), and giving its edit the focus.
    virtual CString GetSearchText() const { return CString(); }
    virtual void FocusSearchBox() {}
};

// IAddressBox over the two extended combo boxes themselves. The site icon comes from the
// lookup given, else image 0.
class CAddressBoxLink : public IAddressBox
{
public:
    typedef int (*SiteIconLookup)(const CString& url, void* param);

    void Attach(HWND addressBox, HWND searchBox) { m_hAddress = addressBox; m_hSearch = searchBox; }
    void SetSiteIconLookup(SiteIconLookup lookup, void* param) { m_lookup = lookup; m_lookupParam = param; }
    HWND GetAddressBox() const { return m_hAddress; }

    CString GetText() const override;
    void SetText(const CString& text) override;
    void SetEditImage(int image) override;
    void SetFocus() override;
    void ToggleDropDown() override;
    int GetCount() const override;
    int GetCurSel() const override;
    BOOL GetItemText(int index, CString& text, int maxBytes) const override;
    BOOL SetItemText(int index, const CString& text) override;
    int InsertItem(int index, const CString& text, int image) override;
    int GetSiteIconIndex(const CString& url) override;
    void SetSearchText(const CString& text) override;
    HWND GetSearchBox() const override { return m_hSearch; }
    CString GetSearchText() const override;
    void FocusSearchBox() override;

private:
    HWND m_hAddress = nullptr;
    HWND m_hSearch = nullptr;
    SiteIconLookup m_lookup = nullptr;
    void* m_lookupParam = nullptr;
};

// Commands and notifications of the address input.
namespace AddressCommand {
const UINT kEnter = IDOK;            // Enter in the address box, the Go button
const UINT kItemActivate = 9;        // an entry chosen in the completion list
const UINT kAddressBox = ID_ADDRESS_BOX;  // the address box (CBN_SELENDOK)
const UINT kSearch = ID_SEARCH;      // the search command of the search box
}  // namespace AddressCommand
