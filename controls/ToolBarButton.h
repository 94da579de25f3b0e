// The record a command button of a customisable toolbar may carry: where the button is, how
// it looks, its drop-down menu, and for the derived records a control (edit box, combo box,
// progress bar) placed over the button. Records travel in drag data, so they serialise.
#pragma once
#include "platform/Afx.h"
#include "platform/Archive.h"

class CHalvexCustomToolbar;

class CToolBarButton : public CObject
{
    DECLARE_SERIAL(CToolBarButton)
public:
    CToolBarButton() {}
    CToolBarButton(UINT id, int index, int third = 0, int fourth = -1)
        : m_nID(id), m_nIndex(index), m_nThird(third), m_nFourth(fourth) {}
    ~CToolBarButton() override;

    void Serialize(CArchive& ar) override;

    virtual BOOL IsControl() const { return FALSE; }
    virtual BOOL HasControlWindow() const { return FALSE; }
    virtual CWnd* GetControl() { return nullptr; }
    // Enables the record's control window (whatever the argument: a control stays usable).
    virtual void Enable(BOOL enable);
    // Puts the button (and the control) on the bar; FALSE when the button cannot be made.
    virtual BOOL AddToBar(CHalvexCustomToolbar* bar);
    virtual void SetText(const char* text);
    // TRUE when the drop-down notification was this record's and its menu was shown.
    virtual BOOL OnDropDown(CHalvexCustomToolbar* bar, NMTOOLBARA* nm);
    // Stores the button's style word and rectangle (and a combo box's items).
    virtual void SaveState(CHalvexCustomToolbar* bar);
    // Places the control over the button again and stores the rectangle.
    virtual void Reposition(CHalvexCustomToolbar* bar);
    // Destroys the control window, when there is one.
    virtual void DestroyControl() {}

    UINT m_nID = 0;        // the button's command
    int m_nIndex = -1;     // its position on the bar; -1 = not placed
    int m_nThird = 0;      // carried, not interpreted
    int m_nFourth = -1;    // carried, not interpreted
    UINT m_nStyle = 0;     // style and state word (GetButtonStyle); low byte = style of an inserted button
    CString m_strText;
    RECT m_rect = {0, 0, 0, 0};
    UINT m_nMenuId = 0;    // menu resource whose first submenu the drop-down shows; 0 = none
    int m_nLast = 0;       // carried, not interpreted

protected:
    // The button's position on the bar, inserting one at the end when the command has none;
    // -1 when it can be neither found nor made.
    int EnsureButton(CHalvexCustomToolbar* bar);
};

// A record whose button carries a control window of its own.
class CToolBarControlButton : public CToolBarButton
{
public:
    ~CToolBarControlButton() override { DestroyControl(); }
    void Serialize(CArchive& ar) override;
    BOOL IsControl() const override { return TRUE; }
    BOOL HasControlWindow() const override { return m_wndControl.m_hWnd && ::IsWindow(m_wndControl.m_hWnd); }
    CWnd* GetControl() override { return HasControlWindow() ? &m_wndControl : nullptr; }
    void Enable(BOOL enable) override;
    void SetText(const char* text) override;
    BOOL AddToBar(CHalvexCustomToolbar* bar) override;
    void Reposition(CHalvexCustomToolbar* bar) override;
    void DestroyControl() override;

    int m_nWidth = 0;  // 0 = the button's own width

protected:
    // Creates the control over the rectangle (bar client coordinates).
    virtual BOOL CreateControl(CHalvexCustomToolbar* bar, RECT rect) = 0;
    // The control's height over a button of the given height.
    virtual int ControlHeight(int buttonHeight) const { return buttonHeight; }
    CWnd m_wndControl;
};

class CToolBarEditButton : public CToolBarControlButton
{
    DECLARE_SERIAL(CToolBarEditButton)
public:
    void Serialize(CArchive& ar) override;
    DWORD m_dwEditStyle = ES_AUTOHSCROLL;

protected:
    BOOL CreateControl(CHalvexCustomToolbar* bar, RECT rect) override;
};

class CToolBarComboBoxButton : public CToolBarControlButton
{
    DECLARE_SERIAL(CToolBarComboBoxButton)
public:
    void Serialize(CArchive& ar) override;
    void SaveState(CHalvexCustomToolbar* bar) override;
    int m_nDropHeight = 22;
    DWORD m_dwComboStyle = CBS_DROPDOWNLIST | WS_VSCROLL;
    CStringArray m_items;
    int m_nCurSel = -1;  // held, not serialised

protected:
    BOOL CreateControl(CHalvexCustomToolbar* bar, RECT rect) override;
    int ControlHeight(int buttonHeight) const override { return buttonHeight + m_nDropHeight; }
};

class CToolBarProgressButton : public CToolBarControlButton
{
    DECLARE_SERIAL(CToolBarProgressButton)
public:
    void Serialize(CArchive& ar) override;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 1;
    DWORD m_dwExtraStyle = 0;

protected:
    BOOL CreateControl(CHalvexCustomToolbar* bar, RECT rect) override;
};

// The only classes drag data may make.
extern const CRuntimeClass* const g_toolBarRecordClasses[4];
