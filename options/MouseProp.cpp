/*
 * Binds the Mouse drag page: twelve combo boxes hold, as list positions, the action for dragging
 * an image, a link or text in each direction, plus one check box. Initialisation runs the base
 * class first, then translates, then pushes the members into the controls again.
 */
#include "options/MouseProp.h"
#include "common/Language.h"

void CMouseProp::DoDataExchange(CDataExchange* dx)
{
    DDX_CBIndex(dx, IDC_DRAG_IMG_UP, m_nImgUp);
    DDX_CBIndex(dx, IDC_DRAG_IMG_LEFT, m_nImgLeft);
    DDX_CBIndex(dx, IDC_DRAG_IMG_DOWN, m_nImgDown);
    DDX_CBIndex(dx, IDC_DRAG_IMG_RIGHT, m_nImgRight);
    DDX_CBIndex(dx, IDC_DRAG_LINK_UP, m_nLinkUp);
    DDX_CBIndex(dx, IDC_DRAG_LINK_LEFT, m_nLinkLeft);
    DDX_CBIndex(dx, IDC_DRAG_LINK_DOWN, m_nLinkDown);
    DDX_CBIndex(dx, IDC_DRAG_LINK_RIGHT, m_nLinkRight);
    DDX_CBIndex(dx, IDC_DRAG_TEXT_UP, m_nTextUp);
    DDX_CBIndex(dx, IDC_DRAG_TEXT_LEFT, m_nTextLeft);
    DDX_CBIndex(dx, IDC_DRAG_TEXT_DOWN, m_nTextDown);
    DDX_CBIndex(dx, IDC_DRAG_TEXT_RIGHT, m_nTextRight);
    DDX_Check(dx, IDC_DRAG_SIMU_LINK, m_bSimuDragLink);
}

BOOL CMouseProp::OnInitDialog()
{
    CSAPrefsSubDlg::OnInitDialog();
    TranslateDialog(this, "DialogMouseDragProp");
    // The translation may have refilled the lists: show the values again.
    UpdateData(FALSE);
    return TRUE;
}
