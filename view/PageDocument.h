// Small helpers of the page commands for the documents of the tab views.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <mshtml.h>
#include "platform/String.h"
#include <functional>
#include <vector>

class CPlenqExplorerView;

// A COM pointer released when it goes.
template <class T>
class PageRef
{
public:
    PageRef() = default;
    ~PageRef() { Release(); }
    PageRef(const PageRef&) = delete;
    PageRef& operator=(const PageRef&) = delete;
    T** operator&() { Release(); return &m_p; }
    T* operator->() const { return m_p; }
    operator T*() const { return m_p; }
    T* Get() const { return m_p; }
    void Release()
    {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }
    // Takes interface iid of unknown; FALSE without one.
    BOOL From(IUnknown* unknown, REFIID iid)
    {
        Release();
        return unknown && SUCCEEDED(unknown->QueryInterface(iid, (void**)&m_p)) && m_p;
    }

private:
    T* m_p = nullptr;
};

// A BSTR freed when it goes.
class PageBstr
{
public:
    explicit PageBstr(const char* text);
    PageBstr() = default;
    ~PageBstr() { if (m_b) SysFreeString(m_b); }
    PageBstr(const PageBstr&) = delete;
    PageBstr& operator=(const PageBstr&) = delete;
    BSTR* operator&() { if (m_b) SysFreeString(m_b); m_b = nullptr; return &m_b; }
    operator BSTR() const { return m_b; }
    CString Text() const;

private:
    BSTR m_b = nullptr;
};

// The view's document as IHTMLDocument2, its body, a text range over the body; FALSE when
// one of them is missing.
BOOL GetPageDocument(CPlenqExplorerView* view, PageRef<IHTMLDocument2>& document);
BOOL GetPageBodyRange(IHTMLDocument2* document, PageRef<IHTMLTxtRange>& range);

// The charset of an encoding command (32836-32839, 33001, 33002, 33062-33091); null for
// another id.
const char* EncodingCharset(UINT id);

// The local-folder rule: TRUE for an address that the shell opens as a folder or a shell
// place (not a file name with an extension).
BOOL IsShellFolderAddress(const CString& address);

// ---- Reading a tab's page for the page tools ---------------------------------------------------
// These take the view's document as the browser control gives it (no window check) and walk
// or change it, so the tools never hold the document or its collections themselves.

// The element collections of a page that a walk can go over.
enum class PageElements
{
    All,     // every element, in document order
    Links,   // the document's links
    Images,  // the document's pictures
};

// Hands every element of the view's collection to visit, in the collection's order (the
// element is lent for the call: visit adds a reference to keep it); FALSE without a
// document or without the collection.
BOOL ForEachPageElement(CPlenqExplorerView* view, PageElements which,
                        const std::function<void(IDispatch* element)>& visit);

// A link of a page as the link list takes it: its href as it stands and its text.
struct PageLink
{
    CString strUrl;
    CString strText;
};
// Every link of the view's page that offers the anchor interface, in order.
std::vector<PageLink> GetPageLinks(CPlenqExplorerView* view);

// The link under the mouse cursor in the view: its href and text, both left empty when the
// element there is not a link. FALSE when the view has no document.
BOOL GetPageLinkUnderCursor(CPlenqExplorerView* view, CString& link, CString& text);

// Writes the view's document into a file through the document's own persistence (nothing
// happens without a document or the persistence).
void SavePageDocumentToFile(CPlenqExplorerView* view, const CString& file);
