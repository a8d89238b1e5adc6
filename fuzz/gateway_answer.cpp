// Fuzzes the card gateway's answer: the input is a status byte pair and the
// answer's body. Whatever arrives, reading it must not crash, and only an
// accepted answer naming one of the six card values may credit anything.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "topup/CardGatewayAnswer.h"

namespace {

bool cardValue(int amount) {
    for (int v : {10000, 20000, 50000, 100000, 200000, 500000})
        if (amount == v) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    if (size < 2) return 0;
    const long status = 100 + (data[0] | (data[1] << 8)) % 500;
    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    const CardGatewayAnswer a = CardGatewayAnswer::readBody(status, body);
    if (a.kind == CardGatewayAnswer::Kind::Accepted && (!cardValue(a.amount) || status < 200 || status > 299))
        __builtin_trap();
    if (a.kind != CardGatewayAnswer::Kind::Accepted && a.amount != 0) __builtin_trap();
    if (a.kind == CardGatewayAnswer::Kind::NoConnection && !body.empty()) __builtin_trap();
    // The pieces, joined again, give back the text up to a trailing delimiter.
    const std::vector<std::string> pieces = split(body, '|');
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? "|" : "") + pieces[i];
    if (joined != body && joined + "|" != body) __builtin_trap();
    return 0;
}
