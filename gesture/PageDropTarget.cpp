/*
 * Stands between OLE and the page control's own drop target. DragEnter and DragOver pass the drag
 * to the control and judge its answer. Right-button drags, when gestures or page dragging are on,
 * are kept from the control and fed to the view as mouse messages. Drop either hands over to the
 * control, when the last DragOver left the page's answer in force, or runs DropAction. DropAction
 * reads the dropped text, link title or file, works out the direction from the press point and
 * whether the drag came from another program, and dispatches through ChooseDropAction. Drop
 * depends on the flags that DragEnter and DragOver leave in the members.
 */
#include "gesture/PageDropTarget.h"
#include "gesture/DragActions.h"
#include "gesture/PageGestures.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "res/resource.h"
#include "view/PlenqExplorerView.h"
#include <shellapi.h>
#include <shlobj.h>
#include "common/Guard.h"

namespace {

// An offer of exactly copy, move and link is narrowed to copy; in Drop, that same offer also marks
// the drag as coming from another program.
const DWORD kOfferedByShell = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
// A drop this long after the last input in the page comes from another program.
const double kOutsideSeconds = 3.0;

UINT FileGroupDescriptorFormat()
{
    // The format is registered once, on the first call, and the ID is reused after that.
    static UINT format = ::RegisterClipboardFormatA("FileGroupDescriptor");
    return format;
}

BOOL Offers(IDataObject* data, CLIPFORMAT format)
{
    FORMATETC fe = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // Only S_OK counts as offered; S_FALSE and any error count as not offered.
    return data && data->QueryGetData(&fe) == S_OK;
}

// Runs read on the bytes of the data in a format, within its block.
template <class Read>
void ReadBlock(IDataObject* data, CLIPFORMAT format, Read read)
{
    FORMATETC fe = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    // ReleaseStgMedium runs whenever GetData succeeded, even when the medium is not an HGLOBAL.
    // GlobalSize can exceed the data written, which is why the readers stop at the first NUL.
    if (!data || FAILED(data->GetData(&fe, &medium))) return;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        SIZE_T size = ::GlobalSize(medium.hGlobal);
        if (const void* p = ::GlobalLock(medium.hGlobal)) {
            read(p, size);
            ::GlobalUnlock(medium.hGlobal);
        }
    }
    ::ReleaseStgMedium(&medium);
}

CPlenqExplorerView* ActiveView(CPageGestures& gestures) { return gestures.Frame().GetActivePageView(); }

// A screen point in the client coordinates of the view's page window (the press point's).
POINT PagePoint(CPlenqExplorerView* view, POINT screen)
{
    HWND page = view->GetPageWindow();
    ::ScreenToClient(page ? page : view->m_hWnd, &screen);
    return screen;
}

}  // namespace

CPageDropTarget::~CPageDropTarget()
{
    // Drops the reference held on the control's target.
    SetControlTarget(nullptr);
}

void CPageDropTarget::SetControlTarget(IDropTarget* target)
{
    // Setting the current target again changes nothing. Otherwise the new target is referenced
    // before the old one is released.
    if (target == m_pControlTarget) return;
    if (target) target->AddRef();
    if (m_pControlTarget) m_pControlTarget->Release();
    m_pControlTarget = target;
}

STDMETHODIMP CPageDropTarget::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only IUnknown and IDropTarget are answered; every other interface gives E_NOINTERFACE.
    if (iid != IID_IUnknown && iid != IID_IDropTarget) return E_NOINTERFACE;
    *out = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CPageDropTarget::AddRef() { return (ULONG)InterlockedIncrement(&m_ref); }

STDMETHODIMP_(ULONG) CPageDropTarget::Release()
{
    LONG n = InterlockedDecrement(&m_ref);
    // The count starts at 1, so the object is deleted when the holder of that first reference, and
    // every later one, has released it.
    if (n == 0) delete this;
    return (ULONG)n;
}

BOOL CPageDropTarget::RightButtonDrag(DWORD keys) const
{
    // The right button counts only when gestures or page dragging is switched on.
    return (keys & MK_RBUTTON) && m_pGestures &&
           (m_pGestures->Frame().FrameOptions().m_bRMouseDrag || m_pGestures->Frame().FrameOptions().m_bRMouseGesture);
}

STDMETHODIMP CPageDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    return Guarded("CPageDropTarget::DragEnter", S_OK, [&]() -> HRESULT {
        // A drag without data is answered with copy and goes no further.
        if (!data) {
            *effect = DROPEFFECT_COPY;
            return S_OK;
        }
        if (*effect == kOfferedByShell) *effect = DROPEFFECT_COPY;
        m_dwKeyState = keys;
        // The control never sees a right-button drag. m_bNoText is kept for DragOver, which gives
        // the same answer: link without text, none with it.
        if (RightButtonDrag(keys)) {
            m_bNoText = !Offers(data, CF_TEXT) && !Offers(data, CF_UNICODETEXT);
            *effect = m_bNoText ? DROPEFFECT_LINK : DROPEFFECT_NONE;
            return S_OK;
        }
        if (m_pControlTarget) return m_pControlTarget->DragEnter(data, keys, pt, effect);
        *effect = DROPEFFECT_NONE;
        return S_OK;
    });
}

STDMETHODIMP CPageDropTarget::DragOver(DWORD keys, POINTL pt, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    Guarded("CPageDropTarget::DragOver", [&] {
        if (*effect == kOfferedByShell) *effect = DROPEFFECT_COPY;
        const DWORD offered = *effect;
        // Effects are bit sets: 1 copy, 2 move, 4 link, so 3 is copy or move and 7 is all. Worked
        // example: with 3 offered and the control answering 1, the first call sees prev 0, so the
        // offer 3 is restored and stored. The next call sees prev 3 and now 1, and the page's
        // answer stands. The page therefore needs at least two DragOver calls to keep its answer.
        if (m_pControlTarget) m_pControlTarget->DragOver(keys, pt, effect);
        // The page keeps its answer only for the pairs of effects it gives to what it takes.
        const DWORD now = *effect, prev = m_dwPrevEffect;
        m_bPageAccepts = (prev == 1 && now == 1) || (prev == 3 && (now == 1 || now == 2)) ||
                         (prev == 7 && (now == 1 || now == 2));
        if (!m_bPageAccepts) *effect = offered;
        m_dwPrevEffect = *effect;
        m_dwKeyState = keys;
        // Mouse moves go to the view in its client coordinates so that a gesture goes on, and the
        // effect then overrides whatever the control answered.
        if (RightButtonDrag(keys)) {
            // Gestures go on during the drag.
            CPageGestures* gestures = m_pGestures;
            if (CPlenqExplorerView* view = gestures ? ActiveView(*gestures) : nullptr) {
                POINT client = {pt.x, pt.y};
                ::ScreenToClient(view->m_hWnd, &client);
                view->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(client.x, client.y));
            }
            *effect = m_bNoText ? DROPEFFECT_LINK : DROPEFFECT_NONE;
        }
    });
    return S_OK;
}

STDMETHODIMP CPageDropTarget::DragLeave()
{
    Guarded("CPageDropTarget::DragLeave", [&] {
        CPageGestures* gestures = m_pGestures;
        // A right-button release is sent only when gestures are on, not page dragging, so that
        // leaving the page ends the gesture at the cursor.
        if ((m_dwKeyState & MK_RBUTTON) && gestures && gestures->Frame().FrameOptions().m_bRMouseGesture) {
            if (CPlenqExplorerView* view = ActiveView(*gestures)) {
                POINT client;
                ::GetCursorPos(&client);
                ::ScreenToClient(view->m_hWnd, &client);
                view->SendMessage(WM_RBUTTONUP, m_dwKeyState, MAKELPARAM(client.x, client.y));
            }
        }
        // The control is always told of the leave, whatever happened above.
        if (m_pControlTarget) m_pControlTarget->DragLeave();
    });
    return S_OK;
}

STDMETHODIMP CPageDropTarget::Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    return Guarded("CPageDropTarget::Drop", S_OK, [&]() -> HRESULT {
        BOOL outside = FALSE;
        // The shell's full offer narrows to copy and marks the drop as outside; DropAction can
        // also set outside from the input time.
        if (*effect == kOfferedByShell) {
            *effect = DROPEFFECT_COPY;
            outside = TRUE;
        }
        // This flag comes from the last DragOver. Without a control target, the drop is answered
        // with none.
        if (m_bPageAccepts) {
            if (m_pControlTarget) return m_pControlTarget->Drop(data, keys, pt, effect);
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        CPageGestures* gestures = m_pGestures;
        // Without a gestures part or data, the drop does nothing and still reports success.
        if (!gestures || !data) return S_OK;
        return DropAction(*gestures, data, pt, effect, outside);
        return S_OK;
    });
}

HRESULT CPageDropTarget::DropAction(CPageGestures& gestures, IDataObject* data, POINTL pt, DWORD* effect,
                                    BOOL outside)
{
    IFrameSeam& frame = gestures.Frame();
    // 1. What was dropped: the first format of these that the data offers decides.
    CString text, title;
    bool found = false;
    IEnumFORMATETC* formats = nullptr;
    // The data's own format order decides. The first of CF_TEXT, FileGroupDescriptor or
    // CF_UNICODETEXT ends the search, and a FileGroupDescriptor still reads CF_TEXT. Each other
    // format is first offered to the frame as a favorite.
    if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &formats)) && formats) {
        FORMATETC fe;
        ULONG fetched = 0;
        while (!found && formats->Next(1, &fe, &fetched) == S_OK && fetched == 1) {
            // The enumerator allocates each target device, and the caller must free it.
            if (fe.ptd) ::CoTaskMemFree(fe.ptd);
            const UINT format = fe.cfFormat;
            if (format == CF_TEXT || format == FileGroupDescriptorFormat()) {
                ReadBlock(data, CF_TEXT, [&](const void* p, SIZE_T size) { text = TextFromAnsiBlock(p, size); });
                found = true;
            } else if (format == CF_UNICODETEXT) {
                ReadBlock(data, CF_UNICODETEXT,
                          [&](const void* p, SIZE_T size) { text = TextFromUnicodeBlock(p, size); });
                found = true;
            } else if (frame.OpenDroppedFavorite(data, format)) {
                // A favorites-bar button or a favorites-menu item opened.
                formats->Release();
                return S_OK;
            }
        }
        formats->Release();
    }

    // 2. A dropped link's title from its shortcut's name.
    if (found && *effect == DROPEFFECT_LINK && Offers(data, (CLIPFORMAT)FileGroupDescriptorFormat())) {
        ReadBlock(data, (CLIPFORMAT)FileGroupDescriptorFormat(),
                  [&](const void* p, SIZE_T size) { title = TitleFromFileGroupDescriptor(p, size); });
    }

    // 3. Without text a dropped picture file.
    bool image = false;
    // An image is possible only when no text was found. Without CF_HDROP, a status notice is
    // posted and the drop goes on as a text drop.
    if (!found) {
        if (Offers(data, CF_HDROP)) {
            ReadBlock(data, CF_HDROP, [&](const void* p, SIZE_T size) {
                CString name = FirstDroppedFile(p, size);
                image = !name.IsEmpty() && IsImageFileName(name);
            });
        } else {
            CString notice;
            LoadLangString(notice, IDS_DROP_NOT_IMAGE);
            frame.PostStatusText(notice);
        }
    }

    // 4. The direction from the press point, and whether the drag came from another program.
    DragDirection direction = kDirRight;
    CPlenqExplorerView* view = ActiveView(gestures);
    if (view) {
        POINT drop = PagePoint(view, POINT{pt.x, pt.y});
        // Both points are in the page window's client coordinates. For example, a press at (100,
        // 100) and a drop at (40, 110) give (-60, 10), which is left.
        direction = GetDragDirection(drop.x - gestures.m_ptPress.x, drop.y - gestures.m_ptPress.y);
        LARGE_INTEGER frequency = {}, now = {};
        ::QueryPerformanceFrequency(&frequency);
        ::QueryPerformanceCounter(&now);
        // m_inputTime is compared in performance-counter ticks. With a frequency of 10,000,000 and
        // 40,000,000 ticks elapsed, 4 s have passed and the drop counts as outside. A zero
        // frequency skips the test.
        if (frequency.QuadPart != 0 &&
            (double)(now.QuadPart - view->m_inputTime) / (double)frequency.QuadPart > kOutsideSeconds)
            outside = TRUE;
    }

    // 5. The action.
    const int kind = image ? kDragImage : *effect == DROPEFFECT_LINK ? kDragLink : kDragText;
    DropChoice choice = ChooseDropAction(kind, outside, direction, frame.FrameOptions());
    switch (choice.executor) {
    // For a link, the collector is always told link, whatever the effect.
    case kDropCollector: gestures.PassDropToCollector(data, kind == kDragLink ? DROPEFFECT_LINK : *effect); break;
    // E_INVALIDARG goes back to the drag source, so the drop fails there.
    case kDropRefused: return E_INVALIDARG;
    case kDropImageAction: gestures.RunImageDragAction(choice.nValue); break;
    case kDropLinkAction: gestures.RunLinkDragAction(choice.nValue, text, title); break;
    case kDropTextAction: gestures.RunTextDragAction(choice.nValue, text); break;
    // image is set only when no text was found, so the text action here receives an empty text.
    case kDropOutsideImage:
        gestures.PassDropToCollector(data, *effect);
        gestures.RunTextDragAction(choice.nValue, text);
        break;
    default: break;
    }
    return S_OK;
}
