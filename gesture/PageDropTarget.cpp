#include "gesture/PageDropTarget.h"

CPageDropTarget::~CPageDropTarget()
{
    SetControlTarget(nullptr);
}

void CPageDropTarget::SetControlTarget(IDropTarget* target)
{
    if (target == m_pControlTarget) return;
    if (target) target->AddRef();
    if (m_pControlTarget) m_pControlTarget->Release();
    m_pControlTarget = target;
}

STDMETHODIMP CPageDropTarget::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDropTarget) return E_NOINTERFACE;
    *out = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CPageDropTarget::AddRef() { return (ULONG)InterlockedIncrement(&m_ref); }

STDMETHODIMP_(ULONG) CPageDropTarget::Release()
{
    LONG n = InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP CPageDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    if (m_pControlTarget) return m_pControlTarget->DragEnter(data, keys, pt, effect);
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP CPageDropTarget::DragOver(DWORD keys, POINTL pt, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    if (m_pControlTarget) return m_pControlTarget->DragOver(keys, pt, effect);
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP CPageDropTarget::DragLeave()
{
    return m_pControlTarget ? m_pControlTarget->DragLeave() : S_OK;
}

STDMETHODIMP CPageDropTarget::Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    if (m_pControlTarget) return m_pControlTarget->Drop(data, keys, pt, effect);
    *effect = DROPEFFECT_NONE;
    return S_OK;
}
