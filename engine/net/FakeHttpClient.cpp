/*
 * Keeps two parallel vectors, so that one index names the same request in sent_ and deliveries_. A
 * send appends to both; answer, fail and timeOut build a response and go through finish, which
 * marks the entry and posts its delivery. Shutdown posts the release of what is still unanswered
 * and leaves sent_ readable.
 */
#include "net/FakeHttpClient.h"

#include <utility>

#include "base/Log.h"

namespace eng {

FakeHttpClient::FakeHttpClient(TaskPoster poster) : poster_(std::move(poster)) {
    if (!poster_) {
        ENG_LOGE("http (fake): no task poster given; every request will be refused");
        // Starting shut down keeps the empty poster from being called, which would throw: send,
        // finish and shutdown all return before reaching it.
        shutDown_ = true;
    }
}

FakeHttpClient::~FakeHttpClient() { shutdown(); }

void FakeHttpClient::send(HttpRequest request) {
    auto delivery = std::make_shared<HttpDelivery>(std::move(request.callback), std::move(request.keepAlive));
    if (shutDown_) {
        ENG_LOGW("http %s: the client is shut down; request dropped", request.tag.c_str());
        delivery->release();
        return;
    }
    sent_.push_back(Sent{std::move(request.url), std::move(request.body), std::move(request.tag), false});
    deliveries_.push_back(std::move(delivery));
}

void FakeHttpClient::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    std::vector<std::shared_ptr<HttpDelivery>> dropped;
    for (size_t i = 0; i < sent_.size(); ++i) {
        if (!sent_[i].answered && deliveries_[i]) dropped.push_back(std::move(deliveries_[i]));
    }
    // From here the indexes no longer match, so finish must test shutDown_ before it touches
    // deliveries_.
    deliveries_.clear();
    if (!dropped.empty()) poster_(HttpDelivery::releaseTask(std::move(dropped)));
}

size_t FakeHttpClient::pendingCount() const {
    size_t n = 0;
    for (const auto& s : sent_) n += s.answered ? 0 : 1;
    // Shutdown leaves dropped entries marked unanswered, so the count alone would still include
    // them.
    return shutDown_ ? 0 : n;
}

long FakeHttpClient::oldestPending() const {
    if (shutDown_) return -1;
    for (size_t i = 0; i < sent_.size(); ++i) {
        if (!sent_[i].answered) return static_cast<long>(i);
    }
    return -1;
}

bool FakeHttpClient::answer(size_t index, std::string body, long status) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return finish(index, std::move(response));
}

bool FakeHttpClient::fail(size_t index, int transferCode, std::string error) {
    HttpResponse response;
    // Code 0 would make transferred() true, so it becomes 7; 28 passes unchanged.
    response.transferCode = transferCode == HttpResponse::kTransferOk ? HttpResponse::kCouldNotConnect : transferCode;
    response.error = std::move(error);
    return finish(index, std::move(response));
}

bool FakeHttpClient::timeOut(size_t index) {
    return fail(index, HttpResponse::kTimedOut, "timed out");
}

bool FakeHttpClient::finish(size_t index, HttpResponse response) {
    if (shutDown_) {
        ENG_LOGW("http (fake): answer to request %zu after shutdown ignored", index);
        return false;
    }
    if (index >= sent_.size() || sent_[index].answered) {
        ENG_LOGW("http (fake): no unanswered request %zu to answer", index);
        return false;
    }
    Sent& s = sent_[index];
    // Marked and copied before posting: a call-back that sends again may reallocate sent_ and
    // leave s dangling.
    s.answered = true;
    response.tag = s.tag;
    response.url = s.url;
    poster_(HttpDelivery::deliveryTask(std::move(deliveries_[index]), std::move(response)));
    return true;
}

}  // namespace eng
