// The text rules of the page events: tab texts, status texts, titles and progress numbers.
// Pure functions, kept apart from the view so that each rule is one piece of code.
#pragma once
#include "platform/Afx.h"

// The text cut to at most maxBytes bytes, never between the two bytes of a double-byte
// character (the cut moves one byte back instead). maxBytes below 0 counts as 0.
CString CutTabText(const CString& text, int maxBytes);

// TRUE when a status text is shown while scrolling status texts are suppressed: the control's
// own messages (loading, done, addresses, shortcuts ...) pass, a page's own texts do not.
BOOL IsControlStatusText(const CString& text);

// TRUE for the title of the control's error page: it begins with "http://" and holds
// "无法显示" after its first character.
BOOL IsErrorPageTitle(const CString& title);

// The key of the typed-address title table under which a page's title is kept, or empty when
// the page's address matches no typed address. url is the tab's own address.
CString TypedUrlTitleKey(const CString& url, const CMapStringToString& titles);

// The progress state of a ProgressChange event: -10 when the numbers cannot give a
// percentage (maximum below 1 or below 100, negative progress), else the percentage, at
// most 100.
int ProgressPercent(long progress, long progressMax);
// The loading state icon (1, 2 or 3) of a percentage 0 to 100.
inline int LoadingTabState(int percent) { return percent / 34 + 1; }

// What the automatic-scroll timer does on a progress state, when the tab or every window
// scrolls automatically (scrolls): a running timer pauses early in a load (1 to 19); a
// stopped one starts at a speed other than 0 once the page is complete (100 or negative), or
// at once when the scroll need not wait for the load. Nothing happens otherwise.
enum ScrollTimerStep
{
    kScrollTimerKeep,
    kScrollTimerStop,
    kScrollTimerStart,
};
ScrollTimerStep DecideScrollTimer(bool scrolls, bool running, int progress, int speed, bool waitForLoad);
