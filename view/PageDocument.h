// Small helpers of the page commands for the documents of the tab views.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <mshtml.h>
#include "platform/String.h"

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
