/*
 * Runs the Open dialog. OnInitDialog fills the address combo with the system browser's typed
 * addresses read by ReadTypedUrlValues, shows the skin pictures when given, and keeps the caller's
 * address in the edit. Browse goes through the overridable PickFile to the shared file picker and
 * writes the path into the combo; with direct open set, a picked file ends the dialog with OK at
 * once.
 */
#include "address/OpenDlg.h"
#include "platform/FileDialog.h"
#include <commdlg.h>
#include "common/Language.h"
#include "common/SystemLibrary.h"

BEGIN_MESSAGE_MAP(COpenFileDlg, CDialog)
    ON_BN_CLICKED(IDC_OPEN_BROWSE, OnBrowse)
END_MESSAGE_MAP()

namespace {
const char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedUrls";
const char kDefaultFilter[] =
    "HTML文件|*.htm;*.html|Text Files|*.txt|GIF Files|*.gif|JPEG Files|*.jpg;*.jpeg|AU Files|*.au|"
    "AIFF Files|*.aif;*.aiff|XBM Files|*.xbm|All Files|*.*||";
const COLORREF kMagenta = RGB(255, 0, 255);
}  // namespace

void ReadTypedUrlValues(HKEY key, CStringArray& out)
{
    if (!key) return;
    for (int n = 1;; ++n) {
        char name[16];
        wsprintfA(name, "url%d", n);
        char value[261] = "";
        // A value longer than the size given makes the query fail, which ends the reading just as
        // a missing value does.
        DWORD size = n == 1 ? 260 : 259;
        DWORD type = 0;
        if (::RegQueryValueExA(key, name, nullptr, &type, (BYTE*)value, &size) != ERROR_SUCCESS) break;
        if (type != REG_SZ && type != REG_EXPAND_SZ) break;
        value[size < sizeof value ? size : sizeof value - 1] = 0;  // the stored text may lack its terminator
        out.Add(value);
    }
}

COpenFileDlg::COpenFileDlg(CWnd* parent, HBITMAP pictures) : CDialog(IDD, parent), m_hPictures(pictures) {}

// OnInitDialog takes over the bitmap and clears m_hPictures when the combo exists, so this deletes
// it only when the dialog never got that far.
COpenFileDlg::~COpenFileDlg()
{
    if (m_hImages) ImageList_Destroy(m_hImages);
    if (m_hPictures) ::DeleteObject(m_hPictures);
}

void COpenFileDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_CBString(dx, IDC_OPEN_ADDRESS, m_strAddress);
    DDX_Check(dx, IDC_OPEN_IN_NEW, m_bOpenInNew);
    DDX_Check(dx, IDC_OPEN_DIRECT_FILE, m_bDirectOpenFile);
}

BOOL COpenFileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogOpenFile");
    HWND combo = ::GetDlgItem(m_hWnd, IDC_OPEN_ADDRESS);
    if (combo) {
        HBITMAP bitmap = m_hPictures;
        // Ownership moves here: the bitmap is deleted right after the image list has copied it, so
        // the destructor must not delete it again.
        m_hPictures = nullptr;
        if (bitmap) {
            m_hImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
            if (m_hImages) {
                ImageList_AddMasked(m_hImages, bitmap, kMagenta);
                ::SendMessageA(combo, CBEM_SETIMAGELIST, 0, (LPARAM)m_hImages);
            }
            ::DeleteObject(bitmap);
        }
        ::SendMessageA(combo, CBEM_SETEXTENDEDSTYLE, CBES_EX_NOSIZELIMIT, CBES_EX_NOSIZELIMIT);
        EnableUrlAutoComplete((HWND)::SendMessageA(combo, CBEM_GETEDITCONTROL, 0, 0));

        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, kTypedUrlsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            CStringArray urls;
            ReadTypedUrlValues(key, urls);
            ::RegCloseKey(key);
            // Items keep the registry order url1, url2 ..., all with image 1.
            for (int i = 0; i < urls.GetSize(); ++i) {
                COMBOBOXEXITEMA item = {};
                item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
                item.iItem = i;
                item.pszText = (char*)(const char*)urls[i];
                item.iImage = item.iSelectedImage = 1;
                ::SendMessageA(combo, CBEM_INSERTITEMA, 0, (LPARAM)&item);
            }
        }
        // The address given by the caller stays in the edit.
        if (!m_strAddress.IsEmpty()) ::SetWindowTextA(combo, m_strAddress);
    }
    // Direct open shows the file picker before the dialog appears; a picked file can close the
    // dialog through OnBrowse.
    if (m_bDirectOpenFile) OnBrowse();
    return TRUE;
}

CString COpenFileDlg::GetFilter()
{
    CString filter;
    // An empty translated filter also falls back to the built-in one.
    if (!LoadLangString(filter, IDS_OPEN_FILE_FILTER) || filter.IsEmpty()) filter = kDefaultFilter;
    return filter;
}

BOOL COpenFileDlg::PickFile(CString& path)
{
    return PickFileWithFilter(m_hWnd, GetFilter(), path);
}

BOOL PickFileWithFilter(HWND owner, const CString& filter, CString& path)
{
    FileDialogRequest request;
    request.owner = owner;
    request.filter = filter;
    return RunFileDialog(request, path);
}

void COpenFileDlg::OnBrowse()
{
    CString path;
    if (!PickFile(path)) return;
    ::SetDlgItemTextA(m_hWnd, IDC_OPEN_ADDRESS, path);
    // The controls are read here because EndDialog below closes without OnOK; otherwise
    // m_strAddress and the check boxes would keep their old values.
    UpdateData(TRUE);
    if (m_bDirectOpenFile && !m_strAddress.IsEmpty()) EndDialog(IDOK);
}
