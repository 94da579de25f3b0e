// The application's profile and folders pointed at a test's own program folder, and put back
// as they were when the guard goes.
#pragma once
#include "app/PlenqExplorerApp.h"
#include <string>

namespace plenqtest {

class AppFoldersGuard
{
public:
    AppFoldersGuard()
        : m_profile(theApp.m_pszProfileName ? theApp.m_pszProfileName : ""), m_app(theApp.m_strAppPath),
          m_user(theApp.m_strUserPath), m_save(theApp.m_strSavePath), m_sortSave(theApp.m_strSortSavePath),
          m_image(theApp.m_strImagePath), m_skin(theApp.m_strSkinPath), m_group(theApp.m_strGroupPath)
    {
    }
    ~AppFoldersGuard()
    {
        theApp.SetProfilePath(m_profile.c_str());
        theApp.m_strAppPath = m_app;
        theApp.m_strUserPath = m_user;
        theApp.m_strSavePath = m_save;
        theApp.m_strSortSavePath = m_sortSave;
        theApp.m_strImagePath = m_image;
        theApp.m_strSkinPath = m_skin;
        theApp.m_strGroupPath = m_group;
    }
    AppFoldersGuard(const AppFoldersGuard&) = delete;
    AppFoldersGuard& operator=(const AppFoldersGuard&) = delete;

    // The profile and the folders of a program in folder (with its trailing backslash), the
    // save folders as the deferred start sets them.
    static void PointAt(const std::string& folder, const std::string& profile)
    {
        theApp.SetProfilePath(profile.c_str());
        theApp.m_strAppPath = folder.c_str();
        theApp.m_strUserPath = folder.c_str();
        theApp.m_strSavePath = (folder + "My Html\\").c_str();
        theApp.m_strSortSavePath = (folder + "My Html Sort\\").c_str();
        theApp.m_strImagePath = (folder + "My Pictures\\").c_str();
        theApp.m_strSkinPath = (folder + "skin\\").c_str();
        theApp.m_strGroupPath = (folder + "groups\\").c_str();
    }

private:
    std::string m_profile;
    CString m_app, m_user, m_save, m_sortSave, m_image, m_skin, m_group;
};

}  // namespace plenqtest
