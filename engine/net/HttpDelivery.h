#pragma once
// The game-thread half of one request: its call-back and keep-alive handle.
// A client keeps it behind a shared pointer and hands it to the game thread
// inside a posted task, so the worker never calls it and never holds the
// last reference to anything of the game. The task runs the call-back once
// and then lets go of the call-back and the keep-alive handle right there on
// the game thread; whatever copy of the task is destroyed later holds nothing.

#include <functional>
#include <memory>
#include <vector>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace eng {

class HttpDelivery {
public:
    // Takes over the request's call-back and keep-alive handle.
    HttpDelivery(HttpRequest::Callback callback, std::shared_ptr<void> keepAlive);
    HttpDelivery(const HttpDelivery&) = delete;
    HttpDelivery& operator=(const HttpDelivery&) = delete;

    // Game thread: calls the call-back with the answer (once only), then
    // releases the call-back and the keep-alive handle.
    void deliver(const HttpResponse& response);
    // Game thread: releases the call-back and the keep-alive handle unused.
    void release();
    // Whether the call-back has run or was released.
    bool finished() const { return finished_; }

    // A task that delivers the answer when run on the game thread.
    static std::function<void()> deliveryTask(std::shared_ptr<HttpDelivery> delivery, HttpResponse response);
    // A task that releases the given deliveries unused when run on the game thread.
    static std::function<void()> releaseTask(std::vector<std::shared_ptr<HttpDelivery>> deliveries);

private:
    HttpRequest::Callback callback_;
    std::shared_ptr<void> keepAlive_;
    bool finished_ = false;
};

}  // namespace eng
