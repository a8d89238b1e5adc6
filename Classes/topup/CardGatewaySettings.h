#pragma once
// The values of a card-charging request that come from the game's settings,
// the same for every player and every card: the gateway's address and the
// merchant's and paying client's details. The merchant password is only
// ever sent as its MD5 digest. None is shown to the player, written to the
// save store or logged. Plain data, filled by TopupSettings.

#include <string>

struct CardGatewaySettings {
    // The gateway's HTTPS address (its path is "/mobile_card.api.post.v2.php").
    std::string url = "https://gateway.belqorin.invalid/mobile_card.api.post.v2.php";
    std::string merchantId = "30127";
    std::string merchantAccount = "store@belqorin.vn";
    std::string merchantPassword = "30127|k4m9x2p7q1z";
    std::string clientFullName = "NGUYEN AN";
    std::string clientEmail = "player@belqorin.vn";
    std::string clientMobile = "0901234567";
};
