#pragma once
// A stand-in HTTP client for tests and scripted runs: it sends nothing, keeps
// every request in the order sent, and lets its owner answer each one with a
// body (possibly empty) or a failed transfer such as a timeout. Answers go
// through the task poster like the real client's, so they reach the game on
// a later frame, never inside the answering call. Owned by a test (or the
// scripted runner); used from the game thread only.

#include <memory>
#include <string>
#include <vector>

#include "net/HttpClient.h"
#include "net/HttpDelivery.h"

namespace eng {

class FakeHttpClient final : public HttpClient {
public:
    // What was sent, as the test sees it.
    struct Sent {
        std::string url;
        std::string body;
        std::string tag;
        bool answered = false;
    };

    // A fake whose answers go to the game thread through the poster.
    explicit FakeHttpClient(TaskPoster poster);
    // Shuts the fake down if that has not happened yet.
    ~FakeHttpClient() override;

    // Records the request; it waits until answered.
    void send(HttpRequest request) override;
    // Drops the unanswered requests and posts the release of their handles.
    void shutdown() override;

    // Every request sent so far, oldest first.
    const std::vector<Sent>& sent() const { return sent_; }
    // How many sent requests still wait for an answer.
    size_t pendingCount() const;
    // Answers request `index` with a body and status; false (and a log line)
    // when there is no such request or it was already answered.
    bool answer(size_t index, std::string body, long status = 200);
    // Ends request `index` with a failed transfer of that code and no body.
    bool fail(size_t index, int transferCode, std::string error = "failed transfer");
    // Ends request `index` as a timeout: no body.
    bool timeOut(size_t index);
    // Index of the oldest unanswered request, or -1 when none waits.
    long oldestPending() const;

private:
    bool finish(size_t index, HttpResponse response);

    TaskPoster poster_;
    std::vector<Sent> sent_;
    std::vector<std::shared_ptr<HttpDelivery>> deliveries_;
    bool shutDown_ = false;
};

}  // namespace eng
