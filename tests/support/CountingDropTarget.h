// A page's own drop target for tests: answers an effect of the test's choosing (a copy unless
// set) and counts what reaches it. Lives on the stack; the counts of references only move.
#pragma once
#include <windows.h>
#include <ole2.h>

namespace plenqtest {

class CountingDropTarget : public IDropTarget
{
public:
    LONG refs = 1;
    DWORD answer = DROPEFFECT_COPY;
    DWORD offered = 0;  // the effect the last call offered
    int enters = 0, overs = 0, leaves = 0, drops = 0;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown && iid != IID_IDropTarget) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* e) override { return Answer(enters, e); }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* e) override { return Answer(overs, e); }
    STDMETHODIMP DragLeave() override { ++leaves; return S_OK; }
    STDMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD* e) override { return Answer(drops, e); }

private:
    HRESULT Answer(int& count, DWORD* e)
    {
        ++count;
        offered = *e;
        *e = answer;
        return S_OK;
    }
};

}  // namespace plenqtest
