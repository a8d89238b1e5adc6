#pragma once
// The answer to one HTTP request, handed to the request's call-back on the
// game thread. It always exists, even when the transfer failed: a failed or
// timed-out transfer has an empty body and a non-zero transfer code. Built by
// the client that ran the request; the call-back only borrows it.

#include <string>

namespace eng {

class HttpResponse {
public:
    // Transfer codes the game and the tests look at (libcurl's numbering).
    static constexpr int kTransferOk = 0;
    static constexpr int kUnsupportedProtocol = 1;
    static constexpr int kCouldNotConnect = 7;
    static constexpr int kTimedOut = 28;
    static constexpr int kAbortedByCallback = 42;
    static constexpr int kPeerFailedVerification = 60;
    static constexpr int kAnswerTooLarge = 63;
    static constexpr int kPinnedKeyMismatch = 90;

    // The request's tag, kept for traces.
    std::string tag;
    // The URL the request went to.
    std::string url;
    // The HTTP status of the answer, 0 when none arrived.
    long status = 0;
    // The transfer's result code: kTransferOk when an answer arrived.
    int transferCode = kTransferOk;
    // A short description of a failed transfer, empty on success.
    std::string error;
    // The answer's bytes as received (may be empty, may hold zero bytes).
    std::string body;

    // Whether the transfer finished with an answer (whatever its status).
    bool transferred() const { return transferCode == kTransferOk; }
};

}  // namespace eng
