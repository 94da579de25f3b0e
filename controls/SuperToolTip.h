// CSuperToolTip: the program's standard rich tip. It builds the HTML of a CSuperTipInfo (bold
// title with an optional line, an optional picture, the body, a bold footer with an optional
// line and icon) and registers it for a whole window or for every button of a toolbar, in one
// fixed style: grey border, soft shadow, shaded background, long display time.
#pragma once
#include "controls/HtmlToolTip.h"

class CSuperToolTip : public CHtmlToolTip
{
public:
    BOOL Create(CWnd* owner, BOOL balloon = TRUE) override;
    // Margins 6 x 4, corners 2 x 2, no anchor; border RGB(118, 118, 118); shadow (5, 5, 20 %,
    // gradient, 3, 3); notifying the owner; text width 412; auto-pop 60 s; fade-out steps of
    // 80 ms while the system fades its tooltips.
    void ApplySuperStyle();
    // Registers the tip for info.toolWnd (the whole window) and returns its HTML; empty, and
    // nothing registered, when toolWnd is not a window or the body is empty.
    CString FormatTip(const CSuperTipInfo& info);
    // Makes info the template of every button of toolBar: each button's tip has the button's
    // command tip as its body. Returns the template's HTML; empty as FormatTip.
    CString AddTool(const CSuperTipInfo& info, CWnd* toolBar);
    using CHtmlToolTip::AddTool;

    // The tool record of a super tip with the given HTML.
    static TooltipToolInfo SuperToolRecord(const CSuperTipInfo& info, const CString& html);

private:
    // The text width of info: its width (412 when 0), 100 more with a body picture.
    static int TipWidth(const CSuperTipInfo& info);
};
