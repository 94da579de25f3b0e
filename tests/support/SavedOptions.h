// The options that the program keeps in memory and writes in one pass (at a clean close).
#pragma once

namespace plenqtest {

// The keys the settings save writes from memory, section by section in write order. ExpWidth
// is written only while the side bar exists, which it never does in the tests.
inline const char* const kSavedSettingsKeys[] = {
    "KillPop", "KillAutoWin", "KillDupWin", "KillListWin", "UseUrlFilter", "UseFlyingFilter",
    "UseDialogFilter", "EnableFilter", "DisDownActivex", "TabSize", "DefaultWebProxy", "CurrentProxy",
    "CurrentProxyName", "ProxyByPass", "ActiveNew", "LinkInNewWindow", "StartFolder", "NewSequence",
    "SkinName", "ExpBar", "MaxTabWidth", "MinTabWidth", "UseSC", "UseAlias", "DefFontSize",
    "DisScrollText", "AutoScrollAfterDL", "UseAutoScroll", "SrSpeed", "AutoScrollPage", "StartGroup",
    "BGColor", "AutoRefresh", "LockHomepage", "MouseCtrlSpeed", "GroupMenuShowMember",
    "CloseAllBeforeNewGroup", "DirectOpenFile", "OpenInNew", "DisableBackground", "AutoRefreshActive",
    "PageMax", "AutoRunExternal", "SortSaveFolder", "ShowSortSaveDlg",
};
inline const char* const kSavedSearchKeys[] = {"SearchMatchCase", "SearchMatchWhole", "NotSaveKeyword"};
inline const char* const kSavedMouseKeys[] = {"RMouseDrag", "RMouseGesture"};

}  // namespace plenqtest
