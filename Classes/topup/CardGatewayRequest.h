#pragma once
// The form a card is sent to the gateway with: the fixed head
// "func=CardCharge&version=2.0", then merchant id, merchant account, the
// MD5 digest of the merchant password, PIN, serial, carrier code,
// reference code and the paying client's three values, in that order.
// Every value is percent-encoded, so nothing a player types can add or
// change a field. Each value is held to the gateway's format for it (the
// merchant id five digits, the mobile number ten, e-mail addresses at most
// 254 bytes, the card's PIN and serial 4 to 50 as the card entry takes them)
// and the whole form to kMaxBodyBytes, so an oversized setting is refused
// instead of sent. Stateless helpers.

#include <string>

#include "topup/CardGatewaySettings.h"

class CardGatewayRequest {
public:
    // The most bytes a form may take once encoded.
    static constexpr size_t kMaxBodyBytes = 2048;

    // Why the card cannot be sent as a form the gateway takes: the first
    // value out of its format (named with its length, never its value) or a
    // form above kMaxBodyBytes. Empty when it can be sent.
    static std::string refusal(const CardGatewaySettings& settings, const std::string& pin,
                               const std::string& serial, int carrier, const std::string& refCode);
    // The carrier code of carrier number 1 to 6 ("VIETTEL" ... "GATE"); empty otherwise.
    static const char* carrierCode(int carrier);
    // The form body for one card.
    static std::string body(const CardGatewaySettings& settings, const std::string& pin, const std::string& serial,
                            int carrier, const std::string& refCode);
    // The reference code: now plus the whole part of r x 1000, in decimal.
    static std::string refCode(long long now, float r);
    // The RFC 1321 digest of the text as 32 lowercase hexadecimal digits.
    static std::string md5Hex(const std::string& text);
    // The bytes of the text with every byte but letters, digits and "-._~" as %XX.
    static std::string formEncode(const std::string& text);
};
