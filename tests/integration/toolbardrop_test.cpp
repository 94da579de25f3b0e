// Another program dragging crafted data onto the running program's favorites bar, with real
// mouse input through the system's OLE drag and drop: button data naming Exit at the
// source index, damaged blocks, classes the bar never makes and a favorites-menu block
// holding an address. None of it has an effect, and the program runs on.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <commctrl.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include "DragInput.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kFavoritesBar = 32953;

typedef ArchiveBytes Bytes;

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
            Bytes bytes;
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

struct Path
{
    POINT from, to;
};

// Once the drag runs: to the target in steps, then the release.
DWORD WINAPI MoveAndRelease(void* param)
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

// Drags the data from a small window of this process to the point; the effect of the drop.
DWORD DragTo(CraftedData& data, DWORD allowed, HWND source, POINT target)
{
    RECT r;
    GetWindowRect(source, &r);
    POINT from = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMouseAt(from, 0);
    PumpMessages(100);
    SendMouseAt(from, MOUSEEVENTF_LEFTDOWN);
    WaitFor([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 3000);
    PumpMessages(100);
    Path path = {from, target};
    HANDLE thread = CreateThread(nullptr, 0, MoveAndRelease, &path, 0, nullptr);
    DWORD effect = 0xFFFF;
    HRESULT hr = DoDragDrop(&data, &data, allowed, &effect);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    PumpMessages(300);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

TEST(ToolbarDrop, CraftedDragDataFromAnotherProgramHasNoEffect)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}}},
                            {"BandBar", {{"band0", "32953"}, {"size0", "900"}, {"style0", "545"}, {"band1", "0"}}}});
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    HWND bar = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (bar = FindDescendant(main, "ToolbarWindow32", kFavoritesBar)) != nullptr; }, 15000));
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(bar) != FALSE; }, 15000));
    PumpMessages(1000);
    RECT barRect;
    GetWindowRect(bar, &barRect);
    ASSERT_GT(barRect.right - barRect.left, 20);
    ASSERT_GT(barRect.bottom - barRect.top, 4);
    POINT target = {barRect.left + 10, (barRect.top + barRect.bottom) / 2};
    ASSERT_EQ(bar, WindowFromPoint(target)) << "the favorites bar is under the drop point";
    const LRESULT buttons = SendMessageA(bar, TB_BUTTONCOUNT, 0, 0);

    // The drag starts over a window of this process, away from the bar.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CraftedDragSource";
    RegisterClassA(&wc);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    HWND source = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, cy - 80, 60, 60,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, source);
    PumpMessages(200);

    const CLIPFORMAT toolbar = (CLIPFORMAT)RegisterClipboardFormatA("CHalvexCustomToolbarFormat");
    const CLIPFORMAT menu = (CLIPFORMAT)RegisterClipboardFormatA("RuRedidadAvedoz");
    const int exitCommand = 57665;
    const struct
    {
        const char* what;
        std::vector<std::pair<CLIPFORMAT, Bytes>> blocks;
        DWORD allowed;
    } rows[] = {
        {"Exit at source index 0 of the favorites bar, move only",
         {{toolbar, Bytes().head(exitCommand, 0, 8).cls("CToolBarButton").record(exitCommand).i(2)}}, DROPEFFECT_MOVE},
        {"Exit at source index 0, copy or move",
         {{toolbar, Bytes().head(exitCommand, 0, 8).w(0).i(2)}}, DROPEFFECT_MOVE | DROPEFFECT_COPY},
        {"a separator", {{toolbar, Bytes().head(0, 0, 8).w(0).i(2)}}, DROPEFFECT_MOVE | DROPEFFECT_COPY},
        {"text longer than the block",
         {{toolbar, Bytes().head(exitCommand, 0, 8).cls("CToolBarButton").i(exitCommand).i(0).i(0).i(0).i(0).b(0xFF).w(0xFFFF).i(0x7FFFFFF0)}},
         DROPEFFECT_MOVE},
        {"a class the bar never makes", {{toolbar, Bytes().head(exitCommand, 0, 8).cls("CMainFrame").record(exitCommand).i(2)}},
         DROPEFFECT_MOVE},
        {"a favorites-menu block holding an address", {{menu, Bytes().i(0x00000008)}}, DROPEFFECT_MOVE},
        {"both formats", {{menu, Bytes().i(0x7FFE0000)}, {toolbar, Bytes().head(exitCommand, 0, 8).w(0).i(2)}}, DROPEFFECT_MOVE},
    };
    for (const auto& r : rows) {
        CraftedData data;
        for (const auto& b : r.blocks) data.blocks.push_back({b.first, b.second.v});
        EXPECT_EQ((DWORD)DROPEFFECT_NONE, DragTo(data, r.allowed, source, target)) << r.what;
        PumpMessages(500);
        ASSERT_TRUE(p.Running()) << r.what;
        EXPECT_TRUE(IsWindow(main)) << r.what;
        EXPECT_EQ(buttons, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0)) << r.what;
    }
    DestroyWindow(source);
    PostMessageA(main, WM_COMMAND, exitCommand, 0);
    EXPECT_NE(-1000, p.Wait(15000));
    OleUninitialize();
}

}  // namespace
