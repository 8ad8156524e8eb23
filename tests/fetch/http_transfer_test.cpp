// The transfer itself, on both hosts (libcurl on Linux, WinHTTP on Windows), against a server of
// the test's own on 127.0.0.1: the same answers and the same limits.
#include "fetch/http_transfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/build_settings.h"
#include "tests/fetch/build_module_folder.h"
#include "tests/fetch/loopback_server.h"

namespace quillo {
namespace {

using test::answer;
using test::LoopbackServer;
using test::Reply;

// Calls httpGet directly and compares its result, the body or the exact error text, with what a
// local server was told to answer. A test starts its own server, registers replies, then makes the
// request; SetUp has selected the build's download module before that. These limits are small so
// that refusals come fast: bodies of 5000 bytes exceed 4096, and a silent server costs 2 seconds.
// The cancel test raises the total time and keeps the rest.
TransferLimits shortLimits() {
    TransferLimits limits;
    limits.connectSeconds = 5;
    limits.totalSeconds = 2;
    limits.maxBytes = 4096;
    return limits;
}

// Holds no server, because the tests differ in how long they need one: the Windows test must
// outlive its own.
class HttpTransfer : public ::testing::Test {
  protected:
    void SetUp() override { test::useBuildDownloadModule(); }
};

TEST_F(HttpTransfer, BodyOfAnAnswerAndItsRedirects) {
    LoopbackServer server;
    server.serve("/rates", answer(200, "2024-05-02\nUSD 1.07\n"));
    // Two hops, one with a bare path and one with a full address, so both forms of Location have
    // to be resolved.
    server.serve("/one", answer(302, "", "Location: /two\r\n"));
    server.serve("/two", answer(301, "", "Location: " + server.url("/rates") + "\r\n"));
    for (const char* path : {"/rates", "/one"}) {
        const TransferResult result = httpGet(server.url(path), shortLimits());
        EXPECT_TRUE(result.ok) << path << ": " << result.error;
        EXPECT_EQ(result.body, "2024-05-02\nUSD 1.07\n") << path;
    }
    // One request came directly and one at the end of the redirects.
    EXPECT_EQ(server.requestsFor("/rates"), 2);
    EXPECT_EQ(server.lastUserAgent(), std::string("Quillo/") + programVersion);
}

TEST_F(HttpTransfer, RefusalsSayWhy) {
    LoopbackServer server;
    server.serve("/missing", answer(404, "no"));
    server.serve("/loop", answer(302, "", "Location: /loop\r\n"));
    server.serve("/to_ftp", answer(302, "", "Location: ftp://127.0.0.1/rates\r\n"));
    server.serve("/to_file", answer(301, "", "Location: file:///etc/passwd\r\n"));
    server.serve("/huge", answer(200, std::string(5000, 'x')));
    // With no length announced, the limit must act on the bytes received.
    Reply unannounced = answer(200, std::string(5000, 'x'));
    unannounced.sendLength = false;
    server.serve("/unannounced", unannounced);
    Reply silent;
    silent.neverAnswer = true;
    server.serve("/silent", silent);
    // Full addresses, since the last case is refused for its own scheme and needs no server.
    const struct {
        std::string url;
        std::string error;
    } cases[] = {
        {server.url("/missing"), "HTTP status 404"},
        {server.url("/loop"), "more than 5 redirects"},
        {server.url("/to_ftp"),
         "the server redirected to \"ftp://127.0.0.1/rates\", which is not "
         "followed: only http:// and https://"},
        {server.url("/to_file"),
         "the server redirected to \"file:///etc/passwd\", which is not "
         "followed: only http:// and https://"},
        {server.url("/huge"), "the answer is larger than the limit of 4096 bytes"},
        {server.url("/unannounced"), "the answer is larger than the limit of 4096 bytes"},
        {server.url("/silent"), "no complete answer within 2 s"},
        {"ftp://127.0.0.1/rates", "only http:// and https:// addresses are fetched"},
    };
    for (const auto& c : cases) {
        const TransferResult result = httpGet(c.url, shortLimits());
        EXPECT_FALSE(result.ok) << c.url;
        EXPECT_EQ(result.error, c.error) << c.url;
    }
    // The first request and five redirects; the sixth answer redirects again and is refused
    // without a seventh request.
    EXPECT_EQ(server.requestsFor("/loop"), 6);
}

#ifdef _WIN32
// The system's failures in words (libcurl's own lines say the same on Linux).
TEST_F(HttpTransfer, WindowsFailuresAreWords) {
    std::string closed;
    {
        // The address is copied out of this scope because the server ends with it.
        LoopbackServer server;
        closed = server.url("/rates");
    }  // its port is closed now
    const TransferResult result = httpGet(closed, shortLimits());
    EXPECT_FALSE(result.ok);
    // The port differs from run to run, so the text before and after it is checked separately.
    EXPECT_EQ(result.error.rfind("the connection to \"127.0.0.1\" port ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(" was refused"), std::string::npos) << result.error;
}
#endif

// A cancel ends a transfer that waits for an answer soon, not at its time limit.
TEST_F(HttpTransfer, CancelEndsAWaitingTransfer) {
    LoopbackServer server;
    Reply silent;
    silent.neverAnswer = true;
    server.serve("/silent", silent);
    TransferLimits limits = shortLimits();
    limits.totalSeconds = 60;
    // Atomic because one thread sets it while the transfer on another reads it.
    std::atomic<bool> cancel = false;
    // A second thread is needed, since httpGet blocks this one until the transfer ends.
    std::thread canceller([&] {
        // Once the request has arrived (or after a bounded wait, should it never come).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.requestsFor("/silent") == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const TransferResult result = httpGet(server.url("/silent"), limits, &cancel);
    // Joined before the checks: destroying a thread that is still joinable would end the whole
    // test program.
    canceller.join();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "stopped");
    // 30 seconds leave room for the 10-second wait above, yet stay below the 60-second limit, so
    // running into that limit cannot pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace quillo
