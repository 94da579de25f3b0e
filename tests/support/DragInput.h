// Real mouse input and hand-made drag data for the drag-and-drop tests.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>
#include <cstring>
#include <utility>
#include <vector>
#include "TestSupport.h"

namespace plenqtest {

// Moves the pointer to a screen point with SendInput, with extra flags (a button going down
// or up there).
inline void SendMouseAt(POINT screen, DWORD flags = 0)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (LONG)((screen.x * 65535LL) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = (LONG)((screen.y * 65535LL) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &in, sizeof in);
}

// Drag data of the customisable toolbars written byte by byte, as any program could.
struct ArchiveBytes
{
    std::vector<BYTE> v;
    ArchiveBytes& b(BYTE x) { v.push_back(x); return *this; }
    ArchiveBytes& w(WORD x) { b((BYTE)x); return b((BYTE)(x >> 8)); }
    ArchiveBytes& i(int x) { w((WORD)x); return w((WORD)((DWORD)x >> 16)); }
    ArchiveBytes& raw(const char* s) { v.insert(v.end(), s, s + strlen(s)); return *this; }
    ArchiveBytes& str(const char* s) { b((BYTE)strlen(s)); return raw(s); }
    // The tag of a class written for the first time.
    ArchiveBytes& cls(const char* name, WORD schema = 0) { w(0xFFFF).w(schema).w((WORD)strlen(name)); return raw(name); }
    // A drag item's fields before its record: kind, bitmap, source index, image, command,
    // state, style, data word, string index.
    ArchiveBytes& head(int command, int sourceIndex = 0, DWORD data = 0x41414141)
    {
        return i(1).i(0).i(sourceIndex).i(3).i(command).b(4).b(0x10).i((int)data).i(-1);
    }
    // A button record's fields.
    ArchiveBytes& record(int command, const char* text = "")
    {
        i(command).i(-1).i(0).i(-1).i(0x10);
        str(text);
        return i(1).i(2).i(3).i(4).i(332).i(0);
    }
    // The bytes as a new movable global block.
    HGLOBAL Global() const
    {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, v.empty() ? 1 : v.size());
        if (h && !v.empty()) {
            memcpy(GlobalLock(h), v.data(), v.size());
            GlobalUnlock(h);
        }
        return h;
    }
};

// Drag data that offers blocks in given formats, the way any program can, and is its own
// drop source (the left button's release drops).
class CraftedData : public IDataObject, public IDropSource
{
public:
    std::vector<std::pair<CLIPFORMAT, std::vector<BYTE>>> blocks;

    void Add(CLIPFORMAT format, const std::vector<BYTE>& bytes) { blocks.push_back({format, bytes}); }
    void AddText(CLIPFORMAT format, const char* text) { Add(format, std::vector<BYTE>(text, text + strlen(text) + 1)); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDataObject) *out = static_cast<IDataObject*>(this);
        else if (iid == IID_IDropSource) *out = static_cast<IDropSource*>(this);
        else return E_NOINTERFACE;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetData(FORMATETC* fe, STGMEDIUM* m) override
    {
        for (auto& b : blocks) {
            if (b.first != fe->cfFormat || !(fe->tymed & TYMED_HGLOBAL)) continue;
            ArchiveBytes bytes;
            bytes.v = b.second;
            m->tymed = TYMED_HGLOBAL;
            m->hGlobal = bytes.Global();
            m->pUnkForRelease = nullptr;
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* fe) override
    {
        for (auto& b : blocks)
            if (b.first == fe->cfFormat && (fe->tymed & TYMED_HGLOBAL)) return S_OK;
        return DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** out) override
    {
        std::vector<FORMATETC> f;
        for (auto& b : blocks) f.push_back(FORMATETC{b.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return SHCreateStdEnumFmtEtc((UINT)f.size(), f.data(), out);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Drags the data with real mouse input through the system's DoDragDrop, from the middle of a
// window of this process (the source) to a screen point, and drops it there. The effect of
// the drop, DROPEFFECT_NONE when nothing took it.
inline DWORD DragTo(CraftedData& data, DWORD allowed, HWND source, POINT target)
{
    struct Path
    {
        POINT from, to;
        static DWORD WINAPI MoveAndRelease(void* param)
        {
            const Path* p = (const Path*)param;
            Sleep(300);
            for (int i = 1; i <= 10; ++i) {
                SendMouseAt(POINT{p->from.x + (p->to.x - p->from.x) * i / 10, p->from.y + (p->to.y - p->from.y) * i / 10}, 0);
                Sleep(80);
            }
            Sleep(300);
            SendMouseAt(p->to, MOUSEEVENTF_LEFTUP);
            return 0;
        }
    };
    RECT r;
    GetWindowRect(source, &r);
    POINT from = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMouseAt(from, 0);
    PumpMessages(100);
    SendMouseAt(from, MOUSEEVENTF_LEFTDOWN);
    WaitFor([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 3000);
    PumpMessages(100);
    Path path = {from, target};
    HANDLE thread = CreateThread(nullptr, 0, Path::MoveAndRelease, &path, 0, nullptr);
    DWORD effect = 0xFFFF;
    HRESULT hr = DoDragDrop(&data, &data, allowed, &effect);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    PumpMessages(300);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// A small topmost window of this process near the bottom left of the screen, where drags start.
inline HWND CreateDragSourceWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CraftedDragSource";
    RegisterClassA(&wc);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    return CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, cy - 80, 60, 60, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

}  // namespace plenqtest
