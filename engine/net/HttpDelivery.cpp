#include "net/HttpDelivery.h"

#include <utility>

#include "base/Log.h"

namespace eng {

HttpDelivery::HttpDelivery(HttpRequest::Callback callback, std::shared_ptr<void> keepAlive)
    : callback_(std::move(callback)), keepAlive_(std::move(keepAlive)) {}

void HttpDelivery::deliver(const HttpResponse& response) {
    if (finished_) return;
    finished_ = true;
    // Traces are written here rather than on the worker: the log sink
    // belongs to the game thread.
    if (response.transferred()) {
        ENG_LOGD("http %s: status %ld, %zu byte(s)", response.tag.c_str(), response.status, response.body.size());
    } else {
        // The transfer's own error text names the host; addresses stay out of the log.
        ENG_LOGI("http %s: no answer (transfer code %d)", response.tag.c_str(), response.transferCode);
    }
    // Move both out first: the call-back may send a new request or drop the
    // last outside reference to its target, which must stay alive until the
    // call-back has returned.
    auto callback = std::move(callback_);
    auto keepAlive = std::move(keepAlive_);
    callback_ = nullptr;
    keepAlive_.reset();
    if (callback) callback(response);
    callback = nullptr;
    keepAlive.reset();
}

void HttpDelivery::release() {
    finished_ = true;
    auto callback = std::move(callback_);
    auto keepAlive = std::move(keepAlive_);
    callback_ = nullptr;
    keepAlive_.reset();
}

std::function<void()> HttpDelivery::deliveryTask(std::shared_ptr<HttpDelivery> delivery, HttpResponse response) {
    // The answer lives in a shared block so the task stays copyable for any
    // queue, while each copy sees the one delivery.
    auto answer = std::make_shared<HttpResponse>(std::move(response));
    return [delivery = std::move(delivery), answer]() {
        if (delivery) delivery->deliver(*answer);
    };
}

std::function<void()> HttpDelivery::releaseTask(std::vector<std::shared_ptr<HttpDelivery>> deliveries) {
    auto held = std::make_shared<std::vector<std::shared_ptr<HttpDelivery>>>(std::move(deliveries));
    return [held]() {
        for (auto& d : *held) {
            if (d) d->release();
        }
        held->clear();
    };
}

}  // namespace eng
