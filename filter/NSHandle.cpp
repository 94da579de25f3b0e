#include "filter/NSHandle.h"
#include "platform/WinApp.h"

namespace {
// The twin passes every request on; the filters judge requests in the browser process.
class CNSHandleObject : public IUnknown
{
public:
    CNSHandleObject() { AfxOleLockApp(); }
    virtual ~CNSHandleObject() { AfxOleUnlockApp(); }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)::InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = ::InterlockedDecrement(&m_refs);
        if (n == 0) delete this;
        return (ULONG)n;
    }

private:
    LONG m_refs = 1;
};
}  // namespace

IUnknown* CreateNSHandleObject()
{
    return new CNSHandleObject;
}
