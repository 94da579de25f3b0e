// The tab strip: one tab control whose items are the open tabs (text: the title, image: a
// state or site icon, parameter: the tab's child frame). Base, skin and mouse layers.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "controls/DragImgStatic.h"

class CBaseTabCtrl : public CTabCtrl
{
public:
    int m_nTabTop = 12;  // 0 in full screen: where the tabs begin below the strip's top
};

class CSkinTabCtrl : public CBaseTabCtrl
{
public:
    // Rebuilds both tab fonts from the system's menu font with the given weight (the first
    // with italic1 and underline1, the second with italic2 and underline2) and gives the
    // strip the first when limit > weight, else the second.
    void SetTabFonts(int limit, BOOL italic1, BOOL underline1, int weight, BOOL italic2, BOOL underline2);

    CFont m_font1;
    CFont m_font2;
};

class CBrowserTabCtrl : public CSkinTabCtrl
{
public:
    // The picture that follows the mouse while a tab is dragged; a tab that closes clears it.
    CDragImgStatic m_wndDragImage;
};
