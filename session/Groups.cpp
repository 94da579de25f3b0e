// Tab groups in the main frame: the Groups menu (main menu position 4) with its "add to group"
// popup, the group popups with their members, and the commands that open groups, add pages
// to them, save the open tabs as a group and edit the groups.
#include "session/GroupFiles.h"
#include "session/GroupDialogs.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "tabs/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "app/Globals.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "res/session_res.h"
#include "frame/CommandRoute.h"

namespace {

// The Groups popup: Set Groups, Save Windows As Group, the "add to group" popup and a
// separator stay; the groups follow.
const int kGroupsPopupPosition = 4;
const int kGroupsFixedItems = 4;
const int kAddToGroupPosition = 2;
// Images of the menu image list.
const int kGroupImage = 34;
const int kAddUrlImage = 69;
const int kOpenAllImage = 70;
const int kMemberOpenImage = 71;
const int kMemberClosedImage = 72;
// The item record keeps a member's download flags here.
const int kMemberFlagsSlot = 0;

CString LangText(UINT id, const char* fallback)
{
    CString text;
    if (!LoadLangString(text, id)) text = fallback;
    return text;
}

void EmptyMenu(HMENU menu, int from)
{
    FreeOwnerDrawMenuItems(menu, from);
    while (::GetMenuItemCount(menu) > from)
        if (!::DeleteMenu(menu, (UINT)from, MF_BYPOSITION)) break;
}

COwnerDrawMenuItem* NewRecord(const CString& text, CImageList* images, int image, UINT id)
{
    auto* item = new COwnerDrawMenuItem;
    SetOwnerDrawItemText(text, item);
    item->m_pImageList = images;
    item->m_nImage = image;
    item->m_nID = id;
    return item;
}

BOOL AppendRecord(HMENU menu, UINT flags, UINT_PTR id, COwnerDrawMenuItem* item)
{
    if (::AppendMenuA(menu, flags | MF_OWNERDRAW, id, (const char*)item)) return TRUE;
    delete item;
    return FALSE;
}

// "n. name", the name shortened as menu texts are.
CString GroupItemText(CMainFrame* frame, int index, const CString& fileName)
{
    CString name = GroupNameOf(fileName);
    frame->CutMenuText(name);
    CString text;
    text.Format("%d. %s", index + 1, name.GetString());
    return text;
}

void ToArray(const std::vector<CString>& files, CStringArray& out)
{
    out.RemoveAll();
    for (const CString& f : files) out.Add(f);
}

// Opening a group with the frame's tabs.
class FrameGroupOpener : public IGroupOpener
{
public:
    explicit FrameGroupOpener(CMainFrame* frame) : m_pFrame(frame) {}
    BOOL HandOff(const CString& url) override { return m_pFrame->OpenLinkTarget(url); }
    void StartProgram(const CString& path) override
    {
        FrameShellExecute(m_pFrame->m_hWnd, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    }
    void OpenPage(const CString& url, int download) override
    {
        OpenTabRequest request;
        request.nOpenMode = kOpenTabOnly;
        // A group's pages go to the end of the strip, in the group's order.
        request.nTabPosition = kNewTabAtEnd;
        CChildFrame* tab = m_pFrame->OpenUrlInNewTab(request);
        if (!tab || !tab->m_pView) return;
        if (download != -1) tab->m_pView->SetDownloadFlags((DWORD)download);
        tab->m_pView->Navigate(url);
    }

private:
    CMainFrame* m_pFrame;
};


HMENU GroupsPopup(CMainFrame* frame)
{
    CMenu* main = frame->GetMainMenu();
    HMENU menu = main ? main->GetSafeHmenu() : nullptr;
    return menu ? ::GetSubMenu(menu, kGroupsPopupPosition) : nullptr;
}

}  // namespace

const AFX_MSGMAP* GroupCommandTable()
{
    typedef CMainFrame ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(ID_SET_GROUPS, OnSetGroups)
        ON_COMMAND(ID_SAVE_AS_GROUP, OnSaveWindowsAsGroup)
        ON_COMMAND_RANGE(ID_OPEN_GROUP_FIRST, ID_OPEN_GROUP_LAST, OnOpenGroup)
        ON_COMMAND_RANGE(ID_ADD_TO_GROUP_FIRST, ID_ADD_TO_GROUP_LAST, OnAddToGroup)
        ON_COMMAND_RANGE(ID_GROUP_MEMBER_FIRST, ID_GROUP_MEMBER_LAST, OnGroupMemberCommand)
        {0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// ---- Menus ---------------------------------------------------------------------------------

void CMainFrame::BuildGroupsMenu()
{
    try {
        CString folder = GroupFolder();
        if (!GroupFolderExists(folder)) CreateDirectoryChain(folder);
        HMENU menu = GroupsPopup(this);
        if (!menu) return;
        EmptyMenu(menu, kGroupsFixedItems);
        m_nGroupMemberCount = 0;
        std::vector<CString> files;
        ListGroupFiles(folder, files);
        ToArray(files, m_groupMenuFiles);
        for (int i = 0; i < (int)files.size(); ++i) {
            COwnerDrawMenuItem* item = NewRecord(GroupItemText(this, i, files[i]), &m_imgMenu, kGroupImage,
                                                 ID_OPEN_GROUP_FIRST + i);
            if (m_bGroupMenuShowMember) {
                CMenu popup;
                if (!popup.CreatePopupMenu()) {
                    delete item;
                    continue;
                }
                FillGroupSubMenu(&popup, files[i], i);
                item->m_nID = (UINT)::GetMenuItemCount(menu);
                HMENU sub = popup.Detach();
                if (!AppendRecord(menu, MF_POPUP, (UINT_PTR)sub, item)) {
                    FreeOwnerDrawMenuItems(sub, 0);
                    ::DestroyMenu(sub);
                }
            } else {
                AppendRecord(menu, 0, ID_OPEN_GROUP_FIRST + i, item);
            }
        }
        SplitMenuColumns(menu, 0);
        if (HMENU add = ::GetSubMenu(menu, kAddToGroupPosition)) {
            CMenu popup;
            popup.Attach(add);
            FillAddToGroupMenu(&popup, TRUE);
            popup.Detach();
        }
    } catch (...) {
    }
}

void CMainFrame::FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw)
{
    HMENU h = menu ? menu->GetSafeHmenu() : nullptr;
    if (!h) return;
    EmptyMenu(h, 0);
    std::vector<CString> files;
    ListGroupFiles(GroupFolder(), files);
    ToArray(files, m_groupAddFiles);
    if (files.empty()) {
        CString none = LangText(IDS_GROUP_NONE, "清空");
        if (ownerDraw) AppendRecord(h, MF_GRAYED, 0, NewRecord(none, &m_imgMenu, -1, 0));
        else ::AppendMenuA(h, MF_STRING | MF_GRAYED, 0, none);
        return;
    }
    for (int i = 0; i < (int)files.size(); ++i) {
        CString text = GroupItemText(this, i, files[i]);
        if (ownerDraw) AppendRecord(h, 0, ID_ADD_TO_GROUP_FIRST + i, NewRecord(text, &m_imgMenu, kGroupImage, ID_ADD_TO_GROUP_FIRST + i));
        else ::AppendMenuA(h, MF_STRING, ID_ADD_TO_GROUP_FIRST + i, text);
    }
    SplitMenuColumns(h, 0);
}

void CMainFrame::FillGroupSubMenu(CMenu* popup, const char* groupFileName, int index)
{
    HMENU h = popup ? popup->GetSafeHmenu() : nullptr;
    if (!h || !groupFileName) return;
    EmptyMenu(h, 0);
    AppendRecord(h, 0, ID_ADD_TO_GROUP_FIRST + index,
                 NewRecord(LangText(IDS_ADD_URL_TO_GROUP, "Add URL to this Group..."), &m_imgMenu, kAddUrlImage,
                           ID_ADD_TO_GROUP_FIRST + index));
    AppendRecord(h, 0, ID_OPEN_GROUP_FIRST + index,
                 NewRecord(LangText(IDS_OPEN_GROUP_MEMBERS, "Open All Selected Group Member"), &m_imgMenu,
                           kOpenAllImage, ID_OPEN_GROUP_FIRST + index));
    AppendOwnerDrawSeparator(popup);
    std::vector<GroupEntry> entries;
    ReadGroupEntries(GroupFolder() + groupFileName, entries, kStopAtMissing);
    for (const GroupEntry& entry : entries) {
        // The ids end where the groups' range ends.
        UINT id = ID_GROUP_MEMBER_FIRST + (UINT)m_nGroupMemberCount;
        if (id > ID_GROUP_MEMBER_LAST) break;
        CString text = entry.strName.IsEmpty() ? entry.strUrl : entry.strName;
        CutMenuText(text);
        COwnerDrawMenuItem* item = NewRecord(text, &m_imgMenu, entry.bOpen ? kMemberOpenImage : kMemberClosedImage, id);
        SetOwnerDrawItemTarget(entry.strUrl, item);
        item->m_nDisplay[kMemberFlagsSlot] = entry.nDownload;
        AppendRecord(h, 0, id, item);
        ++m_nGroupMemberCount;
    }
    SplitMenuColumns(h, 0);
}

void CMainFrame::GetGroupFileName(int index, CString& out)
{
    out.Empty();
    std::vector<CString> files;
    ListGroupFiles(GroupFolder(), files);
    if (index >= 0 && index < (int)files.size()) out = files[index];
}

void CMainFrame::ShowGroupMemberPopup(int index, POINT point)
{
    if (index < 0 || index >= m_groupMenuFiles.GetSize()) return;
    CMenu popup;
    if (!popup.CreatePopupMenu()) return;
    int counter = m_nGroupMemberCount;
    FillGroupSubMenu(&popup, m_groupMenuFiles[index], index);
    UINT id = (UINT)::TrackPopupMenu(popup.m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_RECURSE, point.x, point.y, 0, m_hWnd, nullptr);
    if (id >= ID_GROUP_MEMBER_FIRST && id <= ID_GROUP_MEMBER_LAST) OnGroupMember(id, popup.m_hMenu);
    else if (id) PostMessage(WM_COMMAND, id, 0);
    FreeOwnerDrawMenuItems(popup.m_hMenu, 0);
    m_nGroupMemberCount = counter;
}

// ---- Commands ------------------------------------------------------------------------------

void CMainFrame::OnGroupMemberCommand(UINT id)
{
    OnGroupMember(id, GroupsPopup(this));
}

void CMainFrame::OnGroupMember(UINT id, HMENU menu)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!menu || !::GetMenuItemInfoA(menu, id, FALSE, &mii) || !(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData) return;
    auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
    if (!record->m_pszTarget || !*record->m_pszTarget) return;
    m_favorites.OpenFavoriteItem(id, record->m_pszTarget, record->m_nDisplay[kMemberFlagsSlot]);
}

void CMainFrame::OpenGroup(const CString& fileName)
{
    if (fileName.IsEmpty()) return;
    FrameGroupOpener opener(this);
    RunGroupOpening(GroupFolder() + fileName, opener);
}

void CMainFrame::OnOpenGroup(UINT id)
{
    if (!GroupFolderExists(GroupFolder())) {
        LangMessageBox(IDS_NO_GROUP_PATH);
        return;
    }
    int index = (int)(id - ID_OPEN_GROUP_FIRST);
    if (index < 0 || index >= m_groupMenuFiles.GetSize()) return;
    CString file = m_groupMenuFiles[index];
    if (file.IsEmpty()) return;
    if (m_bCloseAllBeforeNewGroup) m_tabs.CloseUnlockedTabs();
    OpenGroup(file);
}

void CMainFrame::OnAddToGroup(UINT id)
{
    CString name, url;
    int source = g_bFromTabMenu;
    g_bFromTabMenu = 0;
    if (source == 2) {
        url = m_gestures.GetDragActionAddress();
        name = m_gestures.GetDragActionText();
    } else {
        CChildFrame* tab = source == 1 ? m_tabs.GetTabFrame(m_tabs.m_nCurSel) : GetActiveChildFrame();
        if (!tab || !tab->m_pView) return;
        name = tab->GroupTitle();
        url = tab->m_pView->GetLocationURL();
        if (url.IsEmpty()) url = tab->m_pView->m_strUrl;
    }
    AddPageToGroup(name, url, id);
}

void CMainFrame::AddPageToGroup(const CString& name, const CString& url, UINT id)
{
    if (!GroupFolderExists(GroupFolder())) {
        LangMessageBox(IDS_NO_GROUP_PATH);
        return;
    }
    int index = (int)(id - ID_ADD_TO_GROUP_FIRST);
    if (index < 0 || index >= m_groupAddFiles.GetSize()) return;
    CString file = GroupFolder() + m_groupAddFiles[index];
    CGroupUrlDlg dlg(this);
    dlg.m_strName = name;
    dlg.m_strUrl = url;
    dlg.m_nDownload = -1;
    dlg.m_bOpenWithGroup = TRUE;
    dlg.m_bNameRequired = TRUE;
    if (dlg.DoModal() != IDOK) return;
    if (AddGroupEntry(dlg.m_strName, dlg.m_strUrl, dlg.m_bOpenWithGroup, dlg.m_nDownload, file)) BuildGroupsMenu();
}

void CMainFrame::OnSetGroups()
{
    CGroupDlg dlg(this);
    dlg.DoModal();
    // Groups are created, renamed and deleted at once: the menu follows even after Cancel.
    BuildGroupsMenu();
}

void CMainFrame::OnSaveWindowsAsGroup()
{
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!strip || m_wndTab.GetItemCount() <= 0) return;
    CGroupSelectDlg dlg(this);
    if (dlg.DoModal() == IDOK) BuildGroupsMenu();
}
