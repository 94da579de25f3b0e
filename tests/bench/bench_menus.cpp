// Menus benchmark, in-process: the chevron's copy and release of a folder menu of 10,000
// owner-drawn favorites beside a bare copy with GetMenuItemInfo/AppendMenu, and measuring
// 10,000 owner-drawn items beside bare GetTextExtentPoint32 calls in the menu font. Each
// figure is the best of five runs; goal: at most 3 times each baseline.
#include <winsock2.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "controls/ChevBar.h"
#include "controls/OwnerDrawMenu.h"
#include "TestSupport.h"

namespace {

const int kItems = 10000;
const int kRuns = 5;

template <class Fn>
double Best(Fn fn)
{
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        double start = plenqtest::NowMs();
        fn();
        double ms = plenqtest::NowMs() - start;
        if (ms < best) best = ms;
    }
    return best;
}

// A folder menu as the favorites build it: records with a text, a target and a path.
HMENU BuildFavoritesMenu(std::vector<std::string>& texts)
{
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
        auto* item = new COwnerDrawMenuItem;
        char text[64], target[128];
        snprintf(text, sizeof text, "Favorite page number %d", i);
        snprintf(target, sizeof target, "C:\\Favorites\\Folder\\Favorite page number %d.url", i);
        SetOwnerDrawItemText(text, item);
        SetOwnerDrawItemTarget(target, item);
        item->m_strOwner = target;
        item->m_nID = 5120 + i;
        AppendMenuA(menu, MF_OWNERDRAW, 5120 + i, (const char*)item);
        texts.push_back(text);
    }
    return menu;
}

// The bare copy: the item's type, id and data read and appended as they are.
HMENU BareCopy(HMENU source)
{
    HMENU copy = CreatePopupMenu();
    for (int i = 0; i < GetMenuItemCount(source); ++i) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_SUBMENU | MIIM_STATE;
        GetMenuItemInfoA(source, (UINT)i, TRUE, &mii);
        AppendMenuA(copy, MF_OWNERDRAW, mii.wID, (const char*)mii.dwItemData);
    }
    return copy;
}

}  // namespace

int main()
{
    std::vector<std::string> texts;
    HMENU source = BuildFavoritesMenu(texts);

    double bareCopy = Best([&] { DestroyMenu(BareCopy(source)); });
    double chevronCopy = Best([&] {
        HMENU copy = CChevBar::CloneOwnerDrawMenu(source, 2);
        FreeOwnerDrawMenuItems(copy, 0);
        DestroyMenu(copy);
    });

    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HFONT font = CreateFontIndirectA(&ncm.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    double bareMeasure = Best([&] {
        SIZE size;
        for (const std::string& t : texts) GetTextExtentPoint32A(dc, t.c_str(), (int)t.size(), &size);
    });
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);

    std::vector<COwnerDrawMenuItem*> records;
    for (int i = 0; i < GetMenuItemCount(source); ++i) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_DATA;
        GetMenuItemInfoA(source, (UINT)i, TRUE, &mii);
        records.push_back(reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData));
    }
    COwnerDrawMenu painter;
    double measure = Best([&] {
        for (COwnerDrawMenuItem* r : records) {
            MEASUREITEMSTRUCT mis = {};
            mis.CtlType = ODT_MENU;
            mis.itemID = r->m_nID;
            mis.itemData = (ULONG_PTR)r;
            painter.MeasureItem(&mis);
        }
    });

    FreeOwnerDrawMenuItems(source, 0);
    DestroyMenu(source);

    printf("menus: chevron copy and release of %d favorites %.1f ms, bare copy %.1f ms, ratio %.2f (goal <= 3)\n",
           kItems, chevronCopy, bareCopy, chevronCopy / bareCopy);
    printf("menus: MeasureItem of %d items %.1f ms, bare GetTextExtentPoint32 %.1f ms, ratio %.2f (goal <= 3)\n",
           kItems, measure, bareMeasure, measure / bareMeasure);
    return 0;
}
