#pragma once
// The top-up's settings: the two gift codes and the card gateway's values.
// Each has a default built in; an operator may replace any of them with the
// optional file "topup.xml" in the writable directory (one record `a` under
// the root `at`, one attribute per setting; the game never writes it), and
// the command line's gateway address replaces the file's and the default
// for one run. A missing file is normal; a damaged one is logged and the
// defaults stand. Values are never logged. Read by the popups that need
// them when they are built; plain data.

#include <array>
#include <string>

#include "topup/CardGatewaySettings.h"

namespace eng {
class FileSystem;
}

struct TopupSettings {
    // The file's name in the writable directory.
    static constexpr const char* kFileName = "topup.xml";

    // The two gift codes (blanks around and letter case aside); the first fills the code box of
    // characters above level 9.
    std::array<std::string, 2> giftCodes{"BELQORIN", "QUENFOLD"};
    CardGatewaySettings gateway;

    // The settings: defaults, then the file, then a non-empty gateway override.
    static TopupSettings load(const eng::FileSystem& files, const std::string& gatewayOverride = "");
};
