// The text and number rules of the tab view's own commands: the web proxy, the reload of an
// error page, the automatic-scroll intervals and the addresses the link commands open.
// Pure functions, so that each rule is one piece of code.
#pragma once
#include "platform/Afx.h"

// TRUE when text begins with prefix (byte for byte).
BOOL TextBeginsWith(const CString& text, const char* prefix);

// TRUE when Navigate sends the address through the web-proxy template (not empty): it begins
// with "http" or "www." and is not proxied already (it holds neither the template nor, for a
// template with a placeholder, the template's text before the placeholder).
BOOL IsWebProxyCandidate(const CString& address, const CString& proxyTemplate);
// The address a web-proxy template makes of a page address. "www." gets "http://" in front.
// A "%s" after the template's first character takes the address with ":" as "%3A" and "/"
// as "%2F"; else a "%S" after the first character takes it unchanged; else it is appended.
CString ApplyWebProxyTemplate(const CString& proxyTemplate, const CString& address);

// The address to load when an error page of the control is reloaded, from text (the address
// box's text, or the tab's own address): everything after the first "#" when there is one
// after the first character; a "file:" address gets forward slashes and "file:///".
CString ErrorPageReloadAddress(const CString& text);

// The automatic-scroll interval in milliseconds of speed 1 to 3 at a scroll-speed factor:
// truncate(factor x 100 / (speed x speed)); 0 for a speed of 0.
int AutoScrollInterval(int speed, double factor);
// With the mouse steering the speed: the interval the cursor (view client coordinates)
// asks for in a view of width x height, the vertical scroll bar being barWidth wide with
// arrows arrowHeight high. Outside the bar's band 950, else 101 - y x 100 / (height -
// arrowHeight).
int MouseBandInterval(POINT cursor, int width, int height, int barWidth, int arrowHeight);
const int kMouseSpeedIdleInterval = 950;

// TRUE when the text under the cursor is an address the link commands open.
BOOL IsOpenableLink(const CString& link);
