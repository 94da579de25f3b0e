/*
 * Implements OLE drag and drop on top of the system calls. COleDataObject wraps a received
 * IDataObject and hands out private copies of its global-memory data. COleDataSource keeps
 * format/block pairs behind an inner object that is both the IDataObject and the IDropSource
 * passed to ::DoDragDrop. COleDropTarget registers an inner IDropTarget for one window and turns
 * its callbacks into virtual OnDrag…/OnDrop calls with client coordinates. Both inner objects only
 * count references and never delete themselves; each lives exactly as long as its owning C++
 * object. AfxFilterDropEffect reconciles what a handler wants with what the drag source allows.
 */
#include "OleDragDrop.h"
#include <shlobj.h>
#include <cstring>
#include <vector>

namespace {
// A copy of a global block as a new movable block; null when it cannot be made.
HGLOBAL CopyGlobal(HGLOBAL source)
{
    // A null source gives null; every path that locked the source unlocks it before returning.
    if (!source) return nullptr;
    SIZE_T size = ::GlobalSize(source);
    const void* from = ::GlobalLock(source);
    if (!from) return nullptr;
    // At least one byte is allocated, so an empty source still gives a lockable block. The block
    // is zero-filled, and memcpy copies size bytes, which is 0 for an empty source.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size ? size : 1);
    // If the new block cannot be locked, it is freed and null is returned.
    void* to = copy ? ::GlobalLock(copy) : nullptr;
    if (to) {
        memcpy(to, from, size);
        ::GlobalUnlock(copy);
    } else if (copy) {
        ::GlobalFree(copy);
        copy = nullptr;
    }
    ::GlobalUnlock(source);
    return copy;
}

FORMATETC HGlobalFormat(CLIPFORMAT format)
{
    // Content aspect, any index (-1), no target device, global memory. Find matches requests
    // against this shape, and EnumFormatEtc lists it.
    FORMATETC fe = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return fe;
}
}  // namespace

// The scroll bit is split off and always handed back. Examples: wanted COPY|SCROLL with allowed
// COPY gives COPY|SCROLL; wanted COPY with allowed MOVE|LINK falls back to MOVE; wanted NONE gives
// just the scroll bit.
DROPEFFECT AfxFilterDropEffect(DROPEFFECT wanted, DROPEFFECT allowed)
{
    DROPEFFECT scroll = wanted & DROPEFFECT_SCROLL;
    DROPEFFECT effect = wanted & ~DROPEFFECT_SCROLL;
    if (effect == DROPEFFECT_NONE) return scroll;
    // Every bit of the wanted effect must be allowed for it to pass unchanged.
    if ((effect & allowed) == effect) return effect | scroll;
    if (allowed & DROPEFFECT_MOVE) return DROPEFFECT_MOVE | scroll;
    if (allowed & DROPEFFECT_LINK) return DROPEFFECT_LINK | scroll;
    return scroll;
}

// ---- COleDataObject -------------------------------------------------------------------

void COleDataObject::Attach(IDataObject* data, BOOL autoRelease)
{
    // Any object held before is released first, but only if it was attached with autoRelease. With
    // autoRelease FALSE, the caller keeps its reference.
    Release();
    m_pData = data;
    m_bAutoRelease = autoRelease;
}

// The pointer comes back unreleased, so the caller takes over any reference that was held.
IDataObject* COleDataObject::Detach()
{
    IDataObject* d = m_pData;
    m_pData = nullptr;
    return d;
}

void COleDataObject::Release()
{
    if (m_pData && m_bAutoRelease) m_pData->Release();
    m_pData = nullptr;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    // Returns FALSE for no object or a zero format. Only an exact S_OK counts, so S_FALSE means
    // not available.
    if (!m_pData || !format) return FALSE;
    FORMATETC fe = HGlobalFormat(format);
    return m_pData->QueryGetData(&fe) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const
{
    if (!m_pData || !format) return nullptr;
    FORMATETC fe = HGlobalFormat(format);
    STGMEDIUM medium = {};
    // The medium is released in every case, so the result is a fresh block that the caller must
    // GlobalFree. Non-HGLOBAL media give null.
    if (FAILED(m_pData->GetData(&fe, &medium))) return nullptr;
    HGLOBAL result = nullptr;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) result = CopyGlobal(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return result;
}

// ---- COleDataSource -------------------------------------------------------------------

class COleDataSource::Impl : public IDataObject, public IDropSource
{
public:
    struct Entry
    {
        // The block is owned by the Impl and freed by Empty.
        CLIPFORMAT format;
        HGLOBAL block;
    };

    ~Impl() { Empty(); }
    void Empty()
    {
        for (Entry& e : m_entries) ::GlobalFree(e.block);
        m_entries.clear();
    }
    const Entry* Find(const FORMATETC* fe) const
    {
        // Only requests that accept HGLOBAL in the content aspect can match; lindex and ptd are
        // not checked. The first entry with the same format wins.
        if (!fe || !(fe->tymed & TYMED_HGLOBAL) || fe->dwAspect != DVASPECT_CONTENT) return nullptr;
        for (const Entry& e : m_entries)
            if (e.format == fe->cfFormat) return &e;
        return nullptr;
    }

    // IUnknown: the object lives as long as its COleDataSource; OLE's references only count.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDataObject) *out = static_cast<IDataObject*>(this);
        else if (iid == IID_IDropSource) *out = static_cast<IDropSource*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Neither count ever deletes the object; see the class comment.
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)InterlockedDecrement(&m_refs); }

    // IDataObject
    STDMETHODIMP GetData(FORMATETC* fe, STGMEDIUM* medium) override
    {
        if (!medium) return E_POINTER;
        const Entry* e = Find(fe);
        if (!e) return DV_E_FORMATETC;
        // The receiver gets its own copy with no pUnkForRelease, so ReleaseStgMedium frees only
        // that copy. The cached block stays.
        HGLOBAL copy = CopyGlobal(e->block);
        if (!copy) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* fe) override { return Find(fe) ? S_OK : DV_E_FORMATETC; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Only the get direction is enumerated, in the order the formats were cached.
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const Entry& e : m_entries) formats.push_back(HGlobalFormat(e.format));
        return ::SHCreateStdEnumFmtEtc((UINT)formats.size(), formats.empty() ? nullptr : formats.data(), out);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // IDropSource: Escape cancels; releasing the left button drops.
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keyState) override
    {
        // Escape is checked before the button, so pressing Escape cancels even as the button comes
        // up.
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

    std::vector<Entry> m_entries;
    LONG m_refs = 1;
};

COleDataSource::COleDataSource() : m_pImpl(new Impl) {}
COleDataSource::~COleDataSource() { delete m_pImpl; }

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block)
{
    // Takes ownership of block; the caller must not free it afterwards. A null block is ignored. A
    // second block for the same format frees the old block and takes its place.
    if (!block) return;
    for (Impl::Entry& e : m_pImpl->m_entries) {
        if (e.format == format) {
            ::GlobalFree(e.block);
            e.block = block;
            return;
        }
    }
    m_pImpl->m_entries.push_back({format, block});
}

void COleDataSource::Empty() { m_pImpl->Empty(); }

// No reference is added; the pointer is valid only while this source exists.
IDataObject* COleDataSource::GetDataObject() { return m_pImpl; }

namespace {
// Waits while the left button is held and the pointer stays inside the rectangle. TRUE when
// the pointer left it with the button still down.
BOOL WaitForDragStart(const RECT& start)
{
    POINT pt;
    ::GetCursorPos(&pt);
    // The window that takes capture is the current capture window if there is one. Otherwise it is
    // the window under the pointer, if it belongs to this thread, or else the active window.
    HWND capture = ::GetCapture();
    if (!capture) {
        HWND under = ::WindowFromPoint(pt);
        if (under && ::GetWindowThreadProcessId(under, nullptr) == ::GetCurrentThreadId()) capture = under;
        else capture = ::GetActiveWindow();
    }
    if (!capture) return FALSE;
    ::SetCapture(capture);
    BOOL drag = FALSE, done = FALSE;
    while (!done) {
        MSG msg;
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // WM_QUIT is posted again so that the outer message loop still ends. An error (-1)
            // just stops the wait.
            if (got == 0) ::PostQuitMessage((int)msg.wParam);
            break;
        }
        // Losing capture to anyone else ends the wait with no drag.
        if (::GetCapture() != capture) break;
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (!(msg.wParam & MK_LBUTTON)) {
                done = TRUE;
                break;
            }
            ::GetCursorPos(&pt);
            // The pointer has left the rectangle with the button still down, so the drag starts.
            if (!::PtInRect(&start, pt)) drag = done = TRUE;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_CANCELMODE:
            done = TRUE;
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) done = TRUE;
            break;
        default:
            // All other mouse and keyboard messages are swallowed during the wait. Everything else
            // is still dispatched, so windows keep painting.
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) break;
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) break;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            break;
        }
    }
    // Capture is released only if it is still ours.
    if (::GetCapture() == capture) ::ReleaseCapture();
    return drag;
}
}  // namespace

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects, const RECT* startRect)
{
    // With a rectangle, the drag begins only once the pointer leaves it; with null, it begins at
    // once.
    if (startRect && !WaitForDragStart(*startRect)) return DROPEFFECT_NONE;
    DWORD effect = DROPEFFECT_NONE;
    HRESULT hr = ::DoDragDrop(m_pImpl, m_pImpl, allowedEffects, &effect);
    // The effect is reported only on a drop; a cancel or an error gives DROPEFFECT_NONE.
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// ---- COleDropTarget -------------------------------------------------------------------

class COleDropTarget::Impl : public IDropTarget
{
public:
    explicit Impl(COleDropTarget* owner) : m_owner(owner) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDropTarget) return E_NOINTERFACE;
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)InterlockedDecrement(&m_refs); }

    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!effect) return E_POINTER;
        m_data.Release();
        // The target holds its own reference for the whole drag. Attach with TRUE releases it on
        // DragLeave or Drop.
        if (data) data->AddRef();
        m_data.Attach(data, TRUE);
        *effect = Ask(keyState, pt, *effect, true);
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!effect) return E_POINTER;
        *effect = Ask(keyState, pt, *effect, false);
        return S_OK;
    }
    STDMETHODIMP DragLeave() override
    {
        CWnd* wnd = m_owner->GetWindow();
        if (wnd) m_owner->OnDragLeave(wnd);
        m_data.Release();
        return S_OK;
    }
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!effect) return E_POINTER;
        DWORD allowed = *effect;
        *effect = DROPEFFECT_NONE;
        CWnd* wnd = m_owner->GetWindow();
        // A null data pointer here keeps the object attached at DragEnter.
        if (data) {
            data->AddRef();
            m_data.Attach(data, TRUE);
        }
        // With no registered window or no data, nothing is dropped and *effect stays
        // DROPEFFECT_NONE.
        if (!wnd || !m_data.GetIDataObject()) {
            m_data.Release();
            return S_OK;
        }
        POINT client = ToClient(wnd, pt);
        // OnDragOver is asked once more at the drop point. Its answer is filtered against what the
        // source allows, and the scroll bit is removed.
        DROPEFFECT wanted =
            AfxFilterDropEffect(m_owner->OnDragOver(wnd, &m_data, keyState, client), allowed) & ~DROPEFFECT_SCROLL;
        DROPEFFECT done = m_owner->OnDropEx(wnd, &m_data, wanted, allowed, client);
        // A result of -1 from OnDropEx means not handled, so the drop falls back to OnDrop. If
        // nothing was wanted, the drop is reported to the owner as a leave.
        if (done != (DROPEFFECT)-1) {
            *effect = done;
        } else if (wanted != DROPEFFECT_NONE) {
            *effect = m_owner->OnDrop(wnd, &m_data, wanted, client) ? wanted : DROPEFFECT_NONE;
        } else {
            m_owner->OnDragLeave(wnd);
        }
        m_data.Release();
        return S_OK;
    }

    static POINT ToClient(CWnd* wnd, POINTL pt)
    {
        POINT p = {pt.x, pt.y};
        ::ScreenToClient(wnd->m_hWnd, &p);
        return p;
    }

    DROPEFFECT Ask(DWORD keyState, POINTL pt, DWORD allowed, bool enter)
    {
        CWnd* wnd = m_owner->GetWindow();
        if (!wnd) return DROPEFFECT_NONE;
        POINT client = ToClient(wnd, pt);
        DROPEFFECT e = m_owner->OnDragScroll(wnd, keyState, client);
        // An answer with the scroll bit is the effect as it stands.
        if (e & DROPEFFECT_SCROLL) return e;
        e = enter ? m_owner->OnDragEnter(wnd, &m_data, keyState, client)
                  : m_owner->OnDragOver(wnd, &m_data, keyState, client);
        return AfxFilterDropEffect(e, allowed);
    }

    COleDropTarget* m_owner;
    COleDataObject m_data;
    LONG m_refs = 1;
};

COleDropTarget::COleDropTarget() : m_pImpl(new Impl(this)) {}

IDropTarget* COleDropTarget::GetDropTargetInterface() { return m_pImpl; }

COleDropTarget::~COleDropTarget()
{
    // Revoking first ensures the system holds no registration of the inner object once it is
    // deleted.
    Revoke();
    delete m_pImpl;
}

HRESULT COleDropTarget::Register(CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd) return E_INVALIDARG;
    // Any earlier registration is dropped first. The window is remembered only when registration
    // succeeds.
    Revoke();
    HRESULT hr = ::RegisterDragDrop(wnd->m_hWnd, m_pImpl);
    if (SUCCEEDED(hr)) m_pWnd = wnd;
    return hr;
}

void COleDropTarget::Revoke()
{
    // RevokeDragDrop is called only while the window still has a handle.
    if (m_pWnd && m_pWnd->m_hWnd) ::RevokeDragDrop(m_pWnd->m_hWnd);
    m_pWnd = nullptr;
}

// The defaults refuse every drop. A result of -1 from OnDropEx defers to OnDrop.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, POINT) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, POINT) { return (DROPEFFECT)-1; }
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, POINT) { return DROPEFFECT_NONE; }
