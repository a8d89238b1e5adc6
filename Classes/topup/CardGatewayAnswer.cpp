/*
 * Turns a finished gateway request into a connection failure, a refusal with a message, or an
 * accepted card value. The checks run from the outside in: the transfer, the body and HTTP status,
 * the result code, then the value field. An answer becomes accepted only at the very end, on an
 * exact match with a listed card value.
 */
#include "topup/CardGatewayAnswer.h"

#include <cstring>

#include "base/Log.h"
#include "net/HttpResponse.h"

namespace {

const int kCardValues[] = {10000, 20000, 50000, 100000, 200000, 500000};

std::string trimmed(const std::string& s) {
    const char* blank = " \t\r\n";
    // " 50000\r\n" has its first non-blank at 1 and its last at 5, which gives five characters
    // from 1. Text of blanks alone returns early, since substr would throw on npos.
    const size_t b = s.find_first_not_of(blank);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(blank) - b + 1);
}

CardGatewayAnswer refused(int text) {
    CardGatewayAnswer a;
    a.kind = CardGatewayAnswer::Kind::Refused;
    a.messageText = text;
    return a;
}

}  // namespace

std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& into) {
    size_t start = 0;
    // For "a|" the start moves to 2, the text's size, and the loop ends without adding an empty
    // last piece.
    while (start < text.size()) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            into.push_back(text.substr(start));
            break;
        }
        into.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return into;
}

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    split(text, delimiter, pieces);
    return pieces;
}

CardGatewayAnswer CardGatewayAnswer::read(const eng::HttpResponse& response) {
    if (!response.transferred()) {
        ENG_LOGW("top-up: the card gateway could not be reached (transfer code %d)", response.transferCode);
        return CardGatewayAnswer{};
    }
    return readBody(response.status, response.body);
}

CardGatewayAnswer CardGatewayAnswer::readBody(long status, const std::string& body) {
    // Tested before the status, so an error status with an empty body counts as no connection, not
    // as a refusal.
    if (body.empty()) return CardGatewayAnswer{};
    if (status < 200 || status > 299) {
        ENG_LOGW("top-up: the card gateway answered with HTTP status %ld; nothing credited", status);
        return refused(kFailedText);
    }
    // A body that begins with a zero byte becomes empty text here, yields no fields and is refused
    // below.
    const std::string text(body.c_str(), std::strlen(body.c_str()));
    const std::vector<std::string> fields = split(text, '|');
    if (fields.empty()) {
        ENG_LOGW("top-up: the card gateway's answer has no result code; nothing credited");
        return refused(kFailedText);
    }
    // The code is compared untrimmed, unlike the value, so "00" with a blank beside it is refused.
    const std::string& code = fields[0];
    if (code == "07") return refused(kInvalidCardText);
    if (code == "11") return refused(kBadFormatText);
    if (code == "12") return refused(kBadSerialText);
    if (code == "13") return refused(kNotActiveText);
    if (code != "00") return refused(kFailedText);
    // Field 10 is the eleventh piece. An answer that ends right after its tenth bar splits into
    // only ten pieces and is refused here.
    if (fields.size() < 11) {
        ENG_LOGW("top-up: an accepted card answer with %zu fields has no value; nothing credited", fields.size());
        return refused(kUnreadableText);
    }
    const std::string value = trimmed(fields[10]);
    for (int v : kCardValues) {
        // Compared as text, so "050000" or "50000.0" does not pass for 50000.
        if (value == std::to_string(v)) {
            CardGatewayAnswer a;
            a.kind = Kind::Accepted;
            a.amount = v;
            return a;
        }
    }
    ENG_LOGW("top-up: an accepted card answer names no card value; nothing credited");
    return refused(kUnreadableText);
}
