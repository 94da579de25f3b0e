// The frame's side of the navigation policy.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameNavigationPolicyHost.h"

CCriticalSection& CFrameNavigationPolicyHost::TabLock() { return m_frame.Tabs().TabLock(); }
BOOL CFrameNavigationPolicyHost::HasTabStrip() { return m_frame.m_wndTab.GetSafeHwnd() != nullptr; }
