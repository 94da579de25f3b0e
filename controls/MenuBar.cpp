#include "controls/MenuBar.h"
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "platform/Gdi.h"
#include <cstring>
#include <vector>

namespace {
// Every menu bar shows its texts in the system's menu font.
CFont g_menuFont;
}  // namespace

BEGIN_MESSAGE_MAP(CMenuBar, CToolBar)
    ON_WM_CREATE()
    ON_UPDATE_COMMAND_UI_RANGE(0, 256, OnUpdateMenuButton)
END_MESSAGE_MAP()

int CMenuBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CToolBar::OnCreate(cs) == -1) return -1;
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        g_menuFont.DeleteObject();
        if (g_menuFont.CreateFontIndirect(&ncm.lfMenuFont)) SetFont((HFONT)g_menuFont.m_hObject);
    }
    return 0;
}

BOOL CMenuBar::LoadMenu(UINT id)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    if (!menu) return FALSE;
    BuildButtons(menu);
    return TRUE;
}

HMENU CMenuBar::BuildButtons(HMENU menu)
{
    HMENU old = m_hMenu;
    m_hMenu = menu;
    if (!m_hWnd) return old;
    for (int n = GetCount(); n > 0; --n) SendMessage(TB_DELETEBUTTON, 0);
    SendMessage(TB_SETIMAGELIST, 0, 0);
    DWORD oldStyle = GetStyle();
    ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);

    int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        CString text;
        char value[64] = "";
        CString key;
        key.Format("X%d", i);
        if (theApp.m_bLangLoaded && GetLangValue("MenuMain", key, nullptr, value, 63) > 0) {
            text = value;
        } else {
            char own[256] = "";
            ::GetMenuStringA(menu, (UINT)i, own, sizeof own, MF_BYPOSITION);
            text = own;
        }
        // Entries with the same text share one string of the toolbar.
        int index = -1;
        for (int s = 0; s < m_buttonTexts.GetSize(); ++s)
            if (m_buttonTexts[s] == text) {
                index = s;
                break;
            }
        if (index < 0) {
            // TB_ADDSTRING takes a list ending with an empty string.
            std::vector<char> list((size_t)text.GetLength() + 2, '\0');
            memcpy(list.data(), (const char*)text, (size_t)text.GetLength());
            index = (int)SendMessage(TB_ADDSTRINGA, 0, (LPARAM)list.data());
            if (index >= 0) m_buttonTexts.SetAtGrow(index, text);
        }
        TBBUTTON b = {};
        b.iBitmap = I_IMAGENONE;
        b.idCommand = i;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = BTNS_AUTOSIZE;
        b.iString = index;
        SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b);
    }
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)oldStyle);
    if (menu) {
        SendMessage(TB_AUTOSIZE);
        m_nButtonCount = count;
    }
    return old;
}

void CMenuBar::OnUpdateMenuButton(CCmdUI* ui)
{
    ui->Enable((int)ui->m_nID < m_nButtonCount);
}
