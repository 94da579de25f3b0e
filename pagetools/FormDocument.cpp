// COM for the form filler stays here: the page's elements, walked by the view's page helper,
// are asked, in this order, for the text-input, text-area, option-button and selection
// interfaces, and the first one offered decides the element's kind. An input element of the
// real engine offers the text-input and the option-button interfaces whatever its type, so
// its type decides between them.
#include "pagetools/FormDocument.h"
#include "view/PageDocument.h"

namespace {

CString FromBstr(BSTR b)
{
    // Takes ownership of the BSTR and frees it after copying, so each getter's result passes
    // through here exactly once; a null BSTR gives an empty string.
    CString s(b ? (const wchar_t*)b : L"");
    ::SysFreeString(b);
    return s;
}

template <class I>
I* Ask(IDispatch* item, REFIID iid)
{
    I* out = nullptr;
    // Returns null on failure, so the callers can chain the probes; on success the caller owns the
    // reference.
    if (FAILED(item->QueryInterface(iid, (void**)&out))) return nullptr;
    return out;
}

bool IsTextType(const CString& type)
{
    // An input without a type attribute defaults to text, so an empty type counts as text.
    return type.IsEmpty() || type.CompareNoCase("text") == 0 || type.CompareNoCase("password") == 0;
}

bool IsOptionType(const CString& type)
{
    return type.CompareNoCase("radio") == 0 || type.CompareNoCase("checkbox") == 0;
}

}  // namespace

void CFormDocument::Clear()
{
    // Each stored interface holds a reference, which is released before the vectors are cleared,
    // so Read can be called again on the same object.
    for (IDispatch* item : m_items)
        if (item) item->Release();
    for (IHTMLFormElement* form : m_forms)
        if (form) form->Release();
    m_items.clear();
    m_forms.clear();
    // m_elements and m_items are parallel, index for index, and are always cleared together.
    m_elements.clear();
}

int CFormDocument::FormIndex(IHTMLFormElement* form)
{
    // An element outside any form gets -1.
    if (!form) return -1;
    IUnknown* identity = nullptr;
    // Forms are compared by their IUnknown pointer, because COM gives one object a single IUnknown
    // identity, while two elements' get_form calls may return different interface pointers.
    if (FAILED(form->QueryInterface(IID_IUnknown, (void**)&identity)) || !identity) {
        form->Release();
        return -1;
    }
    for (size_t i = 0; i < m_forms.size(); ++i) {
        IUnknown* other = nullptr;
        if (SUCCEEDED(m_forms[i]->QueryInterface(IID_IUnknown, (void**)&other)) && other) {
            bool same = other == identity;
            other->Release();
            if (same) {
                identity->Release();
                // For a form already listed, the caller's reference is dropped and the stored
                // index returned. Example: elements in forms A, A, B get 0, 0, 1.
                form->Release();
                return (int)i;
            }
        }
    }
    identity->Release();
    // A new form keeps the caller's reference until Clear.
    m_forms.push_back(form);
    return (int)m_forms.size() - 1;
}

BOOL CFormDocument::Read(CPlenqExplorerView* view)
{
    Clear();
    // The result is whatever ForEachPageElement returns; the lambda runs once per element in
    // document order.
    return ForEachPageElement(view, PageElements::All, [this](IDispatch* item) {
        FormElement e;
        IDispatch* through = nullptr;
        IHTMLFormElement* form = nullptr;
        if (IHTMLInputTextElement* input = Ask<IHTMLInputTextElement>(item, IID_IHTMLInputTextElement)) {
            BSTR b = nullptr;
            e.strType = SUCCEEDED(input->get_type(&b)) ? FromBstr(b) : CString();
            // Text and password inputs are read here. Other types release the text-input
            // interface; radio and checkbox inputs then fall through to the option-button probe.
            if (IsTextType(e.strType)) {
                b = nullptr;
                if (SUCCEEDED(input->get_name(&b))) e.strName = FromBstr(b);
                b = nullptr;
                if (SUCCEEDED(input->get_value(&b))) e.strValue = FromBstr(b);
                if (FAILED(input->get_form(&form))) form = nullptr;
                e.nKind = kFormElementInput;
                through = input;
            } else {
                input->Release();
                if (!IsOptionType(e.strType)) return;  // hidden fields, buttons, files ...
            }
        }
        // The text-input interface is held only for text types, so every other element is probed
        // again below.
        if (!through) {
            if (IHTMLTextAreaElement* area = Ask<IHTMLTextAreaElement>(item, IID_IHTMLTextAreaElement)) {
                BSTR b = nullptr;
                if (SUCCEEDED(area->get_name(&b))) e.strName = FromBstr(b);
                b = nullptr;
                if (SUCCEEDED(area->get_value(&b))) e.strValue = FromBstr(b);
                if (FAILED(area->get_form(&form))) form = nullptr;
                e.nKind = kFormElementTextArea;
                through = area;
            } else if (IHTMLOptionButtonElement* option =
                           Ask<IHTMLOptionButtonElement>(item, IID_IHTMLOptionButtonElement)) {
                BSTR b = nullptr;
                if (SUCCEEDED(option->get_name(&b))) e.strName = FromBstr(b);
                b = nullptr;
                if (SUCCEEDED(option->get_type(&b))) e.strType = FromBstr(b);
                VARIANT_BOOL checked = VARIANT_FALSE;
                if (SUCCEEDED(option->get_checked(&checked))) e.bChecked = checked != VARIANT_FALSE;
                if (FAILED(option->get_form(&form))) form = nullptr;
                e.nKind = kFormElementOption;
                through = option;
            } else if (IHTMLSelectElement* select = Ask<IHTMLSelectElement>(item, IID_IHTMLSelectElement)) {
                BSTR b = nullptr;
                if (SUCCEEDED(select->get_name(&b))) e.strName = FromBstr(b);
                long selected = -1;
                if (SUCCEEDED(select->get_selectedIndex(&selected))) e.nIndex = (int)selected;
                if (FAILED(select->get_form(&form))) form = nullptr;
                e.nKind = kFormElementSelect;
                through = select;
            }
        }
        // An element of none of the four kinds adds nothing, keeping both vectors the same length.
        if (!through) return;
        e.nForm = FormIndex(form);
        m_elements.push_back(e);
        // The held interface matches nKind, so Apply can cast it back to the interface it was read
        // through.
        m_items.push_back(through);
    });
}

void CFormDocument::Apply(const FormFillChange& change)
{
    // An index beyond the elements read, or an empty slot, is ignored.
    if (change.nElement >= m_items.size() || !m_items[change.nElement]) return;
    IDispatch* item = m_items[change.nElement];
    switch (m_elements[change.nElement].nKind) {
    case kFormElementInput: {
        // The BSTR is allocated for the call and freed right after it.
        BSTR b = change.strValue.AllocSysString();
        static_cast<IHTMLInputTextElement*>(item)->put_value(b);
        ::SysFreeString(b);
        break;
    }
    case kFormElementTextArea: {
        BSTR b = change.strValue.AllocSysString();
        static_cast<IHTMLTextAreaElement*>(item)->put_value(b);
        ::SysFreeString(b);
        break;
    }
    case kFormElementOption:
        static_cast<IHTMLOptionButtonElement*>(item)->put_checked(change.bChecked ? VARIANT_TRUE : VARIANT_FALSE);
        break;
    case kFormElementSelect:
        static_cast<IHTMLSelectElement*>(item)->put_selectedIndex(change.nIndex);
        break;
    }
}

BOOL CFormDocument::Submit(int form)
{
    // An index of -1 or one beyond the read forms gives FALSE.
    if (form < 0 || (size_t)form >= m_forms.size() || !m_forms[(size_t)form]) return FALSE;
    return SUCCEEDED(m_forms[(size_t)form]->submit());
}
