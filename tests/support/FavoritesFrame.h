// A main frame with what the favorites menus and bars need only: the main menu (menu 127 of
// the built program), the menu drop target, the rebar and the links and favorites bars.
#pragma once
#include "frame/MainFrame.h"

namespace plenqtest {

class FavoritesFrame : public CMainFrame
{
    DECLARE_MESSAGE_MAP()
public:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    // A new hidden frame whose favorites folder is favorites (no trailing backslash) and whose
    // links folder is links; null when it could not be created. Destroying the window deletes it.
    static FavoritesFrame* Create(const std::string& favorites, const std::string& links);
};

}  // namespace plenqtest
