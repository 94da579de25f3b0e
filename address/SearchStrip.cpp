/*
 * Builds and runs the search toolbar that sits inside the address bar. Create makes the toolbar
 * window; LoadImages then fills one image list with three strip pictures, one picture per engine
 * that has an icon, and two drawn check pictures. SetupButtons reads the indices LoadImages
 * recorded, so it must run after LoadImages whenever the engines change. Place sets the strip's
 * size and lays the search box over slot 0, and UpdateCheckButtons lets a command target's update
 * handlers set the two check buttons.
 */
#include "address/SearchStrip.h"
#include <algorithm>
#include <iterator>
#include <commctrl.h>
#include "address/Search.h"
#include "address/SearchEngineList.h"
#include "common/FrameSeam.h"
#include "res/search_res.h"
#include "res/pagecmds_res.h"

namespace {

// The strip's own pictures in the skin's 16 x 16 tool bitmap.
const int kToolImageSearch = 12;
const int kToolImageHighlight = 8;
const int kToolImageFind = 9;
// Their places in the strip's image list.
const int kImageSearch = 0;
// These places must follow the order of toolImages in LoadImages, because both of its branches put
// the three pictures at 0, 1 and 2 in that order.
const int kImageHighlight = 1;
const int kImageFind = 2;
// Pixels of this colour turn transparent when a bitmap is added with ImageList_AddMasked.
const COLORREF kMask = RGB(255, 0, 255);

TBBUTTON Separator(int width)
{
    TBBUTTON b = {};
    // For a BTNS_SEP button the toolbar reads iBitmap as the separator's width in pixels.
    b.iBitmap = width;
    b.fsStyle = BTNS_SEP;
    return b;
}

TBBUTTON Button(UINT id, int image, BYTE style = BTNS_BUTTON)
{
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = (int)id;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = style;
    return b;
}

// A picture of a check button: a short text on the mask colour, underlined for the whole word.
int AddTextPicture(HIMAGELIST images, const char* text, bool underline)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen and not with the memory DC, which starts with
    // a 1 x 1 monochrome bitmap.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    int added = -1;
    if (dc && bitmap) {
        HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
        RECT r = {0, 0, 16, 16};
        HBRUSH mask = ::CreateSolidBrush(kMask);
        ::FillRect(dc, &r, mask);
        ::DeleteObject(mask);
        HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (underline) {
            // A one-pixel line at row 13, from x 2 to 13, below the text.
            RECT line = {2, 13, 14, 14};
            ::FillRect(dc, &line, (HBRUSH)::GetStockObject(BLACK_BRUSH));
        }
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldBitmap);
        // The image list keeps its own copy of the bitmap, so the bitmap is freed below; -1 here
        // makes SetupButtons show the button without a picture.
        added = ImageList_AddMasked(images, bitmap, kMask);
    }
    if (bitmap) ::DeleteObject(bitmap);
    if (dc) ::DeleteDC(dc);
    return added;
}

// The command state of a check button of the strip.
class CStripCheckUI : public CCmdUI
{
public:
    explicit CStripCheckUI(HWND strip) : m_strip(strip) {}
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        ::SendMessageA(m_strip, TB_ENABLEBUTTON, m_nID, MAKELONG(on ? TRUE : FALSE, 0));
    }
    void SetCheck(int check) override
    {
        // A check of 2 counts as unchecked, and TB_CHECKBUTTON is sent only when the state really
        // changes.
        BOOL checked = ::SendMessageA(m_strip, TB_ISBUTTONCHECKED, m_nID, 0) != 0;
        if (checked != (check == 1)) ::SendMessageA(m_strip, TB_CHECKBUTTON, m_nID, MAKELONG(check == 1, 0));
    }

private:
    HWND m_strip;
};

}  // namespace

CSearchStrip::~CSearchStrip()
{
    // The toolbar goes before the image list it draws with, so it never paints with a destroyed
    // list.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    if (m_images) ImageList_Destroy(m_images);
}

BOOL CSearchStrip::Create(HWND bar, HWND notify)
{
    // Fails when there is no bar or when the strip already has a live window.
    if (!bar || GetSafeHwnd()) return FALSE;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    // CCS_NORESIZE and CCS_NOPARENTALIGN keep the toolbar from stretching itself over the bar, so
    // only Place sets its size and position.
    m_hWnd = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                   CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                               0, 0, 0, 0, bar, (HMENU)(UINT_PTR)kId, nullptr, nullptr);
    if (!m_hWnd) return FALSE;
    ::SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(m_hWnd, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // Notifications go to notify instead of to the bar that is the toolbar's parent window.
    if (notify) ::SendMessageA(m_hWnd, TB_SETPARENT, (WPARAM)notify, 0);
    return TRUE;
}

void CSearchStrip::LoadImages(IFrameSeam& frame, const CString& programFolder, const CSearchEngineList& engines)
{
    // Each call rebuilds every picture, and the per-engine indices start over with it.
    if (m_images) ImageList_Destroy(m_images);
    m_engineImages.clear();
    m_images = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 3, 4);
    if (!m_images) return;
    // The three pictures of the strip, cut from the tool bitmap (blank when it is missing).
    HIMAGELIST tools = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 16, 1);
    if (HBITMAP bitmap = tools ? frame.LoadSkinBitmap("MainTool16.bmp") : nullptr) {
        ImageList_AddMasked(tools, bitmap, kMask);
        ::DeleteObject(bitmap);
    }
    const int toolImages[] = {kToolImageSearch, kToolImageHighlight, kToolImageFind};
    // The highest picture needed is 12, so the tool bitmap must hold at least 13 pictures for the
    // fast path.
    const int lastToolImage = *std::max_element(std::begin(toolImages), std::end(toolImages));
    if (tools && ImageList_GetImageCount(tools) > lastToolImage) {
        // The three go to the front of the tool list, which becomes the strip's: copying within
        // one list makes no icon of each picture, which costs the start much more.
        ImageList_Destroy(m_images);
        m_images = tools;
        tools = nullptr;
        for (int k = 0; k < 3; ++k) ImageList_Copy(m_images, k, m_images, toolImages[k], ILCF_MOVE);
        // Cutting the list to three drops the rest of the tool bitmap, so the engine pictures
        // start at index 3.
        ImageList_SetImageCount(m_images, 3);
    } else {
        for (int image : toolImages) {
            HICON icon = tools ? ImageList_GetIcon(tools, image, ILD_NORMAL) : nullptr;
            // When the icon is missing or cannot be added, a blank bitmap takes its place so later
            // pictures keep their indices.
            if (!icon || ImageList_AddIcon(m_images, icon) < 0) {
                // A blank picture keeps the places of the others.
                HDC screen = ::GetDC(nullptr);
                HBITMAP blank = ::CreateCompatibleBitmap(screen, 16, 16);
                ::ReleaseDC(nullptr, screen);
                ImageList_Add(m_images, blank, nullptr);
                ::DeleteObject(blank);
            }
            if (icon) ::DestroyIcon(icon);
        }
    }
    // When the tool list was adopted above, tools is already null here and the strip's list is not
    // destroyed.
    if (tools) ImageList_Destroy(tools);

    // The lock is held across GetCount and every GetAt, so the engines cannot change between the
    // two calls.
    engines.Lock();
    for (int i = 0; i < engines.GetCount(); ++i) {
        SearchEngineEntry entry;
        if (!engines.GetAt(i, entry) || entry.strIcon.IsEmpty()) continue;
        // A path beginning ".\" is read from the program folder: ".\icons\a.ico" with folder
        // "C:\app\" becomes "C:\app\icons\a.ico".
        CString file = entry.strIcon.Left(2) == ".\\" ? programFolder + entry.strIcon.Mid(2) : entry.strIcon;
        HICON icon = (HICON)::LoadImageA(nullptr, file, IMAGE_ICON, 16, 16, LR_LOADFROMFILE);
        int added = icon ? ImageList_AddIcon(m_images, icon) : -1;
        if (icon) ::DestroyIcon(icon);
        // An index is pushed for each engine with an icon path, even one that fails to load, so
        // entry k matches FindIconEngine(k) in SetupButtons.
        m_engineImages.push_back(added >= 0 ? added : kImageSearch);
    }
    engines.Unlock();
    // The check pictures come after every engine picture, so their indices depend on how many
    // engine icons were added.
    m_matchCaseImage = AddTextPicture(m_images, "Aa", false);
    m_matchWholeImage = AddTextPicture(m_images, "ab", true);
    if (GetSafeHwnd()) ::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, (LPARAM)m_images);
}

void CSearchStrip::SetupButtons(const CSearchEngineList& engines)
{
    if (!GetSafeHwnd()) return;
    // The toolbar deletes button 0 once for each button, which empties it whatever the count.
    for (int n = GetCount(); n > 0; --n) ::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> slots;
    slots.push_back(Separator(kSearchBoxWidth));
    slots.push_back(Button(SearchCommand::kSearch, kImageSearch, BTNS_BUTTON | BTNS_DROPDOWN));
    slots.push_back(Separator(6));
    int shown = 0;
    for (int k = 0; k < SearchCommand::kMaxEngines; ++k) {
        int engine = engines.FindIconEngine(k);
        if (engine < 0) break;
        int image = k < (int)m_engineImages.size() ? m_engineImages[(size_t)k] : kImageSearch;
        // The command is built from the engine's index in the list, not from k. For engines [A
        // with icon, B without, C with icon] the buttons get ID_ENGINE_FIRST + 0 and
        // ID_ENGINE_FIRST + 2, in slots 3 and 4.
        slots.push_back(Button(ID_ENGINE_FIRST + (UINT)engine, image));
        ++shown;
    }
    // The separator after the engine buttons is added only when at least one engine button is
    // shown.
    if (shown > 0) slots.push_back(Separator(6));
    slots.push_back(Button(ID_HIGHLIGHT, kImageHighlight));
    slots.push_back(Button(ID_FIND_IN_PAGE, kImageFind));
    slots.push_back(Button(ID_MATCH_CASE, m_matchCaseImage >= 0 ? m_matchCaseImage : I_IMAGENONE, BTNS_CHECK));
    slots.push_back(Button(ID_MATCH_WHOLE, m_matchWholeImage >= 0 ? m_matchWholeImage : I_IMAGENONE, BTNS_CHECK));
    ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, (WPARAM)slots.size(), (LPARAM)slots.data());
    ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
}

int CSearchStrip::GetCount() const
{
    return GetSafeHwnd() ? (int)::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0) : 0;
}

int CSearchStrip::GetSlotWidth(int slot) const
{
    if (slot < 0 || slot >= GetCount()) return 0;
    RECT r = {};
    if (!::SendMessageA(m_hWnd, TB_GETITEMRECT, (WPARAM)slot, (LPARAM)&r)) return 0;
    return r.right - r.left;
}

int CSearchStrip::GetWidth() const
{
    int count = GetCount();
    if (count <= 0) return 0;
    RECT r = {};
    if (!::SendMessageA(m_hWnd, TB_GETITEMRECT, (WPARAM)(count - 1), (LPARAM)&r)) return 0;
    // The slots start at 0, so the right edge of the last slot is the width of the whole strip.
    return r.right;
}

int CSearchStrip::HitTest(POINT client) const
{
    if (!GetSafeHwnd()) return -1;
    return (int)::SendMessageA(m_hWnd, TB_HITTEST, 0, (LPARAM)&client);
}

UINT CSearchStrip::GetSlotCommand(int slot) const
{
    if (slot < 0 || slot >= GetCount()) return 0;
    TBBUTTON b = {};
    if (!::SendMessageA(m_hWnd, TB_GETBUTTON, (WPARAM)slot, (LPARAM)&b)) return 0;
    // Separators and failed reads give 0, so a caller can treat 0 as "no command".
    return (b.fsStyle & BTNS_SEP) ? 0 : (UINT)b.idCommand;
}

void CSearchStrip::UpdateCheckButtons(CCmdTarget* target)
{
    if (!GetSafeHwnd() || !target) return;
    CStripCheckUI ui(m_hWnd);
    for (UINT id : {(UINT)ID_MATCH_CASE, (UINT)ID_MATCH_WHOLE}) {
        // A check button that is not in the strip is skipped.
        if (::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, id, 0) < 0) continue;
        ui.m_nID = id;
        // With FALSE, a button whose command has no update handler is left as it is.
        ui.DoUpdate(target, FALSE);
    }
}

void CSearchStrip::Place(int x, int height, HWND searchBox)
{
    if (!GetSafeHwnd()) return;
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, x, 0, GetWidth(), height, SWP_NOACTIVATE);
    if (!searchBox || !::IsWindow(searchBox)) return;
    RECT slot = {};
    ::SendMessageA(m_hWnd, TB_GETITEMRECT, 0, (LPARAM)&slot);
    ::SetWindowPos(searchBox, HWND_TOP, x + slot.left + 2, 4, slot.right - slot.left - 4, 250,
                   SWP_NOACTIVATE | SWP_NOCOPYBITS);
    // The box is shown only when hidden, so a visible box is not sent another show message.
    if (!::IsWindowVisible(searchBox)) ::ShowWindow(searchBox, SW_SHOWNOACTIVATE);
}
