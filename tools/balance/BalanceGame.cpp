#include "BalanceGame.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "base/Log.h"
#include "battle/OpenOver.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "city/city.h"
#include "city/createchar.h"
#include "modes/board.h"
#include "shell/BattleMode.h"
#include "shell/GameControl.h"
#include "shell/HeroObjectOpen.h"
#include "shell/ItemObjectOpen.h"
#include "shell/ModelNumber.h"
#include "shell/PanelCode.h"
#include "shell/PlayerClass.h"
#include "shell/PopupTag.h"
#include "shell/TypeGrowthTable.h"

namespace {
constexpr int kHeroCardType = 29;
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
    if (app_) app_->shutdown();
}

bool BalanceGame::start() {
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
    slots->createcharHeroCallback(slots->slotButtons()[0]);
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

BattleOutcome BalanceGame::fight(int stage) {
    BattleOutcome out;
    eng::Harness& h = *harness_;
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town || !town->startBattle(BattleMode::kCampaign, stage)) {
        ENG_LOGE("balance: stage %d: no city to start the battle from", stage);
        return out;
    }
    PlayerClass& m = model();
    m.autoBattle = true;
    out.enemies = static_cast<int>(m.enemyTeam.size());
    const int goldBefore = character().gold;
    h.advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
    auto battle = [&] { return dynamic_cast<playgame*>(root_->getChildByTag(playgame::kModel)); };
    if (!battle()) {
        ENG_LOGE("balance: stage %d: the battle scene did not open", stage);
        return out;
    }
    int s = 0;
    while (s < kBattleLimitSeconds && battle() && !battle()->ended()) {
        h.advance(1.0);
        ++s;
    }
    playgame* b = battle();
    auto* over = b ? dynamic_cast<OpenOver*>(b->getChildByTag(playgame::kResultTag)) : nullptr;
    if (!b || !b->ended() || !over) {
        ENG_LOGE("balance: stage %d: the battle did not end with a result popup", stage);
        return out;
    }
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

CharacterSnapshot BalanceGame::snapshot() const {
    CharacterSnapshot s;
    PlayerClass& m = root_->model();
    s.character = *m.character;
    for (const auto& hero : m.heroes) s.heroes.push_back(*hero);
    for (const auto& item : m.store) s.store.push_back(*item);
    return s;
}

void BalanceGame::restore(const CharacterSnapshot& s) {
    PlayerClass& m = model();
    *m.character = s.character;
    m.heroes.clear();
    for (const auto& hero : s.heroes) m.heroes.push_back(std::make_shared<HeroObject>(hero));
    m.store.clear();
    for (const auto& item : s.store) m.store.push_back(std::make_shared<ItemObject>(item));
}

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
    if (i >= pool.size()) i = 0;
    return root_->newHero(pool[i]);
}

int BalanceGame::openHeroCards() {
    PlayerClass& m = model();
    int made = 0;
    for (size_t i = 0; i < m.store.size();) {
        ItemObject& item = *m.store[i];
        const ItemObjectOpen* entry = m.itemCatalog.find(item.id);
        if (!entry || entry->type != kHeroCardType || item.hoid != 0) {
            ++i;
            continue;
        }
        for (int u = 0; u < item.count; ++u) made += heroOfGrade(item.lv) != nullptr;
        m.store.erase(m.store.begin() + static_cast<long>(i));
    }
    return made;
}

int BalanceGame::goldDraws(int price, int maxHeroes) {
    PlayerClass& m = model();
    int made = 0;
    while (character().gold >= price && static_cast<int>(m.heroes.size()) < maxHeroes) {
        character().gold -= price;
        const float r = harness_->random().uniform();
        const int grade = r < 0.4f ? 1 : r < 0.7f ? 2 : r < 0.9f ? 3 : 4;
        made += heroOfGrade(grade) != nullptr;
    }
    return made;
}

int BalanceGame::power(const HeroObject& h) { return h.upc1 + h.upc2 + h.upc3 / 10 + h.upc4 + h.upc5; }

void BalanceGame::pickTeam(int size) {
    PlayerClass& m = model();
    std::vector<HeroObject*> order;
    for (const auto& hero : m.heroes) order.push_back(hero.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const HeroObject* a, const HeroObject* b) { return power(*a) > power(*b); });
    const int places = std::min<int>(size, static_cast<int>(std::size(kPlaces)));
    for (size_t i = 0; i < order.size(); ++i) order[i]->status = static_cast<int>(i) < places ? kPlaces[i] : 0;
}

std::vector<int> BalanceGame::heroLevels() const {
    std::vector<int> out;
    for (const auto& hero : root_->model().heroes) out.push_back(hero->lv);
    return out;
}

void BalanceGame::growLevels(const std::vector<int>& levelsBefore) {
    PlayerClass& m = model();
    for (size_t i = 0; i < m.heroes.size() && i < levelsBefore.size(); ++i) {
        HeroObject& hero = *m.heroes[i];
        const HeroObjectOpen* entry = m.heroCatalog.find(hero.id);
        if (hero.lv > levelsBefore[i]) TypeGrowthTable::addLevels(hero, entry ? entry->type : 0, hero.lv - levelsBefore[i]);
    }
}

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
        pool.erase(pool.begin() + static_cast<long>(i));
        if (!hero) continue;
        hero->status = kPlaces[k];
        hero->lv = level;
    }
    // Every level above 1 with its type's growth row.
    growLevels(std::vector<int>(m.heroes.size(), 1));
}

ArenaSeason BalanceGame::playArenaSeason() {
    ArenaSeason out;
    eng::Harness& h = *harness_;
    PlayerClass& m = model();
    auto* town = dynamic_cast<city*>(root_->getChildByTag(city::kModel));
    if (!town) {
        ENG_LOGE("balance: no city to open the arena from");
        return out;
    }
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
        h.clock().set(due + 1);
    }
    h.advance(1.05);
    board* a = arena();
    if (!a || !a->rewardButton()->isEnabled()) {
        ENG_LOGE("balance: the arena season did not end");
        return out;
    }
    out.rank = a->league().ownRank();
    for (const auto& e : m.entrants) {
        const long total = static_cast<long>(BoardLeague::totalScore(*e));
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
