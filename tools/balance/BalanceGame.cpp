/*
 * Plays the real game without a person: it launches the application in a harness, drives its
 * scenes through their own callbacks and moves simulated time forward so that scenes can load and
 * close. start() must succeed before the other methods are used, since they work through root_ and
 * the model it owns. Battles, the arena and the growth methods begin from the city scene and try
 * to leave it usable again. Results are read from the shared model, which snapshot() and restore()
 * let a caller rewind between trials.
 */
#include "BalanceGame.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "base/Log.h"
#include "battle/OpenOver.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "city/city.h"
#include "city/createchar.h"
#include "heroes/HeroGrowth.h"
#include "heroes/BikipView.h"
#include "heroes/HeroDraw.h"
#include "heroes/HeroView.h"
#include "heroes/OpenHero.h"
#include "heroes/OpenHeroReceive.h"
#include "items/ItemProcess.h"
#include "items/LorenView.h"
#include "modes/OpenHouseGo.h"
#include "modes/board.h"
#include "shell/codes/BattleMode.h"
#include "shell/codes/DrawMode.h"
#include "shell/model/HouseObjectOpen.h"
#include "shell/rules/ManualRule.h"
#include "shell/root/GameControl.h"
#include "shell/model/HeroObjectOpen.h"
#include "shell/codes/ItemAction.h"
#include "shell/model/ItemObjectOpen.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PanelCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/PopupTag.h"
#include "shell/codes/SkillAction.h"
#include "shell/rules/TypeGrowthTable.h"

namespace {
constexpr int kHeroCardType = 29;
// Simulated seconds, not real ones; a campaign or arena battle still running after this many is
// reported as failed.
constexpr int kBattleLimitSeconds = 260;
// Formation places filled in this order: the middle first, then the rows around it.
constexpr int kPlaces[] = {5, 4, 6, 2, 8, 1, 3, 7, 9};
}  // namespace

BalanceGame::BalanceGame(const std::string& assetRoot, uint32_t seed) {
    eng::HarnessOptions o;
    o.assetRoot = assetRoot;
    o.seed = seed;
    o.captureLog = false;
    harness_ = std::make_unique<eng::Harness>(o);
}

BalanceGame::~BalanceGame() {
    // The destructor body runs before the members are destroyed, so the application shuts down
    // while the harness it was given still exists. app_ is null when start() was never called.
    if (app_) app_->shutdown();
}

// Walks the path of a new player: loading scene, title, slot scene, start button, city. Each step
// is checked before the next, and the first failure logs its reason and returns false.
bool BalanceGame::start(int slot) {
    eng::Harness& h = *harness_;
    app_ = std::make_unique<AppDelegate>(GameServices{h.files(), h.random(), h.clock(), audio_}, &bridge_);
    if (!app_->launch(h.director())) {
        ENG_LOGE("balance: the application did not launch");
        return false;
    }
    root_ = app_->gameControl();
    h.advance(5.0);
    if (!root_ || root_->currentModel() != ModelNumber::kTitle) {
        ENG_LOGE("balance: the loading scene did not reach the title");
        return false;
    }
    root_->addModel(ModelNumber::kCharacterSlots, 0);
    root_->removeModel(ModelNumber::kTitle, false, true);
    auto* slots = dynamic_cast<createchar*>(root_->getChildByTag(ModelNumber::kCharacterSlots));
    if (!slots || slots->slotButtons().empty()) {
        ENG_LOGE("balance: the slot scene did not open");
        return false;
    }
    // Slots count from 1, while slotButtons() is indexed from 0, hence the slot - 1 below.
    if (slot < 1 || slot > static_cast<int>(slots->slotButtons().size())) {
        ENG_LOGE("balance: the slot scene has no slot %d", slot);
        return false;
    }
    slots->createcharHeroCallback(slots->slotButtons()[slot - 1]);
    // The start button is pressed through the harness as a tap, so a button that cannot take input
    // makes start() fail instead of being bypassed.
    if (!h.tap(slots->startButton())) {
        ENG_LOGE("balance: the start button did not take the tap: %s", h.lastError().c_str());
        return false;
    }
    h.advance(3.0);  // the item toasts go
    if (root_->currentModel() != city::kModel || !model().character || model().heroes.empty()) {
        ENG_LOGE("balance: the new character did not reach the city");
        return false;
    }
    model().autoBattle = true;
    return true;
}

BattleOutcome BalanceGame::fight(int stage) { return fightBattle(BattleMode::kCampaign, stage, kBattleLimitSeconds); }

BattleOutcome BalanceGame::fightBoss(int limitSeconds) {
    // With the pool at 0, bosshp after the battle is the damage of this attempt alone, which is
    // how bossDamage is read below. Without the reset, damage from an earlier attempt would be
    // counted again.
    character().bosscount = 0;  // the first attempt of a window starts the pool at 0
    character().bosshp = 0;
    BattleOutcome out = fightBattle(BattleMode::kBoss, 1, limitSeconds);
    out.bossDamage = character().bosshp;
    return out;
}

// Puts the skill on one fighting hero at most. It is first cleared from all six slots of every
// hero, so repeated calls cannot leave a second copy; turning it off stops there.
void BalanceGame::setSkill(int skillId, bool on) {
    for (const auto& hero : model().heroes) {
        int* slots[6] = {&hero->skstatic1, &hero->skstatic2, &hero->skdynamic1,
                         &hero->skdynamic2, &hero->skdynamic3, &hero->skdynamic4};
        for (int* slot : slots)
            if (*slot == skillId) *slot = 0;
    }
    if (!on) return;
    for (const auto& hero : model().heroes)
        if (hero->status > 0) {
            // The first hero with a formation place gets the skill at level 1. Whatever was in
            // this slot is overwritten and is not put back by a later call with on false, so take
            // a snapshot if it matters.
            hero->skdynamic1 = skillId;
            hero->skupd1 = 1;
            return;
        }
}

// Runs one battle from the city and back. The outcome is filled in as the battle goes, but ran
// becomes true only once the city is current again, so callers should check ran before using the
// other figures.
BattleOutcome BalanceGame::fightBattle(int battleMode, int stage, int limitSeconds) {
    BattleOutcome out;
    eng::Harness& h = *harness_;
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town || !town->startBattle(battleMode, stage)) {
        ENG_LOGE("balance: stage %d: no city to start the battle from", stage);
        return out;
    }
    PlayerClass& m = model();
    m.autoBattle = true;
    out.enemies = static_cast<int>(m.enemyTeam.size());
    // Read after startBattle(), so gold that starting the battle might change is not part of the
    // reported gain.
    const int goldBefore = character().gold;
    // Gives the loading scene time for its steps and the battle's opening mask time to pass; the
    // extra 0.1 s keeps the check below from landing exactly on the boundary.
    h.advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
    // The scene is looked up afresh on each use, because advancing time can replace or remove it
    // and a kept pointer would then dangle.
    auto battle = [&] { return dynamic_cast<playgame*>(root_->getChildByTag(playgame::kModel)); };
    if (!battle()) {
        ENG_LOGE("balance: stage %d: the battle scene did not open", stage);
        return out;
    }
    int s = 0;
    // Time moves in whole seconds, so a battle that ends part-way through the 13th step is
    // reported as 13 seconds. The loop also stops if the battle scene disappears.
    while (s < limitSeconds && battle() && !battle()->ended()) {
        h.advance(1.0);
        ++s;
    }
    playgame* b = battle();
    auto* over = b ? dynamic_cast<OpenOver*>(b->getChildByTag(playgame::kResultTag)) : nullptr;
    if (!b || !b->ended() || !over) {
        ENG_LOGE("balance: stage %d: the battle did not end with a result popup", stage);
        return out;
    }
    // The result is copied while the popup is still open, before closing it starts the way back to
    // the city.
    out.win = m.win;
    out.seconds = s;
    out.gold = character().gold - goldBefore;
    over->menuCloseCallback();
    h.advance(11 * playload::kStepSeconds + 0.1);
    h.advance(3.0);  // drop toasts
    if (root_->currentModel() != city::kModel) {
        ENG_LOGE("balance: stage %d: the way out did not return to the city", stage);
        return out;
    }
    out.ran = true;
    return out;
}

// Copies the objects themselves, not the shared pointers, so later play cannot alter the snapshot
// and it can be restored many times.
CharacterSnapshot BalanceGame::snapshot() const {
    CharacterSnapshot s;
    PlayerClass& m = root_->model();
    s.character = *m.character;
    for (const auto& hero : m.heroes) s.heroes.push_back(*hero);
    for (const auto& item : m.store) s.store.push_back(*item);
    return s;
}

void BalanceGame::restore(const CharacterSnapshot& s) {
    // The character is assigned in place, so references to it stay valid, but heroes and items are
    // rebuilt as new objects. Raw pointers to the old ones must not be used after this call.
    PlayerClass& m = model();
    *m.character = s.character;
    m.heroes.clear();
    for (const auto& hero : s.heroes) m.heroes.push_back(std::make_shared<HeroObject>(hero));
    m.store.clear();
    for (const auto& item : s.store) m.store.push_back(std::make_shared<ItemObject>(item));
}

// Puts back only the heroes; gold, character level and items earned since the snapshot stay.
void BalanceGame::restoreHeroes(const CharacterSnapshot& s) {
    PlayerClass& m = model();
    m.heroes.clear();
    for (const auto& hero : s.heroes) m.heroes.push_back(std::make_shared<HeroObject>(hero));
}

// Draws evenly among the catalog heroes whose star equals the grade and adds the pick through
// newHero(). Returns null when the catalog has none of that grade.
HeroObject* BalanceGame::heroOfGrade(int grade) {
    PlayerClass& m = model();
    std::vector<HeroObjectOpen*> pool;
    for (const auto& entry : m.heroCatalog.items())
        if (entry && entry->star == grade) pool.push_back(entry.get());
    if (pool.empty()) {
        ENG_LOGW("balance: no catalog hero of grade %d", grade);
        return nullptr;
    }
    size_t i = static_cast<size_t>(harness_->random().uniform() * static_cast<float>(pool.size()));
    // Guards the index should the product reach the pool size, for instance through float
    // rounding. With 8 heroes, a draw of 0.5 picks index 4.
    if (i >= pool.size()) i = 0;
    return root_->newHero(pool[i]);
}

int BalanceGame::openHeroCards() {
    PlayerClass& m = model();
    int made = 0;
    // The index moves on only when a stack stays in the store; after an erase the next stack has
    // slid into the same place.
    for (size_t i = 0; i < m.store.size();) {
        ItemObject& item = *m.store[i];
        const ItemObjectOpen* entry = m.itemCatalog.find(item.id);
        if (!entry || entry->type != kHeroCardType || item.hoid != 0) {
            ++i;
            continue;
        }
        // Beyond the game's hero room a card stays for later.
        int used = 0;
        while (used < item.count && static_cast<int>(m.heroes.size()) < HeroDraw::kHeroRoom) {
            // The card's lv is the grade to draw. A card is used up even when no hero of that
            // grade exists, but only heroes really made are counted.
            made += heroOfGrade(item.lv) != nullptr;
            ++used;
        }
        if (used < item.count) {
            // The hero room ran out part-way: of 5 cards with room for 2 heroes, 3 remain in the
            // stack.
            item.count -= used;
            ++i;
            continue;
        }
        m.store.erase(m.store.begin() + static_cast<long>(i));
    }
    return made;
}

// Buys heroes straight from the model, without the recruit popup, until the gold or the given hero
// limit stops it. The price is paid before the draw, even if the grade turns out to have no hero.
int BalanceGame::goldDraws(int price, int maxHeroes) {
    PlayerClass& m = model();
    int made = 0;
    while (character().gold >= price && static_cast<int>(m.heroes.size()) < maxHeroes) {
        character().gold -= price;
        const float r = harness_->random().uniform();
        // The thresholds give grade 1 in 40% of draws, grade 2 in 30%, grade 3 in 20% and grade 4
        // in 10%; a draw of 0.75 gives grade 3.
        const int grade = r < 0.4f ? 1 : r < 0.7f ? 2 : r < 0.9f ? 3 : 4;
        made += heroOfGrade(grade) != nullptr;
    }
    return made;
}

// A rough strength used for ranking heroes in pickTeam(). upc3 is divided as an integer, so 259
// adds 25 and values below 10 add nothing.
int BalanceGame::power(const HeroObject& h) { return h.upc1 + h.upc2 + h.upc3 / 10 + h.upc4 + h.upc5; }

void BalanceGame::pickTeam(int size) {
    PlayerClass& m = model();
    std::vector<HeroObject*> order;
    for (const auto& hero : m.heroes) order.push_back(hero.get());
    // Strongest first; the stable sort keeps heroes of equal power in roster order, so the same
    // roster gives the same team.
    std::stable_sort(order.begin(), order.end(),
                     [](const HeroObject* a, const HeroObject* b) { return power(*a) > power(*b); });
    const int places = std::min<int>(size, static_cast<int>(std::size(kPlaces)));
    // Every hero is written, so those left out lose their former place. A size of 3 puts the
    // strongest on 5 and the next two on 4 and 6; sizes above 9 act as 9.
    for (size_t i = 0; i < order.size(); ++i) order[i]->status = static_cast<int>(i) < places ? kPlaces[i] : 0;
}

// Adds the type's growth for levels gained since levelsBefore was taken. Entries are matched by
// index, so heroes may have been appended since, but not removed or reordered; the appended ones
// are skipped. A hero going from 7 to 10 gets 3 levels of growth.
void BalanceGame::growLevels(const std::vector<int>& levelsBefore) {
    PlayerClass& m = model();
    for (size_t i = 0; i < m.heroes.size() && i < levelsBefore.size(); ++i) {
        HeroObject& hero = *m.heroes[i];
        const HeroObjectOpen* entry = m.heroCatalog.find(hero.id);
        if (hero.lv > levelsBefore[i]) TypeGrowthTable::addLevels(hero, entry ? entry->type : 0, hero.lv - levelsBefore[i]);
    }
}

// Replaces the whole roster with random catalog heroes, all different and all at the given level,
// and sets the character to that level too.
void BalanceGame::makeTeam(int level, int size) {
    PlayerClass& m = model();
    character().lv = level;
    m.heroes.clear();
    std::vector<HeroObjectOpen*> pool;
    for (const auto& entry : m.heroCatalog.items())
        if (entry) pool.push_back(entry.get());
    const int places = std::min<int>(size, static_cast<int>(std::size(kPlaces)));
    for (int k = 0; k < places && !pool.empty(); ++k) {
        size_t i = static_cast<size_t>(harness_->random().uniform() * static_cast<float>(pool.size()));
        if (i >= pool.size()) i = 0;
        HeroObject* hero = root_->newHero(pool[i]);
        // Removing the pick keeps the same hero from being drawn twice for one team.
        pool.erase(pool.begin() + static_cast<long>(i));
        if (!hero) continue;
        hero->status = kPlaces[k];
        hero->lv = level;
    }
    // Every level above 1 with its type's growth row.
    growLevels(std::vector<int>(m.heroes.size(), 1));
}

// Plays a whole season from the city. Each round fights the player's battle, then moves the clock
// past the computer entrants' fights. As in fightBattle(), ran is set last, so an early return
// leaves a partial result with ran unset.
ArenaSeason BalanceGame::playArenaSeason() {
    ArenaSeason out;
    eng::Harness& h = *harness_;
    PlayerClass& m = model();
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town) {
        ENG_LOGE("balance: no city to open the arena from");
        return out;
    }
    // Clears the round counter before the arena opens; the loop then expects it to equal the round
    // being played and stops the season if it does not.
    character().boardid = 0;
    town->actionDelegate(PopupTag::kPanel, PanelCode::kArena);
    h.advance(0.1);
    auto arena = [&] { return dynamic_cast<board*>(root_->getChildByTag(board::kModel)); };
    for (int round = 1; round <= BoardLeague::kRounds; ++round) {
        h.advance(1.05);
        board* a = arena();
        if (!a || character().boardid != round || !a->attackButton()->isEnabled()) {
            ENG_LOGE("balance: arena round %d: no attack to make", round);
            return out;
        }
        m.autoBattle = true;
        a->menuAtkCallback();
        h.advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
        auto battle = [&] { return dynamic_cast<playgame*>(root_->getChildByTag(playgame::kModel)); };
        for (int s = 0; s < kBattleLimitSeconds && battle() && !battle()->ended(); ++s) h.advance(1.0);
        playgame* b = battle();
        auto* over = b ? dynamic_cast<OpenOver*>(b->getChildByTag(playgame::kResultTag)) : nullptr;
        if (!over) {
            ENG_LOGE("balance: arena round %d: the battle did not end with a result popup", round);
            return out;
        }
        out.wins += m.win;
        over->menuCloseCallback();
        h.advance(11 * playload::kStepSeconds + 0.2);
        a = arena();
        if (!a) {
            ENG_LOGE("balance: arena round %d: the way out did not return to the arena", round);
            return out;
        }
        // Every computer fight of the round falls due.
        int64_t due = 0;
        for (const auto& e : m.entrants) due = std::max<int64_t>(due, e->timeup);
        // One past the latest timeup, so no entrant's fight is still pending when the next round
        // is checked. Times that have already passed never move the target back below 0.
        h.clock().set(due + 1);
    }
    h.advance(1.05);
    board* a = arena();
    if (!a || !a->rewardButton()->isEnabled()) {
        ENG_LOGE("balance: the arena season did not end");
        return out;
    }
    // Rank and scores are read while the arena scene is still open, because the league belongs to
    // it.
    out.rank = a->league().ownRank();
    for (const auto& e : m.entrants) {
        const long total = static_cast<long>(BoardLeague::totalScore(*e));
        // The player's entry is recognised by identity; the others are summed and counted, so a
        // mean can be taken per computer entrant.
        if (e.get() == a->league().own()) {
            out.playerScore = total;
        } else {
            out.computerScore += total;
            ++out.computerEntrants;
        }
    }
    a->menuCloseCallback();
    h.advance(0.1);
    out.ran = root_->currentModel() == city::kModel;
    return out;
}

PlayerClass& BalanceGame::model() { return root_->model(); }
CharObject& BalanceGame::character() { return *root_->model().character; }

// Gives 0 for an item the catalog does not know, so such an item matches none of the types
// searched for here.
int BalanceGame::itemType(const ItemObject& item) const {
    const ItemObjectOpen* entry = root_->model().itemCatalog.find(item.id);
    return entry ? entry->type : 0;
}

// The first usable stack of a type in store order; stacks with a nonzero status are passed over.
// The pointer is borrowed from the store, so fetch it again after an action that may use the stack
// up.
ItemObject* BalanceGame::freeStack(int type) const {
    for (const auto& item : root_->model().store)
        if (item && item->count > 0 && item->status == 0 && itemType(*item) == type) return item.get();
    return nullptr;
}

// Total of the free units over all stacks of a type. The growth loops compare it before and after
// an action to see whether the game accepted it, which still works when the stack itself is gone.
int BalanceGame::units(int type) const {
    int n = 0;
    for (const auto& item : root_->model().store)
        if (item && item->status == 0 && itemType(*item) == type) n += item->count;
    return n;
}

int BalanceGame::openBoxes() {
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town) return 0;
    ItemProcess process(harness_->random());
    process.setDelegate(town);
    process.setPlayer(&model());
    int opened = 0;
    // A box that gives nothing (no room) stays; the next kind is tried.
    for (int type : {21, 22, 23, 24, 25, 26, 27, 28, 30}) {
        while (ItemObject* box = freeStack(type)) {
            // Leaving the loop on a refusal matters: freeStack() would return the same box again
            // and never finish.
            if (!process.receiveItemIdentity(box)) break;
            ++opened;
        }
    }
    harness_->advance(3.0);  // the item toasts go
    return opened;
}

// Spends what the store holds on the placed heroes, one after another in roster order, so earlier
// heroes get first pick. Boxes are opened first because their contents can be used at once. Levels
// come before skills, since a skill is raised only up to its hero's level.
HeroScreenGrowth BalanceGame::growOnHeroScreen() {
    HeroScreenGrowth out;
    out.boxes = openBoxes();
    PlayerClass& m = model();
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town) return out;
    // The ids are collected up front and each hero is then reached through its own screen, so the
    // loop does not walk the hero list while the screens act on it.
    std::vector<int> team;
    for (const auto& hero : m.heroes)
        if (hero->status > 0) team.push_back(hero->idrd);
    for (int idrd : team) {
        town->openHero(idrd);
        auto* screen = dynamic_cast<HeroView*>(town->getChildByTag(PopupTag::kHeroScreen));
        if (!screen || !screen->hero()) {
            ENG_LOGE("balance: the hero screen of hero %d did not open", idrd);
            // Makes the city usable again after the failed opening, so that the next hero can
            // still be tried.
            town->setEnable(true);
            continue;
        }
        HeroObject& hero = *screen->hero();

        // Potions on the level tab, as many units as the levels up to the character's need.
        const int before = hero.lv;
        while (hero.lv < character().lv) {
            ItemObject* potion = freeStack(HeroGrowth::kExpItem);
            if (!potion || potion->upc1 <= 0) break;
            // Experience already held is subtracted from the sum of the remaining levels.
            long long need = -hero.exp;
            for (int lv = hero.lv; lv < character().lv; ++lv) need += root_->getExp(lv);
            // Rounds up: a need of 250 with potions of 100 gives (250 + 99) / 100 = 3 units. The
            // clamp asks for at least one and no more than the stack holds; the loop then goes on
            // with the next stack.
            const long long n = std::clamp<long long>((need + potion->upc1 - 1) / potion->upc1, 1, potion->count);
            const int left = units(HeroGrowth::kExpItem);
            screen->OkNap(potion->idrd, static_cast<int>(n));
            if (units(HeroGrowth::kExpItem) == left) break;  // refused
        }
        out.levels += hero.lv - before;

        // Crystals on the star tab.
        screen->menuTabCallback(HeroView::Tab::Star);
        const int stars = hero.upstar;
        while (hero.upstar < hero.star) {
            ItemObject* crystal = freeStack(HeroGrowth::kStarExpItem);
            if (!crystal) break;
            const int left = units(HeroGrowth::kStarExpItem);
            // Offers the whole stack at once; the loop continues with another stack while stars
            // are missing and ends if no unit was taken.
            screen->OkNap(crystal->idrd, crystal->count);
            if (units(HeroGrowth::kStarExpItem) == left) break;
        }
        out.stars += hero.upstar - stars;

        // Books into empty learnable slots, then scrolls for the skills that fight.
        screen->menuTabCallback(HeroView::Tab::Skills);
        // Only slots 3 to 6 can take a book. The stack is fetched anew for each slot, because the
        // previous one may have used it up.
        for (int slot = 3; slot <= 6; ++slot) {
            ItemObject* book = freeStack(HeroGrowth::kSkillBook);
            HeroSkillSlot s = HeroSkillSlot::of(hero, slot);
            if (!book || *s.id != 0) continue;
            screen->setSkillSelect(slot);  // opens the book chooser
            screen->OkNap(book->idrd, 1);
            out.learnt += *s.id != 0;
        }
        for (int slot = 1; slot <= 6; ++slot) {
            HeroSkillSlot s = HeroSkillSlot::of(hero, slot);
            const SkillObject* skill = m.skillCatalog.find(*s.id);
            // Empty slots find no catalog entry and are skipped, as are skills of type 2, which
            // get no scrolls.
            if (!skill || skill->type == 2) continue;
            while (*s.level < hero.lv) {
                ItemObject* scroll = freeStack(HeroGrowth::kSkillExpItem);
                if (!scroll) break;
                // Both values are taken before the upgrade: the level to count what was gained,
                // the units to notice a refusal.
                const int level = *s.level, left = units(HeroGrowth::kSkillExpItem);
                screen->setSkillSelect(slot);  // the skill popup...
                town->viewSkill(SkillAction::kUpgrade, nullptr, 0, 0, 0, false);  // ...and its upgrade button
                screen->OkNap(scroll->idrd, 1);
                out.skillLevels += *s.level - level;
                if (units(HeroGrowth::kSkillExpItem) == left) break;
            }
        }

        // The best free item of each slot, when it beats the one worn.
        int* slots[6] = {&hero.it1, &hero.it2, &hero.it3, &hero.it4, &hero.it5, &hero.it6};
        for (int type = 1; type <= 6; ++type) {
            ItemObject* best = nullptr;
            for (const auto& item : m.store)
                if (item->status == 0 && item->count > 0 && itemType(*item) == type && (!best || item->lc > best->lc))
                    best = item.get();
            const ItemObject* worn = nullptr;
            for (const auto& item : m.store)
                if (item->idrd == *slots[type - 1]) worn = item.get();
            // An equal item is not swapped in; with nothing worn, the best free one is put on.
            if (!best || (worn && worn->lc >= best->lc)) continue;
            town->viewItem(ItemAction::kWear, best, false);  // the item popup's wear button
            // Counts the item only if the slot really holds it afterwards, so a refused wear adds
            // nothing.
            out.worn += *slots[type - 1] == best->idrd;
        }
        screen->menuCloseCallback();
    }
    harness_->advance(3.0);
    ENG_LOGI("balance: hero screen: %d boxes, %d levels, %d stars, %d skill levels, %d skills learnt, %d items worn",
             out.boxes, out.levels, out.stars, out.skillLevels, out.learnt, out.worn);
    return out;
}

namespace {
constexpr int kStoneType = 15;
// Character levels below which forgeUpgrades(), upgradeHouses() and trainManuals() return 0
// without opening a popup.
constexpr int kForgeLevel = 10, kHouseLevel = 12, kManualLevel = 15;
// The houses that help in battle, in the order a player raises them: the
// Main House (it caps the others and the manuals), the Training Hall, the Temple of Life.
constexpr int kHouseOrder[] = {1, 2, 5};
}  // namespace

// Draws heroes through the recruit popup: first the two timed draws that are due, then draws for
// gold while room and gold allow. Returns how many heroes were gained, not how many draws were
// made, as one draw can bring ten.
int BalanceGame::recruit(int maxHeroes, int keepGold) {
    eng::Harness& h = *harness_;
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town) return 0;
    PlayerClass& m = model();
    const size_t before = m.heroes.size();
    // One draw from a fresh recruit popup; false when none was made.
    auto draw = [&](bool money, bool ten) {
        if (!town->openPopup(PopupTag::kRecruit)) return false;
        h.advance(0.6);
        auto* jar = dynamic_cast<OpenHero*>(town->getChildByTag(PopupTag::kRecruit));
        if (!jar) return false;
        const size_t heroes = m.heroes.size();
        if (money) jar->menuHero1Callback();
        else if (ten) jar->menuHero2_10Callback();
        else jar->menuHero2Callback();
        h.advance(0.6);
        if (auto* result = dynamic_cast<OpenHeroReceive*>(town->getChildByTag(PopupTag::kDrawResult))) {
            result->menuCloseCallback();
        } else if (auto* still = dynamic_cast<OpenHero*>(town->getChildByTag(PopupTag::kRecruit))) {
            still->menuCloseCallback();  // refused: the popup stays
        }
        h.advance(1.0);
        town->removeChildByTag(city::kDialogTag, true);
        town->setEnable(true);
        return m.heroes.size() > heroes;
    };
    // Both limits hold, the caller's and the game's own. With 45 heroes and a smaller limit of 50,
    // a single draw fits but one needing room for ten does not.
    auto room = [&](int n) { return static_cast<int>(m.heroes.size()) + n <= std::min(maxHeroes, HeroDraw::kHeroRoom); };
    const int64_t now = h.clock().now();
    if (room(1) && static_cast<int64_t>(character().timesummond1) <= now) draw(true, false);
    if (room(1) && static_cast<int64_t>(character().timesummond2) <= now) draw(false, false);
    for (int guard = 0; guard < 20; ++guard) {
        const HeroDraw::Kind* ten = HeroDraw::kind(DrawMode::kGoldTen);
        const HeroDraw::Kind* single = HeroDraw::kind(DrawMode::kGoldSingle);
        // The ten-draw is preferred and the single is the fallback. keepGold must survive the
        // purchase: at a price of 100 and keepGold 500, at least 600 gold is needed. A refused
        // draw ends the loop.
        if (room(ten->room) && character().gold - ten->price >= keepGold) {
            if (!draw(false, true)) break;
        } else if (room(single->room) && character().gold - single->price >= keepGold) {
            if (!draw(false, false)) break;
        } else {
            break;
        }
    }
    return static_cast<int>(m.heroes.size() - before);
}

// For each of the six worn types, improves the free item with the highest lc. The best item and
// the stones are looked up again before every attempt, since the last one may have changed both.
int BalanceGame::forgeUpgrades() {
    if (character().lv < kForgeLevel) return 0;
    eng::Harness& h = *harness_;
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town) return 0;
    PlayerClass& m = model();
    int took = 0;
    for (int type = 1; type <= 6; ++type) {
        for (int guard = 0; guard < 10; ++guard) {
            ItemObject* best = nullptr;
            for (const auto& item : m.store)
                if (item->status == 0 && item->count > 0 && itemType(*item) == type && (!best || item->lc > best->lc))
                    best = item.get();
            if (!best || !freeStack(kStoneType)) break;
            // The stones, strongest first, until the chance is full or the six slots are.
            std::vector<ItemObject*> stones;
            for (const auto& item : m.store)
                if (item->status == 0 && item->count > 0 && itemType(*item) == kStoneType) stones.push_back(item.get());
            std::stable_sort(stones.begin(), stones.end(), [](auto* a, auto* b) { return a->upc1 > b->upc1; });
            if (!town->openPopup(PopupTag::kForge, PopupArgs{1})) break;
            h.advance(0.6);
            auto* forge = dynamic_cast<LorenView*>(town->getChildByTag(PopupTag::kForge));
            if (!forge) break;
            forge->updateItemStatus(best, 9);
            int placed = 0;
            for (ItemObject* stone : stones) {
                // One unit goes in per pass and the chance is asked for again each time, so no
                // further stone is placed once it reaches 100.
                while (stone->count > 0 && placed < LorenView::kMaterialSlots && forge->calUpItem() < 100) {
                    forge->updateItemStatus(stone, 9);
                    ++placed;
                }
            }
            const int chance = forge->calUpItem();
            const int up = best->up;
            bool tried = false;
            // Below 100 the attempt is made only with all slots filled and a chance of at least
            // 50; six stones reaching 60 are tried, four reaching 60 are not.
            if (chance >= 100 || (placed == LorenView::kMaterialSlots && chance >= 50)) {
                tried = forge->receiveItemUp();
                took += best->up > up;
            }
            forge->menuCloseCallback();
            h.advance(1.0);
            town->setEnable(true);
            // Without an attempt nothing has been spent, so another pass would reach the same
            // chance; go on to the next type.
            if (!tried) break;
        }
    }
    return took;
}

// Fills the shared experience pool with scrolls first, then trains the manuals from it.
// growOnHeroScreen() uses the same scrolls, so whichever is called first gets them.
int BalanceGame::trainManuals() {
    if (character().lv < kManualLevel) return 0;
    eng::Harness& h = *harness_;
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town || !town->openPopup(PopupTag::kManuals)) return 0;
    h.advance(0.6);
    auto* manuals = dynamic_cast<BikipView*>(town->getChildByTag(PopupTag::kManuals));
    if (!manuals) return 0;
    CharObject& c = character();
    while (ItemObject* scroll = freeStack(HeroGrowth::kSkillExpItem)) {
        if (scroll->upc1 <= 0 || c.bkexp + scroll->upc1 > ManualRule::kPoolCap) break;
        // Rounds down so the pool never passes its cap: 250 points of space and scrolls of 100
        // give 2. The check above ensures that at least one fits.
        const int n = std::min(scroll->count, (ManualRule::kPoolCap - c.bkexp) / scroll->upc1);
        const int left = units(HeroGrowth::kSkillExpItem);
        manuals->setItemSelected(scroll->idrd, n);
        if (units(HeroGrowth::kSkillExpItem) == left) break;
    }
    int trained = 0;
    for (int guard = 0; guard < 4 * ManualRule::kTopLevel; ++guard) {
        bool any = false;
        // Each pass trains every manual at most once, which spreads the pool over them instead of
        // spending it all on the first. A pass that trains none ends the loop.
        for (const auto& button : manuals->manualButtons()) {
            manuals->menuHeroCallback(button.get());
            if (!manuals->trainButton()->isEnabled()) continue;
            manuals->menuAttackCallback();
            ++trained;
            any = true;
        }
        if (!any) break;
    }
    manuals->menuCloseCallback();
    h.advance(1.0);
    town->setEnable(true);
    return trained;
}

// Starts at most one upgrade per house and call, and returns the levels finished, not the upgrades
// started. One started now is counted by a later call, when opening the popup finds its time has
// passed.
int BalanceGame::upgradeHouses(int keepGold) {
    if (character().lv < kHouseLevel) return 0;
    eng::Harness& h = *harness_;
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town) return 0;
    PlayerClass& m = model();
    int completed = 0;
    for (int id : kHouseOrder) {
        HouseObjectOpen* house = m.houses.find(id);
        if (!house) continue;
        // Must be read before the popup opens, because opening it can raise the level. A house
        // going from 3 to 4 there adds 1.
        const int level = house->lv;
        if (!town->openPopup(PopupTag::kHouseUpgrade, PopupArgs{id})) continue;
        h.advance(0.6);
        auto* popup = dynamic_cast<OpenHouseGo*>(town->getChildByTag(PopupTag::kHouseUpgrade));
        if (popup) {
            completed += house->lv - level;  // an upgrade whose time had passed
            const int64_t price = OpenHouseGo::upgradePrice(id, house->lv);
            // The price and the cap are checked against the level after a finished upgrade has
            // been applied, and a house still under construction is left alone.
            if (!house->isup && house->lv < popup->levelCap() && character().gold - price >= keepGold &&
                popup->upgradeButton()->isEnabled())
                h.tap(popup->upgradeButton());
            h.advance(0.2);
            h.tap(popup->closeButton());
            h.advance(1.0);
        }
        // Clears a dialog the tap may have raised and enables the city, so that the next house's
        // popup can open.
        town->removeChildByTag(city::kDialogTag, true);
        town->setEnable(true);
    }
    return completed;
}
