// The frame's side of the navigation policy.
#include "frame/MainFrame.h"
#include "frame/hosts/NavigationPolicyHost.h"

// The tab state's own critical section, so the navigation policy locks the same object the tabs
// use.
CCriticalSection& CFrameNavigationPolicyHost::TabLock() { return m_frame.m_tabs.TabLock(); }
// TRUE only once the strip's window exists.
BOOL CFrameNavigationPolicyHost::HasTabStrip() { return m_frame.m_wndTab.GetSafeHwnd() != nullptr; }
int CFrameNavigationPolicyHost::TabItemCount() { return m_frame.m_wndTab.GetItemCount(); }
CChildFrame* CFrameNavigationPolicyHost::GetTabFrame(int index) { return m_frame.Tabs().GetTabFrame(index); }
