#pragma once
// One HTTP request as the game hands it to an HttpClient: a POST of the body
// bytes exactly as given to a URL, a tag for traces, the call-back that gets
// the answer on the game thread, and an optional keep-alive handle that holds
// the call-back's target until the answer has been delivered. The game builds
// it and gives it away to HttpClient::send; the client owns it from then on.

#include <functional>
#include <memory>
#include <string>

#include "net/HttpResponse.h"

namespace eng {

class HttpRequest {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // The address to post to.
    std::string url;
    // The bytes sent as the request's body, unchanged (zero bytes included).
    std::string body;
    // A name for traces only; it is never sent.
    std::string tag;
    // Called once on the game thread with the answer.
    Callback callback;
    // Kept by the client until the answer has been delivered, then released
    // on the game thread. Usually the object whose method the call-back calls.
    std::shared_ptr<void> keepAlive;
};

}  // namespace eng
