// COM helpers shared by the tests: an owning interface pointer and the document-host ids.
#pragma once
#include <windows.h>
#include <unknwn.h>

namespace plenqtest {

// {F38BC242-B950-11D1-8918-00C04FC2C836}
const GUID kCGID_DocHostCommandHandler = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
// Interfaces a site need not have.
const IID kIID_IDocHostUIHandler2 = {0x3050F6D0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
const IID kIID_IDocHostShowUI = {0xC4D244B0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

template <class T>
struct ComPtr
{
    T* p = nullptr;
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }
    void Reset()
    {
        if (p) p->Release();
        p = nullptr;
    }
    T** operator&() { Reset(); return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

template <class T>
bool Query(IUnknown* from, REFIID iid, ComPtr<T>& to)
{
    return from && SUCCEEDED(from->QueryInterface(iid, (void**)&to)) && to.p;
}

}  // namespace plenqtest
