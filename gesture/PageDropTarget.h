// The drop target of a page. The control offers its own target when a page is shown; the
// page drop target takes a reference on it and hands every drag to it. (The drag actions on
// links, texts and pictures are built on top of this fallback.)
//
// Counted like any COM object: it is made with one reference (the application's, which
// keeps the current one) and deletes itself when the last reference goes.
#pragma once
#include <windows.h>
#include <ole2.h>

class CPageDropTarget : public IDropTarget
{
public:
    CPageDropTarget() {}
    virtual ~CPageDropTarget();
    CPageDropTarget(const CPageDropTarget&) = delete;
    CPageDropTarget& operator=(const CPageDropTarget&) = delete;

    // The control's own target to fall back to (a reference is taken; null forgets it).
    void SetControlTarget(IDropTarget* target);
    IDropTarget* GetControlTarget() const { return m_pControlTarget; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDropTarget: passed to the control's target; without one nothing can be dropped.
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;

private:
    volatile LONG m_ref = 1;
    IDropTarget* m_pControlTarget = nullptr;
};
