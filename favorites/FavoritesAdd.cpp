// Adding pages to the favorites, the system's organise, import and export, and the reset of
// the system's stored menu order.
#include "favorites/Favorites.h"
#include "favorites/FavoritesShell.h"
#include "favorites/SideBarPanel.h"
#include "common/FrameSeam.h"
#include "gesture/PageGestures.h"
#include "common/RunState.h"
#include "address/AddressInput.h"
#include "common/Options.h"
#include "common/Registry.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "res/favorites_res.h"
#include "res/gesture_res.h"

namespace {

// The registry subtree under HKEY_CURRENT_USER that OnResetFavoritesOrder hands to
// DeleteRegKeyTree. The trailing backslash is part of the key text as passed.
const char kMenuOrderKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites\\";

// A BSTR made from ANSI text, freed with the object.
class CAnsiBstr
{
public:
    explicit CAnsiBstr(const CString& text)
    {
        // Passing -1 as the length makes n count the terminating null. SysAllocStringLen is
        // therefore given n - 1 characters, because it adds its own terminator, and the second
        // call writes all n. For example, "abc" gives n = 4 and a BSTR of length 3. When n is 0,
        // an empty BSTR is allocated and left unfilled.
        int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        m_bstr = ::SysAllocStringLen(nullptr, n > 0 ? n - 1 : 0);
        if (m_bstr && n > 0) ::MultiByteToWideChar(CP_ACP, 0, text, -1, m_bstr, n);
    }
    ~CAnsiBstr() { ::SysFreeString(m_bstr); }
    CAnsiBstr(const CAnsiBstr&) = delete;
    CAnsiBstr& operator=(const CAnsiBstr&) = delete;
    // The object keeps ownership of the string. A VARIANT built on it, as in AddPageToFavorites,
    // is used only while the object lives and is never passed to VariantClear, which would free
    // the string a second time.
    operator BSTR() const { return m_bstr; }

private:
    BSTR m_bstr = nullptr;
};

}  // namespace

void CFavorites::OnAddToFavorites()
{
    if (CChildFrame* frame = m_frame.GetActiveChildFrame()) AddPageToFavorites(frame);
}

void CFavorites::OnAddTabToFavorites()
{
    if (CChildFrame* frame = m_host.MenuTabFrame()) AddPageToFavorites(frame);
}

// Takes one of two paths. With the default favorites path, the favorite is added through the shell
// helper. Otherwise the add-to-favorites dialog runs on the configured folder, and the address is
// written into the file it chose.
void CFavorites::AddPageToFavorites(CChildFrame* frame)
{
    if (!frame || !frame->m_pView) return;
    const CString title = frame->ShownTitle();
    const CString address = frame->m_pView->GetLocationURL();
    if (title.IsEmpty() || address.IsEmpty()) return;
    if (Options().m_bUseDefaultFavPath) {
        CAnsiBstr url(address), name(ProposeFavoriteFileName(title));
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = name;
        AddFavoriteViaShell(url, v);
        return;
    }
    CString favorites;
    GetFavoritesFolder(favorites);
    // The dialog writes the chosen file path back into path, so fixed MAX_PATH buffers are used.
    // lstrcpynA truncates and always terminates them.
    char path[MAX_PATH] = "", name[MAX_PATH] = "";
    lstrcpynA(path, favorites, MAX_PATH);
    lstrcpynA(name, ProposeFavoriteFileName(title), MAX_PATH);
    LPITEMIDLIST folder = ParseShellPath(favorites);
    const int result = FavoritesShell().AddToFavoritesDialog(FrameWindow(), path, name, folder);
    // The ID list from ParseShellPath is freed whether or not the dialog succeeded. It may be null
    // when the folder could not be parsed.
    if (folder) ::CoTaskMemFree(folder);
    // Only a result of exactly 1 counts as accepted. A cancel or any other value leaves the change
    // flag untouched.
    if (result != 1) return;
    // Only a favorite file inside the favorites folder takes the address.
    path[MAX_PATH - 1] = 0;
    if (IsFavoriteFileInFolder(path, favorites))
        ::WritePrivateProfileStringA("InternetShortcut", "URL", CleanProfileText(address), path);
    // The change flag is set even when the chosen file lies outside the favorites folder and got
    // no URL written.
    m_nFavoritesChanged = 1;
}

void CFavorites::AddFavoriteViaShell(BSTR address, VARIANT title)
{
    IShellUIHelper* helper = FavoritesShell().CreateShellUIHelper();
    if (!helper) return;
    // The result of AddFavorite is not checked. The change flag is set whenever the helper could
    // be created.
    helper->AddFavorite(address, &title);
    helper->Release();
    m_nFavoritesChanged = 1;
    // The side bar's favorites panel, lightly.
    if (IsSideBarPanel(761)) m_pSideBarPanel->Refresh(FALSE);
}

void CFavorites::OnAddDraggedLinkToFavorites()
{
    const CString address = m_gestures.GetDragActionAddress();
    if (address.IsEmpty()) return;
    CString text = m_gestures.GetDragActionText();
    // A dragged link without text is named after its own address.
    if (text.IsEmpty()) text = address;
    CAnsiBstr url(address), name(ProposeFavoriteFileName(text));
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = name;
    AddFavoriteViaShell(url, v);
}

void CFavorites::OnOrganizeFavorites()
{
    CString favorites;
    GetFavoritesFolder(favorites);
    char path[MAX_PATH] = "";
    lstrcpynA(path, favorites, MAX_PATH);
    // Only a negative result counts as failure. Zero or above marks the favorites as changed.
    if (FavoritesShell().OrganizeFavoritesDialog(FrameWindow(), path) < 0) return;
    m_nFavoritesChanged = 1;
}

void CFavorites::OnImportFavorites()
{
    CString favorites;
    GetFavoritesFolder(favorites);
    IShellUIHelper* helper = FavoritesShell().CreateShellUIHelper();
    if (!helper) return;
    CAnsiBstr path(favorites);
    // VARIANT_TRUE asks the helper to import into the favorites folder. Export, below, passes
    // VARIANT_FALSE and leaves the change flag alone.
    helper->ImportExportFavorites(VARIANT_TRUE, path);
    helper->Release();
    m_nFavoritesChanged = 1;
}

void CFavorites::OnExportFavorites()
{
    CString favorites;
    GetFavoritesFolder(favorites);
    IShellUIHelper* helper = FavoritesShell().CreateShellUIHelper();
    if (!helper) return;
    CAnsiBstr path(favorites);
    helper->ImportExportFavorites(VARIANT_FALSE, path);
    helper->Release();
}

void CFavorites::OnResetFavoritesOrder()
{
    // Nothing is deleted unless the user confirms.
    if (!m_frame.ConfirmCommand(33248)) return;
    DeleteRegKeyTree(HKEY_CURRENT_USER, kMenuOrderKey);
    m_nFavoritesChanged = 1;
}
