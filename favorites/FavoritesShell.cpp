// The system's favorites dialogs and shell helper object, and favorite file names.
#include "favorites/FavoritesShell.h"
#include "common/Utils.h"
#include "platform/String.h"

namespace {

// Signature the DoAddToFavDlg export is cast to: owner, folder buffer and its size, title buffer
// and its size, and the start folder as an item-id list. Both buffer sizes are passed as MAX_PATH.
typedef BOOL(WINAPI* DoAddToFavDlgProc)(HWND, LPSTR, UINT, LPSTR, UINT, LPITEMIDLIST);
typedef BOOL(WINAPI* DoOrganizeFavDlgProc)(HWND, LPSTR);

// Some systems export the dialogs from shdocvw but only raise an error when they are called
// (exception code 0x80000100). The call is made under a guard that turns that error into
// "not available" instead of ending the program.
const DWORD kExportNotImplemented = 0x80000100;
// Jump buffer for __builtin_setjmp and __builtin_longjmp, which use five pointer-sized words.
// CallGuarded fills it and ExportErrorHandler jumps through it.
void* volatile g_guardJump[5];
// Id of the thread that is inside a guarded call, or zero when none is. The handler jumps only for
// that thread, and CallGuarded refuses to start while it is non-zero.
volatile DWORD g_guardThread = 0;

// Vectored handler. On the guarded thread, and only for that one exception code, it jumps back to
// CallGuarded's setjmp point; every other exception goes on to the next handler.
LONG CALLBACK ExportErrorHandler(EXCEPTION_POINTERS* info)
{
    if (g_guardThread == ::GetCurrentThreadId() && info && info->ExceptionRecord &&
        info->ExceptionRecord->ExceptionCode == kExportNotImplemented)
        __builtin_longjmp((void**)g_guardJump, 1);
    return EXCEPTION_CONTINUE_SEARCH;
}

template <class Call>
__attribute__((noinline)) int CallGuarded(Call call)
{
    // A function-local static, so the handler is registered once, on the first guarded call, as
    // the first handler in the vectored list. It is never removed.
    static PVOID handler = ::AddVectoredExceptionHandler(1, ExportErrorHandler);
    (void)handler;
    if (g_guardThread) return -1;  // one guarded call at a time
    // The head of the thread's structured exception chain is saved before the call. The longjmp
    // skips the frames the callee pushed, and restoring the head in the else branch keeps the
    // chain out of the abandoned stack.
    NT_TIB* tib = (NT_TIB*)::NtCurrentTeb();
    EXCEPTION_REGISTRATION_RECORD* volatile frames = tib->ExceptionList;
    // volatile, so the value written before a jump is the one read after it.
    volatile int result = -1;
    g_guardThread = ::GetCurrentThreadId();
    if (__builtin_setjmp((void**)g_guardJump) == 0) {
        // 1 when the call returns TRUE and 0 when it returns FALSE; -1 remains for the jump path
        // and for a call refused because another is running.
        result = call() ? 1 : 0;
    } else {
        tib->ExceptionList = frames;
        result = -1;
    }
    g_guardThread = 0;
    return result;
}

class CSystemFavoritesShell : public IFavoritesShell
{
public:
    int AddToFavoritesDialog(HWND owner, char* folder260, char* title260, LPITEMIDLIST folder) override
    {
        HMODULE library = ::LoadLibraryA("shdocvw.dll");
        if (!library) return -1;
        auto proc = (DoAddToFavDlgProc)(void*)::GetProcAddress(library, "DoAddToFavDlg");
        int result = -1;
        // The library is freed only after the guarded call returns, so the export's code stays
        // loaded while the dialog runs.
        if (proc) result = CallGuarded([&] { return proc(owner, folder260, MAX_PATH, title260, MAX_PATH, folder); });
        ::FreeLibrary(library);
        return result;
    }
    int OrganizeFavoritesDialog(HWND owner, char* folder260) override
    {
        HMODULE library = ::LoadLibraryA("shdocvw.dll");
        if (!library) return -1;
        auto proc = (DoOrganizeFavDlgProc)(void*)::GetProcAddress(library, "DoOrganizeFavDlg");
        int result = -1;
        // The dialog's own return value is dropped: a completed call maps to 0 and the guarded
        // failure to -1.
        if (proc) result = CallGuarded([&] { return proc(owner, folder260); }) < 0 ? -1 : 0;
        ::FreeLibrary(library);
        return result;
    }
    IShellUIHelper* CreateShellUIHelper() override
    {
        IShellUIHelper* helper = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_ShellUIHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IShellUIHelper,
                                      (void**)&helper)))
            return nullptr;
        return helper;
    }
};

CSystemFavoritesShell g_systemShell;
IFavoritesShell* g_shell = nullptr;

}  // namespace

// Without an installed seam the file-local system instance is returned, so this never yields a
// null reference.
IFavoritesShell& FavoritesShell() { return g_shell ? *g_shell : g_systemShell; }

IFavoritesShell* SetFavoritesShell(IFavoritesShell* shell)
{
    // previous is taken through FavoritesShell(), so it is the system instance when none was set.
    // Passing it back later gives the same behaviour as before.
    IFavoritesShell* previous = &FavoritesShell();
    g_shell = shell;
    return previous;
}

LPITEMIDLIST ParseShellPath(const char* path)
{
    if (!path || !*path) return nullptr;
    IShellFolder* desktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
    // MultiByteToWideChar with -1 converts the terminator too, and returns 0 when the path does
    // not fit in twice MAX_PATH wide characters; list then stays null.
    WCHAR wide[MAX_PATH * 2] = L"";
    LPITEMIDLIST list = nullptr;
    if (::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH * 2) > 0) {
        ULONG eaten = 0;
        // On failure list is reset, so the caller gets either a parsed list or null.
        if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide, &eaten, &list, nullptr))) list = nullptr;
    }
    desktop->Release();
    return list;
}

CString ProposeFavoriteFileName(const CString& title)
{
    // Control characters and those no file name may hold become "_".
    CString name = MapSingleByteChars(title, [](unsigned char c, char own[2]) -> const char* {
        // Bytes below 0x20, DEL and the nine characters forbidden in file names map to "_"; any
        // other byte is kept as own.
        return c < 0x20 || c == 0x7F || strchr("\\/:*?\"<>|", c) ? "_" : own;
    });
    // The prefix is added before the length cut, so it counts toward the 259 bytes.
    if (IsReservedDeviceName(name)) name = "_" + name;
    // The system's buffer holds 260 bytes with the terminating zero.
    int cut = name.GetLength();
    if (cut > MAX_PATH - 1) {
        cut = MAX_PATH - 1;
        // When the cut would split a double-byte character it moves back one. For example, a
        // 300-byte name with a two-byte character at bytes 258 and 259 keeps 258 bytes.
        if (!IsCharBoundary(name, cut)) --cut;
        name = name.Left(cut);
    }
    return name;
}

BOOL IsFavoriteFileInFolder(const CString& path, const CString& folder)
{
    char fullPath[MAX_PATH * 2] = "", fullFolder[MAX_PATH * 2] = "";
    // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small, so
    // both results are checked against the buffer size below.
    DWORD n = ::GetFullPathNameA(path, sizeof fullPath, fullPath, nullptr);
    DWORD m = ::GetFullPathNameA(folder, sizeof fullFolder, fullFolder, nullptr);
    if (!n || n >= sizeof fullPath || !m || m >= sizeof fullFolder) return FALSE;
    CString file(fullPath), base(fullFolder);
    // A trailing backslash on the folder is dropped only when it is a character of its own. The
    // separator test then looks at the same index for "C:\Fav" and "C:\Fav\".
    if (base.GetLength() && base[base.GetLength() - 1] == '\\' && IsCharBoundary(base, base.GetLength() - 1))
        base = base.Left(base.GetLength() - 1);
    // At least one character must follow the folder and its separator; the folder itself gives
    // FALSE.
    if (file.GetLength() <= base.GetLength() + 1) return FALSE;
    if (file[base.GetLength()] != '\\' || !IsCharBoundary(file, base.GetLength())) return FALSE;
    // Case-insensitive prefix match: folder "C:\Fav" and file "c:\fav\a.url" pass.
    if (file.Left(base.GetLength()).CompareNoCase(base) != 0) return FALSE;
    CString ext = file.Right(4);
    // The ".url" test ignores case and requires the dot to begin a character, so a trailing
    // double-byte character does not count.
    return ext.CompareNoCase(".url") == 0 && IsCharBoundary(file, file.GetLength() - 4);
}
