// The drop target of a page. The control offers its own target when a page is shown; the
// page drop target takes a reference on it, lets it handle what the page accepts and turns
// every other drop inside the page into a drag action (gesture/DragActions.h): a link, a
// text or a picture dropped runs the action of the drag's direction. Right-button drags feed
// the mouse gestures instead.
//
// Counted like any COM object: it is made with one reference (the application's, which
// keeps the current one) and deletes itself when the last reference goes.
//
// It is made with the gestures part of the window that hosts the pages, which carries that
// window's seam; without one (null) it leaves every drop to the page.
#pragma once
#include <windows.h>
#include <ole2.h>

class CPageGestures;

class CPageDropTarget : public IDropTarget
{
public:
    explicit CPageDropTarget(CPageGestures* gestures) : m_pGestures(gestures) {}
    virtual ~CPageDropTarget();
    CPageDropTarget(const CPageDropTarget&) = delete;
    CPageDropTarget& operator=(const CPageDropTarget&) = delete;

    // The control's own target (a reference is taken; null forgets it).
    void SetControlTarget(IDropTarget* target);
    IDropTarget* GetControlTarget() const { return m_pControlTarget; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDropTarget
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;

    DWORD m_dwKeyState = 0;     // the key state of the last drag call
    int m_bNoText = 0;          // a right-button drag carries neither CF_TEXT nor CF_UNICODETEXT
    DWORD m_dwPrevEffect = 0;   // the effect the last DragOver answered
    int m_bPageAccepts = 0;     // the last DragOver left the page's own answer in force

private:
    // The drop that the page does not take: what was dropped, from where and which way.
    HRESULT DropAction(CPageGestures& gestures, IDataObject* data, POINTL pt, DWORD* effect, BOOL outside);
    // TRUE when the right button drags and gestures or page dragging are on.
    BOOL RightButtonDrag(DWORD keys) const;

    volatile LONG m_ref = 1;
    CPageGestures* m_pGestures;  // not owned; may be null
    IDropTarget* m_pControlTarget = nullptr;
};
