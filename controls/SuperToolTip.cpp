/*
 * Gives every CSuperToolTip one fixed look and registers its HTML tips. Create applies the style
 * once. FormatTip and AddTool apply it again on every call and then set the text width, so a call
 * always restores the standard style, even when it then registers nothing. The tool record carries
 * the tip's colours and behaviour, with the direction fixed at 0.
 */
#include "controls/SuperToolTip.h"

BOOL CSuperToolTip::Create(CWnd* owner, BOOL balloon)
{
    if (!CHtmlToolTip::Create(owner, balloon)) return FALSE;
    ApplySuperStyle();
    return TRUE;
}

void CSuperToolTip::ApplySuperStyle()
{
    SetSize(2, 6);
    SetSize(3, 4);
    SetSize(0, 2);
    SetSize(1, 2);
    SetSize(4, 0);
    SetSize(5, 0);
    SetBorder(RGB(118, 118, 118), 1, 1);
    SetShadow(5, 5, 20, TRUE, 3, 3);
    SetNotify(TRUE);
    // Super tools always bring their own colours.
    SetColorBk(255);
    SetTextWidth(412);
    SetDelayTime(DelayAutoPop, 60000);
    BOOL fade = FALSE;
    // If the system setting cannot be read, fading counts as off, so the fade-out time is 0.
    if (!::SystemParametersInfoA(SPI_GETTOOLTIPFADE, 0, &fade, 0)) fade = FALSE;
    SetDelayTime(DelayFadeOut, fade ? 80 : 0);
}

int CSuperToolTip::TipWidth(const CSuperTipInfo& info)
{
    // Width 0 with a body picture gives 412 + 100 = 512.
    int width = info.width ? info.width : 412;
    if (info.bodyBitmap) width += 100;
    return width;
}

TooltipToolInfo CSuperToolTip::SuperToolRecord(const CSuperTipInfo& info, const CString& html)
{
    TooltipToolInfo tool;
    tool.id = info.id;
    tool.behaviour = info.behaviour;
    tool.key = info.key;
    tool.keyParam = info.keyParam;
    tool.direction = 0;
    tool.effect = 9;
    tool.colour1 = info.colour1;
    tool.colour2 = info.colour2;
    tool.colour3 = info.colour3;
    tool.granularity = 0;
    // The mask marks which fields of the record the tip takes from it.
    tool.mask = TipMaskEffect | TipMaskColours | TipMaskDirection | TipMaskBehaviour;
    tool.belowWindow = TRUE;
    tool.tabStripTool = info.tabStripTool;
    tool.text = html;
    return tool;
}

CString CSuperToolTip::FormatTip(const CSuperTipInfo& info)
{
    ApplySuperStyle();
    SetTextWidth(TipWidth(info));
    // The style and width are already changed even when this check returns an empty string.
    if (!info.toolWnd || !::IsWindow(info.toolWnd->GetSafeHwnd()) || info.body.IsEmpty()) return CString();
    CString html = BuildSuperTipHtml(info);
    CHtmlToolTip::AddTool(info.toolWnd, SuperToolRecord(info, html));
    return html;
}

CString CSuperToolTip::AddTool(const CSuperTipInfo& info, CWnd* toolBar)
{
    ApplySuperStyle();
    // The template is kept even when the checks below register nothing.
    m_superTemplate = info;
    SetTextWidth(TipWidth(info));
    if (!info.toolWnd || !::IsWindow(info.toolWnd->GetSafeHwnd()) || info.body.IsEmpty()) return CString();
    if (!toolBar || !::IsWindow(toolBar->GetSafeHwnd())) return CString();
    CString html = BuildSuperTipHtml(info);
    // The record is stored before AddToolBar runs.
    m_toolBarTemplate = SuperToolRecord(info, html);
    AddToolBar(toolBar);
    return html;
}
