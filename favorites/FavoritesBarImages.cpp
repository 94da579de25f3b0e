// The image lists of the two favorites bars: the shared favorites icons, none while the bars
// are compact (their buttons show no image then, and the bar keeps no room for one). Called
// when the window is created, after a skin change and when the compact switch changes.
#include "frame/MainFrame.h"
#include "common/Options.h"

namespace {

void SetBarImages(CWnd& bar, HIMAGELIST icons)
{
    if (!bar.GetSafeHwnd()) return;
    bar.SendMessage(TB_SETIMAGELIST, 0, g_bCompactFavBar ? 0 : (LPARAM)icons);
}

}  // namespace

void CMainFrame::SetLinksBarImages() { SetBarImages(m_wndLinksBar, m_imgFavIcons.m_hImageList); }

void CMainFrame::SetFavoritesBarImages() { SetBarImages(m_wndFavoritesBar, m_imgFavIcons.m_hImageList); }
