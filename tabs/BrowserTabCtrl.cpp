#include "tabs/BrowserTabCtrl.h"

void CSkinTabCtrl::SetTabFonts(int limit, BOOL italic1, BOOL underline1, int weight, BOOL italic2,
                               BOOL underline2)
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) return;
    LOGFONTA lf = ncm.lfMenuFont;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)(italic1 ? 1 : 0);
    lf.lfUnderline = (BYTE)(underline1 ? 1 : 0);
    CFont font1;
    font1.CreateFontIndirect(&lf);
    lf.lfItalic = (BYTE)(italic2 ? 1 : 0);
    lf.lfUnderline = (BYTE)(underline2 ? 1 : 0);
    CFont font2;
    font2.CreateFontIndirect(&lf);
    // The strip takes its new font before the old ones are deleted.
    CFont& shown = limit > weight ? font1 : font2;
    if (m_hWnd && shown.m_hObject) SendMessage(WM_SETFONT, (WPARAM)shown.m_hObject, TRUE);
    m_font1.DeleteObject();
    m_font1.Attach(font1.Detach());
    m_font2.DeleteObject();
    m_font2.Attach(font2.Detach());
}
