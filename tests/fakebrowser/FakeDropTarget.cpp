// The page's own drop target: the fake offers it to the host (IDocHostUIHandler::GetDropTarget)
// when its page window is made, as the real control does, and registers the host's answer on
// that window (its own target when the host gives none). The own target takes nothing and
// counts what reaches it.
#include "FakeControl.h"
#include <mshtmhst.h>

namespace {

class FakePageDropTarget final : public SingleInterfaceObject<IDropTarget>
{
public:
    explicit FakePageDropTarget(FakeControl* control)
        : SingleInterfaceObject<IDropTarget>(IID_IDropTarget), m_control(control)
    {
        FakeModuleLock();
    }
    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        if (m_control) ++m_control->m_pageDrops;
        return Refuse(effect);
    }
    // The control going away: no more counting.
    void Forget() { m_control = nullptr; }

private:
    ~FakePageDropTarget() { FakeModuleUnlock(); }
    HRESULT Refuse(DWORD* effect)
    {
        if (!effect) return E_INVALIDARG;
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    FakeControl* m_control;
};

}  // namespace

void FakeRegisterDropTarget(FakeControl* control)
{
    if (!control->m_server || control->m_dropTarget) return;
    FakePageDropTarget* own = new FakePageDropTarget(control);
    IDropTarget* answer = nullptr;
    IDocHostUIHandler* handler = nullptr;
    if (control->m_site && SUCCEEDED(control->m_site->QueryInterface(IID_IDocHostUIHandler, (void**)&handler)) &&
        handler) {
        if (FAILED(handler->GetDropTarget(own, &answer))) answer = nullptr;
        handler->Release();
    }
    IDropTarget* registered = answer ? answer : own;
    control->m_dropTargetKind = answer ? L"host" : L"own";
    if (FAILED(RegisterDragDrop(control->m_server, registered))) control->m_dropTargetKind = L"failed";
    if (answer) answer->Release();
    control->m_dropTarget = own;  // kept to be forgotten when the window goes
}

void FakeRevokeDropTarget(FakeControl* control)
{
    if (!control->m_dropTarget) return;
    if (control->m_server) RevokeDragDrop(control->m_server);
    FakePageDropTarget* own = static_cast<FakePageDropTarget*>(control->m_dropTarget);
    control->m_dropTarget = nullptr;
    own->Forget();
    own->Release();
}
