// OLE drag and drop: data offered by a drag source, data seen by a drop target, and a drop
// target registered for a window that turns the system's calls into virtual handlers.
// All of it needs OLE initialised on the thread (AfxOleInit).
#pragma once
#include <windows.h>
#include <ole2.h>
#include "Wnd.h"

typedef DWORD DROPEFFECT;

// What a drop target sees of the dragged data.
class COleDataObject
{
public:
    COleDataObject() {}
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    void Attach(IDataObject* data, BOOL autoRelease = TRUE);
    IDataObject* Detach();
    void Release();
    IDataObject* GetIDataObject() const { return m_pData; }

    // Whether the data is offered in the format as a global block.
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // A copy of the data in the format as a new movable global block that the caller frees;
    // null when it is not offered or cannot be copied.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const;

    // Calls read(bytes, size) on a copy of the data in the format, the whole block and no more;
    // FALSE (read not called) when the format is not offered.
    template <class Read>
    BOOL ReadGlobalData(CLIPFORMAT format, Read read) const
    {
        HGLOBAL block = GetGlobalData(format);
        const void* bytes = block ? ::GlobalLock(block) : nullptr;
        if (bytes) {
            read(bytes, ::GlobalSize(block));
            ::GlobalUnlock(block);
        }
        if (block) ::GlobalFree(block);
        return bytes != nullptr;
    }

private:
    IDataObject* m_pData = nullptr;
    BOOL m_bAutoRelease = TRUE;
};

// Data offered by a drag started here.
class COleDataSource
{
public:
    COleDataSource();
    ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers the block in the format; the data source owns it from then on.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    void Empty();

    // Runs the drag with the allowed effects. With a start rectangle (screen coordinates)
    // the drag begins only once the pointer leaves it; releasing the left button inside it
    // ends without a drag. The effect of the drop, or DROPEFFECT_NONE.
    DROPEFFECT DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          const RECT* startRect = nullptr);

    IDataObject* GetDataObject();

    class Impl;

private:
    Impl* m_pImpl;
};

// The drop target of one window. The handlers are asked as the class library asks them:
// OnDragScroll first (an answer with DROPEFFECT_SCROLL is the effect as it stands and skips
// the others), then OnDragEnter/OnDragOver, whose effect is narrowed to what the source allows
// (a copy falls back to a move, then a link). A drop asks OnDragOver once more, then OnDropEx, and when
// that answers -1 OnDrop with the narrowed effect (OnDragLeave when that effect is none).
class COleDropTarget
{
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // RegisterDragDrop for the window; the result of the call (S_OK when registered).
    HRESULT Register(CWnd* wnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }
    // The system's interface of this target (not referenced for the caller).
    IDropTarget* GetDropTargetInterface();

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, POINT point);
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, DROPEFFECT allowed,
                                POINT point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, POINT point);

    class Impl;

private:
    Impl* m_pImpl;
    CWnd* m_pWnd = nullptr;
};

// Narrows a wanted effect to the allowed ones: kept when allowed, else a move, else a link,
// else none; the scroll bit is kept.
DROPEFFECT AfxFilterDropEffect(DROPEFFECT wanted, DROPEFFECT allowed);
