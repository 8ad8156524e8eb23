// A small HTTP server on 127.0.0.1 at a port the system chooses, run on a thread of the test
// for the test's own fixtures. Every wait is bounded: the server polls its stop flag, and a
// connection that is held open ends when the client gives up or the server stops.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace quillo::test {

struct Reply {
    int status = 200;
    std::string body;
    std::string extraHeaders;  // each line ended by "\r\n"
    bool sendLength = true;    // false: no Content-Length, the body ends with the connection
    std::chrono::milliseconds delay{0};  // before the answer
    bool neverAnswer = false;            // reads the request and keeps silent
};

inline Reply answer(int status, std::string body, std::string extraHeaders = {}) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.extraHeaders = std::move(extraHeaders);
    return reply;
}

class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void serve(const std::string& path, Reply reply);
    std::string url(const std::string& path) const;
    int requestsFor(const std::string& path);
    std::string lastUserAgent();
    std::string lastAcceptEncoding();

  private:
    void run();
    void handle(std::intptr_t connection);
    bool waitReadable(std::intptr_t socket, int milliseconds);

    // A socket of the host's kind (a descriptor, or a Windows SOCKET, which is pointer-sized).
    std::intptr_t listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> requests_;
    std::string userAgent_;
    std::string acceptEncoding_;
    std::thread thread_;
};

}  // namespace quillo::test
