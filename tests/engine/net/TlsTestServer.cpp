/*
 * Serves HTTPS from one background thread over plain sockets and OpenSSL. The constructor loads
 * the certificate, binds, listens and starts serve(), which polls for connections and hands each
 * to handle() for the handshake, the reading, the recording and the answer. Test threads and the
 * server thread share the recorded requests, the gate and the fixed answer under mutex_, with
 * changed_ announcing new requests and the gate's opening. The server thread waits in short slices
 * and rechecks its deadlines and the stop flag between them, which lets the destructor join it.
 */
#include "engine/net/TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cctype>
#include <cstring>

namespace belq_test {
namespace {

// The first limit covers the whole server and the second a single connection, so one stalled
// client uses up at most a third of the server's life.
constexpr auto kLifetime = std::chrono::seconds(60);
constexpr auto kPerConnection = std::chrono::seconds(20);

// Returns a bound socket that is not yet listening, or -1 with *portOut untouched. Port 0 lets the
// system pick a free port, so getsockname has to read the real one back, in network byte order.
int bindLoopback(int* portOut) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *portOut = ntohs(addr.sin_port);
    return fd;
}

// Only the line is lowered, so prefix must already be lower case. The cast is needed because
// tolower is undefined for negative char values.
bool lowerStartsWith(const std::string& line, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (line.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
    }
    return true;
}

// Walks the head line by line, the request line included. 15 is the length of "content-length:",
// and stoul skips the space after it, so "Content-Length: 12" gives 12. Without the header the
// result is 0, meaning no body. The last line has no line break of its own, hence the fallback to
// the head's end.
size_t contentLength(const std::string& head) {
    size_t pos = 0;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(pos, end - pos);
        if (lowerStartsWith(line, "content-length:")) return std::stoul(line.substr(15));
        pos = end + 2;
    }
    return 0;
}

}  // namespace

// Returns 0 if no socket could be bound.
int closedLoopbackPort() {
    int port = 0;
    int fd = bindLoopback(&port);
    if (fd >= 0) ::close(fd);
    return port;
}

// Every early return leaves listenFd_ at -1, so ok() is false and no thread runs; the destructor
// copes with each of these half-built states.
TlsTestServer::TlsTestServer(const std::string& certFile, const std::string& keyFile, Behaviour behaviour)
    : behaviour_(behaviour), deadline_(std::chrono::steady_clock::now() + kLifetime) {
    // A client that hangs up mid-answer must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return;
    // Stored before the files are loaded, so the destructor frees the context even when loading
    // fails.
    ctx_ = ctx;
    if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        return;
    }
    int fd = bindLoopback(&port_);
    if (fd < 0) return;
    if (::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    // Set before the thread starts, because serve() reads it without a lock.
    listenFd_ = fd;
    thread_ = std::thread([this] { serve(); });
}

TlsTestServer::~TlsTestServer() {
    // The flag is set before the wake-up, so a gated wait that is woken sees it. The join must
    // come before the socket is closed and the context freed, since the thread uses both.
    stop_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string TlsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<TlsTestServer::Received> TlsTestServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

bool TlsTestServer::waitForRequests(size_t n, std::chrono::milliseconds maxWait) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once if enough requests are already recorded, and false if the time runs out
    // first.
    return changed_.wait_for(lock, maxWait, [&] { return received_.size() >= n; });
}

void TlsTestServer::setAnswer(long status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    fixedStatus_ = status;
    fixedBody_ = std::move(body);
}

void TlsTestServer::openGate() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The gate never closes again: later requests to a gated server are answered without waiting.
    gateOpen_ = true;
    changed_.notify_all();
}

bool TlsTestServer::expired() const {
    return stop_.load() || std::chrono::steady_clock::now() > deadline_;
}

void TlsTestServer::serve() {
    while (!expired()) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit brings the loop back to expired() even when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // Runs on this same thread, so further clients wait in the listen backlog meanwhile. The
        // descriptor is closed here because SSL_free leaves one given by SSL_set_fd open.
        handle(fd);
        ::close(fd);
    }
}

void TlsTestServer::handle(int fd) {
    // Short socket timeouts turn every blocking call into a bounded retry
    // that keeps an eye on the stop flag.
    timeval tv{0, 100 * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    auto until = std::chrono::steady_clock::now() + kPerConnection;
    auto giveUp = [&] { return expired() || std::chrono::steady_clock::now() > until; };
    // A socket timeout shows up as WANT_READ or WANT_WRITE, which means that the same call may be
    // repeated; any other error ends the connection.
    auto retryable = [](SSL* s, int r) {
        int e = SSL_get_error(s, r);
        return e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE;
    };

    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    for (;;) {
        int r = SSL_accept(ssl);
        if (r == 1) break;
        // Running out of time counts as a failed handshake too. OpenSSL's error queue belongs to
        // the thread, so it is cleared lest old entries confuse SSL_get_error on the next
        // connection.
        if (!retryable(ssl, r) || giveUp()) {
            ++handshakeFailures_;
            ERR_clear_error();
            SSL_free(ssl);
            return;
        }
    }

    std::string data;
    size_t headEnd = std::string::npos;
    size_t need = 0;
    char chunk[4096];
    bool complete = false;
    while (!complete) {
        int r = SSL_read(ssl, chunk, sizeof chunk);
        if (r > 0) {
            data.append(chunk, static_cast<size_t>(r));
        } else if (!retryable(ssl, r) || giveUp()) {
            break;
        }
        // Searches all the data so far, since the blank line may be split between two reads. With
        // the head ending at 100 and a Content-Length of 5, need is 100 + 4 + 5 = 109 bytes.
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) need = headEnd + 4 + contentLength(data.substr(0, headEnd));
        }
        complete = headEnd != std::string::npos && data.size() >= need;
    }
    if (!complete) {
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    // Cuts the body at need, so with the numbers above it is the 5 bytes from offset 104; anything
    // sent after them is dropped.
    Received got{data.substr(0, headEnd), data.substr(headEnd + 4, need - headEnd - 4)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the answer is chosen, so waitForRequests() can see a request that a
        // silent or gated server is still holding.
        received_.push_back(got);
        changed_.notify_all();
    }

    std::string answer;
    switch (behaviour_) {
        case Behaviour::Silent:
            // Hold the connection until the client gives up.
            while (!giveUp()) {
                int r = SSL_read(ssl, chunk, sizeof chunk);
                if (r <= 0 && !retryable(ssl, r)) break;
            }
            break;
        // Waiting releases the mutex, so openGate() can get in, and the 50 ms slices recheck the
        // time limits. If the gate stays shut, the break leaves the answer empty and nothing is
        // sent. The lock's scope ends before the fall-through to Echo.
        case Behaviour::Gated: {
            std::unique_lock<std::mutex> lock(mutex_);
            while (!gateOpen_ && !giveUp()) changed_.wait_for(lock, std::chrono::milliseconds(50));
            if (!gateOpen_) break;
        }
            [[fallthrough]];
        case Behaviour::Echo:
            answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     std::to_string(got.body.size()) + "\r\nConnection: close\r\n\r\n" + got.body;
            break;
        case Behaviour::EchoUnsized:
            answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + got.body;
            break;
        case Behaviour::Fixed: {
            std::lock_guard<std::mutex> lock(mutex_);
            answer = "HTTP/1.1 " + std::to_string(fixedStatus_) + (fixedStatus_ == 200 ? " OK" : " Error") +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(fixedBody_.size()) +
                     "\r\nConnection: close\r\n\r\n" + fixedBody_;
            break;
        }
        case Behaviour::Redirect:
            answer = "HTTP/1.1 302 Found\r\nLocation: " + url("/elsewhere") +
                     "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved";
            break;
    }
    size_t sentBytes = 0;
    while (sentBytes < answer.size()) {
        // A retry passes the same pointer and length again, as OpenSSL requires, because sentBytes
        // moves only after a successful write.
        int r = SSL_write(ssl, answer.data() + sentBytes, static_cast<int>(answer.size() - sentBytes));
        if (r > 0) {
            sentBytes += static_cast<size_t>(r);
        } else if (!retryable(ssl, r) || giveUp()) {
            break;
        }
    }
    // Sends the TLS close notice, which lets a client tell a finished answer from a cut
    // connection; EchoUnsized depends on this, having no length. With no answer the socket is
    // simply closed.
    if (!answer.empty()) SSL_shutdown(ssl);
    ERR_clear_error();
    SSL_free(ssl);
}

}  // namespace belq_test
