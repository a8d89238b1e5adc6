#pragma once
// The real HTTP client: one worker thread sends the queued requests first in,
// first out through libcurl, and posts each answer to the game thread. Only
// https addresses are sent; TLS peer and host verification are always on;
// the CA file, a public-key pin and the largest answer body kept are
// settings (a longer answer fails the transfer, its bytes dropped). The worker only ever sees the URL, the body bytes and the
// tag: the call-back and keep-alive handle stay in an HttpDelivery that only
// the game thread opens. Owned by the application for the whole run; it is
// shut down (explicitly or by its destructor) before the task queue stops.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/HttpClient.h"
#include "net/HttpDelivery.h"

namespace eng {

class CurlHttpClient final : public HttpClient {
public:
    struct Settings {
        // A PEM file of the only certificate authorities trusted; empty uses
        // the system's store.
        std::string caFile;
        // An optional public-key pin in libcurl's form ("sha256//<base64>"
        // entries separated by ';', or the path of a PEM/DER public key).
        std::string pinnedPublicKey;
        // Time allowed to connect (TLS handshake included).
        long connectTimeoutMs = 10000;
        // Time allowed for the whole transfer.
        long totalTimeoutMs = 30000;
        // The most answer-body bytes accepted; the game's answers are a few
        // hundred bytes, so anything far beyond is refused, not buffered.
        size_t maxBodyBytes = 16 * 1024;
    };

    // Starts the worker; answers go to the game thread through the poster.
    CurlHttpClient(TaskPoster poster, Settings settings);
    // Shuts the client down if that has not happened yet.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Queues the request for the worker.
    void send(HttpRequest request) override;
    // Aborts the transfer in flight, drops the queue undelivered, joins the
    // worker and posts the release of every dropped request's handles.
    void shutdown() override;

    // The settings the client was built with.
    const Settings& settings() const { return settings_; }

private:
    struct Job {
        std::string url;
        std::string body;
        std::string tag;
        std::shared_ptr<HttpDelivery> delivery;
    };

    void run();
    HttpResponse perform(void* easy, const Job& job);

    TaskPoster poster_;
    Settings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::shared_ptr<HttpDelivery>> dropped_;
    bool stopping_ = false;
    bool shutDown_ = false;
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace eng
