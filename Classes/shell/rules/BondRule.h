#pragma once
// The bond rule: a hero catalog entry names up to seven partners (hero1 to
// hero7); while an owned hero of partner k's catalog id stands on the
// formation, the hero fights with its stat k (upc1..upc7) raised by
// kPercent. The battle adds the bonus, the hero screen's bonds tab shows it.
// A fixed rule; nothing owns it.

#include <array>

class PlayerClass;
struct HeroObjectOpen;

class BondRule {
public:
    static constexpr int kPartners = 7;
    static constexpr int kPercent = 5;

    // Where a partner stands for the player.
    enum class Partner { None, NotOwned, Owned, Placed };

    // The partner ids hero1..hero7 of a catalog entry (0: none).
    static std::array<int, kPartners> partners(const HeroObjectOpen& entry);
    // Whether the partner id names a catalog hero, and whether the player owns
    // one (placed when any owned copy stands on the formation).
    static Partner partner(const PlayerClass& player, int partnerId);
    // Whether an owned hero of that catalog id stands on the formation.
    static bool placed(const PlayerClass& player, int partnerId);
    // What a placed partner adds to a stat of that value (integer arithmetic).
    static long long bonus(long long stat) { return stat * kPercent / 100; }
};
