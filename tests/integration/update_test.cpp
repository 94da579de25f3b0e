// The online update in the running program, against a test server on 127.0.0.1 port 80: the
// check's request bytes, LastUpdateDate, the download of update.exe and the question 3110; only a
// complete package signed by the publisher is offered and started.
#include <winsock2.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "FakeBrowser.h"
#include "TestSupport.h"
#include "RootCertificate.h"

using namespace plenqtest;

namespace {

// Checks the program's online update against a local HTTP server that records what the program
// sends. Each run starts the program with a check that is due. The server answers the POST with a
// reply naming a package address, and answers any other request with the case's package reply. The
// tests compare the exact request bytes and the saved LastUpdateDate. They also check that the
// question dialog appears and the package starts only for a complete, signed download, and that
// nothing is left behind otherwise.
const char kMainClass[] = "XTPMainFrame";
const char kCheckPath[] = "/plenqbrw/chkupdt.asp";

// Joins the converted PLENQ_BIN folder and the file name with a backslash.
std::string BinFile(const char* name)
{
    const char* bin = getenv("PLENQ_BIN");
    return UnixToWindowsPath(bin ? bin : "") + "\\" + name;
}

// The program's four-part file version, as the check sends it.
std::string ProgramVersion(const std::string& exe)
{
    // The first call gives the size of the version block. A size of zero means the file has no
    // version information, and the function returns an empty text.
    DWORD ignored = 0, size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    std::vector<char> block(size ? size : 1);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!size || !GetFileVersionInfoA(exe.c_str(), 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\", (void**)&info, &length) || !info)
        return "";
    char text[64];
    // The low word of each half keeps only its low 12 bits. For example, dwFileVersionMS
    // 0x00021005 gives "2.5" as its first two parts, because 0x1005 & 0xFFF is 5.
    sprintf(text, "%u.%u.%u.%u", (unsigned)HIWORD(info->dwFileVersionMS), (unsigned)(LOWORD(info->dwFileVersionMS) & 0xFFF),
            (unsigned)HIWORD(info->dwFileVersionLS), (unsigned)(LOWORD(info->dwFileVersionLS) & 0xFFF));
    return text;
}

// The test's update server on 127.0.0.1:80: the check gets a reply naming the package address,
// the package's GET gets the reply the case gives. It keeps every request of the update it read.
class UpdateServer
{
public:
    UpdateServer(const std::string& packageUrl, const std::string& packageReply)
        : m_check("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nRET: ok\r\nUpdateUrl: " + packageUrl + "\r\n\r\n"),
          m_package(packageReply)
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(80);
        // The port is the machine's: wait a little for another user of it.
        for (int tries = 0; tries < 50 && m_listen == INVALID_SOCKET; ++tries) {
            SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            if (bind(s, (sockaddr*)&addr, sizeof addr) == 0 && listen(s, 8) == 0) {
                m_listen = s;
                break;
            }
            closesocket(s);
            Sleep(200);
        }
        // The serving thread starts only once listening succeeded, so Serve never runs on an
        // invalid socket.
        if (m_listen != INVALID_SOCKET) m_thread = std::thread([this] { Serve(); });
    }
    ~UpdateServer()
    {
        // Closing the listening socket makes a blocked accept fail. Serve then returns, and the
        // join can finish.
        m_stop = true;
        if (m_listen != INVALID_SOCKET) closesocket(m_listen);
        if (m_thread.joinable()) m_thread.join();
        WSACleanup();
    }
    bool Ok() const { return m_listen != INVALID_SOCKET; }
    // The list is returned as a copy under the lock, because the serving thread appends to it.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_requests;
    }
    int Served() const { return m_served; }

private:
    // Serves one connection at a time until it is stopped or accept fails.
    void Serve()
    {
        while (!m_stop) {
            SOCKET s = accept(m_listen, nullptr, nullptr);
            if (s == INVALID_SOCKET) return;
            DWORD timeout = 5000;
            // A five-second receive timeout ends the reading loops when a client stops sending.
            setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeout, sizeof timeout);
            std::string request;
            char buffer[1024];
            size_t headEnd;
            // Reading goes on until the header's blank line has arrived. If the client closes
            // first, headEnd stays npos and the body step is skipped.
            while ((headEnd = request.find("\r\n\r\n")) == std::string::npos) {
                int n = recv(s, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, (size_t)n);
            }
            // The check's body, by its Content-Length.
            size_t at = request.find("Content-Length: ");
            if (headEnd != std::string::npos && at != std::string::npos && at < headEnd) {
                // The body starts four bytes after headEnd. For example, with headEnd 100 and
                // "Content-Length: 30", reading goes on until the request holds 134 bytes.
                size_t want = headEnd + 4 + (size_t)atoi(request.c_str() + at + 16);
                while (request.size() < want) {
                    int n = recv(s, buffer, sizeof buffer, 0);
                    if (n <= 0) break;
                    request.append(buffer, (size_t)n);
                }
            }
            // A tab's look-up of the site icon reaches this server too: it is not the update's,
            // so it is answered but neither kept nor counted.
            const bool siteIcon = request.compare(0, 17, "GET /favicon.ico ") == 0;
            if (!siteIcon) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_requests.push_back(request);
            }
            // Only the check is a POST, so every other request that is kept gets the package
            // reply.
            const std::string& reply = siteIcon                             ? kNotFound
                                       : request.compare(0, 5, "POST ") == 0 ? m_check
                                                                             : m_package;
            send(s, reply.data(), (int)reply.size(), 0);
            // The half-close marks the end of the reply, which matters for replies without
            // Content-Length. The pause gives the client time to read before the socket closes.
            shutdown(s, SD_SEND);
            Sleep(100);
            closesocket(s);
            // The count rises only after the reply was sent and the socket closed, so a waiter on
            // Served sees finished exchanges.
            if (!siteIcon) ++m_served;
        }
    }

    const std::string kNotFound = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";

    std::string m_check, m_package;
    SOCKET m_listen = INVALID_SOCKET;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_served{0};
    std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// With withLength false, the reply carries no Content-Length and ends only when the connection
// closes.
std::string Reply200(const std::string& body, bool withLength = true)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n" +
           (withLength ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : std::string()) + "\r\n" + body;
}

class UpdateRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        m_signed = ReadFileText(BinFile("updatepackage-signed.exe"));
        // The signed package exists only when the build could sign, so its absence skips the test
        // rather than failing it.
        if (m_signed.empty()) GTEST_SKIP() << "no signing tools at build";
        m_unsigned = ReadFileText(BinFile("updatepackage.exe"));
        ASSERT_FALSE(m_unsigned.empty());
    }
    // Starts the program with a check due today against 127.0.0.1 and waits until the server
    // has answered the expected number of requests.
    void RunCheck(UpdateServer& server, int requests)
    {
        ASSERT_TRUE(server.Ok()) << "port 80 of 127.0.0.1 is taken";
        // Deleting the package and the marker first keeps files left by an earlier case from
        // passing for this run's download or start.
        DeleteFileA(Package().c_str());
        DeleteFileA(Marker().c_str());
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        values["UpdateSet"]["LastUpdateDate"] = "2001-01-01";
        values["UpdateSet"]["UpdateServer"] = "127.0.0.1";
        PrepareProfile(m_folder, values);
        m_process.reset(new Process);
        ASSERT_TRUE(m_process->Start(m_folder.Exe(), "", m_folder.Path()));
        ASSERT_NE(nullptr, WaitForProcessWindow(m_process->Id(), kMainClass, 20000));
        ASSERT_TRUE(WaitFor([&] { return server.Served() >= requests; }, 30000)) << server.Served();
    }
    HWND UpdateDialog(DWORD waitMs)
    {
        // The loop looks for the process's dialog that has an OK button and the expected title.
        // The check after the wait decides the result, so with a zero wait the function reports
        // only whether the question is shown now.
        HWND dialog = nullptr;
        WaitFor([&] {
            dialog = FindProcessWindow(m_process->Id(), "#32770");
            return dialog && GetDlgItem(dialog, IDOK) && WindowText(dialog) == "\xC9\xFD\xBC\xB6\xB5\xBD\xD7\xEE\xD0\xC2";
        }, waitMs);  // "升级到最新"
        return dialog && WindowText(dialog) == "\xC9\xFD\xBC\xB6\xB5\xBD\xD7\xEE\xD0\xC2" ? dialog : nullptr;
    }
    std::string Package() { return m_folder.Path() + "update.exe"; }
    std::string Marker() { return m_folder.Path() + "update-marker.txt"; }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    std::string m_signed, m_unsigned;
};

}  // namespace

TEST_F(UpdateRun, ASignedPackageIsFetchedOfferedAndStarted)
{
    plenqtest::RootCertificate root(BinFile("updateroot.der"));
    ASSERT_TRUE(root.Added());
    // Two requests are expected: the check, then the package download.
    UpdateServer server("http:/9127.0.0.1/pkg/update.exe", Reply200(m_signed));
    RunCheck(server, 2);

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(2u, requests.size());
    const std::string version = ProgramVersion(m_folder.Exe());
    ASSERT_FALSE(version.empty());
    const std::string& check = requests[0];
    size_t body = check.find("\r\n\r\n");
    ASSERT_NE(std::string::npos, body);
    const std::string bodyText = check.substr(body + 4);
    // The whole header is compared byte for byte. Its Content-Length must equal the size of the
    // body actually received.
    EXPECT_EQ("POST /plenqbrw/chkupdt.asp HTTP/1.0\r\nAccept: */*\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: " + std::to_string(bodyText.size()) +
                  "\r\nUserAgent: PlenqExplorerUpdate\r\nHost: 127.0.0.1\r\n\r\n",
              check.substr(0, body + 4));
    const std::string start = "ver=" + version + "&hdid=0&cpuid=";
    EXPECT_EQ(start, bodyText.substr(0, start.size())) << bodyText;
    EXPECT_EQ('\n', bodyText.back()) << "the processor text ends with a line feed";
    EXPECT_EQ("GET /pkg/update.exe HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n", requests[1]);

    HWND dialog = UpdateDialog(15000);
    ASSERT_NE(nullptr, dialog) << "question 3110";
    // The date is saved as today's by the time the question shows.
    EXPECT_EQ(TodayText(), IniRead(m_folder.UserFile("PlenqExplorer.ini"), "UpdateSet", "LastUpdateDate"));
    EXPECT_EQ(m_signed, ReadFileText(Package()));
    EXPECT_FALSE(FileExists(Marker())) << "nothing starts before Yes";
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !ReadFileText(Marker()).empty(); }, 15000)) << "the package started";
    // The marker holds the command line the package started with: its quoted path followed by
    // -update.
    EXPECT_EQ("\"" + Package() + "\" -update", ReadFileText(Marker()));
}

TEST_F(UpdateRun, UnsignedCutMissingOrUnofferedPackagesNeverStart)
{
    plenqtest::RootCertificate root(BinFile("updateroot.der"));
    ASSERT_TRUE(root.Added());
    // The header promises the full signed size, but only its first half is sent before the
    // connection closes.
    const std::string cut = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(m_signed.size()) + "\r\n\r\n" +
                            m_signed.substr(0, m_signed.size() / 2);
    const struct
    {
        const char* what;
        std::string address, reply;
        int requests;
    } cases[] = {
        {"unsigned", "http:/9127.0.0.1/u.exe", Reply200(m_unsigned), 2},
        {"cut short", "http:/9127.0.0.1/c.exe", cut, 2},
        {"404", "http:/9127.0.0.1/n.exe", "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", 2},
        {"no Content-Length", "http:/9127.0.0.1/l.exe", Reply200(m_signed, false), 2},
        {"plain http:// address", "http://127.0.0.1/p.exe", Reply200(m_signed), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The server lives only inside this block, so its destructor stops it before the file
            // checks below.
            UpdateServer server(c.address, c.reply);
            RunCheck(server, c.requests);
            if (c.requests == 1) {
                // Anyone may post the ready message: without the program's own download it
                // shows nothing.
                PostMessageA(FindProcessWindow(m_process->Id(), kMainClass), 0x2B0F, 0, 0);
                Sleep(3000);
            } else {
                Sleep(1500);
            }
            EXPECT_EQ(c.requests, (int)server.Requests().size());
            EXPECT_EQ(nullptr, UpdateDialog(0));
            // The date is saved even when nothing is offered.
            EXPECT_EQ(TodayText(), IniRead(m_folder.UserFile("PlenqExplorer.ini"), "UpdateSet", "LastUpdateDate"));
        }
        EXPECT_FALSE(FileExists(Package()));
        // Neither the package nor a partial download may remain in the program's folder.
        EXPECT_FALSE(FileExists(Package() + ".part"));
        EXPECT_FALSE(FileExists(Marker()));
        m_process->Kill();
    }
}
