// A small HTTP server on 127.0.0.1 (a free port) in the test process: it answers every request
// with one body and counts the requests, all of them and by path.
#pragma once
#include <winsock2.h>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace plenqtest {

class LocalHttpServer
{
public:
    // The reply's body, content type and Cache-Control value.
    explicit LocalHttpServer(const std::string& body, const std::string& contentType = "text/plain",
                             const std::string& cacheControl = "no-cache");
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    int Hits() const { return m_hits; }
    // Requests of one path ("/favicon.ico") with the method GET.
    int Gets(const std::string& path);
    std::string UrlA(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::wstring Url(const char* path) const
    {
        std::string url = UrlA(path);
        return std::wstring(url.begin(), url.end());
    }

private:
    void Serve();
    std::string m_reply;
    SOCKET m_listen = INVALID_SOCKET;
    int m_port = 0;
    std::atomic<int> m_hits{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::map<std::string, int> m_gets;
    std::thread m_thread;
};

}  // namespace plenqtest
