// The loopback HTTP server of the fetch tests.
#include "tests/fetch/loopback_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <stdexcept>

namespace quillo::test {

namespace {

// The few calls that differ between the hosts' sockets.
#ifdef _WIN32
constexpr int kNoSignal = 0;
using SocketLength = int;
// Sockets travel as std::intptr_t in the shared code and are narrowed to the host's own type only
// at the call.
void closeSocket(std::intptr_t socket) {
    ::closesocket(static_cast<SOCKET>(socket));
}
int pollSockets(pollfd* entries, int count, int milliseconds) {
    return ::WSAPoll(entries, static_cast<ULONG>(count), milliseconds);
}
// The static makes WSAStartup run once per process, however many servers the tests create. Later
// calls return the first result.
bool startSockets() {
    WSADATA data;
    static const bool started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    return started;
}
#else
// With this flag, sending to a client that has closed its end returns an error. Without it, the
// SIGPIPE raised on Linux would by default end the test program.
constexpr int kNoSignal = MSG_NOSIGNAL;
using SocketLength = socklen_t;
void closeSocket(std::intptr_t socket) {
    ::close(static_cast<int>(socket));
}
int pollSockets(pollfd* entries, int count, int milliseconds) {
    return ::poll(entries, static_cast<nfds_t>(count), milliseconds);
}
bool startSockets() {
    return true;
}
#endif

// Clients go by the number, not by this phrase, so the 301 of the redirect test still works as a
// redirect although it is sent with "Error".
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

// send may take only part of the data, so the loop goes on from the first unsent byte.
void sendAll(std::intptr_t socket, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const auto n =
            ::send(socket, data.data() + sent, static_cast<int>(data.size() - sent), kNoSignal);
        if (n <= 0) return;  // the client went away
        sent += static_cast<std::size_t>(n);
    }
}

// The leading line break ties the match to the start of a header line. The name is matched with
// its exact case, and a missing header gives an empty string. The 4 counts "\r\n" and ": ": for
// User-Agent found at 0, the value starts at 0 + 10 + 4 = 14.
std::string headerValue(const std::string& request, const std::string& name) {
    const std::size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const std::size_t start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
}

}  // namespace

LoopbackServer::LoopbackServer() {
    if (!startSockets()) throw std::runtime_error("cannot start the sockets");
    listener_ = static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port, so test programs running at once do not collide.
    // getsockname below reads back which one was given.
    address.sin_port = 0;
    SocketLength size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // Started last, because run() uses listener_ at once and url() reads port_ without the lock,
    // which works only while port_ no longer changes.
    thread_ = std::thread([this] { run(); });
}

// The order matters: the flag lets run() end, the join waits until it has, and only then is the
// listener closed, since run() polls it until then.
LoopbackServer::~LoopbackServer() {
    stop_ = true;
    thread_.join();
    closeSocket(listener_);
}

// A second call for the same path replaces its reply, also while the server is running.
void LoopbackServer::serve(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> hold(lock_);
    replies_[path] = std::move(reply);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// A request is counted once its headers are read, before any delay or answer, so a test can wait
// here for a request that is never answered. A path not asked for gives 0.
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

// A closed or failed connection also counts as readable, and the recv that follows then reports
// it. A timeout and a poll error both give false.
bool LoopbackServer::waitReadable(std::intptr_t socket, int milliseconds) {
    pollfd entry{};
    entry.fd = static_cast<decltype(entry.fd)>(socket);
    entry.events = POLLIN;
    return pollSockets(&entry, 1, milliseconds) > 0;
}

// Connections are handled one after another on this single thread, so one that is held open keeps
// the next waiting. The 50 ms poll bounds how long an idle server takes to notice stop_.
void LoopbackServer::run() {
    while (!stop_) {
        if (!waitReadable(listener_, 50)) continue;
        const auto connection = static_cast<std::intptr_t>(::accept(listener_, nullptr, nullptr));
        if (connection < 0) continue;
        handle(connection);
        closeSocket(connection);
    }
}

// One request per connection, answered from the table; unknown paths get 404.
void LoopbackServer::handle(std::intptr_t connection) {
    std::string request;
    char buffer[4096];
    // Reading stops at the blank line that ends the headers; a request body is not waited for. The
    // size check keeps a client that never sends that line from growing the string without end.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (stop_ || !waitReadable(connection, 50)) {
            if (stop_) return;
            continue;
        }
        const auto n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // For "GET /rates HTTP/1.1" the first space is at 3, so the path starts at 4 and runs to the
    // space at 10, 6 characters.
    const std::size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    Reply reply = answer(404, "not here\n");
    {
        // Held only for the tables. The reply is copied out, so a long wait or a slow send below
        // does not block serve() or requestsFor() in the test's thread.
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
    // When no length is sent, the client learns the end of the body from the close that run() does
    // right after this method returns.
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    sendAll(connection, head + "\r\n" + reply.body);
}

}  // namespace quillo::test
