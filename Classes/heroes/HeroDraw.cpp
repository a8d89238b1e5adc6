/*
 * A fixed table of draw kinds drives the whole unit: a mode is looked up once and its row decides
 * price, grades, hero count and free period. Paying and making are separate steps: charge and
 * refund touch only the character's record, while drawMode and drawGrade make heroes and never
 * look at the purse. The caller therefore has to pair them. Random numbers come only from the
 * generator passed in.
 */
#include "heroes/HeroDraw.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/DrawMode.h"
#include "shell/rules/HeroGradePools.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"

namespace {

constexpr int kDay = 86400, kHour = 3600;

// Columns follow the field order of Kind. A count of 0 makes drawMode roll the number, so those
// rows ask for 5 places, the most rolledCount can return.
constexpr HeroDraw::Kind kKinds[] = {
    {DrawMode::kMoneySingle, true, 250, 3, 0, 5, 101, 0},
    {DrawMode::kGoldSingle, false, 6000, 1, 0, 5, 101, 0},
    {DrawMode::kMoneyTen, true, 500, 3, 10, 10, 102, 0},
    {DrawMode::kGoldTen, false, 12000, 1, 10, 10, 102, 0},
    {DrawMode::kMoneyFree, true, 0, 3, 1, 1, 100, kDay},
    {DrawMode::kGoldFree, false, 0, 1, 1, 1, 100, kHour},
};

}  // namespace

const HeroDraw::Kind* HeroDraw::kind(int mode) {
    for (const Kind& k : kKinds)
        if (k.mode == mode) return &k;
    return nullptr;
}

// For example r = 0.74 gives int(3.96) = 3. The clamp holds the result to 1..5 for an r outside
// the unit range.
int HeroDraw::rolledCount(float r) {
    const int n = static_cast<int>(4.0f * r + 1.0f);
    return n < 1 ? 1 : n > 5 ? 5 : n;
}

int HeroDraw::grade(int lowestGrade, float r) {
    if (r < 0.4f) return lowestGrade;
    if (r < 0.7f) return lowestGrade + 1;
    if (r < 0.9f) return lowestGrade + 2;
    return lowestGrade + 3;
}

int HeroDraw::index(int n, float r) {
    if (n <= 0) return 0;
    const int i = static_cast<int>(r * static_cast<float>(n));
    return i >= n || i < 0 ? 0 : i;
}

// drawMode relies on this test: index answers 0 for an empty pool, and reading entry 0 of one
// would be out of bounds.
bool HeroDraw::canDraw(const PlayerClass& player, int mode) {
    const Kind* k = kind(mode);
    if (!k) return false;
    for (int g = k->lowestGrade; g < k->lowestGrade + kGradesPerSet; ++g)
        if (!HeroGradePools::hasGrade(player, g)) return false;
    return true;
}

uint32_t& HeroDraw::freeTime(CharObject& c, bool money) { return money ? c.timesummond1 : c.timesummond2; }

// Neither the purse nor the due time is compared here, so both have to be settled before the call.
void HeroDraw::charge(CharObject& c, int mode, int64_t now) {
    const Kind* k = kind(mode);
    if (!k) return;
    if (k->freePeriod > 0) {
        freeTime(c, k->money) = static_cast<uint32_t>(now + k->freePeriod);
        return;
    }
    int& purse = k->money ? c.money : c.gold;
    purse = sat::add(purse, -k->price, sat::kAmount);
}

void HeroDraw::refund(CharObject& c, int mode) {
    const Kind* k = kind(mode);
    if (!k) return;
    if (k->freePeriod > 0) {
        freeTime(c, k->money) = 0;
        return;
    }
    int& purse = k->money ? c.money : c.gold;
    purse = sat::add(purse, k->price, sat::kAmount);
}

HeroObject* HeroDraw::make(ActionDelegate& scene, PlayerClass& player, int catalogId) {
    HeroObjectOpen* entry = player.heroCatalog.find(catalogId);
    HeroObject* hero = entry ? scene.newHero(entry) : nullptr;
    if (!hero) ENG_LOGW("draw: hero %d could not be made; it is left out", catalogId);
    return hero;
}

std::vector<HeroObject*> HeroDraw::drawMode(ActionDelegate& scene, PlayerClass& player, eng::Random& random,
                                            int mode) {
    std::vector<HeroObject*> made;
    const Kind* k = kind(mode);
    if (!k) {
        ENG_LOGW("draw: mode %d is not a draw; no hero made", mode);
        return made;
    }
    if (!canDraw(player, mode)) {
        ENG_LOGW("draw: mode %d can give a grade without heroes; no hero made", mode);
        return made;
    }
    // The order of rolls is fixed: the count first, only for rolled kinds, then grade and place
    // for each hero. Reordering them changes what a given random sequence yields.
    const int n = k->count > 0 ? k->count : rolledCount(random.uniform());
    for (int i = 0; i < n; ++i) {
        const int g = grade(k->lowestGrade, random.uniform());
        const std::vector<int> pool = HeroGradePools::pool(player, g);
        const int id = pool[static_cast<size_t>(index(static_cast<int>(pool.size()), random.uniform()))];
        if (HeroObject* hero = make(scene, player, id)) made.push_back(hero);
    }
    return made;
}

std::vector<HeroObject*> HeroDraw::drawGrade(ActionDelegate& scene, PlayerClass& player, eng::Random& random,
                                             int grade, int count) {
    std::vector<HeroObject*> made;
    const std::vector<int> pool = HeroGradePools::pool(player, grade);
    if (pool.empty()) {
        ENG_LOGW("draw: no hero of grade %d; no hero made", grade);
        return made;
    }
    // Picks are made with replacement, so one hero can come up several times.
    for (int i = 0; i < count; ++i) {
        const int id = pool[static_cast<size_t>(random.next31()) % pool.size()];
        if (HeroObject* hero = make(scene, player, id)) made.push_back(hero);
    }
    return made;
}
