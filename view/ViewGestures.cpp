// Right-button gestures and page dragging in the tab view. A right press in the page starts
// the tracking (OnPagePress); the view holds the mouse capture until the release. Points are
// kept in the coordinates of the window that shows the page, as the press recorded them.
#include "view/PlenqExplorerView.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "view/RightButton.h"
#include "common/Guard.h"

namespace {

// String id of the label shown before the letters in the status text.
const UINT kStringGesture = 61226;
const UINT kStringLetters = 61239;  // "U", then "D", "L" and "R"
const char kLetters[] = "UDLR";
// The ring holds at most 8 letters. One slot stays free so that read equal to write means empty.
const int kRingSize = 9;

}  // namespace

// Copies the ring from read to write into s_gestureLetters, wrapping at kRingSize, and adds a
// terminator. The ring is not consumed. Example: read 7 and write 2 copy slots 7, 8, 0 and 1.
int CPlenqExplorerView::CopyGestureLetters()
{
    int count = 0;
    for (int i = s_nGestureRead; i != s_nGestureWrite && count < kRingSize - 1; i = (i + 1) % kRingSize)
        s_gestureLetters[count++] = s_gestureRing[i];
    s_gestureLetters[count] = '\0';
    return count;
}

char CPlenqExplorerView::GetGestureDirection(POINT page) const
{
    // 64-bit differences keep the squares from overflowing.
    long long dx = (long long)page.x - m_gestureStart.x, dy = (long long)page.y - m_gestureStart.y;
    // Moves within 8 pixels (squared distance 64) give no letter. Beyond that only the dominant
    // axis counts, and an exact diagonal gives 0. Example: dx 10, dy -3 gives 'R'.
    if (dx * dx + dy * dy <= 64) return 0;
    long long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (dx > ay && dx > 0) return 'R';
    if (ax > ay && dx < 0) return 'L';
    if (dy > ax && dy > 0) return 'D';
    if (ay > ax && dy < 0) return 'U';
    return 0;
}

void CPlenqExplorerView::AddGestureLetter(char letter)
{
    // A letter equal to the one just before write is dropped, so one long stroke adds a single
    // letter. The test is skipped while both indexes are 0.
    if ((s_nGestureWrite || s_nGestureRead) && s_gestureRing[(s_nGestureWrite + kRingSize - 1) % kRingSize] == letter)
        return;
    s_gestureRing[s_nGestureWrite] = letter;
    s_nGestureWrite = (s_nGestureWrite + 1) % kRingSize;
    // On a full ring the oldest letter is lost: read moves on with write.
    if (s_nGestureWrite == s_nGestureRead) s_nGestureRead = (s_nGestureRead + 1) % kRingSize;

    IViewHost* host = m_pHost;
    if (!host || !host->FrameOptions().m_bShowGesture) return;
    if (CopyGestureLetters() == 0) return;
    CString text;
    LoadLangString(text, kStringGesture);
    text += ": ";
    for (const char* p = s_gestureLetters; *p; ++p) {
        const char* known = strchr(kLetters, *p);
        CString shown;
        // Each letter shows its translated name when the language is loaded and has one. Otherwise
        // the raw letter is shown.
        if (g_bLangLoaded && known && LoadLangString(shown, kStringLetters + (UINT)(known - kLetters)))
            text += shown;
        else
            text += *p;
    }
    CString command;
    GetMenuCommandText(command, (UINT)host->RightButton().GestureCommand(s_gestureLetters));
    text += " => ";
    text += command;
    host->PostStatusText(text);
}

void CPlenqExplorerView::OnMouseMove(UINT flags, POINT pt)
{
    IViewHost* host = m_pHost;
    // Handled only while the view holds the capture and m_nRButtonDown is 0.
    if (m_bGestureCapture && host && host->FrameOptions().m_nRButtonDown == 0) {
        const CFrameOptions& options = host->FrameOptions();
        const bool done = Guarded("CPlenqExplorerView::OnMouseMove", false, [&] {
            POINT page = pt;
            // Points go into the page window's coordinates, the same space as m_gesturePoint and
            // m_gestureStart.
            if (HWND pageWindow = GetPageWindow()) ::MapWindowPoints(m_hWnd, pageWindow, &page, 1);
            // Dragging wins over gestures. With drag on, each move scrolls by the opposite of the
            // mouse movement and clears m_bGestureStarted, so the release sends no right click.
            if (options.m_bRMouseDrag && (page.x != m_gesturePoint.x || page.y != m_gesturePoint.y)) {
                // The page follows the hand.
                ScrollBy(m_gesturePoint.x - page.x, m_gesturePoint.y - page.y);
                m_gesturePoint = page;
                host->RightButton().State().m_bGestureStarted = 0;
                return true;
            }
            // Letters are read only while the right button alone is down. After each letter the
            // start point moves to the current point, so the next letter is measured from there.
            if (options.m_bRMouseGesture && flags == MK_RBUTTON) {
                if (char letter = GetGestureDirection(page)) {
                    AddGestureLetter(letter);
                    m_gestureStart = page;
                }
            }
            return false;
        });
        // A drag step consumes the message. Otherwise Default runs.
        if (done) return;
    }
    Default();
}

void CPlenqExplorerView::OnRButtonUp(UINT flags, POINT pt)
{
    IViewHost* host = m_pHost;
    if (m_bGestureCapture) {
        // The capture ends first, whatever follows.
        m_bGestureCapture = 0;
        ::ReleaseCapture();
        Guarded("CPlenqExplorerView::OnRButtonUp", [&] {
            bool drawn = false;
            if (host && host->FrameOptions().m_nRButtonDown == 0 && host->FrameOptions().m_bRMouseDrag == 0) {
                drawn = CopyGestureLetters() > 0;
                // The ring is emptied by moving read to write, whether or not letters were drawn.
                s_nGestureRead = s_nGestureWrite;
                if (drawn) {
                    // A gesture with no command bound, GestureCommand 0, runs nothing.
                    if (int command = host->RightButton().GestureCommand(s_gestureLetters)) RunMouseCommand(command);
                }
            }
            if (!drawn && host && host->RightButton().State().m_bGestureStarted) {
                // No stroke and no dragging: the page gets its plain right click, but only a
                // window of the active view does.
                POINT screen = pt;
                ::ClientToScreen(m_hWnd, &screen);
                HWND under = ::WindowFromPoint(screen);
                CPlenqExplorerView* active = host->GetActivePageView();
                if (under && active && (under == active->m_hWnd || ::IsChild(active->m_hWnd, under))) {
                    POINT client = screen;
                    ::ScreenToClient(under, &client);
                    ::PostMessageA(under, WM_RBUTTONUP, flags, MAKELPARAM(client.x, client.y));
                }
            }
        });
    }
    Default();
}
