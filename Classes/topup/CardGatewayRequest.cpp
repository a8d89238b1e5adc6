#include "topup/CardGatewayRequest.h"

#include <openssl/evp.h>

#include <memory>

namespace {

const char* const kCarrierCodes[] = {"VIETTEL", "VMS", "VNP", "VNM", "VCOIN", "GATE"};

}  // namespace

const char* CardGatewayRequest::carrierCode(int carrier) {
    return carrier >= 1 && carrier <= 6 ? kCarrierCodes[carrier - 1] : "";
}

std::string CardGatewayRequest::formEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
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
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        return "";
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string CardGatewayRequest::refCode(long long now, float r) {
    return std::to_string(now + static_cast<long long>(r * 1000.0f));
}

std::string CardGatewayRequest::body(const CardGatewaySettings& s, const std::string& pin, const std::string& serial,
                                     int carrier, const std::string& refCode) {
    std::string b = "func=CardCharge&version=2.0";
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
