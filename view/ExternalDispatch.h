// The scripting object handed to every page as its "external" object. The application owns
// one (it deletes it at exit); pages hold counted references to it while they live.
// It has no methods yet: every name is unknown to it.
#pragma once
#include <windows.h>
#include <oaidl.h>

class CExternalDispatch : public IDispatch
{
public:
    CExternalDispatch() {}
    virtual ~CExternalDispatch() {}
    CExternalDispatch(const CExternalDispatch&) = delete;
    CExternalDispatch& operator=(const CExternalDispatch&) = delete;

    // IUnknown: the count starts with the application's reference.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;

    LONG GetRefCount() const { return m_ref; }

private:
    volatile LONG m_ref = 1;
};
