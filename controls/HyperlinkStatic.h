// A static text with its own colours, fonts, background gradient, flashing, raised and
// rotated text, and a link behaviour: a web link opens its address in a new tab on release,
// an e-mail link starts the mail client on press. With "notify parent" set a press is
// reported to the parent as WM_NOTIFY code HSN_LINKCLICK instead.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"

// The notification code of a press on a label that notifies its parent.
#define HSN_LINKCLICK 0x8200

class CHyperlinkStatic : public CStatic
{
    DECLARE_MESSAGE_MAP()
public:
    // Option bits.
    enum
    {
        OPTION_UNDERLINE_LINK = 0x01,  // the link font is underlined
        OPTION_NO_HAND_CURSOR = 0x20,  // the hand cursor is not loaded
    };
    enum { LINK_NONE = 0, LINK_WEB = 1, LINK_MAIL = 2 };
    enum { FLASH_NONE = 0, FLASH_TEXT = 1, FLASH_BACKGROUND = 2 };

    CHyperlinkStatic();
    ~CHyperlinkStatic() override;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The setters; each returns the control so that calls can be chained.
    virtual CHyperlinkStatic& SetBackground(COLORREF colour, COLORREF secondColour, int fillMode);
    virtual CHyperlinkStatic& SetTextColour(COLORREF colour);
    virtual CHyperlinkStatic& SetLabelText(const CString& text);
    virtual CHyperlinkStatic& SetBoldFont(BOOL bold);
    virtual CHyperlinkStatic& SetFaceName(const CString& faceName, BYTE charSet);
    virtual CHyperlinkStatic& SetUnderlined(BOOL underlined);
    virtual CHyperlinkStatic& SetItalicFont(BOOL italic);
    virtual CHyperlinkStatic& SetPointSize(int points);
    virtual CHyperlinkStatic& SetSunkenEdge(BOOL on);
    virtual CHyperlinkStatic& SetThinBorder(BOOL on);
    virtual CHyperlinkStatic& SetTransparentMode(BOOL transparent);
    virtual CHyperlinkStatic& SetTextFlashing(BOOL on);
    virtual CHyperlinkStatic& SetBackgroundFlashing(BOOL on);
    virtual CHyperlinkStatic& SetWebLink(BOOL link, BOOL notifyParent);
    virtual CHyperlinkStatic& SetCursorHandle(HCURSOR cursor);
    virtual CHyperlinkStatic& SetRaisedText(BOOL on, BOOL direction);
    virtual CHyperlinkStatic& SetRotation(int degrees, BOOL rotate);
    virtual CHyperlinkStatic& SetHighlightColour(COLORREF colour);
    virtual CHyperlinkStatic& SetLogFont(LOGFONTA logFont);
    virtual CHyperlinkStatic& SetMailtoLink(BOOL link, BOOL notifyParent);
    virtual CHyperlinkStatic& SetLinkAddress(const CString& address);

    // Loads the process-wide hand cursor once (from the system's help program).
    static void LoadHandCursor();
    static HCURSOR GetLinkCursor();
    // Fills rect with bands (at most count) running from start on the left to end on the right.
    static void PaintGradient(HDC dc, const RECT& rect, COLORREF start, COLORREF end, int count = 100);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(HDC dc) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnSetCursor(HWND wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, POINT pt);
    afx_msg void OnLButtonUp(UINT flags, POINT pt);
    afx_msg LRESULT OnSysColorChange(WPARAM, LPARAM);
    // The parent's colour query, reflected to the control.
    afx_msg HBRUSH CtlColor(HDC dc, UINT type);

    COLORREF m_crText;                    // colour of the text
    COLORREF m_crHighlight;               // colour of the raised copy of the text
    HBRUSH m_hDefaultBrush = nullptr;     // COLOR_BTNFACE, when there is no custom brush
    HBRUSH m_hCustomBrush = nullptr;      // plain background set by SetBackground
    LOGFONTA m_logFont = {};              // description of the text font
    CFont m_textFont;
    int m_nFlashPhase = 0;
    int m_bTimerStarted = 0;
    int m_nLinkKind = LINK_NONE;
    int m_bTransparent = 0;
    int m_bRaisedText = 0;
    int m_bNotifyParent = 0;
    int m_bRotate = 0;
    int m_nFlashKind = FLASH_NONE;
    HCURSOR m_hCursor = nullptr;          // stored by SetCursorHandle only
    int m_bRaiseDirection = 0;            // 1: the raised copy goes (+1, +1), else (-1, -1)
    int m_bGradient = 0;
    COLORREF m_crGradientEnd = 0;
    COLORREF m_crGradientStart = 0;       // also the colour of a plain custom brush
    CString m_strAddress;                 // the link's address and the tooltip's text
    CToolTipCtrl m_toolTip;
    DWORD m_dwOptions = 0x14;
    int m_bAddressSet = 0;
    CFont m_linkFont;                     // the window's font given back with the link underline

protected:
    // Opens the address in a new tab of the main window.
    virtual void OpenLinkAddress();
    // Hands "mailto:" and the label text to the shell.
    virtual void StartMail();
    // Deletes and creates again the text font from the font description.
    void RebuildFont();
    // Redraws the control at once, and the part of the parent under it.
    void RepaintWithParent();
    UINT GetDrawTextFormat(const CString& text) const;

private:
    static HCURSOR s_linkCursor;
};
