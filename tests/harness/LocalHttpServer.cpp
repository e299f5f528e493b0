#include "harness/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {
namespace {

int BindLoopback(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer()
{
    _listen = BindLoopback(_port);
    if (_listen >= 0 && ::listen(_listen, 8) == 0) _thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    _stop = true;
    if (_listen >= 0) ::shutdown(_listen, SHUT_RDWR);
    if (_thread.joinable()) _thread.join();
    if (_listen >= 0) ::close(_listen);
}

int LocalHttpServer::ClosedPort()
{
    int port = 0;
    int fd = BindLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LocalHttpServer::SetReply(Reply reply)
{
    std::lock_guard lock(_mutex);
    _reply = std::move(reply);
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<std::string> LocalHttpServer::Paths() const
{
    std::lock_guard lock(_mutex);
    return _paths;
}

void LocalHttpServer::Serve()
{
    while (!_stop) {
        pollfd p{_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int client = ::accept(_listen, nullptr, nullptr);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
    }
}

void LocalHttpServer::Answer(int client)
{
    std::string request;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until && !_stop) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    Reply reply;
    {
        std::lock_guard lock(_mutex);
        std::size_t start = request.find(' ');
        std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        _paths.push_back(start == std::string::npos || end == std::string::npos ? std::string()
                                                                                 : request.substr(start + 1, end - start - 1));
        reply = _reply;
    }
    auto answerAt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(reply.delaySeconds));
    while (std::chrono::steady_clock::now() < answerAt && !_stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (reply.hangUp || _stop) return;
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                         "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    std::size_t sent = 0;
    while (sent < answer.size()) {
        ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace testing_support
