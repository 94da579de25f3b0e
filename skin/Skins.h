// The main window's bitmap skins and colour themes: the skin pictures of the bars and menus,
// the theme folders, the Skins menu and the address bar's menu buttons, and the theme's
// colours. Owned by the main frame; it reaches the window only through the frame seam and
// its own host (skin/SkinsHost.h). Theme files and their entries are in common/Skin.h.
#pragma once
#include "platform/Afx.h"
#include "common/Skin.h"
#include "skin/SkinsHost.h"

class IFrameSeam;
struct CFrameOptions;

class CSkins : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    CSkins(IFrameSeam& frame, ISkinsHost& host) : m_frame(frame), m_host(host) {}
    CSkins(const CSkins&) = delete;
    CSkins& operator=(const CSkins&) = delete;

    // The skin pictures: image lists of magenta-masked bitmaps from the current skin.
    CImageList m_imgTabStrip;   // the tab strip's state icons ("TaskBar.bmp"); site icons follow
    CImageList m_imgTabIcons;   // the frame's copy of the tab state icons ("TaskBar.bmp")
    CImageList m_imgFavIcons;   // favorites menus and bars ("FavBar.bmp")
    CImageList m_imgMenu;       // owner-drawn menu items ("MainTool16.bmp", then "MainMenu.bmp")
    // The Windows theme folder; empty means "<Windows>\Resources\Themes\".
    CString m_strSystemThemeFolder;
    // Reads SkinName; a name without a folder under the skin folder becomes "default".
    void ReadSkinName();
    // The bitmap fileName of the current skin, else of the "default" skin; null when neither
    // has it. The caller deletes it.
    HBITMAP LoadSkinBitmap(const char* fileName);
    // (Re)creates a masked size x size image list for count images and adds the skin bitmap
    // fileName (then secondFile) with magenta as the transparent colour. A missing bitmap
    // leaves the list empty. FALSE when the list cannot be created.
    BOOL CreateSkinImageList(CImageList& list, int size, int count, const char* fileName,
                             const char* secondFile = nullptr);
    // Fills a list that other windows hold by its handle from the skin bitmaps again, as
    // CreateSkinImageList does: the handle stays, the skin's pictures are replaced and the
    // images added after them (site icons, tool icons) keep their indexes. skinImages is the
    // number of pictures the skin gave the list last time and receives the new number. A list
    // without a handle is created. FALSE when it cannot be created.
    BOOL RenewSkinImageList(CImageList& list, int size, int count, const char* fileName, const char* secondFile,
                            int& skinImages);
    // The tab icon lists; the first goes to the tab strip when one is given.
    void LoadTabImages(HWND tabStrip);
    // The favorites icon list and the menu image list.
    void LoadMenuImages();
    // Renews every skin picture of the window from the skin folder in use (after the options
    // dialog, which may have changed it): tab strip, menus, favorites bars, address bar,
    // search strip and status bar, and redraws the window.
    void ReloadSkinImages();
    // Empties the Skins popup and fills it with the theme entries of both theme folders.
    void FillSkinsMenu(HMENU menu);
    // Buttons 65000 to 65003 of the address bar: the File, View, Tools and Skins popups.
    afx_msg void OnMenuButton(UINT id);
    // Commands 32256 to 32511: applies that theme entry and writes the theme keys.
    afx_msg void OnSkinCommand(UINT id);
    // Loads the configured theme (location, file, INI and size).
    void FindAndLoadSkin();
    // Redraws the main window and the tabs after a theme change.
    void RefreshAfterThemeChange();
    // Gives the rebar the applied theme's face and text colours (the system's without one).
    void ApplyThemeColors();
    // Writes skinRCFileName, skinRCIniName, skinRCFontSize and skinLocalSkins.
    void WriteThemeSettings();

    // The two places of theme files: the window's program folder, and the Windows theme
    // folder (or m_strSystemThemeFolder when it is set).
    CString GetProgramThemeFolder();
    CString GetSystemThemeFolder();
    // The theme entry number n (from 1) over the theme files of the program folder walked with
    // sub-folders, and then of the Windows theme folder: how a Skins-menu command finds its
    // entry. location receives 0 or 1, where the count ended. FALSE when there are fewer
    // entries than n; record then holds nothing useful.
    BOOL FindThemeEntryByNumber(int n, CThemeRecord& record, CThemeEntry*& entry, int& location);

private:
    CFrameOptions& Options();
    HWND FrameWindow();

    IFrameSeam& m_frame;
    ISkinsHost& m_host;
    // The pictures each shared list took from the skin; what follows them was added later.
    int m_nTabStripSkinImages = 0;
    int m_nTabIconsSkinImages = 0;
    int m_nFavIconsSkinImages = 0;
    int m_nMenuSkinImages = 0;
};

// Loads the address bar's pictures from the window's skin and hands them to the address box,
// the search box and the bar's buttons (each window may be null). toolIconPaths (may be
// null) holds the icon path of each external tool (".\" = the program folder); each icon,
// loaded at 16 x 16, is appended to the button images, and the path of an icon that cannot
// be loaded is emptied. Returns the number of icons that could not be loaded (the frame's
// count of tool icons goes down by as many).
int LoadAddressBarImages(CSkins& skins, CAddressBarImages& images, HWND addressBox, HWND searchBox,
                         HWND toolBar, CStringArray* toolIconPaths);
