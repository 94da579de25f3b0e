// The page tools' reading of a tab's page: the walks over the document's element collections,
// the link under the cursor and the document saved through its own persistence.
#include "view/PageDocument.h"
#include "view/ControlServices.h"
#include "view/PlenqExplorerView.h"

namespace {

// Takes ownership of b: the text is copied and the BSTR freed, so the caller must not free it
// again. A null BSTR gives an empty string.
CString FromBstr(BSTR b)
{
    CString s(b ? (const wchar_t*)b : L"");
    ::SysFreeString(b);
    return s;
}

}  // namespace

BOOL ForEachPageElement(CPlenqExplorerView* view, PageElements which,
                        const std::function<void(IDispatch* element)>& visit)
{
    if (!view) return FALSE;
    IDispatch* dispatch = view->GetHtmlDocument();
    if (!dispatch) return FALSE;
    PageRef<IHTMLDocument2> document;
    BOOL ok = document.From(dispatch, IID_IHTMLDocument2);
    // PageRef now holds its own reference, so the reference that GetHtmlDocument handed out is
    // dropped here.
    dispatch->Release();
    if (!ok) return FALSE;
    PageRef<IHTMLElementCollection> collection;
    HRESULT hr = which == PageElements::Links    ? document->get_links(&collection)
                 : which == PageElements::Images ? document->get_images(&collection)
                                                 : document->get_all(&collection);
    if (FAILED(hr) || !collection) return FALSE;
    long count = 0;
    // A length that cannot be read walks nothing, yet the function still returns TRUE because the
    // collection exists.
    if (FAILED(collection->get_length(&count))) count = 0;
    for (long i = 0; i < count; ++i) {
        VARIANT index, none;
        VariantInit(&index);
        VariantInit(&none);
        index.vt = VT_I4;
        index.lVal = i;
        IDispatch* item = nullptr;
        // An index that fails or yields no element is skipped rather than ending the walk. The
        // second VARIANT stays empty so the lookup is by position.
        if (FAILED(collection->item(index, none, &item)) || !item) continue;
        visit(item);
        item->Release();
    }
    return TRUE;
}

std::vector<PageLink> GetPageLinks(CPlenqExplorerView* view)
{
    std::vector<PageLink> links;
    // The result is empty when the walk fails. An anchor whose href or innerText cannot be read
    // keeps that field empty but is still listed.
    ForEachPageElement(view, PageElements::Links, [&](IDispatch* item) {
        PageRef<IHTMLAnchorElement> anchor;
        if (!anchor.From(item, IID_IHTMLAnchorElement)) return;
        PageLink link;
        BSTR b = nullptr;
        if (SUCCEEDED(anchor->get_href(&b))) link.strUrl = FromBstr(b);
        PageRef<IHTMLElement> element;
        if (element.From(item, IID_IHTMLElement)) {
            b = nullptr;
            if (SUCCEEDED(element->get_innerText(&b))) link.strText = FromBstr(b);
        }
        links.push_back(link);
    });
    return links;
}

BOOL GetPageLinkUnderCursor(CPlenqExplorerView* view, CString& link, CString& text)
{
    // Emptied first so that every return, and every hit that is not an "A" element, leaves both
    // empty.
    link.Empty();
    text.Empty();
    IDispatch* document = view ? view->GetHtmlDocument() : nullptr;
    if (!document) return FALSE;
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(view->m_hWnd, &cursor);
    VARIANT hit;
    VariantInit(&hit);
    if (CallDispatchMethod(document, L"elementFromPoint", cursor.x, cursor.y, &hit) && hit.vt == VT_DISPATCH &&
        hit.pdispVal) {
        if (GetDispatchString(hit.pdispVal, L"tagName").CompareNoCase("A") == 0) {
            link = GetDispatchString(hit.pdispVal, L"href");
            text = GetDispatchString(hit.pdispVal, L"innerText");
        }
    }
    VariantClear(&hit);
    document->Release();
    // TRUE means only that a document existed; whether a link was hit shows in the outputs.
    return TRUE;
}

void SavePageDocumentToFile(CPlenqExplorerView* view, const CString& file)
{
    PageRef<IHTMLDocument2> document;
    PageRef<IPersistFile> persist;
    if (!GetPageDocument(view, document) || !persist.From(document, IID_IPersistFile)) return;
    // The ANSI name becomes wide. The first call counts characters including the terminator; if
    // the conversion fails, an empty one-character name is passed.
    int n = ::MultiByteToWideChar(CP_ACP, 0, file, -1, nullptr, 0);
    std::vector<wchar_t> wide(n > 0 ? n : 1, 0);
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, file, -1, wide.data(), n);
    // FALSE for fRemember: the document keeps its current file and saves a copy.
    persist->Save(wide.data(), FALSE);
}
