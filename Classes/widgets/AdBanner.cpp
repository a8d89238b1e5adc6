/*
 * Stores the door before testing the player and the flag, so the destructor's removal request
 * depends only on show having been called.
 */
#include "widgets/AdBanner.h"

#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"

AdBanner::~AdBanner() {
    if (door_) door_->removeAds();
}

void AdBanner::show(PlatformDoor& door, const PlayerClass* player, Kind kind) {
    door_ = &door;
    if (!player || !player->adsOn) return;
    if (kind == Kind::Second) door.addAds2();
    else door.addAds();
}
