/*
 * Serves one fixed HTTP reply on a loopback port: the constructor builds the reply, binds a
 * listening socket to a port the system picks and starts a thread running Serve, which answers one
 * connection at a time until stopped. Hits counts every connection; m_gets, guarded by m_lock,
 * counts GET requests by path.
 */
#include "LocalHttpServer.h"
#include <ws2tcpip.h>

namespace plenqtest {

LocalHttpServer::LocalHttpServer(const std::string& body, const std::string& contentType,
                                 const std::string& cacheControl)
{
    m_reply = "HTTP/1.0 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\nCache-Control: " + cacheControl + "\r\nConnection: close\r\n\r\n" +
              body;
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    // On failure no thread starts and Port() stays 0.
    if (bind(m_listen, (sockaddr*)&addr, sizeof addr) != 0 || listen(m_listen, 8) != 0) return;
    int size = sizeof addr;
    getsockname(m_listen, (sockaddr*)&addr, &size);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // Closing the listening socket makes the blocked accept fail, so Serve returns and the join
    // ends.
    m_stop = true;
    closesocket(m_listen);
    if (m_thread.joinable()) m_thread.join();
    WSACleanup();
}

int LocalHttpServer::Gets(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_gets[path];
}

void LocalHttpServer::Serve()
{
    while (!m_stop) {
        SOCKET s = accept(m_listen, nullptr, nullptr);
        if (s == INVALID_SOCKET) return;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            int n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, (size_t)n);
        }
        ++m_hits;
        if (request.compare(0, 4, "GET ") == 0) {
            size_t end = request.find(' ', 4);
            std::lock_guard<std::mutex> lock(m_lock);
            // The path runs from after "GET " to the next space: "GET /a.png HTTP/1.1" gives
            // "/a.png".
            ++m_gets[request.substr(4, end == std::string::npos ? std::string::npos : end - 4)];
        }
        send(s, m_reply.data(), (int)m_reply.size(), 0);
        shutdown(s, SD_SEND);
        closesocket(s);
    }
}

}  // namespace plenqtest
