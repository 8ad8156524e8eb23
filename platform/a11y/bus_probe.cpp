// The greeting of a D-Bus client, by hand and with a deadline: connect without blocking, the
// EXTERNAL authentication with the user's id, and, once it is accepted, BEGIN and the Hello
// call, whose reply shows that the bus serves its clients.
#include "platform/a11y/bus_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {

namespace {

using Clock = std::chrono::steady_clock;

// Limits how much of an address is repeated in a message to the user; see shownBusAddress.
constexpr std::size_t kShownAddressLength = 120;

// Closes the descriptor when it goes out of scope. Pass it by reference: a copy would close the
// same descriptor a second time.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// Never negative, because poll takes a negative timeout as "wait for ever". Fractions are cut off,
// so less than one millisecond counts as none left.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// True also when poll reports an error or a hang-up on the descriptor; the caller's next socket
// call then finds out which. After a signal the wait resumes with the time still left, so
// interruptions do not extend the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// "%2f" and the like stand for one byte in an address's values.
std::string unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex(value.substr(i + 1, 2));
            char* end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            // Both characters must have been consumed for the pair to count. "%2frun" becomes
            // "/run", while "%zz" is kept as it stands.
            if (end == hex.c_str() + 2) {
                text += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        text += value[i];
    }
    return text;
}

// The value of `key` in "transport:key=value,key=value".
std::string valueOf(std::string_view entry, std::string_view key) {
    // The first pair starts after the colon, later ones after a comma. Looking for "guid" in
    // "unix:path=/run/bus,guid=ab" skips the path pair and returns "ab". A missing key and an
    // empty value both give an empty string.
    std::size_t start = entry.find(':');
    while (start != std::string_view::npos) {
        ++start;
        const std::size_t end = entry.find(',', start);
        const std::string_view pair = entry.substr(start, end - start);
        // Testing for '=' right after the key keeps "path" from matching a longer key that merely
        // begins with it.
        if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=')
            return unescaped(pair.substr(key.size() + 1));
        start = end;
    }
    return {};
}

bool connectWithin(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
    if (::connect(fd, address, length) == 0) return true;
    // The socket does not block, so a connection still under way is reported as an error here and
    // is waited for below.
    if (errno != EINPROGRESS && errno != EAGAIN) return false;
    if (!waitFor(fd, POLLOUT, deadline)) return false;
    // Being writable only says that the attempt has ended; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// A connected socket to one address entry; -1 in `socket.fd` when none could be made in time.
void connectEntry(std::string_view entry, Socket& socket, Clock::time_point deadline) {
    if (entry.starts_with("unix:")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = valueOf(entry, "path");
        const bool abstract = path.empty();
        if (abstract) path = valueOf(entry, "abstract");
        // One byte is kept free, for the terminator of a path or the leading zero of an abstract
        // name. Too long a name leaves the socket at -1.
        if (path.empty() || path.size() + 1 > sizeof address.sun_path) return;
        // An abstract name starts after a zero byte, already there because the address was zeroed.
        // Its length has to be exact, as any further zero bytes would belong to the name.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                                   (abstract ? 1 : 0));
        socket.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket.fd >= 0 &&
            !connectWithin(socket.fd, reinterpret_cast<sockaddr*>(&address), length, deadline)) {
            ::close(socket.fd);
            // Reset after closing, so that the destructor does not close the descriptor again.
            socket.fd = -1;
        }
        return;
    }
    if (!entry.starts_with("tcp:")) return;
    const std::string host = valueOf(entry, "host");
    const std::string port = valueOf(entry, "port");
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // Only numeric hosts are looked at without a name service that could itself wait.
    hints.ai_flags |= AI_NUMERICHOST;
    if (::getaddrinfo(host.empty() ? "127.0.0.1" : host.c_str(), port.c_str(), &hints, &found) != 0)
        return;
    // Tries the addresses in turn until one connects; they all share the one deadline.
    for (addrinfo* a = found; a != nullptr && socket.fd < 0; a = a->ai_next) {
        socket.fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket.fd >= 0 && !connectWithin(socket.fd, a->ai_addr, a->ai_addrlen, deadline)) {
            ::close(socket.fd);
            socket.fd = -1;
        }
    }
    ::freeaddrinfo(found);
}

bool sendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // A send may take only part of the bytes; the rest goes out in the next round.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads until `enough` says the bytes so far suffice, the peer closes, or the deadline passes.
template <typename Enough>
bool receiveUntil(int fd, std::string& bytes, Enough enough, Clock::time_point deadline) {
    char buffer[256];
    // The test comes before the first wait, and `bytes` may end up with more than was asked for,
    // since a read takes whatever has arrived.
    while (!enough(bytes)) {
        if (!waitFor(fd, POLLIN, deadline)) return false;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got == 0) return false;
        if (got < 0) {
            // Goes back through the wait, so the deadline still applies.
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Lowest byte first, matching the byte order that the call's first byte announces.
void append32(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Alignment counts from the start of `bytes`, so the string must begin with the message itself.
// That is why the call is built apart and only then joined to BEGIN.
void padTo(std::string& bytes, std::size_t alignment) {
    while (bytes.size() % alignment != 0)
        bytes += '\0';
}

// org.freedesktop.DBus.Hello, serial 1, little-endian, no body.
std::string helloCall() {
    // Byte order, message type (method call), flags and protocol version. The zero byte is
    // appended separately because a literal would end at it.
    std::string bytes = "l\x01";
    bytes += '\0';
    bytes += '\x01';
    append32(bytes, 0);  // body length
    append32(bytes, 1);  // serial
    append32(bytes, 0);  // header fields' length, set below
    const struct {
        char code;
        char type;
        const char* value;
    } fields[] = {{1, 'o', "/org/freedesktop/DBus"},
                  {6, 's', "org.freedesktop.DBus"},
                  {2, 's', "org.freedesktop.DBus"},
                  {3, 's', "Hello"}};
    for (const auto& field : fields) {
        // Each field starts on a multiple of 8: its code, a one-letter signature, then the value
        // with its length in front and a zero after it that the length leaves out.
        padTo(bytes, 8);
        bytes += field.code;
        bytes += '\x01';
        bytes += field.type;
        bytes += '\0';
        padTo(bytes, 4);
        append32(bytes, static_cast<std::uint32_t>(std::strlen(field.value)));
        bytes += field.value;
        bytes += '\0';
    }
    // The length leaves out the 16 bytes before the fields and the padding after them. Here the
    // last field ends at byte 126, so it is 110, and the padding then brings the message to 128
    // bytes.
    const auto fieldsLength = static_cast<std::uint32_t>(bytes.size() - 16);
    for (int k = 0; k < 4; ++k)
        bytes[12 + k] = static_cast<char>((fieldsLength >> (8 * k)) & 0xFF);
    padTo(bytes, 8);
    return bytes;
}

// EXTERNAL wants the decimal id with each character written in hex: user 1000 becomes "31303030".
std::string hexOfUserId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (char digit : std::to_string(::geteuid())) {
        hex += kHex[(static_cast<unsigned char>(digit) >> 4) & 0xF];
        hex += kHex[static_cast<unsigned char>(digit) & 0xF];
    }
    return hex;
}

// The greeting on one connected socket.
bool greets(int fd, Clock::time_point deadline) {
    // The protocol expects a single zero byte before the first authentication line.
    std::string auth(1, '\0');
    auth += "AUTH EXTERNAL " + hexOfUserId() + "\r\n";
    std::string answer;
    const auto lineEnded = [](const std::string& b) { return b.find("\r\n") != std::string::npos; };
    if (!sendAll(fd, auth, deadline) || !receiveUntil(fd, answer, lineEnded, deadline))
        return false;
    // Another answer (another mechanism wanted) is an answer all the same: the bridge goes on.
    if (!answer.starts_with("OK ")) return true;
    std::string reply;
    // 16 bytes are the fixed start of a message. Its content is not examined: any message from the
    // bus shows that it serves this client.
    const auto headerCame = [](const std::string& b) { return b.size() >= 16; };
    return sendAll(fd, "BEGIN\r\n" + helloCall(), deadline) &&
           receiveUntil(fd, reply, headerCame, deadline);
}

}  // namespace

bool busAnswersInTime(std::string_view address, std::string& reason) {
    // One deadline covers every entry of the address, so a long list cannot lengthen the probe.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(kBusProbeMilliseconds);
    bool connected = false;
    // Entries are separated by semicolons and tried in order until one greets. An empty entry, as
    // after a trailing semicolon, opens no socket and is passed over.
    for (std::size_t start = 0; start <= address.size();) {
        const std::size_t end = std::min(address.find(';', start), address.size());
        Socket socket;
        connectEntry(address.substr(start, end - start), socket, deadline);
        if (socket.fd >= 0) {
            // Remembered across entries, so the reason can tell a silent bus from one that could
            // not be reached.
            connected = true;
            if (greets(socket.fd, deadline)) return true;
        }
        if (millisecondsLeft(deadline) == 0) break;
        start = end + 1;
    }
    reason = "the accessibility bus " + shownBusAddress(address) +
             (connected ? " did not answer within " : " could not be reached within ") +
             std::to_string(kBusProbeMilliseconds / 1000) + " s";
    return false;
}

std::string shownBusAddress(std::string_view address) {
    std::string shown;
    // Control characters become '?', so the address stays on one line of the message. The cast
    // matters where char is signed: bytes from 0x80 up would otherwise be negative and be replaced
    // too.
    for (char c : address.substr(0, kShownAddressLength))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (address.size() > kShownAddressLength) shown += "...";
    return "\"" + shown + "\"";
}

}  // namespace platform::sdl
