/*
 * Saves the active tab's page in three ways: as HTML plus the resources it refers to, as a JPEG
 * stitched together from scrolled renderings, or by mail as a file or a link. Each command gets
 * the view, the frame window and the full-screen switch from the host. The save-path chooser, the
 * after-save question and the MAPI send function are global pointers, so a test can replace them.
 * Slow work, such as fetching resources or sending mail, runs on a worker thread. That thread
 * takes a heap job, owns it and deletes it; when no thread can be started, the same function runs
 * on the caller's thread.
 */
#include "pagetools/SaveSendPart.h"
#include "platform/FileDialog.h"
#include "view/HtmlTagEditor.h"
#include "view/MemoryDC.h"
#include "view/PageDocument.h"
#include "view/PlenqExplorerView.h"
#include "view/SaveContent.h"
#include "view/SaveNames.h"
#include "pagetools/PageToolsHost.h"
#include "common/ShellStart.h"
#include "common/SystemLibrary.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "res/pagetools_res.h"
#include <commdlg.h>
#include <gdiplus.h>
#include <mshtml.h>
#include <wininet.h>
#include <math.h>
#include <algorithm>
#include <vector>

namespace {

// IHTMLElementRender's interface id (MinGW's import libraries lack it).
const IID kIidElementRender = {0x3050f669, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

const char kPageIncomplete[] = "网页不完整,请等待网页下载完成后再保存!!!";
const char kPageContentIncomplete[] = "网页内容不完整，请下载完成后再保存";
const char kSaveFailed[] = "保存文件失败!!!";
const char kSavedAskView[] = "保存完毕!!!是否立即打查看？";

// Shows the file dialog in save mode with an overwrite prompt. The chosen file goes into path, and
// the dialog's result is returned.
BOOL RunSaveDialog(const char* defaultExtension, const CString& defaultName, const CString& filter, CString& path)
{
    FileDialogRequest request;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.proposedName = defaultName;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    request.save = true;
    return RunFileDialog(request, path);
}

// The default after-save question. It returns IDYES or IDNO from a Yes/No message box.
int AskYesNo(const char* text) { return ShowMessageBox(text, MB_YESNO); }

// Writes the document through its IPersistFile; TRUE when the file exists afterwards.
BOOL WriteDocumentTo(IUnknown* document, const CString& path)
{
    PageRef<IPersistFile> persist;
    if (!persist.From(document, IID_IPersistFile)) return FALSE;
    // Passing -1 makes the first call count the terminator too. If conversion fails, the buffer is
    // a single zero, that is, an empty path.
    int n = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    std::vector<wchar_t> wide(n > 0 ? n : 1, 0);
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), n);
    // The result of Save is ignored. Success is judged by a file being at the path afterwards, so
    // a file that was already there also gives TRUE.
    persist->Save(wide.data(), FALSE);
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An attribute of an element as a number (0 when it cannot be read).
long GetNumberAttribute(IHTMLElement* element, const wchar_t* name)
{
    VARIANT value;
    VariantInit(&value);
    BSTR bname = ::SysAllocString(name);
    long number = 0;
    // The value is converted in place to a 32-bit integer. If either the read or the conversion
    // fails, the number stays 0.
    if (SUCCEEDED(element->getAttribute(bname, 0, &value)) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I4)))
        number = value.lVal;
    ::SysFreeString(bname);
    // Frees whatever the read put into the variant, such as a string, before the number is
    // returned.
    VariantClear(&value);
    return number;
}

void SetNumberAttribute(IHTMLElement* element, const wchar_t* name, long number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    BSTR bname = ::SysAllocString(name);
    element->setAttribute(bname, value, 0);
    ::SysFreeString(bname);
}

void SetTextAttribute(IHTMLElement* element, const wchar_t* name, const wchar_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = ::SysAllocString(text);
    BSTR bname = ::SysAllocString(name);
    element->setAttribute(bname, value, 0);
    ::SysFreeString(bname);
    // Frees the BSTR copy of text that the variant held.
    VariantClear(&value);
}

// The element the page scrolls: the document element when its client height is not 0 or the
// body's is not positive; else the body.
BOOL GetScrollingElement(IHTMLDocument2* document, PageRef<IHTMLElement>& scrolling)
{
    PageRef<IHTMLElement> body;
    // Without a body this returns FALSE. Both callers then treat the page as not yet loaded.
    if (FAILED(document->get_body(&body)) || !body) return FALSE;
    PageRef<IHTMLDocument3> document3;
    PageRef<IHTMLElement> root;
    if (document3.From(document, IID_IHTMLDocument3) && SUCCEEDED(document3->get_documentElement(&root)) && root) {
        PageRef<IHTMLElement2> root2, body2;
        long rootHeight = 0, bodyHeight = 0;
        if (root2.From(root, IID_IHTMLElement2)) root2->get_clientHeight(&rootHeight);
        if (body2.From(body, IID_IHTMLElement2)) body2->get_clientHeight(&bodyHeight);
        // For example, a root client height of 600 picks the root. A root height of 0 with a body
        // height of 800 falls through to the body.
        if (rootHeight != 0 || bodyHeight <= 0) return scrolling.From(root, IID_IHTMLElement);
    }
    return scrolling.From(body, IID_IHTMLElement);
}

// The view's page as a name: its address's last part, or its title.
CString LocalOrTitleName(CPlenqExplorerView* view, const CString& address, BOOL& local)
{
    // For a file: address the name is its local path. For any other address it is the mail-safe
    // form of the page title.
    local = strncmp(address, "file:", 5) == 0;
    if (local) return LocalPathFromFileUrl(address);
    CString title;
    view->GetLocationName(title);
    return MailNameOf(title);
}

}  // namespace

SavePathDialogProc g_pfnSavePathDialog = RunSaveDialog;
// When this stays null, SendDocumentThread loads the MAPI library itself.
MapiSendDocumentsProc g_pfnMapiSendDocuments = nullptr;
SaveQuestionProc g_pfnSaveQuestion = AskYesNo;

// ---- Save Whole Content ----------------------------------------------------------------------

void CSaveSendPart::OnSaveWholeContent()
{
    SaveWholeContent(m_host.ActiveView(), nullptr);
}

// automaticFolder picks the target without asking the user. written receives the target even when
// the write fails.
BOOL CSaveSendPart::SaveWholeContent(CPlenqExplorerView* view, const CString* automaticFolder, CString* written)
{
    if (!view) return FALSE;
    const CString address = view->GetLocationURL();
    if (strncmp(address, "file:", 5) == 0) {
        // The view saves local pages with its own Save As. FALSE is returned because nothing is
        // written here.
        view->PostMessage(WM_COMMAND, ID_VIEW_SAVE_AS);
        return FALSE;
    }
    const CString name = PageNameFromAddress(address);
    CString target, companion;
    if (automaticFolder) {
        AutomaticSaveTarget(*automaticFolder, name, target, companion);
    } else {
        CString filter, chosen;
        if (!LoadLangString(filter, IDS_SAVE_HTML_FILTER)) filter = "HTML文件 (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||";
        // A missing chooser or a cancelled dialog returns FALSE before the document is touched.
        if (!g_pfnSavePathDialog || !g_pfnSavePathDialog(".htm", MakeSafeFileName(name), filter, chosen)) return FALSE;
        InteractiveSaveTarget(chosen, target, companion);
    }
    PageRef<IHTMLDocument2> document;
    if (!GetPageDocument(view, document)) return FALSE;

    // The job is owned here only until it is handed to the thread. Before that point, a failed
    // write deletes it.
    auto* job = new CSaveContentJob;
    job->strBase = AddressBase(address);
    job->strTarget = target;
    job->strCompanion = companion;
    // The pictures and the body's background that the document knows.
    ForEachPageElement(view, PageElements::Images, [&](IDispatch* item) {
        PageRef<IHTMLImgElement> image;
        PageBstr href;
        if (image.From(item, IID_IHTMLImgElement) && SUCCEEDED(image->get_href(&href)) && href)
            job->AddResource(href.Text());
    });
    PageRef<IHTMLElement> body;
    PageRef<IHTMLBodyElement> bodyElement;
    PageBstr background;
    if (SUCCEEDED(document->get_body(&body)) && bodyElement.From(body, IID_IHTMLBodyElement) &&
        SUCCEEDED(bodyElement->get_background(&background)) && background) {
        CString value = background.Text();
        if (!value.IsEmpty()) {
            // A background value with no colon counts as relative and is joined to the job's base
            // address. For example, "bg.gif" becomes base plus "bg.gif".
            if (value.Find(':') < 0) value = job->strBase + value;
            job->AddResource(value);
        }
    }
    BOOL saved = WriteDocumentTo(document, target);
    if (written) *written = target;
    if (!saved) {
        delete job;
        return FALSE;
    }
    // Resources are fetched only after the HTML is on disk. If the thread cannot start, the fetch
    // runs on this thread and blocks the command.
    if (!AfxBeginThread(SaveContentThread, job)) SaveContentThread(job);
    return TRUE;
}

// ---- The page as a picture -----------------------------------------------------------------------

void CSaveSendPart::OnSavePageAsPicture()
{
    using namespace Gdiplus;
    CPlenqExplorerView* view = m_host.ActiveView();
    PageRef<IHTMLDocument2> document;
    PageRef<IHTMLElement> body;
    // No view, no document or no body means the page has not finished loading.
    if (!view || !GetPageDocument(view, document) || FAILED(document->get_body(&body)) || !body) {
        ShowMessageBox(kPageIncomplete);
        return;
    }
    CString path;
    if (!g_pfnSavePathDialog || !g_pfnSavePathDialog("jpg", "webpic", "jpeg 文件(*.jpg)|*.jpg||", path)) return;
    CLSID jpeg = {};
    // A negative result means there is no JPEG encoder. It is checked when ok is first set.
    const int encoder = GetEncoderClsid(L"image/jpeg", &jpeg);
    BOOL switched = FALSE;
    // Full screen enlarges the visible area that each tile is rendered from. The switch is
    // remembered so it can be undone after saving.
    if (!m_host.IsFullScreen()) {
        m_host.ToggleFullScreen();
        switched = TRUE;
    }
    PageRef<IHTMLElement> element;
    PageRef<IHTMLElementRender> render;
    if (!GetScrollingElement(document, element) || !render.From(element, kIidElementRender)) {
        ShowMessageBox(kPageIncomplete);
        return;
    }
    const long clientHeight = GetNumberAttribute(element, L"clientHeight");
    const long clientWidth = GetNumberAttribute(element, L"clientWidth");
    // Each scroll size is raised to at least its client size, so the grid always holds at least
    // one tile.
    const long scrollHeight = std::max(GetNumberAttribute(element, L"scrollHeight"), clientHeight);
    const long scrollWidth = std::max(GetNumberAttribute(element, L"scrollWidth"), clientWidth);
    // Zero client sizes are refused here, before they are used as divisors and loop steps below.
    if (clientHeight <= 0 || clientWidth <= 0) {
        ShowMessageBox(kPageContentIncomplete);
        return;
    }
    SetTextAttribute(element, L"scroll", L"yes");
    // The user's scroll position is kept so it can be restored once every tile is drawn.
    const long keptTop = GetNumberAttribute(element, L"scrollTop");
    const long keptLeft = GetNumberAttribute(element, L"scrollLeft");

    bool ok = encoder >= 0;
    {
        Bitmap page(scrollWidth, scrollHeight, PixelFormat24bppRGB);
        ok = ok && page.GetLastStatus() == Ok;
        Graphics* graphics = ok ? Graphics::FromImage(&page) : nullptr;
        ok = ok && graphics && graphics->GetLastStatus() == Ok;
        ImageAttributes attributes;
        ok = ok && attributes.SetWrapMode(WrapModeTileFlipXY, Color(255, 0, 0, 0), FALSE) == Ok;
        // This is ceiling division. With a scrollHeight of 2500 and a clientHeight of 800,
        // (2500+799)/800 gives 4 rows.
        const long rows = (scrollHeight + clientHeight - 1) / clientHeight;
        for (long x = 0; ok && x < scrollWidth; x += clientWidth) {
            SetNumberAttribute(element, L"scrollLeft", x);
            // The element may clamp a requested position near the end. For example, the last row
            // asks for 2400 but can read back 1700. The read-back value is where the tile is
            // placed.
            const long left = GetNumberAttribute(element, L"scrollLeft");
            for (long i = 0; ok && i < rows; ++i) {
                SetNumberAttribute(element, L"scrollTop", i * clientHeight);
                const long top = GetNumberAttribute(element, L"scrollTop");
                // Each tile gets a fresh white memory DC. If one cannot be made, every loop stops.
                CMemoryDC dc(clientWidth, clientHeight, nullptr, RGB(255, 255, 255));
                if (!dc.IsReady()) {
                    ok = false;
                    break;
                }
                render->DrawToDC(dc.GetSafeHdc());
                // Detach gives the tile's bitmap to this code, and it is deleted after the copy.
                CBitmap* tileBitmap = dc.Detach();
                {
                    Bitmap tile((HBITMAP)tileBitmap->GetSafeHandle(), nullptr);
                    // Clone makes a 24-bit copy that does not depend on the wrapped GDI bitmap.
                    // That bitmap is freed right after.
                    Bitmap* copy = tile.GetLastStatus() == Ok
                                       ? tile.Clone(0, 0, clientWidth, clientHeight, PixelFormat24bppRGB)
                                       : nullptr;
                    // The tile is drawn into the whole-page bitmap at the position it was scrolled
                    // to. Any failure clears ok and ends both loops.
                    ok = copy && copy->GetLastStatus() == Ok &&
                         graphics->DrawImage(copy, Rect(left, top, scrollWidth, scrollHeight), 0, 2, scrollWidth,
                                             scrollHeight - 2, UnitPixel, &attributes) == Ok;
                    delete copy;
                }
                delete tileBitmap;
            }
        }
        // The Graphics object is freed before saving, while the page bitmap is still in scope.
        delete graphics;
        if (ok) {
            int n = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
            std::vector<wchar_t> wide(n > 0 ? n : 1, 0);
            if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), n);
            // GDI+ needs a wide path, so the chosen ANSI path is converted the same way as in
            // WriteDocumentTo.
            ok = page.Save(wide.data(), &jpeg, nullptr) == Ok;
        }
    }
    if (!ok) {
        ShowMessageBox(kSaveFailed);
        return;
    }
    // Full screen and the kept scroll position are restored only on this successful path.
    if (switched) m_host.ToggleFullScreen();
    SetNumberAttribute(element, L"scrollTop", keptTop);
    SetNumberAttribute(element, L"scrollLeft", keptLeft);
    // Yes opens the saved picture maximized in the program the shell has for it.
    if (g_pfnSaveQuestion && g_pfnSaveQuestion(kSavedAskView) == IDYES)
        FrameShellExecute(m_host.FrameWindow(), "open", path, nullptr, nullptr, SW_SHOWMAXIMIZED);
}

// Renders only the visible client area into a memory bitmap. The caller owns the result, and null
// is returned on any failure.
CBitmap* CSaveSendPart::CaptureActivePage()
{
    CPlenqExplorerView* view = m_host.ActiveView();
    PageRef<IHTMLDocument2> document;
    PageRef<IHTMLElement> element;
    PageRef<IHTMLElementRender> render;
    if (!view || !GetPageDocument(view, document) || !GetScrollingElement(document, element) ||
        !render.From(element, kIidElementRender))
        return nullptr;
    const long width = GetNumberAttribute(element, L"clientWidth");
    const long height = GetNumberAttribute(element, L"clientHeight");
    if (width <= 0 || height <= 0) return nullptr;
    CMemoryDC dc(width, height, nullptr, RGB(255, 255, 255));
    if (!dc.IsReady()) return nullptr;
    render->DrawToDC(dc.GetSafeHdc());
    return dc.Detach();
}

// ---- Mail ------------------------------------------------------------------------------------

UINT SendDocumentThread(LPVOID param)
{
    // The thread owns the job and deletes it before it returns.
    MailJob* job = (MailJob*)param;
    if (!job) return 0;
    MapiSendDocumentsProc send = g_pfnMapiSendDocuments;
    HMODULE mapi = nullptr;
    // A test's send function is used first. Otherwise the function is looked up in mapi32.dll from
    // the system folder, and the library is freed afterwards.
    if (!send) {
        mapi = LoadSystemLibrary("mapi32.dll");
        if (mapi) send = (MapiSendDocumentsProc)(void*)::GetProcAddress(mapi, "MAPISendDocuments");
    }
    if (!send) {
        ShowMessageBox("This function need MAPI");
    } else {
        // Makes a writable, zero-terminated copy, since the send function takes non-const char
        // pointers.
        std::vector<char> path(job->strPath.GetLength() + 1, 0);
        memcpy(path.data(), (const char*)job->strPath, job->strPath.GetLength());
        char delimiter[] = ";";
        char names[] = "";
        send(0, delimiter, path.data(), names, 0);
    }
    if (mapi) ::FreeLibrary(mapi);
    // A non-local job's path is a temporary file, so it is deleted after sending. A local page's
    // own file is kept.
    if (!job->bLocal) ::DeleteFileA(job->strPath);
    delete job;
    return 0;
}

void CSaveSendPart::OnSendPageByEmail()
{
    CPlenqExplorerView* view = m_host.ActiveView();
    if (!view) return;
    const CString address = view->GetLocationURL();
    BOOL local = FALSE;
    CString name = LocalOrTitleName(view, address, local);
    auto* job = new MailJob;
    job->bLocal = local ? 1 : 0;
    if (local) {
        job->strPath = name;
    } else {
        PageRef<IHTMLDocument2> document;
        if (!GetPageDocument(view, document)) {
            delete job;
            return;
        }
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        // The temporary name comes from the title, or from "page" when the title is empty.
        const CString base = CString(temp) + MakeSafeFileName(name.IsEmpty() ? CString("page") : name, 200);
        const CString raw = base + ".htm0";
        job->strPath = base + ".html";
        // The document is written to a temporary .htm0 file first. It is then copied into the
        // .html file with a BASE line in front, so relative links resolve against the page's
        // address.
        WriteDocumentTo(document, raw);
        CString baseText = AddressBase(address);
        // Double quotes in the base become %22 so the href attribute stays closed.
        baseText.Replace("\"", "%22");
        const CString text = "<BASE HREF=\"" + baseText + "\">\n";
        HANDLE out = ::CreateFileA(job->strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE) {
            // The buffer from ReadWholeFile is freed here. If the read fails, the file holds only
            // the BASE line.
            char* page = ReadWholeFile(raw);
            CString all = text;
            if (page) {
                CString body(page);
                delete[] page;
                // CR LF becomes LF, and a final LF is added when the body lacks one.
                body.Replace("\r\n", "\n");
                all += body;
                if (!body.IsEmpty() && body[body.GetLength() - 1] != '\n') all += "\n";
            }
            DWORD written = 0;
            ::WriteFile(out, (const char*)all, all.GetLength(), &written, nullptr);
            ::CloseHandle(out);
        }
        ::DeleteFileA(raw);
    }
    if (!AfxBeginThread(SendDocumentThread, job)) SendDocumentThread(job);
}

void CSaveSendPart::OnSendLinkByEmail()
{
    CPlenqExplorerView* view = m_host.ActiveView();
    if (!view) return;
    const CString address = view->GetLocationURL();
    BOOL local = FALSE;
    CString name = LocalOrTitleName(view, address, local);
    // Only non-local names get ".htm" added for the mail text.
    if (!local) name += ".htm";
    OpenMailtoLink(ComposeMailtoText(name, address));
}

void CSaveSendPart::OpenMailtoLink(const CString& text)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, "mailto\\shell\\", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        ShowMessageBox("mail client not found\n");
        return;
    }
    char verb[MAX_PATH] = "";
    // The size is passed in as the buffer's length in bytes and comes back holding the bytes
    // written.
    LONG size = sizeof verb;
    if (::RegQueryValueA(key, nullptr, verb, &size) != ERROR_SUCCESS) verb[0] = 0;
    ::RegCloseKey(key);
    // An empty default verb under mailto\shell falls back to "open".
    if (!verb[0]) lstrcpyA(verb, "open");
    CString commandKey = CString("mailto\\shell\\") + verb + "\\command";
    // A missing command key ends without a message. A present but empty command shows the failure
    // message below.
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, commandKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    char command[MAX_PATH] = "";
    size = sizeof command;
    if (::RegQueryValueA(key, nullptr, command, &size) != ERROR_SUCCESS) command[0] = 0;
    ::RegCloseKey(key);
    if (!command[0]) {
        LangMessageBox(IDS_MAIL_CLIENT_FAILED);
        return;
    }
    CString program, parameters;
    SplitRegisteredCommand(command, program, parameters);
    if (program.IsEmpty()) return;
    // The registered parameters get the mailto text placed into them before the program is
    // started.
    FrameShellExecute(m_host.FrameWindow(), "open", program, PlaceCommandText(parameters, text), ".", SW_SHOWNORMAL);
}

void CSaveSendPart::OpenMailClient(const CString& name)
{
    // Looks up the named mail client's open command under HKEY_LOCAL_MACHINE and starts it with
    // its own parameters only.
    CString keyName = "SOFTWARE\\Clients\\Mail\\" + name + "\\Shell\\open\\command";
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    char command[MAX_PATH] = "";
    LONG size = sizeof command;
    if (::RegQueryValueA(key, nullptr, command, &size) != ERROR_SUCCESS) command[0] = 0;
    ::RegCloseKey(key);
    if (!command[0]) {
        LangMessageBox(IDS_MAIL_CLIENT_FAILED);
        return;
    }
    CString program, parameters;
    SplitRegisteredCommand(command, program, parameters);
    if (program.IsEmpty()) return;
    FrameShellExecute(m_host.FrameWindow(), "open", program, parameters, ".", SW_SHOWNORMAL);
}

void CSaveSendPart::EditPageExternally(const CString& command, const CString& pageAddress)
{
    CString address = pageAddress;
    int hash = address.ReverseFind('#');
    // Whatever follows the last '#' is dropped. A '#' at position 0 leaves the address whole.
    if (hash > 0) address = address.Left(hash);
    CString program, unused;
    SplitRegisteredCommand(command, program, unused);
    if (program.IsEmpty()) return;
    if (strncmp(address, "file:", 5) == 0) {
        address = LocalPathFromFileUrl(address);
    } else {
        CString upper = program;
        upper.MakeUpper();
        // Programs whose names hold none of the three editor names get the browser cache's local
        // copy of the page when one exists. Those editors get the address as it stands.
        if (upper.Find("WORD.EXE") < 0 && upper.Find("DREAMWEAVER.EXE") < 0 && upper.Find("FRONTPAGE") < 0) {
            DWORD size = 0;
            ::GetUrlCacheEntryInfoA(address, nullptr, &size);
            if (size) {
                std::vector<BYTE> buffer(size);
                auto* entry = (INTERNET_CACHE_ENTRY_INFOA*)buffer.data();
                // The structure size must be set before the second call can fill the entry.
                entry->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOA);
                if (::GetUrlCacheEntryInfoA(address, entry, &size) && entry->lpszLocalFileName)
                    address = entry->lpszLocalFileName;
            }
        }
    }
    FrameShellExecute(m_host.FrameWindow(), "open", program, QuotedUrlArgument(address), nullptr, SW_SHOWNORMAL);
}
