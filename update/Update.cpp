// The online update and the default-browser registration (see update/Update.h).
#include <winsock2.h>
#include "update/Update.h"
#include "update/UpdateDlg.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/Registry.h"
#include "common/Version.h"
#include "common/FrameMessages.h"
#include <wintrust.h>
#include <softpub.h>
#include <wincrypt.h>
#include <winioctl.h>
#include <cpuid.h>
#include <atomic>
#include <ctime>
#include <mutex>
#include <vector>
#include "common/Guard.h"

// ---- Limits of what the network may hand us ---------------------------------------------------

namespace {

const int kUpdatePort = 80;
// 450000 ms is 7.5 minutes. Receive counts it in kPollMs slices, restarting for every call.
const DWORD kReceiveTimeoutMs = 450000;
const DWORD kConnectTimeoutMs = 30000;
// Delay before the worker's first request; the wait ends early when the stop event is set.
const DWORD kStartDelayMs = 6000;
const DWORD kPollMs = 200;
const size_t kMaxHead = 64 * 1024;       // a reply head
const size_t kMaxCheckReply = 64 * 1024; // the check's reply body
// 512 MiB. A reply whose Content-Length is larger is rejected before anything is written.
const long long kMaxPackage = 512LL * 1024 * 1024;
const int kPackageBlock = 102399;
const int kReplyBlock = 4095;

}  // namespace

// The local date as YYYY-MM-DD, or an empty string if localtime fails. It serves as the once-a-day
// stamp for the update check and the default-browser question.
CString TodayDate()
{
    char text[32] = "";
    time_t now = time(nullptr);
    if (struct tm* local = localtime(&now)) strftime(text, sizeof text, "%Y-%m-%d", local);
    return CString(text);
}

// ---- Pure pieces ---------------------------------------------------------------------------------

BOOL ParseReplyFields(const CString& reply, CMapStringToString& fields)
{
    // Only the text before the first blank line is parsed. With no blank line the result is TRUE
    // and nothing is added.
    int blank = reply.Find("\r\n\r\n");
    if (blank < 0) return TRUE;
    // The last line keeps its CRLF so the loop can find that line's end.
    CString text = reply.Left(blank + 2);
    int pos = 0;
    while (pos < text.GetLength()) {
        int end = text.Find("\r\n", pos);
        if (end < 0) break;
        CString line = text.Mid(pos, end - pos);
        pos = end + 2;
        int colon = line.Find(": ");
        // A line without ": " after at least one character fails the whole parse, but fields set
        // before it stay in the map. For example, "RET: ok\r\nUpdateUrl: u\r\n\r\n" gives RET=ok
        // and UpdateUrl=u.
        if (colon <= 0) return FALSE;
        fields.SetAt(line.Left(colon), line.Mid(colon + 2));
    }
    return TRUE;
}

long VersionNumberOf(const CString& text)
{
    CString digits = text;
    digits.Replace(".", "");
    long number = 0;
    for (int i = 0; i < digits.GetLength() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        // 200000000 is the largest value that still takes one more digit: 200000000*10+9 =
        // 2000000009, which stays below the 32-bit long maximum.
        if (number > 200000000L) break;  // more digits than a version carries
        number = number * 10 + (digits[i] - '0');
    }
    return number;
}

long PackageNumberOf(const CString& address)
{
    // Addresses of ten characters or fewer give 0. Otherwise the characters from index 6 up to the
    // last four are read as a version number.
    if (address.GetLength() <= 10) return 0;
    return VersionNumberOf(address.Mid(6, address.GetLength() - 10));
}

BOOL SplitPackageAddress(const CString& address, CString& host, CString& path)
{
    // The scheme is taken to be exactly seven characters. For that prefix followed by
    // "host/dir/p.exe", host is "host" and path is "/dir/p.exe"; an empty host returns FALSE.
    if (address.GetLength() < 8) return FALSE;
    int slash = address.Find('/', 7);
    if (slash < 0) return FALSE;
    host = address.Mid(7, slash - 7);
    path = address.Mid(slash);
    return !host.IsEmpty();
}

std::string ComposeCheckRequest(const char* host, const char* version, const char* disk, const char* cpu)
{
    // Content-Length below is computed from this body's byte count, so the body must be appended
    // unchanged after the head.
    std::string body = std::string("ver=") + version + "&hdid=" + disk + "&cpuid=" + cpu;
    std::string request = "POST /plenqbrw/chkupdt.asp HTTP/1.0\r\n"
                          "Accept: */*\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: " +
                          std::to_string(body.size()) +
                          "\r\n"
                          "UserAgent: PlenqExplorerUpdate\r\n"
                          "Host: " +
                          host + "\r\n\r\n";
    return request + body;
}

std::string ComposeDownloadRequest(const char* host, const char* path)
{
    return std::string("GET ") + path + " HTTP/1.0\r\nAccept: */*\r\nHost: " + host + "\r\n\r\n";
}

int ReplyStatusOf(const std::string& head)
{
    // The status is the three digits at index 9 to 11, after the nine characters of "HTTP/1.x ".
    // "HTTP/1.0 200 OK" gives 200; a short head or a non-digit there gives 0.
    if (head.size() < 12) return 0;
    int status = 0;
    for (int i = 9; i < 12; ++i) {
        if (head[i] < '0' || head[i] > '9') return 0;
        status = status * 10 + (head[i] - '0');
    }
    return status;
}

long long ReplyContentLengthOf(const std::string& head, long long maxLength)
{
    size_t at = head.find("Content-Length: ");
    if (at == std::string::npos) return -1;
    // Only a header line's own name counts.
    if (at != 0 && head[at - 1] != '\n') return -1;
    // 16 is the length of "Content-Length: ". Only the first occurrence in the head is examined.
    size_t i = at + 16;
    long long length = 0;
    size_t digits = 0;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i, ++digits) {
        length = length * 10 + (head[i] - '0');
        // Rejecting as soon as the running value passes maxLength also keeps the accumulation from
        // overflowing.
        if (length > maxLength) return -1;
    }
    if (!digits) return -1;
    while (i < head.size() && head[i] == ' ') ++i;
    // Trailing spaces are allowed. Any other character before the line end makes the result -1, as
    // does a missing header or an empty digit run.
    if (i < head.size() && head[i] != '\r' && head[i] != '\n') return -1;
    return length;
}

// ---- The machine's identifiers ---------------------------------------------------------------

CString CMachineIdentity::CpuTextFrom(const unsigned leaf0[4], unsigned leaf1Eax, unsigned leaf3Edx, unsigned leaf3Ecx)
{
    // Vendor: EBX, EDX, ECX of leaf 0 (leaf0 holds EAX, EBX, ECX, EDX).
    char vendor[13] = "";
    // The vendor text is assembled in EBX, EDX, ECX order. The result is the vendor followed by
    // three 8-digit hex words joined by dashes and a trailing newline.
    memcpy(vendor, &leaf0[1], 4);
    memcpy(vendor + 4, &leaf0[3], 4);
    memcpy(vendor + 8, &leaf0[2], 4);
    vendor[12] = 0;
    CString text;
    text.Format("%s%08X-%08X-%08X\n", vendor, leaf1Eax, leaf3Edx, leaf3Ecx);
    return text;
}

CString CMachineIdentity::DiskTextFrom(const WORD identify[256])
{
    char serial[21] = "";
    for (int i = 0; i < 10; ++i) {
        // Each identify word holds two characters, high byte first. Words 10 to 19 give the 20
        // serial characters.
        serial[i * 2] = (char)(identify[10 + i] >> 8);
        serial[i * 2 + 1] = (char)(identify[10 + i] & 0xFF);
    }
    serial[20] = 0;
    CString text(serial);
    text.TrimRight(' ');
    text.Trim();
    return text;
}

BOOL CMachineIdentity::GetCpuText(CString& out)
{
    unsigned leaf0[4] = {}, r1[4] = {}, r3[4] = {};
    // Three leaves are read, and the result is always TRUE.
    __cpuid(0, leaf0[0], leaf0[1], leaf0[2], leaf0[3]);
    __cpuid(1, r1[0], r1[1], r1[2], r1[3]);
    __cpuid(3, r3[0], r3[1], r3[2], r3[3]);
    out = CpuTextFrom(leaf0, r1[0], r3[3], r3[2]);
    return TRUE;
}

BOOL CMachineIdentity::GetDiskSerialText(CString& out)
{
    OSVERSIONINFOA version = {sizeof version};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Only the NT platform is tried; on any other platform the serial is reported as unavailable.
    if (!::GetVersionExA(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return FALSE;
#pragma GCC diagnostic pop
    WORD words[256] = {};
    bool answered = false;
    // Drives 0 to 3 are tried in turn. Each drive that answers overwrites words, so the
    // highest-numbered answering drive supplies the serial.
    for (int drive = 0; drive < 4; ++drive) {
        char device[32];
        wsprintfA(device, "\\\\.\\PhysicalDrive%d", drive);
        HANDLE h = ::CreateFileA(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        GETVERSIONINPARAMS smart = {};
        DWORD got = 0;
        if (::DeviceIoControl(h, 0x74080, nullptr, 0, &smart, sizeof smart, &got, nullptr) && smart.bIDEDeviceMap) {
            std::vector<BYTE> buffer(sizeof(SENDCMDOUTPARAMS) + 512);
            SENDCMDINPARAMS in = {};
            in.cBufferSize = 512;
            in.irDriveRegs.bFeaturesReg = 0;
            in.irDriveRegs.bSectorCountReg = 1;
            in.irDriveRegs.bSectorNumberReg = 1;
            in.irDriveRegs.bCylLowReg = 0;
            in.irDriveRegs.bCylHighReg = 0;
            in.irDriveRegs.bDriveHeadReg = (drive & 1) ? 0xB0 : 0xA0;
            in.irDriveRegs.bCommandReg = ((smart.bIDEDeviceMap >> drive) & 0x10) ? 0xA1 : 0xEC;
            in.bDriveNumber = (BYTE)drive;
            if (::DeviceIoControl(h, 0x7C088, &in, sizeof in - 1, buffer.data(), (DWORD)buffer.size(), &got,
                                  nullptr) &&
                got >= sizeof(SENDCMDOUTPARAMS) - 1 + 512) {
                memcpy(words, ((SENDCMDOUTPARAMS*)buffer.data())->bBuffer, 512);
                answered = true;
            }
        }
        ::CloseHandle(h);
    }
    if (!answered) return FALSE;
    out = DiskTextFrom(words);
    return TRUE;
}

// ---- Paths and signatures -----------------------------------------------------------------------

CString GetModuleExePath()
{
    char path[MAX_PATH + 1] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return CString(path);
}

CString GetExeFolder()
{
    CString exe = GetModuleExePath();
    // The folder keeps its trailing backslash, so file names can be appended directly. A path with
    // no backslash gives an empty string.
    return exe.Left(exe.ReverseFind('\\') + 1);
}

// The name in the signing certificate of the program's update packages.
const char kUpdatePublisher[] = "Plenq Software";

namespace {

// When set, this replaces the whole signature check.
UpdateTrustProc g_trustCheck = nullptr;

// The signer's certificate name and whether its chain ends in a trusted root, from the trust
// provider's state.
BOOL SignerIsPublisher(HANDLE state)
{
    CRYPT_PROVIDER_DATA* data = ::WTHelperProvDataFromStateData(state);
    if (!data) return FALSE;
    CRYPT_PROVIDER_SGNR* signer = ::WTHelperGetProvSignerFromChain(data, 0, FALSE, 0);
    if (!signer || !signer->pChainContext || !signer->csCertChain) return FALSE;
    CERT_CHAIN_POLICY_PARA para = {sizeof para};
    CERT_CHAIN_POLICY_STATUS status = {sizeof status};
    // The signer's chain must pass the Authenticode chain policy with no error code before the
    // name is compared.
    if (!::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_AUTHENTICODE, signer->pChainContext, &para, &status) ||
        status.dwError != 0)
        return FALSE;
    CRYPT_PROVIDER_CERT* leaf = ::WTHelperGetProvCertFromChain(signer, 0);
    if (!leaf || !leaf->pCert) return FALSE;
    char name[256] = "";
    ::CertGetNameStringA(leaf->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof name);
    // The leaf certificate's simple display name must equal kUpdatePublisher exactly, with case
    // counted.
    return lstrcmpA(name, kUpdatePublisher) == 0;
}

// Opens a package for reading, without write or delete sharing.
HANDLE HoldPackage(const char* path)
{
    // Sharing only reads keeps other openers from writing, renaming or deleting the file while the
    // handle is held between check and use.
    return ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

BOOL IsTrustedUpdatePackage(HANDLE file, const char* path)
{
    // A hook installed by SetUpdateTrustCheck decides alone; none of the checks below run.
    if (g_trustCheck) return g_trustCheck(file, path);
    if (file == INVALID_HANDLE_VALUE || !path) return FALSE;
    WCHAR wide[MAX_PATH] = L"";
    // The path is converted with the ANSI code page. A path that does not fit in MAX_PATH wide
    // characters fails the check.
    if (!::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) return FALSE;
    WINTRUST_FILE_INFO info = {sizeof info};
    info.pcwszFilePath = wide;
    info.hFile = file;
    WINTRUST_DATA trust = {sizeof trust};
    trust.dwUIChoice = WTD_UI_NONE;
    trust.fdwRevocationChecks = WTD_REVOKE_NONE;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &info;
    // The verify action keeps the provider state, so SignerIsPublisher can read the signer. The
    // close action below releases it whatever the result.
    trust.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    LONG result = ::WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &trust);
    BOOL trusted = result == ERROR_SUCCESS && SignerIsPublisher(trust.hWVTStateData);
    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &trust);
    return trusted;
}

void SetUpdateTrustCheck(UpdateTrustProc proc) { g_trustCheck = proc; }

BOOL StartVerifiedUpdatePackage(const CString& package)
{
    // The package stays held through CreateProcessA, so the file that is started is the file that
    // was verified.
    HANDLE held = HoldPackage(package);
    if (held == INVALID_HANDLE_VALUE) return FALSE;
    if (!IsTrustedUpdatePackage(held, package)) {
        ::CloseHandle(held);
        ::DeleteFileA(package);
        return FALSE;
    }
    CString commandLine = "\"" + package + "\" -update";
    // CreateProcessA may write into its command line, so a writable copy including the terminator
    // is passed.
    std::vector<char> line(commandLine.GetLength() + 1);
    memcpy(line.data(), (const char*)commandLine, line.size());
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    BOOL started = ::CreateProcessA(package, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                    &si, &pi);
    ::CloseHandle(held);
    if (!started) return FALSE;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return TRUE;
}

BOOL InstallVerifiedUpdate(const CString& folder, const CString& exeName)
{
    CString update = folder + "update.exe";
    CString exe = folder + exeName;
    // update.exe is the package that DownloadUpdatePackage leaves in the same folder.
    HANDLE held = HoldPackage(update);
    if (held == INVALID_HANDLE_VALUE) return FALSE;
    if (!IsTrustedUpdatePackage(held, update)) {
        ::CloseHandle(held);
        ::DeleteFileA(update);
        return FALSE;
    }
    // The verified bytes go through the held handle into a new file, which then takes the
    // executable's place (the old one may stay locked a moment after its process ended).
    // The check read the file through the same handle: the copy starts again at its first byte.
    CString fresh = folder + exeName + ".new";
    BOOL copied = FALSE;
    // SetFilePointer returns the new position, so 0 means the rewind succeeded.
    HANDLE out = ::SetFilePointer(held, 0, nullptr, FILE_BEGIN) == 0
                     ? ::CreateFileA(fresh, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                     : INVALID_HANDLE_VALUE;
    if (out != INVALID_HANDLE_VALUE) {
        std::vector<char> block(64 * 1024);
        copied = TRUE;
        for (;;) {
            DWORD got = 0, put = 0;
            if (!::ReadFile(held, block.data(), (DWORD)block.size(), &got, nullptr)) {
                copied = FALSE;
                break;
            }
            if (!got) break;
            if (!::WriteFile(out, block.data(), got, &put, nullptr) || put != got) {
                copied = FALSE;
                break;
            }
        }
        ::CloseHandle(out);
    }
    ::CloseHandle(held);
    if (!copied) {
        ::DeleteFileA(fresh);
        return FALSE;
    }
    BOOL replaced = FALSE;
    // Up to 50 attempts 100 ms apart, so the replacement waits about five seconds for the old
    // executable to be released.
    for (int i = 0; i < 50 && !replaced; ++i) {
        replaced = ::MoveFileExA(fresh, exe, MOVEFILE_REPLACE_EXISTING);
        if (!replaced) ::Sleep(100);
    }
    if (!replaced) {
        ::DeleteFileA(fresh);
        return FALSE;
    }
    ::DeleteFileA(update);  // fails while the package itself runs the update: it stays
    return TRUE;
}

// ---- The worker ----------------------------------------------------------------------------------

// What the part and its worker share: the worker's stop event and the finished download.
struct UpdateShared
{
    // A manual-reset event, so once it is set, every later Stopped call by the worker sees it.
    HANDLE stop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::mutex lock;
    bool ready = false;
    CString package;
    ~UpdateShared()
    {
        if (stop) ::CloseHandle(stop);
    }
    // A zero-timeout wait: this only polls the event and never blocks.
    bool Stopped() const { return stop && ::WaitForSingleObject(stop, 0) == WAIT_OBJECT_0; }
};

// The worker's own record.
struct UpdateCheckJob
{
    CString server;
    CString version;
    CString folder;
    HWND frame = nullptr;
    // Shared ownership keeps the event and the result alive while the worker runs, even if the
    // CUpdate that started it is gone.
    std::shared_ptr<UpdateShared> shared;
    // Set by CheckForUpdate from the reply and read by DownloadUpdatePackage.
    CString packageUrl;
};

namespace {

// A connection that gives up when the part's stop event is set.
class CUpdateConnection
{
public:
    explicit CUpdateConnection(UpdateShared& shared) : m_shared(shared) {}
    ~CUpdateConnection()
    {
        if (m_socket != INVALID_SOCKET) ::closesocket(m_socket);
    }

    bool Connect(const char* host)
    {
        if (m_shared.Stopped()) return false;
        hostent* entry = ::gethostbyname(host);
        // Only an IPv4 host is accepted, and its first address is used.
        if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0]) return false;
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(kUpdatePort);
        memcpy(&address.sin_addr, entry->h_addr_list[0], sizeof address.sin_addr);
        m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (m_socket == INVALID_SOCKET) return false;
        u_long nonBlocking = 1;
        ::ioctlsocket(m_socket, FIONBIO, &nonBlocking);
        if (::connect(m_socket, (sockaddr*)&address, sizeof address) == SOCKET_ERROR &&
            ::WSAGetLastError() != WSAEWOULDBLOCK)
            return false;
        DWORD waited = 0;
        for (;;) {
            if (m_shared.Stopped()) return false;
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(m_socket, &writable);
            FD_SET(m_socket, &failed);
            timeval slice = {0, (long)kPollMs * 1000};
            int n = ::select(0, nullptr, &writable, &failed, &slice);
            if (n == SOCKET_ERROR || FD_ISSET(m_socket, &failed)) return false;
            if (n > 0) break;
            waited += kPollMs;
            if (waited >= kConnectTimeoutMs) return false;
        }
        int error = 0, size = sizeof error;
        // A writable socket alone does not prove success; SO_ERROR must be zero.
        if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, (char*)&error, &size) == SOCKET_ERROR || error) return false;
        // The socket goes back to blocking for send and recv, with SO_RCVTIMEO as a second limit
        // on each recv.
        nonBlocking = 0;
        ::ioctlsocket(m_socket, FIONBIO, &nonBlocking);
        DWORD timeout = kReceiveTimeoutMs;
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeout, sizeof timeout);
        return true;
    }

    bool SendAll(const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size()) {
            int n = ::send(m_socket, data.data() + sent, (int)(data.size() - sent), 0);
            // A zero return also counts as failure, so the loop cannot spin without progress.
            if (n == SOCKET_ERROR || n == 0) return false;
            sent += n;
        }
        return true;
    }

    // >0 bytes read, 0 the end of the connection, -1 an error, a time-out or the stop.
    int Receive(char* buffer, int size)
    {
        DWORD waited = 0;
        for (;;) {
            if (m_shared.Stopped()) return -1;
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(m_socket, &readable);
            timeval slice = {0, (long)kPollMs * 1000};
            int n = ::select(0, &readable, nullptr, nullptr, &slice);
            if (n == SOCKET_ERROR) return -1;
            if (n > 0) break;
            waited += kPollMs;
            if (waited >= kReceiveTimeoutMs) return -1;
        }
        // select only reports readiness. recv then returns whatever has arrived, up to size bytes.
        int n = ::recv(m_socket, buffer, size, 0);
        return n == SOCKET_ERROR ? -1 : n;
    }

    // The head up to its empty line, one byte at a time; false for an error, the end of the
    // connection before it or a head longer than kMaxHead.
    bool ReadHead(std::string& head)
    {
        bool lineHasText = false;
        // The head keeps its CR and LF bytes. It ends at the first line holding nothing but an
        // optional CR, such as the "\r\n" after the last header.
        while (head.size() < kMaxHead) {
            char c;
            if (Receive(&c, 1) != 1) return false;
            head += c;
            if (c == '\n') {
                if (!lineHasText) return true;
                lineHasText = false;
            } else if (c != '\r') {
                lineHasText = true;
            }
        }
        return false;
    }

private:
    UpdateShared& m_shared;
    SOCKET m_socket = INVALID_SOCKET;
};

// The package, complete and signed by the publisher, as update.exe; TRUE when it is there.
BOOL DownloadUpdatePackage(UpdateCheckJob& job)
{
    CString host, path;
    if (!SplitPackageAddress(job.packageUrl, host, path)) return FALSE;
    CUpdateConnection connection(*job.shared);
    if (!connection.Connect(host)) return FALSE;
    if (!connection.SendAll(ComposeDownloadRequest(host, path))) return FALSE;
    std::string head;
    if (!connection.ReadHead(head)) return FALSE;
    if (ReplyStatusOf(head) != 200) return FALSE;
    long long length = ReplyContentLengthOf(head, kMaxPackage);
    // A missing, malformed, oversized or zero Content-Length is refused. The body is then read to
    // exactly that many bytes.
    if (length <= 0) return FALSE;

    // Writing to a .part file first means update.exe only appears once complete and verified.
    CString partial = job.folder + "update.exe.part";
    CString package = job.folder + "update.exe";
    HANDLE file = ::CreateFileA(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    std::vector<char> block(kPackageBlock);
    long long received = 0;
    bool complete = true;
    while (received < length) {
        // Each read asks for at most one block and never more than the bytes still owed, so
        // nothing past the announced body is consumed.
        int want = (int)std::min<long long>(kPackageBlock, length - received);
        int n = connection.Receive(block.data(), want);
        DWORD written = 0;
        if (n <= 0 || !::WriteFile(file, block.data(), n, &written, nullptr) || written != (DWORD)n) {
            complete = false;
            break;
        }
        received += n;
    }
    ::CloseHandle(file);
    if (complete) {
        // A package that would not start is not offered.
        HANDLE held = HoldPackage(partial);
        complete = held != INVALID_HANDLE_VALUE && IsTrustedUpdatePackage(held, partial);
        if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    }
    // The verified file replaces any older update.exe; on any failure the partial file is removed.
    if (!complete || !::MoveFileExA(partial, package, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileA(partial);
        return FALSE;
    }
    // ready and package are published together under the lock. ShowUpdateDialog takes them under
    // the same lock.
    std::lock_guard<std::mutex> guard(job.shared->lock);
    job.shared->ready = true;
    job.shared->package = package;
    return TRUE;
}

// Asks the server; TRUE when a reply was read.
BOOL CheckForUpdate(UpdateCheckJob& job)
{
    if (job.version.IsEmpty() || job.server.IsEmpty()) return FALSE;
    CUpdateConnection connection(*job.shared);
    if (!connection.Connect(job.server)) return FALSE;
    CMachineIdentity identity;
    CString disk, cpu;
    // "0" is sent when the disk serial cannot be read or is empty.
    if (!identity.GetDiskSerialText(disk) || disk.IsEmpty()) disk = "0";
    identity.GetCpuText(cpu);
    if (!connection.SendAll(ComposeCheckRequest(job.server, job.version, disk, cpu))) return FALSE;
    std::string head;
    if (!connection.ReadHead(head)) return FALSE;
    std::string body;
    char block[kReplyBlock];
    // The body is read until the peer closes, an error or time-out occurs, or 64 KiB have arrived.
    while (body.size() < kMaxCheckReply) {
        int n = connection.Receive(block, (int)std::min<size_t>(sizeof block, kMaxCheckReply - body.size()));
        if (n <= 0) break;
        body.append(block, n);
    }
    // A stopped check returns before the date is stored, so it does not count as today's check.
    if (job.shared->Stopped()) return FALSE;
    // The date is stored once a reply has been read, whether or not an update follows.
    WriteOptionText(OptionKey("UpdateSet", "LastUpdateDate"), TodayDate());

    CMapStringToString fields;
    // The body is parsed as "Name: value" lines ending at a blank line; the parse result is
    // ignored.
    ParseReplyFields(CString(body.c_str()), fields);
    CString ret, url;
    // TRUE because a reply was read, even though no update is offered.
    if (!fields.Lookup("RET", ret) || ret.CompareNoCase("ok") != 0 || !fields.Lookup("UpdateUrl", url)) return TRUE;
    job.packageUrl = url;
    // The package's number must exceed the running version's number; an equal or lower number
    // means no download.
    if (PackageNumberOf(url) <= VersionNumberOf(job.version)) return TRUE;
    {
        std::lock_guard<std::mutex> guard(job.shared->lock);
        // A previous ready flag is cleared before the new download starts.
        job.shared->ready = false;
    }
    // The frame window is told only when the package is in place and no stop was requested
    // meanwhile.
    if (DownloadUpdatePackage(job) && !job.shared->Stopped()) ::PostMessageA(job.frame, WM_UPDATE_READY, 0, 0);
    return TRUE;
}

}  // namespace

// ---- The part -------------------------------------------------------------------------------------

CUpdate::CUpdate(IFrameSeam& seam) : m_seam(seam), m_shared(std::make_shared<UpdateShared>()) {}

CUpdate::~CUpdate()
{
    // Only a dialog that still has a window is destroyed here.
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
}

void CUpdate::StartCheck()
{
    CString server = ReadOptionText("UpdateSet", "UpdateServer");
    server.Trim();
    // Without a configured server, no worker thread is started.
    if (server.IsEmpty()) return;
    UpdateCheckJob* job = new (std::nothrow) UpdateCheckJob;
    if (!job) return;
    job->server = server;
    job->version = GetFileVersionText(TRUE);
    job->folder = GetExeFolder();
    CWnd* frame = m_seam.GetFrameWnd();
    job->frame = frame ? frame->GetSafeHwnd() : nullptr;
    job->shared = m_shared;
    // The thread owns the job from here. If it cannot be started, the job is freed here instead.
    if (!AfxBeginThread(UpdateCheckThread, job)) delete job;
}

void CUpdate::StopCheck()
{
    // Only signals the worker; it is not waited for, and it leaves at its next Stopped test.
    if (m_shared->stop) ::SetEvent(m_shared->stop);
}

UINT CUpdate::UpdateCheckThread(LPVOID param)
{
    // Taking ownership first means the job is freed on every return path.
    std::unique_ptr<UpdateCheckJob> job((UpdateCheckJob*)param);
    if (!job || !job->shared) return 0;
    // The start delay doubles as a stop wait: a stop during the delay ends the thread before any
    // network use.
    if (job->shared->stop && ::WaitForSingleObject(job->shared->stop, kStartDelayMs) == WAIT_OBJECT_0) return 0;
    Guarded("CUpdate::UpdateCheckThread", [&] {
        CheckForUpdate(*job);
    });
    return 0;
}

void CUpdate::ShowUpdateDialog()
{
    CString package;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // Clearing ready under the lock means each downloaded package opens the dialog at most
        // once.
        if (!m_shared->ready) return;
        m_shared->ready = false;
        package = m_shared->package;
    }
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
    // The callback captures this, and the destructor destroys the dialog window. RunPackage
    // verifies the package again before starting it.
    m_dialog.reset(new CUpdateDlg(package, [this](const CString& path) { RunPackage(path); }));
    // On creation failure the dialog object is dropped and nothing is shown.
    if (!m_dialog->Create(CUpdateDlg::IDD, m_seam.GetFrameWnd())) {
        m_dialog.reset();
        return;
    }
    m_dialog->ShowWindow(SW_SHOW);
}

void CUpdate::RunPackage(const CString& package) { StartVerifiedUpdatePackage(package); }

// ---- The default-browser registration ---------------------------------------------------------

namespace {

// Roots for all the registry work below; SetFileTypeRegistryRoots can replace them.
HKEY g_classesRoot = HKEY_CLASSES_ROOT;
HKEY g_localMachine = HKEY_LOCAL_MACHINE;

bool KeyExists(const char* path)
{
    HKEY key;
    if (::RegOpenKeyExA(g_classesRoot, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

CString DefaultValueOf(const char* path, const char* name = nullptr)
{
    HKEY key;
    if (::RegOpenKeyExA(g_classesRoot, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return CString();
    char data[2048] = "";
    // One byte is held back so the value can always be terminated. Only REG_SZ and REG_EXPAND_SZ
    // data is returned; anything else gives an empty string.
    DWORD type = 0, size = sizeof data - 1;
    CString text;
    if (::RegQueryValueExA(key, name, nullptr, &type, (BYTE*)data, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        data[std::min<DWORD>(size, sizeof data - 1)] = 0;
        text = data;
    }
    ::RegCloseKey(key);
    return text;
}

// Writes a value of a key that exists (create: the key is made when missing).
void SetValueOf(const char* path, const char* name, const char* text, bool create = false)
{
    HKEY key;
    LONG opened = create ? ::RegCreateKeyExA(g_classesRoot, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
                         : ::RegOpenKeyExA(g_classesRoot, path, 0, KEY_SET_VALUE, &key);
    if (opened != ERROR_SUCCESS) return;
    ::RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text) + 1);
    ::RegCloseKey(key);
}

void SetDefaultWhenDifferent(const char* path, const char* text)
{
    // Nothing is written when the key is missing or already holds text as its default value.
    if (KeyExists(path) && DefaultValueOf(path) != text) SetValueOf(path, nullptr, text);
}

CString ApplicationTitle()
{
    CString title;
    // The fallback title is used when the language string cannot be loaded or is empty.
    if (!LoadLangString(title, 57344) || title.IsEmpty()) title = "Plenq浏览器";
    return title;
}

// A command or icon of this program: it names the title (a folder so named) or the executable.
bool NamesThisProgram(const CString& value, const CString& title)
{
    CString lower = value;
    lower.MakeLower();
    // The title match is case-sensitive; the executable-name match is not.
    return value.Find(title) >= 0 || lower.Find("\\plenqexplorer.exe") >= 0;
}

}  // namespace

void SetFileTypeRegistryRoots(HKEY classesRoot, HKEY localMachine)
{
    // A null argument restores the system root.
    g_classesRoot = classesRoot ? classesRoot : HKEY_CLASSES_ROOT;
    g_localMachine = localMachine ? localMachine : HKEY_LOCAL_MACHINE;
}

void CUpdate::CheckDefaultBrowser()
{
    // The date is stored before anything else, so the question comes at most once a day even if
    // the user declines.
    const OptionRow& row = OptionKey("UpdateSet", "setdefaultie");
    CString stored = ReadOptionText(row);
    CString today = TodayDate();
    WriteOptionText(row, today);
    if (stored == today) return;
    if (!KeyExists("htmlfile\\shell")) return;
    CString command = DefaultValueOf("htmlfile\\shell\\open\\command");
    command.MakeLower();
    // A command that already names the executable ends the check without asking.
    if (command.Find("\\plenqexplorer.exe") > 0) return;
    RegisterFileTypes();
}

void CUpdate::RegisterFileTypes()
{
    // The answer chooses between registering this program and restoring the browser verbs; both
    // paths visit the same shell keys.
    bool registerThis = LangMessageBox(760, MB_YESNO | MB_ICONQUESTION) == IDYES;
    for (const char* extension : {".htm", ".html"})
        if (KeyExists(extension)) SetValueOf(extension, nullptr, "htmlfile");
    SetShellVerbs("htmlfile\\shell", registerThis);
    SetDefaultWhenDifferent(".url", "InternetShortcut");
    SetShellVerbs("InternetShortcut\\shell", registerThis);
    SetDefaultWhenDifferent(".mht", "mhtmlfile");
    SetDefaultWhenDifferent(".mhtml", "mhtmlfile");
    for (const char* shell : {"mhtmlfile\\shell", "http\\shell", "https\\shell", "file\\shell", "ftp\\shell"})
        SetShellVerbs(shell, registerThis);
    if (!registerThis) return;
    // .shtm and .shtml are changed only when registering.
    for (const char* extension : {".shtm", ".shtml"}) {
        if (!KeyExists(extension)) continue;
        SetDefaultWhenDifferent(extension, "htmlfile");
        SetValueOf(extension, "Content Type", "text/html");
    }
}

void CUpdate::SetShellVerbs(const char* shellKey, bool registerThis)
{
    if (!shellKey || !KeyExists(shellKey)) return;
    CString shell(shellKey);
    CString title = ApplicationTitle();
    if (registerThis) {
        // The command is the quoted executable path followed by "%1", so the opened file arrives
        // as one argument.
        CString command = "\"" + GetModuleExePath() + "\" \"%1\"";
        SetValueOf(shell, nullptr, title);
        SetValueOf(shell + "\\open\\command", nullptr, command, true);
        // A second verb, named after the title, runs the same command.
        SetValueOf(shell + "\\" + title + "\\command", nullptr, command, true);
        return;
    }
    // The restore path points at Internet Explorer under the ProgramFilesDir folder.
    CString browser = ReadRegString(g_localMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    if (browser.Right(1) != "\\") browser += "\\";
    browser += "Internet Explorer\\iexplore.exe";
    DeleteRegSubKey(g_classesRoot, shell + "\\" + title, "command");
    DeleteRegSubKey(g_classesRoot, shell, title);
    int slash = shell.Find('\\');
    // The icon sits under the top-level class key, so "http\shell" gives "http\DefaultIcon".
    CString icon = (slash >= 0 ? shell.Left(slash) : shell) + "\\DefaultIcon";
    // The icon is reset only when it names this program; other programs' icons are left alone.
    if (KeyExists(icon) && NamesThisProgram(DefaultValueOf(icon), title)) SetValueOf(icon, nullptr, browser + ",1");
    if (KeyExists(shell + "\\opennew")) SetValueOf(shell, nullptr, "opennew");
    // opennew is set as the default verb first, then open when present, so open wins when both
    // exist.
    if (KeyExists(shell + "\\open")) {
        SetValueOf(shell, nullptr, "open");
        CString open = shell + "\\open\\command";
        // The open command is rewritten only when it names this program.
        if (KeyExists(open) && NamesThisProgram(DefaultValueOf(open), title))
            SetValueOf(open, nullptr, "\"" + browser + "\" %1");
    }
}
