// The loopback HTTP server of the fetch tests.
#include "tests/fetch/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace quillo::test {

namespace {

std::string statusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Error";
    }
}

void sendAll(int socket, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away
        sent += static_cast<std::size_t>(n);
    }
}

std::string headerValue(const std::string& request, const std::string& name) {
    const std::size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const std::size_t start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void LoopbackServer::serve(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> hold(lock_);
    replies_[path] = std::move(reply);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::requestsFor(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_[path];
}

std::string LoopbackServer::lastUserAgent() {
    std::lock_guard<std::mutex> hold(lock_);
    return userAgent_;
}

std::string LoopbackServer::lastAcceptEncoding() {
    std::lock_guard<std::mutex> hold(lock_);
    return acceptEncoding_;
}

bool LoopbackServer::waitReadable(int socket, int milliseconds) {
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

void LoopbackServer::run() {
    while (!stop_) {
        if (!waitReadable(listener_, 50)) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        handle(connection);
        ::close(connection);
    }
}

// One request per connection, answered from the table; unknown paths get 404.
void LoopbackServer::handle(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (stop_ || !waitReadable(connection, 50)) {
            if (stop_) return;
            continue;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    Reply reply = answer(404, "not here\n");
    {
        std::lock_guard<std::mutex> hold(lock_);
        ++requests_[path];
        userAgent_ = headerValue(request, "User-Agent");
        acceptEncoding_ = headerValue(request, "Accept-Encoding");
        if (auto found = replies_.find(path); found != replies_.end()) reply = found->second;
    }
    const auto answerAt = std::chrono::steady_clock::now() + reply.delay;
    while (!stop_ && (reply.neverAnswer || std::chrono::steady_clock::now() < answerAt)) {
        // Held open: ends when the client closes the connection.
        if (waitReadable(connection, 20) && ::recv(connection, buffer, sizeof buffer, 0) <= 0)
            return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + statusText(reply.status) +
                       "\r\nConnection: close\r\n" + reply.extraHeaders;
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    sendAll(connection, head + "\r\n" + reply.body);
}

}  // namespace quillo::test
