#pragma once
// A tiny HTTPS server for the client tests, written on OpenSSL's own API. It
// listens on 127.0.0.1 on a port of the system's choosing, takes one
// connection at a time on its own thread, records each request's head and
// body byte for byte, and answers as its behaviour says. It stops when
// destroyed, and by itself after a minute at most, so no test can hang on it.
// Lives on the test's stack.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace belq_test {

class TlsTestServer {
public:
    enum class Behaviour {
        Echo,      // 200 with the request's body as the answer
        EchoUnsized,  // the same without a Content-Length (the close ends it)
        Redirect,  // 302 to another path on this server
        Silent,    // reads the request and never answers
        Gated,     // answers like Echo once openGate() is called
        Fixed,     // the status and body given to setAnswer (200 and empty at first)
    };

    struct Received {
        std::string head;  // request line and headers, up to the blank line
        std::string body;
    };

    // Starts serving the certificate and key; check ok() afterwards.
    TlsTestServer(const std::string& certFile, const std::string& keyFile, Behaviour behaviour);
    // Stops the thread and closes the socket.
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    // Whether the server is listening.
    bool ok() const { return listenFd_ >= 0; }
    // The port it listens on.
    int port() const { return port_; }
    // An https URL on this server.
    std::string url(const std::string& path = "/charge") const;
    // The requests recorded so far, oldest first.
    std::vector<Received> received() const;
    // Waits (bounded) until at least n requests were recorded.
    bool waitForRequests(size_t n, std::chrono::milliseconds maxWait) const;
    // How many handshakes failed (e.g. the client refused the certificate).
    int handshakeFailures() const { return handshakeFailures_.load(); }
    // Lets a gated server answer.
    void openGate();
    // What a Fixed server answers from now on.
    void setAnswer(long status, std::string body);

private:
    void serve();
    void handle(int fd);
    bool expired() const;

    Behaviour behaviour_;
    void* ctx_ = nullptr;  // SSL_CTX
    int listenFd_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakeFailures_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Received> received_;
    bool gateOpen_ = false;
    long fixedStatus_ = 200;
    std::string fixedBody_;
    std::thread thread_;
};

// A loopback port with nothing listening on it (bound, then closed).
int closedLoopbackPort();

}  // namespace belq_test
