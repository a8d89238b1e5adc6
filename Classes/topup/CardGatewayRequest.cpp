/*
 * Builds the form text for charging one card and tells beforehand why it could not be sent. Both
 * refusal and body read the same settings and card values: refusal holds each raw value to a
 * format constant, then builds the whole body just to measure it. body checks nothing itself, so
 * refusal has to come first and return an empty string. Nothing is kept between calls.
 */
#include "topup/CardGatewayRequest.h"

#include <openssl/evp.h>

#include <memory>
#include <utility>

namespace {

// Indexed by carrier number less one, so the order is fixed and the upper bound 6 in carrierCode
// must grow with the list. The longest code, seven bytes, is also the upper limit in kCarrier.
const char* const kCarrierCodes[] = {"VIETTEL", "VMS", "VNP", "VNM", "VCOIN", "GATE"};

// One value's format at the gateway: its field, the fewest and most bytes,
// and whether it is decimal digits only.
struct Format {
    const char* field;
    size_t least, most;
    bool digits;
};

// An e-mail address is at most 254 bytes (the 256 of a mail path less its
// angle brackets); the full name is held to the card fields' 50.
constexpr Format kMerchantId{"merchant_id", 5, 5, true};
constexpr Format kMerchantAccount{"merchant_account", 3, 254, false};
// These limits apply to the password as it stands in the settings; what body puts in the form is
// its digest, whose length does not depend on them.
constexpr Format kMerchantPassword{"merchant_password", 1, 17, false};
constexpr Format kPin{"pin_card", 4, 50, false};
constexpr Format kSerial{"card_serial", 4, 50, false};
// The minimum of one byte is what turns the empty code of an unknown carrier number into a
// refusal.
constexpr Format kCarrier{"type_card", 1, 7, false};
constexpr Format kRefCode{"ref_code", 1, 20, true};
constexpr Format kFullName{"client_fullname", 1, 50, false};
constexpr Format kEmail{"client_email", 3, 254, false};
constexpr Format kMobile{"client_mobile", 10, 10, true};

// What is wrong with the value for its format, or "".
std::string outOfFormat(const Format& f, const std::string& value) {
    // Both limits are inclusive and count bytes, not letters: in UTF-8 an accented letter takes
    // two or more, so such a name reaches 50 sooner than its letter count suggests.
    if (value.size() < f.least || value.size() > f.most) {
        const std::string wanted = f.least == f.most ? std::to_string(f.most)
                                                     : std::to_string(f.least) + " to " + std::to_string(f.most);
        return std::string(f.field) + " is " + std::to_string(value.size()) + " bytes long; the gateway takes " +
               wanted;
    }
    // An empty value never gets this far, since each digits-only format asks for at least one
    // byte.
    if (f.digits)
        for (char c : value)
            if (c < '0' || c > '9') return std::string(f.field) + " holds more than decimal digits";
    return std::string();
}

}  // namespace

const char* CardGatewayRequest::carrierCode(int carrier) {
    // Numbers 1 to 6 map to indexes 0 to 5; 0, 7 or a negative number gives "" instead of reading
    // outside the table.
    return carrier >= 1 && carrier <= 6 ? kCarrierCodes[carrier - 1] : "";
}

std::string CardGatewayRequest::formEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, in which each byte turns into three.
    out.reserve(text.size() * 3);
    // The bytes are read as unsigned so that c >> 4 stays within 0 to 15; a negative char would
    // index before kHex. A space becomes %20, not a plus sign, and the byte 0xC3 becomes %C3.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string CardGatewayRequest::md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The deleter frees the context on each way out, the failing one included.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        return "";
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // High half first and always two digits per byte, so 0x0A gives "0a" and MD5's 16 bytes give
    // 32 digits.
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string CardGatewayRequest::refCode(long long now, float r) {
    // The cast drops the fraction: with now 1700000000, r = 0.25 adds 250 and gives "1700000250".
    return std::to_string(now + static_cast<long long>(r * 1000.0f));
}

std::string CardGatewayRequest::body(const CardGatewaySettings& s, const std::string& pin, const std::string& serial,
                                     int carrier, const std::string& refCode) {
    std::string b = "func=CardCharge&version=2.0";
    // Starting each field with '&' works because the head is already in b. Only the value is
    // encoded, so names must be plain text.
    auto field = [&b](const char* name, const std::string& value) {
        b += '&';
        b += name;
        b += '=';
        b += formEncode(value);
    };
    field("merchant_id", s.merchantId);
    field("merchant_account", s.merchantAccount);
    field("merchant_password", md5Hex(s.merchantPassword));
    field("pin_card", pin);
    field("card_serial", serial);
    field("type_card", carrierCode(carrier));
    field("ref_code", refCode);
    field("client_fullname", s.clientFullName);
    field("client_email", s.clientEmail);
    field("client_mobile", s.clientMobile);
    return b;
}

std::string CardGatewayRequest::refusal(const CardGatewaySettings& s, const std::string& pin,
                                        const std::string& serial, int carrier, const std::string& refCode) {
    // The order decides which value is reported when several are out of format. The carrier is not
    // in the table because its code is derived from a number.
    const std::pair<const Format*, const std::string*> values[] = {
        {&kMerchantId, &s.merchantId},       {&kMerchantAccount, &s.merchantAccount},
        {&kMerchantPassword, &s.merchantPassword},
        {&kPin, &pin},                       {&kSerial, &serial},
        {&kRefCode, &refCode},               {&kFullName, &s.clientFullName},
        {&kEmail, &s.clientEmail},           {&kMobile, &s.clientMobile},
    };
    for (const auto& [format, value] : values) {
        std::string why = outOfFormat(*format, *value);
        if (!why.empty()) return why;
    }
    std::string why = outOfFormat(kCarrier, carrierCode(carrier));
    if (!why.empty()) return "carrier " + std::to_string(carrier) + " has no code";
    // Measured last, because values that each pass can still add up to too much once encoded: an
    // account of 254 bytes that all need escaping takes 762. A form of exactly kMaxBodyBytes
    // passes.
    const size_t bytes = body(s, pin, serial, carrier, refCode).size();
    if (bytes > kMaxBodyBytes)
        return "the form would be " + std::to_string(bytes) + " bytes; at most " + std::to_string(kMaxBodyBytes) +
               " are sent";
    return std::string();
}
