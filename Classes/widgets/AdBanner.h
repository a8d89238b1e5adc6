#pragma once
// The banner advertisement of one screen: show() asks the platform door
// for the banner while the character's ads flag is set, and from then on
// the screen's end asks for the banner's removal whatever the flag said, so
// no banner outlives the screen that showed it. A member of its screen
// (directly, or inside the screen's PopupFrame), living as long as it; the
// door outlives every screen.

class PlatformDoor;
class PlayerClass;

class AdBanner {
public:
    // The banner asked for: the usual one, or the second kind (the message dialog's).
    enum class Kind { Banner, Second };

    AdBanner() = default;
    // Asks for the removal when show() was called.
    ~AdBanner();
    AdBanner(const AdBanner&) = delete;
    AdBanner& operator=(const AdBanner&) = delete;

    // Asks the door for the banner when the player's ads flag is set (no
    // player: none); the removal is asked for when this goes.
    void show(PlatformDoor& door, const PlayerClass* player, Kind kind = Kind::Banner);

private:
    PlatformDoor* door_ = nullptr;
};
