// The option values that the frame reads before its window exists and when it creates the
// favorites bars, with the rules that shape them.
#include "frame/Settings.h"
#include "common/Options.h"

RECT ComputeStartWindowRect(int left, int top, int right, int bottom, int screenWidth)
{
    if (left < -29) {
        left = kDefaultWindowLeft;
        right = kDefaultWindowLeft + kDefaultWindowWidth;
    }
    if (top < -29) {
        top = kDefaultWindowTop;
        bottom = kDefaultWindowTop + kDefaultWindowHeight;
    }
    // A window as wide as the screen, or an inverted or empty one from a hand-edited
    // profile, starts at the fallback place and size instead.
    long long width = (long long)right - left;
    long long height = (long long)bottom - top;
    if (width >= (long long)screenWidth - 50 || width <= 0 || height <= 0) {
        left = kDefaultWindowLeft;
        top = kDefaultWindowTop;
        right = kDefaultWindowLeft + kDefaultWindowWidth;
        bottom = kDefaultWindowTop + kDefaultWindowHeight;
    }
    RECT r = {left, top, right, bottom};
    return r;
}

CString ExpandProgramFolder(const CString& value, const CString& programFolder)
{
    if (value.Left(2) == ".\\") return programFolder + value.Mid(2);
    return value;
}

void LoadFrameConstructorSettings(CFrameOptions* frame, RECT* startWindow)
{
    if (!frame || !startWindow) return;
    LoadOptions(kReadAtConstruction, frame);
    *startWindow = ComputeStartWindowRect(frame->m_nWindLeft, frame->m_nWindTop, frame->m_nWindRight,
                                          frame->m_nWindBottom, ::GetSystemMetrics(SM_CXSCREEN));
}

CString RemoveTrailingBackslash(const CString& path)
{
    int last = path.GetLength() - 1;
    if (last >= 0 && path.GetAt(last) == '\\' && IsCharBoundary(path, last)) return path.Left(last);
    return path;
}

void LoadFavoritesBarSettings(CFrameOptions* frame)
{
    if (!frame) return;
    LoadOptions(kReadAtFavoritesBars, frame);
    frame->m_strFavPath = RemoveTrailingBackslash(frame->m_strFavPath);
}
