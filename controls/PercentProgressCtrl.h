// A progress bar that keeps its own state and paints itself: the filled part in one colour,
// the rest in another, and the percentage (or a text of its own) across both, in the colour
// of the other part so that it stays readable over each.
#pragma once
#include "platform/Afx.h"

// Private messages of the control (beside the progress-bar messages it answers).
const UINT PPM_SETTEXTCOLOR = WM_USER + 100;  // lParam colour; answers the old one
const UINT PPM_SHOWTEXT = WM_USER + 101;      // wParam BOOL

class CPercentProgressCtrl : public CProgressCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    CPercentProgressCtrl();

    // The calls of the base class, answered from the stored state when there is no window.
    void SetRange(short lower, short upper) { OnSetRange(0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { OnSetRange32((WPARAM)lower, (LPARAM)upper); }
    void GetRange(int& lower, int& upper) const { lower = m_nLower; upper = m_nUpper; }
    int GetPos() const { return m_nPos; }
    int SetPos(int pos) { return (int)OnSetPos((WPARAM)pos, 0); }
    int OffsetPos(int delta) { return (int)OnDeltaPos((WPARAM)delta, 0); }
    int SetStep(int step) { return (int)OnSetStep((WPARAM)step, 0); }
    int StepIt() { return (int)OnStepIt(0, 0); }
    COLORREF SetBarColor(COLORREF c) { return (COLORREF)OnSetBarColor(0, (LPARAM)c); }
    COLORREF SetBkColor(COLORREF c) { return (COLORREF)OnSetBkColor(0, (LPARAM)c); }
    COLORREF SetTextColor(COLORREF c) { return (COLORREF)OnSetTextColor(0, (LPARAM)c); }
    void ShowText(BOOL show) { OnShowText((WPARAM)show, 0); }

    afx_msg LRESULT OnSetRange(WPARAM, LPARAM range);
    afx_msg LRESULT OnSetPos(WPARAM pos, LPARAM);
    afx_msg LRESULT OnDeltaPos(WPARAM delta, LPARAM);
    afx_msg LRESULT OnSetStep(WPARAM step, LPARAM);
    afx_msg LRESULT OnStepIt(WPARAM, LPARAM);
    afx_msg LRESULT OnSetRange32(WPARAM lower, LPARAM upper);
    afx_msg LRESULT OnGetRange(WPARAM which, LPARAM range);
    afx_msg LRESULT OnGetPos(WPARAM, LPARAM);
    afx_msg LRESULT OnSetBarColor(WPARAM, LPARAM colour);
    afx_msg LRESULT OnSetBkColor(WPARAM, LPARAM colour);
    afx_msg LRESULT OnSetTextColor(WPARAM, LPARAM colour);
    afx_msg LRESULT OnShowText(WPARAM show, LPARAM);
    afx_msg LRESULT OnSetText(WPARAM, LPARAM text);
    afx_msg LRESULT OnGetText(WPARAM size, LPARAM buffer);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(HDC) { return TRUE; }
    afx_msg void OnPaint();

    COLORREF m_crText = CLR_DEFAULT;  // CLR_DEFAULT: the colour of the other part
    int m_nPos = 0;
    int m_nStep = 1;
    int m_nUpper = 100;
    int m_nLower = 0;
    CString m_strText;                // shown instead of the percentage when not empty
    BOOL m_bShowText = TRUE;
    int m_nLastBarWidth = -1;         // filled width at the last repaint
    COLORREF m_crBar = CLR_DEFAULT;   // CLR_DEFAULT: COLOR_HIGHLIGHT
    COLORREF m_crBk;                  // CLR_DEFAULT: COLOR_WINDOW

private:
    bool HasWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    COLORREF SwapColour(COLORREF& member, COLORREF colour);
};
