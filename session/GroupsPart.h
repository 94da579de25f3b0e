// Tab groups: the Groups menu (main menu position 4) with its "add to group" popup, the group
// popups with their members, and the commands that open groups, add pages to them, save the
// open tabs as a group and edit the groups. Owned by the main frame; it reaches the window
// only through the frame seam and the session host.
#pragma once
#include "platform/Afx.h"
#include "session/SessionHost.h"
#include "view/TabMenuTarget.h"
#include "tabs/TabList.h"

class IFrameSeam;
class ILinkHandOff;
class CPageGestures;

class CGroups : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    CGroups(IFrameSeam& frame, ISessionHost& host, ITabList& tabs, ILinkHandOff& links, CPageGestures& gestures)
        : m_frame(frame), m_host(host), m_tabs(tabs), m_links(links), m_gestures(gestures)
    {
    }
    CGroups(const CGroups&) = delete;
    CGroups& operator=(const CGroups&) = delete;
    // The tab set's target of the tab commands, handed in while the frame is built.
    void SetTabMenuTarget(CTabMenuTarget& target) { m_pMenuTarget = &target; }

    IFrameSeam& Frame() { return m_frame; }
    ISessionHost& Host() { return m_host; }
    ITabList& Tabs() { return m_tabs; }

    // The Groups menu from the groups folder.
    void BuildGroupsMenu();
    // Opens the group file (name + ".cgp") from the groups folder.
    void OpenGroup(const CString& fileName);
    // The commands 32977, 33023, 24576 + i, 24832 + i and the member items 26112 + n.
    afx_msg void OnGroupMemberCommand(UINT id);
    // An "add to group" menu emptied and refilled with the group files (ids 24832 + i), or one
    // greyed "清空" without any.
    void FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw);
    // A group's popup: add, open all, a separator, then its members (ids from the member
    // counter on).
    void FillGroupSubMenu(CMenu* popup, const char* groupFileName, int index);
    // The file name (with ".cgp") of the index-th group file; empty when there are fewer.
    void GetGroupFileName(int index, CString& out);
    afx_msg void OnOpenGroup(UINT id);
    afx_msg void OnAddToGroup(UINT id);
    void AddPageToGroup(const CString& name, const CString& url, UINT id);
    afx_msg void OnSetGroups();
    afx_msg void OnSaveWindowsAsGroup();
    // Opens the page of a group popup's member item as a favorite opens, with its download flags.
    void OnGroupMember(UINT id, HMENU menu);
    // The members of group index in a popup at point (group items without members).
    void ShowGroupMemberPopup(int index, POINT point);
    // The file names the Groups menu and the last "add to group" menu listed: a command's
    // index names the group its item showed.
    CStringArray m_groupMenuFiles;
    CStringArray m_groupAddFiles;
    int m_nGroupMemberCount = 0;  // member ids handed out since the last Groups menu build

private:
    CTabMenuTarget& MenuTarget() { return WiredTabMenuTarget(m_pMenuTarget); }

    IFrameSeam& m_frame;
    ISessionHost& m_host;
    CTabMenuTarget* m_pMenuTarget = nullptr;
    ITabList& m_tabs;
    ILinkHandOff& m_links;      // the downloads' hand-off of a member's address
    CPageGestures& m_gestures;  // the address and text of the last drag action
};
