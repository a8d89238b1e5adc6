#pragma once
// One character, that is one save slot: currencies, level, team summary,
// progress markers, the timers of the timed features, the top-up flags and,
// in memory only, the current duel opponent. A plain record without
// behaviour; the save-slot list of the PlayerClass owns the five of them for
// the whole run, and the screens change the open one in place.

#include <cstdint>
#include <string>

#include "shell/save/RecordTable.h"

struct CharObject {
    // Most bytes of a name.
    static constexpr size_t kNameBytes = 39;

    int id = 0;
    bool iscreate = false;
    int lc = 0;
    int thecup = 0;
    std::string name;
    int lv = 0;
    int exp = 0;
    int money = 0;
    int gold = 0;
    int hero1 = 0, hero2 = 0, hero3 = 0, hero4 = 0, hero5 = 0;
    int vip = 0;
    int countnap = 0;
    int mayman = 0;
    uint32_t shoptime = 0;
    uint32_t timeattack = 0;  // duel opponent block: memory only
    uint32_t timesummond1 = 0;
    uint32_t timesummond2 = 0;
    int vuotaiid = 0;
    int atkidname = 0;  // memory only, as are all atk* fields
    int atklv = 0;
    int atkcup = 0;
    int atkcupwin = 0;
    int atkgold = 0;
    int atkcuplose = 0;
    int atkhero1 = 0, atkhero2 = 0, atkhero3 = 0, atkhero4 = 0, atkhero5 = 0;
    int atkherolv1 = 0, atkherolv2 = 0, atkherolv3 = 0, atkherolv4 = 0, atkherolv5 = 0;
    uint32_t timebuysilver = 0;
    bool isnap1 = false, isnap2 = false, isnap3 = false, isnap4 = false, isnap5 = false, isnap6 = false;
    bool isnappc1 = false, isnappc2 = false, isnappc3 = false, isnappc4 = false, isnappc5 = false, isnappc6 = false;
    bool isgiftcode = false;
    uint32_t timevideo = 0;
    uint32_t timereceive = 0;
    int bk1 = 0, bk2 = 0, bk3 = 0, bk4 = 0;
    int bkexp = 0;
    uint32_t timebikip = 0;
    bool isboss = false;
    int bosscount = 0;
    int bosshp = 0;
    uint32_t timeboss = 0;  // the boss window last reset, as local yyyymmddhh (0: none)
    uint32_t timeinvite = 0;
    uint32_t timeshare = 0;
    bool isinvitefirst = false;
    bool issharefirst = false;
    int boardid = 0;

    // Field-by-field equality.
    bool operator==(const CharObject&) const = default;

    static constexpr int kCupsPerTier = 250;
    static constexpr int kTopMedalTier = 16;
    // Medal tier of the duel ladder: cups/250 + 1, clamped to 1..16.
    int medalTier() const { return medalTierOf(thecup); }
    // The medal tier a count of cups earns; the duel screens and the battle bonus use it.
    static int medalTierOf(int cups);
    // What a medal tier adds to both attack values of every hero in battle: 3t + t²/7.
    static int medalBonusOf(int tier) { return 3 * tier + tier * tier / 7; }
};
