// The tab groups' part: the Groups menu (main menu position 4) with its "add to group"
// popup, the group popups with their members, and the commands that open groups, add pages
// to them, save the open tabs as a group and edit the groups.
#include "session/GroupsPart.h"
#include "session/GroupFiles.h"
#include "session/GroupDialogs.h"
#include "common/FrameSeam.h"
#include "common/LinkHandOff.h"
#include "common/ShellStart.h"
#include "gesture/PageGestures.h"
#include "controls/OwnerDrawMenu.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "res/session_res.h"
#include "common/Guard.h"

namespace {

// The Groups popup: Set Groups, Save Windows As Group, the "add to group" popup and a
// separator stay; the groups follow.
const int kGroupsPopupPosition = 4;
// EmptyMenu keeps these first items of the Groups popup and removes every group item after them.
const int kGroupsFixedItems = 4;
// The "add to group" popup sits at this position, counted from 0.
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
    // The fallback text is used when the language string cannot be loaded.
    if (!LoadLangString(text, id)) text = fallback;
    return text;
}

void EmptyMenu(HMENU menu, int from)
{
    // The records of the removed items are freed first, while the items that hold their pointers
    // still exist.
    FreeOwnerDrawMenuItems(menu, from);
    // Each delete at position from shifts the next item into that position. A failed delete stops
    // the loop, so it cannot spin.
    while (::GetMenuItemCount(menu) > from)
        if (!::DeleteMenu(menu, (UINT)from, MF_BYPOSITION)) break;
}

// The record is on the heap. Once appended, the menu item holds it until FreeOwnerDrawMenuItems
// frees it.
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
    // If the append fails, nothing holds the record, so it is deleted here.
    delete item;
    return FALSE;
}

// "n. name", the name shortened as menu texts are.
CString GroupItemText(IFrameSeam& frame, int index, const CString& fileName)
{
    CString name = GroupNameOf(fileName);
    frame.CutMenuText(name);
    CString text;
    // Index 0 and "Work.cgp" give "1. Work".
    text.Format("%d. %s", index + 1, name.GetString());
    return text;
}

// The arrays filled here map command ids back to group files, by position.
void ToArray(const std::vector<CString>& files, CStringArray& out)
{
    out.RemoveAll();
    for (const CString& f : files) out.Add(f);
}

// Opening a group with the frame's tabs.
class FrameGroupOpener : public IGroupOpener
{
public:
    FrameGroupOpener(IFrameSeam& frame, ILinkHandOff& links) : m_frame(frame), m_links(links) {}
    BOOL HandOff(const CString& url) override { return m_links.OpenLinkTarget(url, TRUE); }
    void StartProgram(const CString& path) override
    {
        CWnd* owner = m_frame.GetFrameWnd();
        // When there is no frame window, the program starts without an owner window.
        FrameShellExecute(owner ? owner->GetSafeHwnd() : nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    }
    void OpenPage(const CString& url, int download) override
    {
        OpenTabRequest request;
        request.nOpenMode = kOpenTabOnly;
        // A group's pages go to the end of the strip, in the group's order.
        request.nTabPosition = kNewTabAtEnd;
        CChildFrame* tab = m_frame.OpenUrlInNewTab(request);
        // A page whose tab or view cannot be made is skipped, and the walk goes on.
        if (!tab || !tab->m_pView) return;
        // The flags are set before the navigation starts; -1 keeps the view's own setting.
        if (download != -1) tab->m_pView->SetDownloadFlags((DWORD)download);
        tab->m_pView->Navigate(url);
    }

private:
    IFrameSeam& m_frame;
    ILinkHandOff& m_links;
};


HMENU GroupsPopup(IFrameSeam& frame)
{
    CMenu* main = frame.GetMainMenu();
    HMENU menu = main ? main->GetSafeHmenu() : nullptr;
    // Without a main menu this returns null, and every caller checks for that.
    return menu ? ::GetSubMenu(menu, kGroupsPopupPosition) : nullptr;
}

}  // namespace

// Each range handler turns an id into a group or member index by subtracting the first id of its
// range.
BEGIN_MESSAGE_MAP(CGroups, CCmdTarget)
    ON_COMMAND(ID_SET_GROUPS, OnSetGroups)
    ON_COMMAND(ID_SAVE_AS_GROUP, OnSaveWindowsAsGroup)
    ON_COMMAND_RANGE(ID_OPEN_GROUP_FIRST, ID_OPEN_GROUP_LAST, OnOpenGroup)
    ON_COMMAND_RANGE(ID_ADD_TO_GROUP_FIRST, ID_ADD_TO_GROUP_LAST, OnAddToGroup)
    ON_COMMAND_RANGE(ID_GROUP_MEMBER_FIRST, ID_GROUP_MEMBER_LAST, OnGroupMemberCommand)
END_MESSAGE_MAP()

// ---- Menus ---------------------------------------------------------------------------------

void CGroups::BuildGroupsMenu()
{
    Guarded("CGroups::BuildGroupsMenu", [&] {
        CString folder = GroupFolder();
        // The folder is created when missing; a failure shows up later as an empty list.
        if (!GroupFolderExists(folder)) CreateDirectoryChain(folder);
        HMENU menu = GroupsPopup(m_frame);
        if (!menu) return;
        EmptyMenu(menu, kGroupsFixedItems);
        // Member ids are handed out in sequence across all group submenus, so the counter restarts
        // with each rebuild.
        m_nGroupMemberCount = 0;
        std::vector<CString> files;
        ListGroupFiles(folder, files);
        // m_groupMenuFiles is the snapshot that OnOpenGroup and ShowGroupMemberPopup index into,
        // until the next rebuild.
        ToArray(files, m_groupMenuFiles);
        for (int i = 0; i < (int)files.size(); ++i) {
            COwnerDrawMenuItem* item = NewRecord(GroupItemText(m_frame, i, files[i]), m_host.MenuImages(), kGroupImage,
                                                 ID_OPEN_GROUP_FIRST + i);
            if (m_frame.FrameOptions().m_bGroupMenuShowMember) {
                CMenu popup;
                if (!popup.CreatePopupMenu()) {
                    delete item;
                    // The group is left out, but later groups keep their own i, so their ids still
                    // match m_groupMenuFiles.
                    continue;
                }
                FillGroupSubMenu(&popup, files[i], i);
                // A popup item has no command id, so the record takes the item's position instead:
                // before the append, the item count equals that position.
                item->m_nID = (UINT)::GetMenuItemCount(menu);
                // Detach stops the CMenu destructor from destroying a submenu that the parent menu
                // is about to own.
                HMENU sub = popup.Detach();
                if (!AppendRecord(menu, MF_POPUP, (UINT_PTR)sub, item)) {
                    // If the append fails, nothing owns the submenu, so its records are freed and
                    // the menu is destroyed.
                    FreeOwnerDrawMenuItems(sub, 0);
                    ::DestroyMenu(sub);
                }
            } else {
                AppendRecord(menu, 0, ID_OPEN_GROUP_FIRST + i, item);
            }
        }
        m_frame.SplitMenuColumns(menu);
        if (HMENU add = ::GetSubMenu(menu, kAddToGroupPosition)) {
            CMenu popup;
            // Attach and Detach only borrow the handle, so the popup inside the main menu is not
            // destroyed.
            popup.Attach(add);
            FillAddToGroupMenu(&popup, TRUE);
            popup.Detach();
        }
    });
}

void CGroups::FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw)
{
    HMENU h = menu ? menu->GetSafeHmenu() : nullptr;
    if (!h) return;
    EmptyMenu(h, 0);
    std::vector<CString> files;
    ListGroupFiles(GroupFolder(), files);
    // m_groupAddFiles is the snapshot that AddPageToGroup indexes into. ownerDraw chooses between
    // records and plain string items.
    ToArray(files, m_groupAddFiles);
    if (files.empty()) {
        CString none = LangText(IDS_GROUP_NONE, "清空");
        // With no groups, the menu holds one grayed item with id 0, which runs no command.
        if (ownerDraw) AppendRecord(h, MF_GRAYED, 0, NewRecord(none, m_host.MenuImages(), -1, 0));
        else ::AppendMenuA(h, MF_STRING | MF_GRAYED, 0, none);
        return;
    }
    for (int i = 0; i < (int)files.size(); ++i) {
        CString text = GroupItemText(m_frame, i, files[i]);
        if (ownerDraw) AppendRecord(h, 0, ID_ADD_TO_GROUP_FIRST + i, NewRecord(text, m_host.MenuImages(), kGroupImage, ID_ADD_TO_GROUP_FIRST + i));
        else ::AppendMenuA(h, MF_STRING, ID_ADD_TO_GROUP_FIRST + i, text);
    }
    m_frame.SplitMenuColumns(h);
}

void CGroups::FillGroupSubMenu(CMenu* popup, const char* groupFileName, int index)
{
    HMENU h = popup ? popup->GetSafeHmenu() : nullptr;
    if (!h || !groupFileName) return;
    EmptyMenu(h, 0);
    // The first two items reuse the group's add and open ids, so they run OnAddToGroup and
    // OnOpenGroup with this index.
    AppendRecord(h, 0, ID_ADD_TO_GROUP_FIRST + index,
                 NewRecord(LangText(IDS_ADD_URL_TO_GROUP, "Add URL to this Group..."), m_host.MenuImages(), kAddUrlImage,
                           ID_ADD_TO_GROUP_FIRST + index));
    AppendRecord(h, 0, ID_OPEN_GROUP_FIRST + index,
                 NewRecord(LangText(IDS_OPEN_GROUP_MEMBERS, "Open All Selected Group Member"), m_host.MenuImages(),
                           kOpenAllImage, ID_OPEN_GROUP_FIRST + index));
    m_frame.AppendOwnerDrawSeparator(popup);
    std::vector<GroupEntry> entries;
    // Members are listed up to the first entry without a name or a url.
    ReadGroupEntries(GroupFolder() + groupFileName, entries, kStopAtMissing);
    for (const GroupEntry& entry : entries) {
        // The ids end where the groups' range ends.
        UINT id = ID_GROUP_MEMBER_FIRST + (UINT)m_nGroupMemberCount;
        // Once the member range is used up, the remaining members of this and later groups are
        // left out.
        if (id > ID_GROUP_MEMBER_LAST) break;
        // An entry without a name shows its address.
        CString text = entry.strName.IsEmpty() ? entry.strUrl : entry.strName;
        m_frame.CutMenuText(text);
        COwnerDrawMenuItem* item = NewRecord(text, m_host.MenuImages(), entry.bOpen ? kMemberOpenImage : kMemberClosedImage, id);
        SetOwnerDrawItemTarget(entry.strUrl, item);
        // The target and flags stored in the record are what OnGroupMember reads back when the
        // item is chosen.
        item->m_nDisplay[kMemberFlagsSlot] = entry.nDownload;
        AppendRecord(h, 0, id, item);
        ++m_nGroupMemberCount;
    }
    m_frame.SplitMenuColumns(h);
}

void CGroups::GetGroupFileName(int index, CString& out)
{
    out.Empty();
    std::vector<CString> files;
    ListGroupFiles(GroupFolder(), files);
    // The folder is listed afresh, not taken from a snapshot. An index out of range leaves out
    // empty.
    if (index >= 0 && index < (int)files.size()) out = files[index];
}

void CGroups::ShowGroupMemberPopup(int index, POINT point)
{
    if (index < 0 || index >= m_groupMenuFiles.GetSize()) return;
    CMenu popup;
    if (!popup.CreatePopupMenu()) return;
    // The counter is saved so the ids used by this temporary popup are handed back afterwards.
    int counter = m_nGroupMemberCount;
    FillGroupSubMenu(&popup, m_groupMenuFiles[index], index);
    CWnd* frame = m_frame.GetFrameWnd();
    HWND owner = frame ? frame->GetSafeHwnd() : nullptr;
    // TPM_RETURNCMD returns the choice instead of posting it. Member ids are handled at once with
    // this popup, whose records hold their targets, and other ids are posted to the frame.
    UINT id = (UINT)::TrackPopupMenu(popup.m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_RECURSE, point.x, point.y, 0, owner, nullptr);
    if (id >= ID_GROUP_MEMBER_FIRST && id <= ID_GROUP_MEMBER_LAST) OnGroupMember(id, popup.m_hMenu);
    else if (id && owner) ::PostMessageA(owner, WM_COMMAND, id, 0);
    // The records are freed before the CMenu destructor destroys the popup.
    FreeOwnerDrawMenuItems(popup.m_hMenu, 0);
    m_nGroupMemberCount = counter;
}

// ---- Commands ------------------------------------------------------------------------------

void CGroups::OnGroupMemberCommand(UINT id)
{
    // The member is looked up by command id in the Groups popup, whose group submenus hold the
    // member items.
    OnGroupMember(id, GroupsPopup(m_frame));
}

void CGroups::OnGroupMember(UINT id, HMENU menu)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    // Only owner-draw items that carry a record are used; anything else is ignored.
    if (!menu || !::GetMenuItemInfoA(menu, id, FALSE, &mii) || !(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData) return;
    auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
    // A member without an address opens nothing.
    if (!record->m_pszTarget || !*record->m_pszTarget) return;
    m_host.OpenFavoriteItem(id, record->m_pszTarget, record->m_nDisplay[kMemberFlagsSlot]);
}

void CGroups::OpenGroup(const CString& fileName)
{
    if (fileName.IsEmpty()) return;
    FrameGroupOpener opener(m_frame, m_links);
    RunGroupOpening(GroupFolder() + fileName, opener);
}

void CGroups::OnOpenGroup(UINT id)
{
    // A missing groups folder shows a message instead of opening anything.
    if (!GroupFolderExists(GroupFolder())) {
        LangMessageBox(IDS_NO_GROUP_PATH);
        return;
    }
    int index = (int)(id - ID_OPEN_GROUP_FIRST);
    // The index refers to the files listed at the last menu build.
    if (index < 0 || index >= m_groupMenuFiles.GetSize()) return;
    CString file = m_groupMenuFiles[index];
    if (file.IsEmpty()) return;
    // When the option is set, the unlocked tabs are closed before the group opens.
    if (m_frame.FrameOptions().m_bCloseAllBeforeNewGroup) m_host.CloseUnlockedTabs();
    OpenGroup(file);
}

void CGroups::OnAddToGroup(UINT id)
{
    CString name, url;
    // The menu the command came from decides the source of name and address: the dragged link, the
    // tab under the tab menu, or else the active tab.
    const CTabMenuTarget::Source source = MenuTarget().Take();
    if (source == CTabMenuTarget::kDragLinkMenu) {
        url = m_gestures.GetDragActionAddress();
        name = m_gestures.GetDragActionText();
    } else {
        CChildFrame* tab = source == CTabMenuTarget::kTabMenu ? m_tabs.GetTabFrame(m_tabs.MenuTabIndex()) : m_frame.GetActiveChildFrame();
        if (!tab || !tab->m_pView) return;
        name = tab->GroupTitle();
        url = tab->m_pView->GetLocationURL();
        // When the view reports no location, its stored address is used.
        if (url.IsEmpty()) url = tab->m_pView->m_strUrl;
    }
    AddPageToGroup(name, url, id);
}

void CGroups::AddPageToGroup(const CString& name, const CString& url, UINT id)
{
    if (!GroupFolderExists(GroupFolder())) {
        LangMessageBox(IDS_NO_GROUP_PATH);
        return;
    }
    int index = (int)(id - ID_ADD_TO_GROUP_FIRST);
    // The index refers to the files listed when the add-to-group menu was last filled.
    if (index < 0 || index >= m_groupAddFiles.GetSize()) return;
    CString file = GroupFolder() + m_groupAddFiles[index];
    CGroupUrlDlg dlg(this);
    dlg.m_strName = name;
    dlg.m_strUrl = url;
    dlg.m_nDownload = -1;
    dlg.m_bOpenWithGroup = TRUE;
    // The dialog is told to require a name.
    dlg.m_bNameRequired = TRUE;
    if (dlg.DoModal() != IDOK) return;
    // The menu is rebuilt only when an entry was written; a duplicate or a failed write leaves it
    // as it was.
    if (AddGroupEntry(dlg.m_strName, dlg.m_strUrl, dlg.m_bOpenWithGroup, dlg.m_nDownload, file)) BuildGroupsMenu();
}

void CGroups::OnSetGroups()
{
    CGroupDlg dlg(this);
    dlg.DoModal();
    // Groups are created, renamed and deleted at once: the menu follows even after Cancel.
    BuildGroupsMenu();
}

void CGroups::OnSaveWindowsAsGroup()
{
    // With no tabs, there is nothing to save.
    if (m_host.TabCount() <= 0) return;
    CGroupSelectDlg dlg(this);
    // The menu is rebuilt only after OK, when a group file may have been written.
    if (dlg.DoModal() == IDOK) BuildGroupsMenu();
}
