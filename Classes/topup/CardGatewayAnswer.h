#pragma once
// What the card-charging gateway's answer means for the game. The answer is
// one line of fields separated by '|', read up to its first zero byte; field
// 0 is the result code and, in an accepted answer ("00"), field 10 the
// card's value in VND. Only a transfer that arrived with a 2xx status and
// an accepted answer whose value is one of the six card values (blanks and
// line ends around it ignored) credits anything; every other answer is a
// refusal with its message, and a transfer that failed or brought no byte
// is a connection failure (the player's typed card is kept for a retry).
// Plain value; made by read() on the game thread, or by the fuzzer.

#include <string>
#include <vector>

namespace eng {
class HttpResponse;
}

// The pieces of text between the delimiters, in order: adjacent delimiters
// give an empty piece, a leading one an empty first piece, a trailing one no
// empty last piece; an empty text gives none.
std::vector<std::string> split(const std::string& text, char delimiter);
// The same, appended to the vector, which is returned.
std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& into);

struct CardGatewayAnswer {
    enum class Kind { NoConnection, Refused, Accepted };

    // Texts of the messages (both languages in the text table).
    static constexpr int kConnectionText = 280;
    static constexpr int kInvalidCardText = 281;   // "07"
    static constexpr int kBadFormatText = 282;     // "11"
    static constexpr int kBadSerialText = 283;     // "12"
    static constexpr int kNotActiveText = 284;     // "13"
    static constexpr int kFailedText = 285;        // any other answer
    static constexpr int kUnreadableText = 286;    // "00" without a card value

    Kind kind = Kind::NoConnection;
    // The card's value in VND (Accepted only).
    int amount = 0;
    // The text id of the player's message (not Accepted).
    int messageText = kConnectionText;

    // The meaning of a finished request's answer.
    static CardGatewayAnswer read(const eng::HttpResponse& response);
    // The meaning of an answer that arrived with that HTTP status and body.
    static CardGatewayAnswer readBody(long status, const std::string& body);
};
