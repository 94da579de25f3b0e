// A modal dialog that runs a test's script inside its modal loop once it is up. The script
// ends the dialog; without one the dialog is cancelled.
#pragma once
#include "platform/Afx.h"
#include <functional>
#include <utility>

namespace plenqtest {

// Posted to a dialog to run its script.
const UINT WM_TEST_SCRIPT = WM_APP + 77;

template <class Dialog>
class Scripted : public Dialog
{
public:
    template <class... Args>
    explicit Scripted(Args&&... args) : Dialog(std::forward<Args>(args)...)
    {
    }
    std::function<void(Scripted&)> script;

    BOOL OnInitDialog() override
    {
        BOOL r = Dialog::OnInitDialog();
        ::PostMessageA(this->m_hWnd, WM_TEST_SCRIPT, 0, 0);
        return r;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_SCRIPT) {
            if (script) script(*this);
            else this->EndDialog(IDCANCEL);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
    HWND Item(int id) const { return ::GetDlgItem(this->m_hWnd, id); }
    void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }
    bool Open() const { return this->m_hWnd && ::IsWindow(this->m_hWnd) && ::IsWindowVisible(this->m_hWnd); }
};

}  // namespace plenqtest
