// Test helpers of the address input: the address and search boxes as real extended combo
// boxes, and entries of SearchEngine.ini.
#pragma once
#include "address/AddressInput.h"
#include "TestSupport.h"
#include <commctrl.h>
#include <string>

namespace plenqtest {

inline void WriteEngine(const std::string& ini, int i, const char* name, const char* templ, const char* check = nullptr,
                 const char* icon = nullptr)
{
    std::string n = std::to_string(i);
    if (name) IniWrite(ini, "SearchEngine", "N" + n, name);
    if (templ) IniWrite(ini, "SearchEngine", "S" + n, templ);
    if (check) IniWrite(ini, "SearchEngine", "C" + n, check);
    if (icon) IniWrite(ini, "SearchEngine", "I" + n, icon);
}

// The address box and the search box as real extended combo boxes in a hidden window.
class Boxes
{
public:
    Boxes()
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_USEREX_CLASSES};
        InitCommonControlsEx(&icc);
        m_parent = CreateWindowExA(0, "STATIC", "boxes", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr, nullptr, nullptr);
        m_address = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                    0, 0, 500, 250, m_parent, (HMENU)59393, nullptr, nullptr);
        m_search = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                   0, 30, 200, 250, m_parent, (HMENU)59395, nullptr, nullptr);
        link.Attach(m_address, m_search);
        // Every address gets its length as its icon index, so the tests can see which
        // address an icon was asked for.
        link.SetSiteIconLookup([](const CString& url, void*) { return url.GetLength(); }, nullptr);
    }
    ~Boxes() { DestroyWindow(m_parent); }

    HWND Address() const { return m_address; }
    HWND Search() const { return m_search; }
    std::string Items() const
    {
        std::string all;
        for (int i = 0; i < link.GetCount(); ++i) {
            CString text;
            link.GetItemText(i, text, 4096);
            all += (i ? "|" : "") + text.str();
        }
        return all;
    }
    int ItemImage(int index) const
    {
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_IMAGE;
        item.iItem = index;
        SendMessageA(m_address, CBEM_GETITEMA, 0, (LPARAM)&item);
        return item.iImage;
    }
    std::string SearchText() const { return WindowText((HWND)SendMessageA(m_search, CBEM_GETEDITCONTROL, 0, 0)); }

    CAddressBoxLink link;

private:
    HWND m_parent = nullptr, m_address = nullptr, m_search = nullptr;
};

}  // namespace plenqtest
