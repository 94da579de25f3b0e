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

// A copy of bytes as a new movable global block (one byte for none), as drag data carries them.
inline HGLOBAL GlobalCopy(const void* data, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
    if (h && size) {
        memcpy(GlobalLock(h), data, size);
        GlobalUnlock(h);
    }
    return h;
}
// A CF_TEXT block holding text and its terminator.
inline HGLOBAL MakeTextBlock(const char* text) { return GlobalCopy(text, strlen(text) + 1); }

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
    HGLOBAL Global() const { return GlobalCopy(v.data(), v.size()); }
};

// Offers blocks in given formats, the way any program can.
class CraftedData : public IDataObject, public IDropSource
{
public:
    std::vector<std::pair<CLIPFORMAT, std::vector<BYTE>>> blocks;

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
            m->tymed = TYMED_HGLOBAL;
            m->hGlobal = GlobalCopy(b.second.data(), b.second.size());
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
    STDMETHODIMP EnumFormatEtc(DWORD dir, IEnumFORMATETC** out) override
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

struct DragPath
{
    POINT from, to;
};

// Once the drag runs: to the target in steps, then the release.
inline DWORD WINAPI MoveAndRelease(void* param)
{
    const DragPath* p = (const DragPath*)param;
    Sleep(300);
    for (int i = 1; i <= 10; ++i) {
        SendMouseAt(POINT{p->from.x + (p->to.x - p->from.x) * i / 10, p->from.y + (p->to.y - p->from.y) * i / 10}, 0);
        Sleep(80);
    }
    Sleep(300);
    SendMouseAt(p->to, MOUSEEVENTF_LEFTUP);
    return 0;
}

// Drags the data from a small window of this process to the point; the effect of the drop.
inline DWORD DragTo(CraftedData& data, DWORD allowed, HWND source, POINT target)
{
    RECT r;
    GetWindowRect(source, &r);
    POINT from = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMouseAt(from, 0);
    PumpMessages(100);
    SendMouseAt(from, MOUSEEVENTF_LEFTDOWN);
    WaitFor([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 3000);
    PumpMessages(100);
    DragPath path = {from, target};
    HANDLE thread = CreateThread(nullptr, 0, MoveAndRelease, &path, 0, nullptr);
    DWORD effect = 0xFFFF;
    HRESULT hr = DoDragDrop(&data, &data, allowed, &effect);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    PumpMessages(300);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace plenqtest
