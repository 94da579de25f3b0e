// The online update and the default-browser registration.
//
// Once a day a worker thread asks the update server (the [UpdateSet] UpdateServer setting; no
// server, no check) whether a newer version exists; when one does it downloads the package
// into the program folder and tells the frame with WM_UPDATE_READY, and the frame asks the
// user (CUpdateDlg). Only a complete package whose signature is valid and whose signer is the
// program's publisher is ever started. Once a day the program also offers to become the
// default browser, and the same registration (or the system browser's restoration) can be run
// from the options.
//
// The frame owns one CUpdate and reaches the window only through IFrameSeam.
#pragma once
#include "platform/Afx.h"
#include "common/FrameSeam.h"
#include <memory>
#include <string>


// ---- The reply, the addresses and the requests (pure) --------------------------------------

// The fields of a reply body: the lines before its first empty line, each "key: value". A later
// key replaces an earlier one. TRUE when the lines ran out normally, FALSE when a line was not
// a field; a text without an empty line gives no fields (and TRUE).
BOOL ParseReplyFields(const CString& reply, CMapStringToString& fields);
// The number of a version text: every "." removed, the leading digits read (0 without any).
long VersionNumberOf(const CString& text);
// The package number of a package address: the address without its first 6 and last 4
// characters, read as VersionNumberOf does.
long PackageNumberOf(const CString& address);
// The host and path of a package address: the host runs from the eighth character to the
// next "/", the path is the rest from that "/". FALSE without such a "/".
BOOL SplitPackageAddress(const CString& address, CString& host, CString& path);
// The check's request: line, headers, empty line and the body, in one piece.
std::string ComposeCheckRequest(const char* host, const char* version, const char* disk, const char* cpu);
// The download's request.
std::string ComposeDownloadRequest(const char* host, const char* path);
// The status of a reply head ("HTTP/1.0 200 OK" -> 200); 0 for a head under 12 characters or
// without three digits there.
int ReplyStatusOf(const std::string& head);
// The value of the head's "Content-Length: " line; -1 without one or when it is not a plain
// number of at most maxLength.
long long ReplyContentLengthOf(const std::string& head, long long maxLength);

// ---- The machine's identifiers --------------------------------------------------------------

class CMachineIdentity
{
public:
    // The processor text: vendor of CPUID leaf 0, "%08X-" of leaf 1's EAX, "%08X-%08X\n" of
    // leaf 3's EDX and ECX.
    BOOL GetCpuText(CString& out);
    // The serial number of the first of drives 0-3 that answers the SMART identify command
    // (the last one that answers), trimmed; FALSE when none does.
    BOOL GetDiskSerialText(CString& out);

    // The texts made from given registers and identify words.
    static CString CpuTextFrom(const unsigned leaf0[4], unsigned leaf1Eax, unsigned leaf3Edx, unsigned leaf3Ecx);
    static CString DiskTextFrom(const WORD identify[256]);
};

// ---- Paths and signatures ---------------------------------------------------------------------

// The executable's full path.
CString GetModuleExePath();
// The program folder, with its trailing backslash.
CString GetExeFolder();

// The publisher whose signature an update package must carry.
extern const char kUpdatePublisher[];

// Checks the open file: a valid signature whose chain is trusted and whose signer's name is
// kUpdatePublisher. The caller holds the file without write sharing.
BOOL IsTrustedUpdatePackage(HANDLE file, const char* path);
// Test seam: replaces the signature check (null restores the real one).
typedef BOOL (*UpdateTrustProc)(HANDLE file, const char* path);
void SetUpdateTrustCheck(UpdateTrustProc proc);

// Starts "<package>" -update when the package is trusted, holding it without write sharing from
// the check until the process started; a package that is not trusted is deleted. TRUE when
// started.
BOOL StartVerifiedUpdatePackage(const CString& package);
// The update run's install: when update.exe in folder is trusted, it replaces exeName there
// (the file held from the check until copied); a package that is not trusted is deleted and
// the executable left alone. TRUE when replaced.
BOOL InstallVerifiedUpdate(const CString& folder, const CString& exeName);

// ---- The default-browser registration ---------------------------------------------------------

// Test seam: the keys that stand for HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE in the
// registration (null restores the real ones).
void SetFileTypeRegistryRoots(HKEY classesRoot, HKEY localMachine);

// ---- The update part ----------------------------------------------------------------------------

// Today's date as the update check and the default-browser question store it ("2026-12-15").
CString TodayDate();

struct UpdateShared;
class CUpdateDlg;

class CUpdate
{
public:
    explicit CUpdate(IFrameSeam& seam);
    ~CUpdate();
    CUpdate(const CUpdate&) = delete;
    CUpdate& operator=(const CUpdate&) = delete;

    // Starts the check on its worker thread when a server is set (the creation calls this when
    // LastUpdateDate is not today).
    void StartCheck();
    // The close: ends the worker's wait or connection; the close then waits for it.
    void StopCheck();
    // WM_UPDATE_READY: shows the update question once the program's own download finished.
    void ShowUpdateDialog();
    // The update question's OK: the verified package starts.
    void RunPackage(const CString& package);

    // The worker: waits 6000 ms, then checks (record: an UpdateCheckJob, freed here).
    static UINT UpdateCheckThread(LPVOID job);

    // Once a day at the end of the start: offers the registration when the web files do not
    // open with the program.
    void CheckDefaultBrowser();
    // Question 760: Yes registers the program for the web files and addresses, No restores
    // the system browser.
    void RegisterFileTypes();
    // The verbs of one shell key (below HKEY_CLASSES_ROOT) for the program or the system
    // browser.
    void SetShellVerbs(const char* shellKey, bool registerThis);

private:
    IFrameSeam& m_seam;
    std::shared_ptr<UpdateShared> m_shared;
    std::unique_ptr<CUpdateDlg> m_dialog;
};
