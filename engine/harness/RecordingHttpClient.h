#pragma once
// The HTTP client of the headless harness: the game sends through it like
// through any HttpClient, a FakeHttpClient behind it keeps the requests and
// posts each answer through the director's task queue (so it is delivered on
// the next frame), and this client stamps every request with the frame time
// at which it was sent, answered by the test, and delivered to the game.
// Owned by the harness for the whole test; used from the game thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/FakeHttpClient.h"
#include "net/HttpClient.h"

namespace eng {

// One request as the harness saw it, with the times of its life.
struct HttpRecord {
    double sentAt = 0;
    std::string url;
    std::string body;
    std::string tag;
    bool answered = false;      // the test answered (or failed) it
    double answeredAt = 0;
    bool delivered = false;     // the answer reached the game's call-back
    double deliveredAt = 0;
    long status = 0;            // of the delivered answer
    int transferCode = 0;       // of the delivered answer

    // The record as one line, e.g. "0.017 send GET test1 -> 0.050 delivered 200".
    std::string describe() const;
};

class RecordingHttpClient final : public HttpClient {
public:
    using TimeSource = std::function<double()>;

    // A client whose answers go through the poster, stamped by the time source.
    RecordingHttpClient(TaskPoster poster, TimeSource now);
    ~RecordingHttpClient() override;
    RecordingHttpClient(const RecordingHttpClient&) = delete;
    RecordingHttpClient& operator=(const RecordingHttpClient&) = delete;

    // Records the request with the present time and hands it to the fake.
    void send(HttpRequest request) override;
    // Drops the unanswered requests (their handles are released on the queue).
    void shutdown() override;

    // Answers request `index` with a body and status; false (and a log line)
    // when there is no such request or it was already answered.
    bool answer(size_t index, std::string body, long status = 200);
    // Ends request `index` with a failed transfer of that code and no body.
    bool fail(size_t index, int transferCode, std::string error = "failed transfer");
    // Ends request `index` as a timeout.
    bool timeOut(size_t index);
    // How many sent requests still wait for an answer.
    size_t pendingCount() const { return fake_.pendingCount(); }
    // Index of the oldest unanswered request, or -1 when none waits.
    long oldestPending() const { return fake_.oldestPending(); }

    // Every request sent so far, oldest first, with its times (indices
    // match answer()'s). Requests refused after shutdown are not kept.
    const std::vector<HttpRecord>& records() const { return *records_; }
    // The fake behind this client.
    const FakeHttpClient& fake() const { return fake_; }

private:
    bool stampAnswer(size_t index, bool ok);

    TimeSource now_;
    // Shared with the call-backs wrapped around each request, which stamp
    // the delivery even if they run while this client is being torn down.
    std::shared_ptr<std::vector<HttpRecord>> records_;
    FakeHttpClient fake_;
};

}  // namespace eng
