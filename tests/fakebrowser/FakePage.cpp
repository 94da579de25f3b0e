// The fake control's page: body, text ranges, selection, links and window.
#include "FakePage.h"
#include "FakeControl.h"
#include "FakeHtmlStubs.h"
#include <cwctype>

namespace {

// Private identities, so that a part handed back by the program is recognised.
const IID kIID_FakeRange = {0x6b1e2a10, 0x4c1d, 0x4f7e, {0x9a, 0x11, 0x52, 0x41, 0x47, 0x45, 0x00, 0x01}};
const IID kIID_FakeAnchor = {0x6b1e2a10, 0x4c1d, 0x4f7e, {0x9a, 0x11, 0x52, 0x41, 0x47, 0x45, 0x00, 0x02}};

// Joins the items with the separator placed only between neighbours, so an empty list gives an
// empty string and a single item comes back as it is.
std::wstring Join(const std::vector<std::wstring>& items, const wchar_t* separator)
{
    std::wstring out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : L"") + items[i];
    return out;
}

// Takes the length from SysStringLen rather than stopping at the first null, so embedded nulls are
// kept; a null BSTR reads as an empty string.
std::wstring BstrText(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }

// Hands the caller a newly allocated BSTR that the caller then owns, and reports E_OUTOFMEMORY
// when the allocation fails.
HRESULT NewBstr(const std::wstring& s, BSTR* out)
{
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(s.data(), (UINT)s.size());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Letters, digits and underscore count as word characters; Find uses this for its whole-word test
// on both sides of a match.
bool IsWordChar(wchar_t c) { return iswalnum(c) || c == L'_'; }

// What every part shares: its reference count, the module lock and the control.
class PartBase
{
protected:
    // Each part takes the module lock and a reference on the control, so the control and the page
    // that Page() returns stay alive for as long as any part is alive.
    explicit PartBase(FakeControl* control) : m_control(control)
    {
        FakeModuleLock();
        m_control->AddRef();
    }
    // Undoes the constructor in reverse order; it is virtual so that the delete in Release
    // destroys the whole derived part.
    virtual ~PartBase()
    {
        m_control->Release();
        FakeModuleUnlock();
    }
    FakePage& Page() const { return m_control->Page(); }
    // Starts at one, so the object that new returns already carries the creator's reference;
    // factories and item() hand it out without calling AddRef.
    LONG m_ref = 1;
    FakeControl* m_control;
};

// Shared IUnknown and IDispatch plumbing: a thread-safe count that deletes the part when it
// reaches zero, and no type information.
#define FAKE_PART_COMMON                                                                                          \
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_ref); }                        \
    STDMETHODIMP_(ULONG) Release() override                                                                       \
    {                                                                                                             \
        LONG n = InterlockedDecrement(&m_ref);                                                                    \
        if (n == 0) delete this;                                                                                  \
        return (ULONG)n;                                                                                          \
    }                                                                                                             \
    STDMETHODIMP GetTypeInfoCount(UINT* count) override                                                           \
    {                                                                                                             \
        if (count) *count = 0;                                                                                    \
        return S_OK;                                                                                              \
    }                                                                                                             \
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

// Parts built with this have no late-bound names, so script-style calls by name fail and they can
// only be used through their vtables; FakeWindow leaves it out and forwards names instead.
#define FAKE_PART_NO_NAMES                                                                                        \
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }    \
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override            \
    {                                                                                                             \
        return DISP_E_MEMBERNOTFOUND;                                                                             \
    }

class FakeAnchor;

// A text range over [start, end) of the page text.
class FakeTxtRange final : public PartBase, public NotImplIHTMLTxtRange
{
public:
    // The span is held as indices into the page text; it is not clamped here, so readers such as
    // get_text clamp it against the current text.
    FakeTxtRange(FakeControl* control, size_t start, size_t end) : PartBase(control), m_start(start), m_end(end) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The private id returns the raw object without AddRef, which lets inRange read another
        // range's span; the caller must not Release that pointer.
        if (iid == kIID_FakeRange) {
            *out = this;  // not counted: the caller only reads the span
            return S_OK;
        }
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IHTMLTxtRange) return E_NOINTERFACE;
        *out = static_cast<IHTMLTxtRange*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP get_text(BSTR* p) override
    {
        const std::wstring& text = Page().text;
        // Both ends are clamped to the text length, and an inverted or empty span gives an empty
        // string; for example, [4,20) over a 7-character text yields the characters from 4 to 7.
        size_t s = std::min(m_start, text.size()), e = std::min(m_end, text.size());
        return NewBstr(text.substr(s, e > s ? e - s : 0), p);
    }
    STDMETHODIMP duplicate(IHTMLTxtRange** out) override
    {
        // The copy is a new, independent range with the same span, and its starting count of one
        // is the caller's reference.
        if (!out) return E_POINTER;
        *out = new FakeTxtRange(m_control, m_start, m_end);
        return S_OK;
    }
    // Always returns S_OK and reports the outcome through success; count is checked only for being
    // negative, and flags pass straight to FakePage::Find.
    STDMETHODIMP findText(BSTR word, LONG count, LONG flags, VARIANT_BOOL* success) override
    {
        if (!success) return E_POINTER;
        *success = VARIANT_FALSE;
        std::wstring w = BstrText(word);
        // An empty word or a negative count finds nothing and leaves the span unchanged.
        if (w.empty() || count < 0) return S_OK;
        // A collapsed range searches on to the end of the page.
        size_t to = m_end > m_start ? m_end : Page().text.size();
        // For example, on the text "the cat" a range collapsed at 0 searches [0,7) for "cat", Find
        // returns 4, and the range becomes [4,7).
        size_t at = Page().Find(w, m_start, to, flags);
        if (at == std::wstring::npos) return S_OK;
        m_start = at;
        m_end = at + w.size();
        *success = VARIANT_TRUE;
        return S_OK;
    }
    // Any nonzero VARIANT_BOOL counts as true, so the range collapses onto its start; otherwise it
    // collapses onto its end.
    STDMETHODIMP collapse(VARIANT_BOOL toStart) override
    {
        if (toStart) m_end = m_start;
        else m_start = m_end;
        return S_OK;
    }
    // Sets the page selection that FakeSelection later reads, and records "start,end" for the
    // "selected" state key.
    STDMETHODIMP select() override
    {
        FakePage& page = Page();
        page.hasSelection = true;
        page.selStart = m_start;
        page.selEnd = m_end;
        page.selected = std::to_wstring(m_start) + L"," + std::to_wstring(m_end);
        return S_OK;
    }
    // Records the start of the range for the "scrolledto" state key and counts the call for
    // "scrolls".
    STDMETHODIMP scrollIntoView(VARIANT_BOOL) override
    {
        Page().scrolledTo = (long)m_start;
        ++Page().scrolls;
        return S_OK;
    }
    // Colours are stored per range start as "back/fore"; only BackColor and ForeColor are
    // accepted, matched case-insensitively, and a value that is not a BSTR is recorded as "?".
    STDMETHODIMP execCommand(BSTR command, VARIANT_BOOL, VARIANT value, VARIANT_BOOL* done) override
    {
        std::wstring name = BstrText(command);
        std::wstring v = value.vt == VT_BSTR ? BstrText(value.bstrVal) : L"?";
        // operator[] creates an empty entry on first use; that entry has no slash, so both halves
        // start empty. For example, BackColor "yellow" on a fresh mark at 4 gives "yellow/", and a
        // later ForeColor "red" gives "yellow/red".
        std::wstring& mark = Page().marks[m_start];
        size_t slash = mark.find(L'/');
        std::wstring back = slash == std::wstring::npos ? L"" : mark.substr(0, slash);
        std::wstring fore = slash == std::wstring::npos ? L"" : mark.substr(slash + 1);
        if (!_wcsicmp(name.c_str(), L"BackColor")) back = v;
        else if (!_wcsicmp(name.c_str(), L"ForeColor")) fore = v;
        else return E_INVALIDARG;
        mark = back + L"/" + fore;
        if (done) *done = VARIANT_TRUE;
        return S_OK;
    }
    // Defined after FakeAnchor, because it needs that class's private id and its Index().
    STDMETHODIMP moveToElementText(IHTMLElement* element) override;
    STDMETHODIMP inRange(IHTMLTxtRange* other, VARIANT_BOOL* inside) override
    {
        if (!other || !inside) return E_POINTER;
        FakeTxtRange* range = nullptr;
        // Only ranges of this fake are accepted, because their span is read through the private
        // id; any other range gets E_INVALIDARG.
        if (FAILED(other->QueryInterface(kIID_FakeRange, (void**)&range)) || !range) return E_INVALIDARG;
        *inside = range->m_start >= m_start && range->m_end <= m_end ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

private:
    size_t m_start, m_end;
};

// A link of the page: an anchor element.
class FakeAnchor final : public PartBase, public NotImplIHTMLElement, public NotImplIHTMLAnchorElement
{
public:
    // The anchor holds only an index into page.links, so it reads the link's current data on every
    // call.
    FakeAnchor(FakeControl* control, size_t index) : PartBase(control), m_index(index) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Returns the raw object without AddRef so that moveToElementText can read the link index;
        // the caller must not Release it.
        if (iid == kIID_FakeAnchor) {
            *out = this;  // not counted: the caller only reads the link's index
            return S_OK;
        }
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement)
            *out = static_cast<IHTMLElement*>(this);
        else if (iid == IID_IHTMLAnchorElement)
            *out = static_cast<IHTMLAnchorElement*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP get_href(BSTR* p) override
    {
        const std::vector<FakeLink>& links = Page().links;
        // An index past the list, which happens when "pagetext" clears the links while an anchor
        // still exists, gives an empty href.
        return NewBstr(m_index < links.size() ? links[m_index].href : L"", p);
    }
    STDMETHODIMP get_tagName(BSTR* p) override { return NewBstr(L"A", p); }
    STDMETHODIMP get_innerText(BSTR* p) override
    {
        const FakePage& page = Page();
        if (m_index >= page.links.size()) return NewBstr(L"", p);
        const FakeLink& link = page.links[m_index];
        // The link text is the part of the page text between the link's start and end, as recorded
        // by the "link" command.
        return NewBstr(page.text.substr(link.start, link.end - link.start), p);
    }
    size_t Index() const { return m_index; }

private:
    size_t m_index;
};

STDMETHODIMP FakeTxtRange::moveToElementText(IHTMLElement* element)
{
    if (!element) return E_POINTER;
    FakeAnchor* anchor = nullptr;
    // A fake anchor moves the range onto its link's text, and an index that is no longer in the
    // list gives E_INVALIDARG.
    if (SUCCEEDED(element->QueryInterface(kIID_FakeAnchor, (void**)&anchor)) && anchor) {
        const std::vector<FakeLink>& links = Page().links;
        if (anchor->Index() >= links.size()) return E_INVALIDARG;
        m_start = links[anchor->Index()].start;
        m_end = links[anchor->Index()].end;
        return S_OK;
    }
    // Any other element of the fake is the body: the whole text.
    m_start = 0;
    m_end = Page().text.size();
    return S_OK;
}

// IHTMLElementRender's interface id.
const IID kIID_ElementRender = {0x3050f669, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

// The colour DrawToDC paints for a scroll position: red and green carry the top, blue the left.
COLORREF ScrollColour(long left, long top) { return RGB(top & 0xFF, (top >> 8) * 64 & 0xFF, 0x40 + (left & 0x7F)); }

class FakeBody final : public PartBase, public NotImplIHTMLElement, public NotImplIHTMLBodyElement, public IHTMLElementRender
{
public:
    explicit FakeBody(FakeControl* control) : PartBase(control) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The render interface is offered only once "scrollsize" has given the page a positive
        // client height, so code that probes for it sees none before then.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement)
            *out = static_cast<IHTMLElement*>(this);
        else if (iid == IID_IHTMLBodyElement)
            *out = static_cast<IHTMLBodyElement*>(this);
        else if (iid == kIID_ElementRender && Page().clientHeight > 0)
            *out = static_cast<IHTMLElementRender*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // The window's part of the page at the scroll position, in one colour.
    STDMETHODIMP DrawToDC(HDC dc) override
    {
        // Each call is counted for the "draws" state key, and the brush is deleted once the
        // rectangle is filled, so nothing stays selected into or owned by the caller's DC.
        FakePage& page = Page();
        ++page.draws;
        RECT r = {0, 0, page.clientWidth, page.clientHeight};
        HBRUSH brush = CreateSolidBrush(ScrollColour(page.scrollLeft, page.scrollTop));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        return S_OK;
    }
    STDMETHODIMP SetDocumentPrinter(BSTR, HDC) override { return E_NOTIMPL; }
    // The six size and position names return VT_I4 and "scroll" returns its string, all matched
    // case-insensitively; any other name gives VT_NULL with S_OK, and the flags are ignored.
    STDMETHODIMP getAttribute(BSTR name, LONG, VARIANT* value) override
    {
        if (!name || !value) return E_POINTER;
        FakePage& page = Page();
        const struct
        {
            const wchar_t* name;
            long number;
        } numbers[] = {{L"clientWidth", page.clientWidth},   {L"clientHeight", page.clientHeight},
                       {L"scrollWidth", page.scrollWidth},   {L"scrollHeight", page.scrollHeight},
                       {L"scrollLeft", page.scrollLeft},     {L"scrollTop", page.scrollTop}};
        VariantInit(value);
        for (const auto& n : numbers)
            if (!_wcsicmp(name, n.name)) {
                value->vt = VT_I4;
                value->lVal = n.number;
                return S_OK;
            }
        // The caller owns the BSTR placed in the VARIANT and frees it by clearing the VARIANT.
        if (!_wcsicmp(name, L"scroll")) {
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocString(page.scrollAttribute.c_str());
            return S_OK;
        }
        value->vt = VT_NULL;
        return S_OK;
    }
    STDMETHODIMP setAttribute(BSTR name, VARIANT value, LONG) override
    {
        if (!name) return E_POINTER;
        FakePage& page = Page();
        // The "scroll" attribute must be given as a BSTR; every other name must convert to VT_I4
        // or the call fails with E_INVALIDARG.
        if (!_wcsicmp(name, L"scroll")) {
            if (value.vt != VT_BSTR) return E_INVALIDARG;
            page.scrollAttribute = BstrText(value.bstrVal);
            return S_OK;
        }
        VARIANT number;
        VariantInit(&number);
        if (FAILED(VariantChangeType(&number, &value, 0, VT_I4))) return E_INVALIDARG;
        // Keeps a position inside [0, most], where a negative most counts as 0. For example, with
        // scrollHeight 1000 and clientHeight 400, setting 750 stores 600 and setting -5 stores 0.
        auto clamp = [](long v, long most) { return v < 0 ? 0 : (v > most ? (most > 0 ? most : 0) : v); };
        // Only scrollTop and scrollLeft are stored; any other name that converts to a number is
        // accepted and ignored.
        if (!_wcsicmp(name, L"scrollTop")) page.scrollTop = clamp(number.lVal, page.scrollHeight - page.clientHeight);
        else if (!_wcsicmp(name, L"scrollLeft")) page.scrollLeft = clamp(number.lVal, page.scrollWidth - page.clientWidth);
        return S_OK;
    }
    STDMETHODIMP get_tagName(BSTR* p) override { return NewBstr(L"BODY", p); }
    // The new range covers the whole current text, and its starting count of one is the caller's
    // reference.
    STDMETHODIMP createTextRange(IHTMLTxtRange** range) override
    {
        if (!range) return E_POINTER;
        *range = new FakeTxtRange(m_control, 0, Page().text.size());
        return S_OK;
    }
    STDMETHODIMP get_background(BSTR* p) override { return NewBstr(Page().background, p); }
    // Both background writers count into bodyWrites; put_bgColor accepts only a BSTR value.
    STDMETHODIMP put_background(BSTR v) override
    {
        Page().background = BstrText(v);
        ++Page().bodyWrites;
        return S_OK;
    }
    STDMETHODIMP put_bgColor(VARIANT v) override
    {
        if (v.vt != VT_BSTR) return E_INVALIDARG;
        Page().bgColor = BstrText(v.bstrVal);
        ++Page().bodyWrites;
        return S_OK;
    }
};

class FakeSelection final : public PartBase, public NotImplIHTMLSelectionObject
{
public:
    explicit FakeSelection(FakeControl* control) : PartBase(control) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IHTMLSelectionObject) return E_NOINTERFACE;
        *out = static_cast<IHTMLSelectionObject*>(this);
        AddRef();
        return S_OK;
    }
    // With no selection the range is collapsed at 0, so findText on it searches the whole page.
    STDMETHODIMP createRange(IDispatch** range) override
    {
        if (!range) return E_POINTER;
        const FakePage& page = Page();
        size_t s = page.hasSelection ? page.selStart : 0, e = page.hasSelection ? page.selEnd : 0;
        *range = static_cast<IHTMLTxtRange*>(new FakeTxtRange(m_control, s, e));
        return S_OK;
    }
    // Reports "Text" whenever a selection exists, even an empty one, and "None" otherwise.
    STDMETHODIMP get_type(BSTR* p) override { return NewBstr(Page().hasSelection ? L"Text" : L"None", p); }
};

class FakeLinks final : public PartBase, public NotImplIHTMLElementCollection
{
public:
    explicit FakeLinks(FakeControl* control) : PartBase(control) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IHTMLElementCollection) return E_NOINTERFACE;
        *out = static_cast<IHTMLElementCollection*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP get_length(LONG* p) override
    {
        if (!p) return E_POINTER;
        *p = (LONG)Page().links.size();
        return S_OK;
    }
    // The name is converted to a number, so both numeric VARIANTs and digit strings are accepted;
    // an index outside the list returns S_OK with a null result.
    STDMETHODIMP item(VARIANT name, VARIANT, IDispatch** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        VARIANT index;
        VariantInit(&index);
        if (FAILED(VariantChangeType(&index, &name, 0, VT_I4))) return E_INVALIDARG;
        if (index.lVal < 0 || (size_t)index.lVal >= Page().links.size()) return S_OK;
        *out = static_cast<IHTMLElement*>(new FakeAnchor(m_control, (size_t)index.lVal));
        return S_OK;
    }
};

// The page's window: scripts run here; "history" and the rest by name as before.
class FakeWindow final : public PartBase, public NotImplIHTMLWindow2
{
public:
    // The window owns one reference to a FakeDomObject of window kind, which answers all lookups
    // and calls by name.
    explicit FakeWindow(FakeControl* control) : PartBase(control), m_names(new FakeDomObject(control, FakeDomObject::kWindow)) {}
    FAKE_PART_COMMON
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IHTMLFramesCollection2 && iid != IID_IHTMLWindow2)
            return E_NOINTERFACE;
        *out = static_cast<IHTMLWindow2*>(this);
        AddRef();
        return S_OK;
    }
    // Forwarded so that script-style access by name, such as "history", works on the window even
    // though its vtable methods are stubs.
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override
    {
        return m_names->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* info, UINT* arg) override
    {
        return m_names->Invoke(id, iid, lcid, flags, params, result, info, arg);
    }
    STDMETHODIMP execScript(BSTR code, BSTR language, VARIANT* result) override
    {
        // The script is recorded as "language:code" before anything else, so it is logged even
        // when it is made to fail.
        Page().scripts.push_back(BstrText(language) + L":" + BstrText(code));
        // While "scriptopens" holds an address, every script run asks the control to open a window
        // with it.
        if (!Page().scriptOpens.empty()) m_control->OpenWindowFromScript(Page().scriptOpens);
        if (result) VariantInit(result);
        // When "scriptfail" is set the call fails but result is still initialised, so the caller
        // never sees an uninitialised VARIANT.
        return Page().scriptFails ? (HRESULT)0x80020101 : S_OK;  // SCRIPT_E_REPORTED
    }

private:
    // Private, so the part is destroyed only through Release; it drops the reference to the name
    // object taken in the constructor.
    ~FakeWindow() override { m_names->Release(); }
    IDispatch* m_names;
};

// A form of the page: submitting it is counted.
class FakeForm final : public PartBase, public NotImplIHTMLFormElement
{
public:
    FakeForm(FakeControl* control, int form) : PartBase(control), m_form(form) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IHTMLFormElement) return E_NOINTERFACE;
        *out = static_cast<IHTMLFormElement*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP submit() override
    {
        // The first submit of a form creates its entry at zero before the increment.
        ++Page().submits[m_form];
        return S_OK;
    }

private:
    int m_form;
};

// A form field: an input offers the text-input and the option-button interfaces, a text area
// and a selection list their own, as the real engine's elements do.
class FakeFieldElement final : public PartBase,
                               public NotImplIHTMLElement,
                               public NotImplIHTMLInputTextElement,
                               public NotImplIHTMLOptionButtonElement,
                               public NotImplIHTMLTextAreaElement,
                               public NotImplIHTMLSelectElement
{
public:
    FakeFieldElement(FakeControl* control, size_t index) : PartBase(control), m_index(index) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Every kind other than "textarea" and "select", including any unrecognised kind, is
        // treated as an input and offers both the text-input and option-button interfaces.
        const std::wstring& kind = Field().kind;
        bool input = kind != L"textarea" && kind != L"select";
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement)
            *out = static_cast<IHTMLElement*>(this);
        else if (input && iid == IID_IHTMLInputTextElement)
            *out = static_cast<IHTMLInputTextElement*>(this);
        else if (input && iid == IID_IHTMLOptionButtonElement)
            *out = static_cast<IHTMLOptionButtonElement*>(this);
        else if (kind == L"textarea" && iid == IID_IHTMLTextAreaElement)
            *out = static_cast<IHTMLTextAreaElement*>(this);
        else if (kind == L"select" && iid == IID_IHTMLSelectElement)
            *out = static_cast<IHTMLSelectElement*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP get_tagName(BSTR* p) override
    {
        const std::wstring& kind = Field().kind;
        return NewBstr(kind == L"textarea" ? L"TEXTAREA" : kind == L"select" ? L"SELECT" : L"INPUT", p);
    }
    STDMETHODIMP get_type(BSTR* p) override
    {
        const std::wstring& kind = Field().kind;
        // The kind is reported as it was given, except that "select" becomes "select-one".
        return NewBstr(kind == L"select" ? L"select-one" : kind, p);
    }
    STDMETHODIMP get_name(BSTR* p) override { return NewBstr(Field().name, p); }
    STDMETHODIMP get_value(BSTR* p) override { return NewBstr(Field().value, p); }
    STDMETHODIMP put_value(BSTR v) override
    {
        Field().value = BstrText(v);
        return S_OK;
    }
    STDMETHODIMP get_checked(VARIANT_BOOL* p) override
    {
        if (!p) return E_POINTER;
        *p = Field().checked ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Any value other than VARIANT_FALSE checks the field.
    STDMETHODIMP put_checked(VARIANT_BOOL v) override
    {
        FakeField& f = Field();
        f.checked = v != VARIANT_FALSE;
        // Checking a radio button clears the others of its group.
        if (f.checked && f.kind == L"radio")
            for (FakeField& other : Page().fields)
                if (&other != &f && other.kind == L"radio" && other.name == f.name) other.checked = false;
        return S_OK;
    }
    STDMETHODIMP get_selectedIndex(LONG* p) override
    {
        if (!p) return E_POINTER;
        *p = Field().index;
        return S_OK;
    }
    // The index is stored without checking it against anything.
    STDMETHODIMP put_selectedIndex(LONG v) override
    {
        Field().index = v;
        return S_OK;
    }
    STDMETHODIMP get_form(IHTMLFormElement** p) override
    {
        // Each call makes a new form part for the field's form number, so submits are counted per
        // number and not per object.
        if (!p) return E_POINTER;
        *p = new FakeForm(m_control, Field().form);
        return S_OK;
    }

private:
    FakeField& Field()
    {
        // Stands in for an index past the list, for example after the "fields" command; it is
        // shared by every such element, so writes through any of them land in this one object.
        static FakeField none;
        std::vector<FakeField>& fields = Page().fields;
        return m_index < fields.size() ? fields[m_index] : none;
    }
    size_t m_index;
};

// A picture of the page: its absolute address as href (and src), as the real engine gives it.
class FakeImage final : public PartBase, public NotImplIHTMLElement, public NotImplIHTMLImgElement
{
public:
    FakeImage(FakeControl* control, size_t index) : PartBase(control), m_index(index) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement)
            *out = static_cast<IHTMLElement*>(this);
        else if (iid == IID_IHTMLImgElement)
            *out = static_cast<IHTMLImgElement*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP get_tagName(BSTR* p) override { return NewBstr(L"IMG", p); }
    STDMETHODIMP get_href(BSTR* p) override { return NewBstr(Href(), p); }
    STDMETHODIMP get_src(BSTR* p) override { return NewBstr(Href(), p); }

private:
    // Both href and src give the address stored by the "image" command, or an empty string once
    // the index is no longer in the list.
    std::wstring Href() const
    {
        const std::vector<std::wstring>& images = Page().images;
        return m_index < images.size() ? images[m_index] : std::wstring();
    }
    size_t m_index;
};

// A collection of the page's parts by index, in page order: document.all (the fields) and
// document.images (the pictures). Element is made from the control and an index; CountOf
// tells how many the page has.
template <class Element, size_t (*CountOf)(const FakePage&)>
class FakeIndexedCollection final : public PartBase, public NotImplIHTMLElementCollection
{
public:
    explicit FakeIndexedCollection(FakeControl* control) : PartBase(control) {}
    FAKE_PART_COMMON
    FAKE_PART_NO_NAMES
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IHTMLElementCollection) return E_NOINTERFACE;
        *out = static_cast<IHTMLElementCollection*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP get_length(LONG* p) override
    {
        if (!p) return E_POINTER;
        *p = (LONG)CountOf(Page());
        return S_OK;
    }
    STDMETHODIMP item(VARIANT name, VARIANT, IDispatch** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        VARIANT index;
        VariantInit(&index);
        if (FAILED(VariantChangeType(&index, &name, 0, VT_I4))) return E_INVALIDARG;
        // Negative or too-large indices give S_OK with a null result, as in FakeLinks::item.
        if (index.lVal < 0 || (size_t)index.lVal >= CountOf(Page())) return S_OK;
        *out = static_cast<IHTMLElement*>(new Element(m_control, (size_t)index.lVal));
        return S_OK;
    }
};

size_t FieldCount(const FakePage& page) { return page.fields.size(); }
size_t ImageCount(const FakePage& page) { return page.images.size(); }
using FakeAll = FakeIndexedCollection<FakeFieldElement, FieldCount>;
using FakeImages = FakeIndexedCollection<FakeImage, ImageCount>;

}  // namespace

IDispatch* NewFakeImages(FakeControl* control) { return new FakeImages(control); }
IDispatch* NewFakeAll(FakeControl* control) { return new FakeAll(control); }

// FakeBody reaches IDispatch through more than one base, so the cast picks the IHTMLElement path,
// the same one QueryInterface returns for IID_IDispatch.
IDispatch* NewFakeBody(FakeControl* control) { return static_cast<IHTMLElement*>(new FakeBody(control)); }
IDispatch* NewFakeSelection(FakeControl* control) { return new FakeSelection(control); }
IDispatch* NewFakeLinks(FakeControl* control) { return new FakeLinks(control); }
IDispatch* NewFakeWindow(FakeControl* control) { return static_cast<IHTMLWindow2*>(new FakeWindow(control)); }

// Bit 4 of flags compares characters exactly, and without it they are compared after towlower; bit
// 2 rejects a match whose neighbour on either side is a word character.
size_t FakePage::Find(const std::wstring& word, size_t from, size_t to, long flags) const
{
    // In effect clamps to to the text length; if from is past to the loop never runs and npos
    // comes back.
    if (word.empty() || to > text.size()) to = std::min(to, text.size());
    for (size_t at = from; at + word.size() <= to; ++at) {
        bool same = true;
        for (size_t i = 0; i < word.size() && same; ++i) {
            wchar_t a = text[at + i], b = word[i];
            same = (flags & 4) ? a == b : towlower(a) == towlower(b);
        }
        if (!same) continue;
        // The neighbours are read from the whole text, not just [from, to). For example, in "cat
        // concat" a whole-word search for "cat" from 1 skips the match at 7 because it follows
        // 'n'.
        if ((flags & 2) && ((at > 0 && IsWordChar(text[at - 1])) ||
                            (at + word.size() < text.size() && IsWordChar(text[at + word.size()]))))
            continue;
        return at;
    }
    return std::wstring::npos;
}

// Each command needs a minimum number of arguments, and a known command with too few falls through
// to false. Numbers are parsed with wcstol or wcstoul, so text that is not a number reads as 0.
bool FakePage::RunCommand(const std::vector<std::wstring>& args)
{
    if (args.empty()) return false;
    const std::wstring& cmd = args[0];
    const size_t n = args.size();
    if (cmd == L"pagetext" && n >= 2) {
        // New text drops the selection, links, marks and the last select and scroll records,
        // because all of them hold offsets into the old text; fields, images and the counters are
        // kept.
        text = args[1];
        hasSelection = false;
        links.clear();
        marks.clear();
        selected.clear();
        scrolledTo = -1;
        return true;
    }
    if (cmd == L"savetext" && n >= 2) {
        // Two passes: the first call measures the UTF-8 size, the second writes into a buffer of
        // exactly that size; an empty argument leaves saveText empty.
        int bytes = WideCharToMultiByte(CP_UTF8, 0, args[1].c_str(), (int)args[1].size(), nullptr, 0, nullptr, nullptr);
        saveText.assign(bytes > 0 ? bytes : 0, '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_UTF8, 0, args[1].c_str(), (int)args[1].size(), &saveText[0], bytes, nullptr, nullptr);
        return true;
    }
    if (cmd == L"scrollsize" && n >= 5) {
        clientWidth = wcstol(args[1].c_str(), nullptr, 10);
        clientHeight = wcstol(args[2].c_str(), nullptr, 10);
        scrollWidth = wcstol(args[3].c_str(), nullptr, 10);
        scrollHeight = wcstol(args[4].c_str(), nullptr, 10);
        // A new size resets the scroll position to the top left, so positions clamped under the
        // old size do not carry over.
        scrollLeft = scrollTop = 0;
        return true;
    }
    if (cmd == L"selection" && n >= 3) {
        size_t s = wcstoul(args[1].c_str(), nullptr, 10), e = wcstoul(args[2].c_str(), nullptr, 10);
        // The selection must satisfy start <= end <= text length, otherwise the command is
        // rejected and the old selection is kept.
        if (s > e || e > text.size()) return false;
        hasSelection = true;
        selStart = s;
        selEnd = e;
        return true;
    }
    if (cmd == L"link" && n >= 3) {
        // The search starts at the previous link's end, so links must be given in page order. For
        // example, on "go go" two "go" links get [0,2) and [3,5).
        size_t from = links.empty() ? 0 : links.back().end;
        size_t at = text.find(args[2], from);
        if (at == std::wstring::npos) return false;
        FakeLink link;
        link.href = args[1];
        link.start = at;
        link.end = at + args[2].size();
        links.push_back(link);
        return true;
    }
    // Arguments are kind, name, value, checked ("1" for true), selected index and form number.
    if (cmd == L"field" && n >= 7) {
        FakeField field;
        field.kind = args[1];
        field.name = args[2];
        field.value = args[3];
        field.checked = args[4] == L"1";
        field.index = wcstol(args[5].c_str(), nullptr, 10);
        field.form = (int)wcstol(args[6].c_str(), nullptr, 10);
        fields.push_back(field);
        return true;
    }
    if (cmd == L"saveasdialog" && n >= 2) {
        saveAsDialog = args[1] == L"1";
        return true;
    }
    if (cmd == L"image" && n >= 2) {
        images.push_back(args[1]);
        return true;
    }
    if (cmd == L"images") {
        images.clear();
        return true;
    }
    if (cmd == L"background") {
        background = n >= 2 ? args[1] : L"";
        return true;
    }
    if (cmd == L"fields") {
        // Clearing the fields also clears the submit counts.
        fields.clear();
        submits.clear();
        return true;
    }
    if (cmd == L"scriptopens") {
        scriptOpens = n >= 2 ? args[1] : L"";
        return true;
    }
    if (cmd == L"scriptfail" && n >= 2) {
        scriptFails = args[1] == L"1";
        return true;
    }
    return false;
}

void FakePage::AppendState(std::vector<std::pair<std::wstring, std::wstring>>& items) const
{
    // Marks come out in order of their start offset, since std::map is ordered, as
    // "start:back/fore".
    std::vector<std::wstring> markList;
    for (const auto& m : marks) markList.push_back(std::to_wstring(m.first) + L":" + m.second);
    items.push_back({L"charset", charset});
    items.push_back({L"docexec", Join(docExec, L"|")});
    items.push_back({L"execwbs", Join(execWB, L"|")});
    items.push_back({L"background", background});
    items.push_back({L"scroll", std::to_wstring(scrollLeft) + L"," + std::to_wstring(scrollTop)});
    items.push_back({L"scrollattribute", scrollAttribute});
    items.push_back({L"draws", std::to_wstring(draws)});
    std::wstring savedPaths;
    // Builds the same "|"-separated list that Join would.
    for (const auto& path : saves) savedPaths += (savedPaths.empty() ? L"" : L"|") + path;
    items.push_back({L"saves", savedPaths});
    items.push_back({L"saveas", Join(saveAs, L";")});
    items.push_back({L"saveaskeys", Join(saveAsKeys, L",")});
    items.push_back({L"bgcolor", bgColor});
    items.push_back({L"bodywrites", std::to_wstring(bodyWrites)});
    items.push_back({L"scripts", Join(scripts, L"|")});
    items.push_back({L"marks", Join(markList, L"|")});
    items.push_back({L"selected", selected});
    items.push_back({L"scrolledto", std::to_wstring(scrolledTo)});
    items.push_back({L"scrolls", std::to_wstring(scrolls)});
    items.push_back({L"docviewcommands", Join(docViewCommands, L",")});
    items.push_back({L"keydowns", Join(keyDowns, L",")});
    items.push_back({L"rbuttonups", Join(rightUps, L"|")});
    std::vector<std::wstring> fieldList, submitList;
    // Each field is reported as "name:value:checked:index"; its kind and form are not part of the
    // line.
    for (const FakeField& f : fields)
        fieldList.push_back(f.name + L":" + f.value + L":" + (f.checked ? L"1" : L"0") + L":" + std::to_wstring(f.index));
    // Submits are reported as "form:count", in ascending form number.
    for (const auto& s : submits) submitList.push_back(std::to_wstring(s.first) + L":" + std::to_wstring(s.second));
    items.push_back({L"fields", Join(fieldList, L"|")});
    items.push_back({L"submits", Join(submitList, L"|")});
}
