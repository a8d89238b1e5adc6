/*
 * Builds the settings in layers, each overriding the one before: built-in defaults, the optional
 * file, then the gateway override.
 */
#include "topup/TopupSettings.h"

#include <pugixml.hpp>

#include "base/FileSystem.h"
#include "base/Log.h"

namespace {

// A missing or empty attribute leaves the value as it was, so giftcode1="" keeps the default code
// and a file may list just the settings it changes.
void take(const pugi::xml_node& record, const char* name, std::string& into) {
    pugi::xml_attribute a = record.attribute(name);
    if (a && *a.value()) into = a.value();
}

}  // namespace

TopupSettings TopupSettings::load(const eng::FileSystem& files, const std::string& gatewayOverride) {
    TopupSettings s;
    const std::optional<std::string> text = files.readWhole(files.writablePathFor(kFileName));
    if (text) {
        pugi::xml_document doc;
        pugi::xml_node record;
        // The record stays null if parsing fails or either element is missing, so one test below
        // covers both cases.
        if (doc.load_buffer(text->data(), text->size())) record = doc.child("at").child("a");
        if (!record) {
            ENG_LOGW("top-up: %s is not a settings file; the built-in settings stand", kFileName);
        } else {
            take(record, "giftcode1", s.giftCodes[0]);
            take(record, "giftcode2", s.giftCodes[1]);
            take(record, "gateway", s.gateway.url);
            take(record, "merchant_id", s.gateway.merchantId);
            take(record, "merchant_account", s.gateway.merchantAccount);
            take(record, "merchant_password", s.gateway.merchantPassword);
            take(record, "client_fullname", s.gateway.clientFullName);
            take(record, "client_email", s.gateway.clientEmail);
            take(record, "client_mobile", s.gateway.clientMobile);
        }
    }
    // Applied last and outside the file branch, so it wins even when no file was read.
    if (!gatewayOverride.empty()) s.gateway.url = gatewayOverride;
    return s;
}
