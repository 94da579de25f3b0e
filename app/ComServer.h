// The local COM server: the namespace handler's class object and its registration.
#pragma once
#include "platform/Afx.h"

// {04010E46-D5AF-4DFF-B4D5-8CE8EBC626E0}
extern const CLSID CLSID_PlenqExplorerNSHandle;
extern const char* const kNSHandleClsid;
extern const char* const kPlenqAppId;

// Writes the AppID script's keys (HKCR\AppID\...).
bool RegisterAppIdScript(const char* exePath);
// Writes the class's keys (ProgIDs and HKCR\CLSID\{class}, replaced whole).
bool RegisterClassScript(const char* exePath);
void UnregisterAppIdScript();
void UnregisterClassScript();
