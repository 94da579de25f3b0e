// The right button and drags on pages: mouse gestures, page dragging, the Home Page command
// that gestures often run, and the drag actions (gesture/DragActions.h holds their rules and
// state). Owned by the main frame; it reaches the window only through the frame seam.
#pragma once
#include "platform/Afx.h"
#include "gesture/GestureList.h"
#include "view/OpenTabRequest.h"
#include "view/TabMenuTarget.h"
#include "view/RightButton.h"

class IFrameSeam;
class IDragTools;
struct CFrameOptions;

// The right button's state (CRightButtonState) is the part's: the pages write it through
// IRightButton, which the frame hands them.
class CPageGestures : public CCmdTarget, public CRightButtonState, public IRightButton
{
public:
    // tools: the page tools that the collector and FTP drag commands hand to.
    CPageGestures(IFrameSeam& frame, IDragTools& tools) : m_frame(frame), m_tools(tools) {}
    CPageGestures(const CPageGestures&) = delete;
    CPageGestures& operator=(const CPageGestures&) = delete;
    // The tab set's target of the tab commands, handed in while the frame is built.
    void SetTabMenuTarget(CTabMenuTarget& target) { m_pMenuTarget = &target; }

    IFrameSeam& Frame() { return m_frame; }

    // ---- mouse gestures and page dragging (gesture/GestureCommands.cpp, GestureCommandTable) ----
    // 61206 and 61207: page dragging and gestures switched; switched on, each turns the
    // other off.
    void OnMouseDragPage();
    void OnMouseGesture();
    void OnUpdateMouseDragPage(CCmdUI* ui);
    void OnUpdateMouseGesture(CCmdUI* ui);
    // 32789: the active tab goes to its home page, or with HomeInNewWindow (or without a
    // tab) the home page opens in a new tab.
    void OnHomePage();

    CGestureList m_gestureList;  // the gestures of section MouseGesture

    // ---- what the pages ask of the right button (IRightButton) ----
    CRightButtonState& State() override { return *this; }
    int GestureCommand(const char* letters) override { return m_gestureList.Lookup(letters); }
    void ClickLinkAt(POINT page, int mode) override
    {
        m_ptLink = page;
        SimulateLinkClick(mode);
    }

    // ---- drag actions (gesture/DragActions.cpp, DragCommandTable) ----
    // The executors a drop on a page runs, with the action index of its direction.
    void RunImageDragAction(int action);
    void RunLinkDragAction(int action, CString address, CString title);
    // Runs text drag action `action` on the text (3 opens it like the drag command "Open").
    void RunTextDragAction(int action, CString text);
    // Hands the dropped data to the collector window as a drop at (0, 0).
    void PassDropToCollector(IDataObject* data, DWORD effect);
    // Openers: mode 1 open, 2 foreground, 4 background, 9 other side; activate is the new
    // tab's activate flag.
    void OpenDraggedLink(CString address, int mode);
    void OpenDraggedText(CString text, BOOL activate, int tabPosition = kNewTabFromOption);
    void OpenJumpUrl(CString address);
    // Clicks the link at m_ptLink of the active tab's page, with link-open flags mode.
    void SimulateLinkClick(int mode);
    // The src of the IMG element at a page point of the active tab; empty otherwise.
    CString GetImageSrcAt(int x, int y);
    // The address and the text that the last drag action carries.
    CString GetDragActionAddress();
    CString GetDragActionText();
    void OnShowDraggedUrl();          // 33160
    void OnEditDraggedUrl();          // 33182
    void OnEditImageUrl();            // 33245
    void OnEditDraggedText();         // 33181
    void OnCopyDraggedUrl();          // 33183
    void OnCopyDraggedText();         // 33187
    void OnShowImage();               // 33237
    void OnDragOpen();                // 33184
    void OnDragOpenForeground();      // 33185
    void OnDragOpenBackground();      // 33203
    void OnDragOpenOtherSide();       // 33229
    void OnDragOpenInIE();            // 33186
    void OnOpenJumpUrl();             // 33170
    void OnDragSearch();              // 33175
    void OnDragHighlight();           // 33188
    void OnDragFindInPage();          // 33189
    void OnDragOpenSelectedLinks();   // 33190
    void OnSaveDraggedText();         // 33180
    void OnAutoSaveDraggedText();     // 33179
    void OnOpenLink();                // 33225
    void OnOpenLinkForeground();      // 33226
    void OnOpenLinkBackground();      // 33227
    // Handed to the collector and to the FTP program.
    void OnAddTextToCollector();      // 33192
    void OnAddLinkToCollector();      // 33193
    void OnOpenFtpUrl();              // 33230

    CString m_strCurrentSaveFolder;  // the folder of the last automatic save

private:
    CFrameOptions& Options();

    CTabMenuTarget& MenuTarget() { return WiredTabMenuTarget(m_pMenuTarget); }

    IFrameSeam& m_frame;
    CTabMenuTarget* m_pMenuTarget = nullptr;
    IDragTools& m_tools;
};

// The right button's rows of the command route: the gesture commands and the drag actions
// (CPageGestures is their ThisClass).
const AFX_MSGMAP* GestureCommandTable();
const AFX_MSGMAP* DragCommandTable();
