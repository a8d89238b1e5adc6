#pragma once
// The interface through which the game sends HTTP requests. Two
// implementations exist: CurlHttpClient, which really sends them on a worker
// thread, and FakeHttpClient, which records them and lets a test answer.
// Either way every request sent before shutdown gets exactly one answer,
// delivered on the game thread through the task poster the client was built
// with, and its keep-alive handle is released on the game thread.
// Owned by the application (or a test); shut down before the task queue
// stops running.

#include <functional>

#include "net/HttpRequest.h"

namespace eng {

// Hands a task to the game thread (the director's thread-safe task queue).
// It may be called from any thread.
using TaskPoster = std::function<void(std::function<void()>)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Queues a request; its answer arrives later through the poster. Called
    // on the game thread.
    virtual void send(HttpRequest request) = 0;
    // Drops every request not yet delivered (their keep-alive handles are
    // still released on the game thread) and stops the client; later sends
    // are refused with a log line. Called on the game thread; safe to repeat.
    virtual void shutdown() = 0;
};

}  // namespace eng
