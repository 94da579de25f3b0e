// The pure parts of the HTML tooltip: sizes, option defaults, placement, the region's shape,
// fades, the shadow's grey, the tool lookup and the tab strip's button texts.
#include "controls/HtmlToolTip.h"

// Balloon tips get 16-pixel corners, 12-pixel text margins and a 12-wide, 16-high anchor 16 pixels
// from the edge; plain tips get square corners, margins of 3 and 1, and no anchor.
void DefaultTipSizes(BOOL balloon, int sizes[kTipSizeSlots])
{
    sizes[0] = sizes[1] = sizes[5] = sizes[6] = balloon ? 16 : 0;
    sizes[2] = balloon ? 12 : 3;
    sizes[3] = balloon ? 12 : 1;
    sizes[4] = balloon ? 12 : 0;
    sizes[7] = sizes[8] = 0;
}

// Each mask bit guards a group: TipMaskEffect covers effect and granularity together, and
// TipMaskColours covers all three colours, so a tool cannot keep one colour and take the others
// from the defaults.
TooltipToolInfo MergeToolDefaults(const TooltipToolInfo& tool, const TipDefaults& defaults)
{
    TooltipToolInfo t = tool;
    if (!(t.mask & TipMaskStyle)) t.style = defaults.style;
    if (!(t.mask & TipMaskEffect)) {
        t.effect = defaults.effect;
        t.granularity = defaults.granularity;
    }
    if (!(t.mask & TipMaskColours)) {
        t.colour1 = defaults.colour1;
        t.colour2 = defaults.colour2;
        t.colour3 = defaults.colour3;
    }
    if (!(t.mask & TipMaskDirection)) t.direction = defaults.direction;
    if (!(t.mask & TipMaskBehaviour)) t.behaviour = defaults.behaviour;
    if (!(t.mask & TipMaskTransparency)) t.transparency = defaults.transparency;
    return t;
}

namespace {

// Where the anchor sits along an edge when the tip of this size would pass the screen.
UINT ChooseAnchor(UINT low, int pos, int size, int d, int start, int end)
{
    // For the start anchor the tip spans pos - d to pos - d + size; if that passes end, the end
    // anchor is tried, and the centre is used when both overflow. Example: pos 900, size 200, d
    // 16, end 1000 gives 1084 > 1000 and 716 >= start, so TipAnchorEnd. A centred anchor moves to
    // an end only when the point lies within d of that edge.
    switch (low) {
    case TipAnchorStart:
        if (pos + size - d > end) return pos + d - size < start ? TipAnchorCentre : TipAnchorEnd;
        break;
    case TipAnchorEnd:
        if (pos + d - size < start) return pos + size - d > end ? TipAnchorCentre : TipAnchorStart;
        break;
    default:
        if (d >= pos - start) return TipAnchorStart;
        if (d >= end - pos) return TipAnchorEnd;
        break;
    }
    return low;
}

}  // namespace

TipPlacement PlaceTip(const RECT& screen, POINT pt, SIZE body, UINT direction, int anchorHeight, int anchorOffset,
                      BOOL belowWindow)
{
    const int W = body.cx, H = body.cy, a = anchorHeight, d = anchorOffset;
    UINT group = direction & 0xF0, low = direction & 0x0F;
    // Out-of-range groups fall back to below and anchor values above centre to start, so any UINT
    // yields a valid placement.
    if (group > TipDirLeft) group = TipDirBelow;
    if (low > TipAnchorCentre) low = TipAnchorStart;
    const bool vertical = group == TipDirBelow || group == TipDirAbove;

    if (vertical) {
        low = ChooseAnchor(low, pt.x, W, d, screen.left, screen.right);
        // The flip test counts only the body height, not the anchor height a.
        if (group == TipDirBelow && pt.y + H > screen.bottom) group = TipDirAbove;
        else if (group == TipDirAbove && pt.y - H < screen.top) group = TipDirBelow;
    } else {
        if (group == TipDirRight && pt.x + W > screen.right) group = TipDirLeft;
        else if (group == TipDirLeft && pt.x - W < screen.left) group = TipDirRight;
        low = ChooseAnchor(low, pt.y, H, d, screen.top, screen.bottom);
    }

    TipPlacement p;
    p.direction = group | low;
    // The anchor strip adds a across the anchored edge: to the height for above and below, to the
    // width for left and right.
    p.window = vertical ? RECT{0, 0, W, H + a} : RECT{0, 0, W + a, H};

    // Along the edge that carries the anchor.
    const int len = vertical ? W : H;
    const int pos = vertical ? pt.x : pt.y;
    const int start = vertical ? screen.left : screen.top, end = vertical ? screen.right : screen.bottom;
    int along;
    if (low == TipAnchorStart) {
        along = d;
    } else if (low == TipAnchorEnd) {
        along = len - d;
    } else {
        // The tip is centred on the point unless it would cross the screen; then it slides back
        // and the anchor moves the other way. Example: len 200, pos 50, start 0 gives tipStart -50
        // and along 50, so the tip starts at 0.
        along = len / 2;
        int tipStart = pos - len / 2;
        if (tipStart < start) along -= start - tipStart;
        else if (tipStart + len > end) along += tipStart + len - end;
    }
    // Final clamp: with the end anchor the tip's far end is pulled inside end; otherwise its start
    // is kept at or after start. Example: a start anchor with d 16 at pos 5 and start 0 gives
    // along 5.
    if (low == TipAnchorEnd) {
        if (pos - along + len > end) along = pos + len - end;
    } else if (pos - along < start) {
        along = pos - start;
    }

    // For below and right the body begins a pixels into the window, which shift reports.
    switch (group) {
    case TipDirBelow: p.anchor = {along, 0}; p.shift = {0, a}; break;
    case TipDirAbove: p.anchor = {along, H + a}; break;
    case TipDirRight: p.anchor = {0, along}; p.shift = {a, 0}; break;
    default: p.anchor = {W + a, along}; break;
    }
    // belowWindow drops the anchor, so the point becomes the window's corner.
    if (belowWindow) p.anchor = {0, 0};
    return p;
}

TipRegionShape TipRegionGeometry(const RECT& window, UINT direction, POINT anchor, const int sizes[kTipSizeSlots])
{
    TipRegionShape s;
    const int a = sizes[5], w = sizes[4], d = sizes[6];
    const UINT group = direction & 0xF0, low = direction & 0x0F;
    s.body = window;
    switch (group) {
    case TipDirBelow: s.body.top += a; break;
    case TipDirAbove: s.body.bottom -= a; break;
    case TipDirRight: s.body.left += a; break;
    default: s.body.right -= a; break;
    }
    s.cornerWidth = sizes[0];
    s.cornerHeight = sizes[1];
    // With a zero anchor width or height the shape is the rounded body alone.
    if (!w || !a) return s;

    const bool vertical = group == TipDirBelow || group == TipDirAbove;
    const int bodyStart = vertical ? s.body.left : s.body.top, bodyEnd = vertical ? s.body.right : s.body.bottom;
    int b0;
    // The triangle's base is w wide: d in from the body's start, d before its end, or centred on
    // the anchor. Example: body 0..200, d 16, w 12 gives 16..28 for start and 172..184 for end.
    if (low == TipAnchorStart) b0 = bodyStart + d;
    else if (low == TipAnchorEnd) b0 = bodyEnd - d - w;
    else b0 = (vertical ? anchor.x : anchor.y) - w / 2;
    const int b1 = b0 + w;
    s.hasTriangle = TRUE;
    s.triangle[0] = anchor;
    if (vertical) {
        int edge = group == TipDirBelow ? s.body.top : s.body.bottom;
        s.triangle[1] = {b0, edge};
        s.triangle[2] = {b1, edge};
    } else {
        int edge = group == TipDirRight ? s.body.left : s.body.right;
        s.triangle[1] = {edge, b0};
        s.triangle[2] = {edge, b1};
    }
    return s;
}

// Example: from 100 toward 30 the steps are 80, 60 and 40; then 20 is at or under the target, so
// 30 is returned with done set.
int NextFadeInTransparency(int current, int target, BOOL* done)
{
    int t = current - 20;
    if (t < 0) t = 0;
    *done = t <= target;
    return *done ? target : t;
}

// From 0 the steps are 20, 40, 60, 80 and 100; any result above 80, such as 70 + 20, becomes 100.
int NextFadeOutTransparency(int current)
{
    int t = current + 20;
    return t > 80 ? 100 : t;
}

// Both inputs are first clamped to 0..100. Example: darken 50 with transparency 0 gives c = 127
// and grey 127; transparency 100 gives 255 whatever the darkening.
BYTE ShadowMaskGrey(int darkenPercent, int transparency)
{
    if (darkenPercent > 100) darkenPercent = 100;
    if (darkenPercent < 0) darkenPercent = 0;
    if (transparency > 100) transparency = 100;
    if (transparency < 0) transparency = 0;
    int c = 255 * (100 - darkenPercent) / 100;
    return (BYTE)(c + (255 - c) * transparency / 100);
}

int FindToolIndex(const std::vector<TooltipToolInfo>& tools, POINT pt)
{
    // The whole-window rule holds only for a list of exactly one tool. Among several tools an
    // empty rectangle never matches, since PtInRect rejects empty rectangles and also excludes the
    // right and bottom edges.
    if (tools.size() == 1 && ::IsRectEmpty(&tools[0].rect)) return 0;
    for (size_t i = 0; i < tools.size(); ++i)
        if (::PtInRect(&tools[i].rect, pt)) return (int)i;
    return -1;
}

const char* TabStripButtonText(const TabStripHit& hit)
{
    switch (hit.spot) {
    case TabStripSpot::NewTab: return "新建标签";
    case TabStripSpot::Maximize: return hit.fullScreen ? "最大化" : "还原";
    case TabStripSpot::Minimize: return "最小化";
    case TabStripSpot::Close: return "关闭";
    case TabStripSpot::TabClose: return "关闭标签";
    default: return nullptr;
    }
}

CString ReadTipLine(const CString& text, int* pos)
{
    int start = *pos, length = text.GetLength();
    // A pos at or past the end yields an empty line and leaves pos unchanged. A blank line also
    // yields an empty string but still advances. Trim also strips the '\r' of a CRLF pair.
    if (start >= length) return CString();
    int lf = text.Find('\n', start);
    CString line = lf < 0 ? text.Mid(start) : text.Mid(start, lf - start);
    *pos = lf < 0 ? length : lf + 1;
    line.Trim();
    return line;
}

// ---- The HTML of super tips ------------------------------------------------------------------

namespace {

CString FontTag(COLORREF colour)
{
    CString s;
    s.Format("<font color=#%02X%02X%02X>", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return s;
}

// A separator line in the colour darkened to 195/255.
CString RuleTag(COLORREF colour)
{
    // MulDiv rounds, so a channel of 255 becomes 195 and 0 stays 0.
    CString s;
    s.Format("<br><hr color=#%02X%02X%02X>", MulDiv(GetRValue(colour), 195, 255), MulDiv(GetGValue(colour), 195, 255),
             MulDiv(GetBValue(colour), 195, 255));
    return s;
}

CString Blanked(CString text)
{
    // Only carriage returns become blanks; line feeds stay, so ReadTipLine can split on them.
    text.Replace("\r", " ");
    return text;
}

}  // namespace

CString CHtmlToolTip::FormatTipBody(const CSuperTipInfo& info)
{
    const CString body = Blanked(info.body);
    const bool titled = !info.title.IsEmpty() && !info.bodyBitmap;
    CString out;
    int pos = 0;
    bool first = true;
    while (pos < body.GetLength()) {
        CString line = ReadTipLine(body, &pos);
        // Every line after the first, even an empty one, is preceded by a break, so the body's
        // blank lines remain.
        if (!first) out += "\r\n";
        if (!line.IsEmpty()) {
            if (titled) {
                if (first && info.titleSeparator) out += "<b>\r\n" + line + "</b>";
                else out += "<indent>\r\n" + line + "</indent>";
            } else {
                // Untitled lines after the first get a second break, e.g. "a\nb" becomes
                // "a\r\n\r\nb".
                if (!first) out += "\r\n";
                out += line;
            }
        }
        first = false;
    }
    return out;
}

CString CHtmlToolTip::BuildSuperTipHtml(const CSuperTipInfo& info)
{
    const CString title = Blanked(info.title), footer = Blanked(info.footer);
    // This font tag wraps the title and body and is closed before the bitmap table ends and before
    // the footer.
    CString html = FontTag(info.textColour);
    if (!title.IsEmpty()) {
        html += "<b>" + title + "</b>";
        html += info.titleSeparator ? RuleTag(info.colour1) : CString("\r\n");
    }
    if (info.bodyBitmap) {
        CString image;
        image.Format("<bmp idres=%u>", info.bodyBitmap);
        html += "<br><table><tr><td width=98>" + image + "</td><td width=190>";
    }
    html += FormatTipBody(info);
    html += "</font>";
    if (info.bodyBitmap) html += "</td></tr></table>";
    if (!footer.IsEmpty()) {
        // The footer's rule uses colour3. Beside an icon, the footer opens its own font tag, since
        // the body's tag is already closed.
        html += info.footerSeparator ? RuleTag(info.colour3) : CString("\r\n");
        if (info.footerIcon) {
            CString icon;
            icon.Format("<td width=20><ilst idres=%u mask cx=16 cy=16 width=100%% height=100%%></td><br>\r\n",
                        info.footerIcon);
            html += "\r\n<table>\r\n";
            html += "<tr>\r\n";
            html += icon;
            html += "<td><b>" + FontTag(info.textColour) + footer + "</b></td>";
            html += "</font>";
            html += "</tr></table>";
        } else {
            html += "\r\n<b>" + footer + "</b>\r\n";
        }
    } else if (info.bodyBitmap) {
        html += "\r\n";
    }
    return html;
}

CString CHtmlToolTip::FormatToolBarTip(const CString& text) const
{
    // Line feeds become '>', so the body holds no line feed and FormatTipBody reads it as one
    // line.
    CString body = text;
    body.Replace("\r", " ");
    body.Replace("\n", ">");
    // Only the body changes; the title, footer, colours and the other fields come from the super
    // template.
    CSuperTipInfo info = m_superTemplate;
    info.body = body;
    return BuildSuperTipHtml(info);
}
