// The form elements of a tab's page: read into FormElement records in document order (the
// document's all-elements collection), then changed or their forms submitted by index.
#pragma once
#include "pagetools/FormRules.h"
#include <mshtml.h>
#include <vector>

class CPlenqExplorerView;

class CFormDocument
{
public:
    CFormDocument() {}
    ~CFormDocument() { Clear(); }
    CFormDocument(const CFormDocument&) = delete;
    CFormDocument& operator=(const CFormDocument&) = delete;

    // Reads every element of the view's document; FALSE without a document or its collection.
    BOOL Read(CPlenqExplorerView* view);
    const std::vector<FormElement>& Elements() const { return m_elements; }
    // Applies one change of a fill plan.
    void Apply(const FormFillChange& change);
    // Submits a form by the index the elements carry.
    BOOL Submit(int form);
    void Clear();

private:
    std::vector<FormElement> m_elements;
    std::vector<IDispatch*> m_items;  // the interface each element was read through
    std::vector<IHTMLFormElement*> m_forms;
    int FormIndex(IHTMLFormElement* form);  // takes the reference
};
