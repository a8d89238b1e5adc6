/*
 * Settles a finished battle in the player model and builds the popup from the settled values.
 * setPlayer drives everything and needs setDelegate and a character first; without them it stops
 * after the banner. Tallies are fixed first because the text lines, the experience and the gold
 * all read them. The block for the battle mode follows, then the character's levels, then the
 * heroes', since the character's new level is their cap. The level panel and hero row are built
 * last, from the values already raised. Afterwards only the button and slot callbacks run.
 */
#include "battle/OpenOver.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/Log.h"
#include "battle/BattleAction.h"
#include "battle/playload.h"
#include "scene/CallFunc.h"
#include "scene/FadeTo.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/RepeatForever.h"
#include "scene/RotateBy.h"
#include "scene/Sequence.h"
#include "shell/root/ActionDelegate.h"
#include "shell/rules/ArenaEstimate.h"
#include "shell/codes/BattleMode.h"
#include "shell/rules/HeroLevelUp.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStep.h"
#include "widgets/CloseButton.h"
#include "widgets/RuneClass.h"

namespace {

constexpr const char* kFont = "font_inapp_button.fnt";
constexpr const char* kNumberFont = "fnt_font_white_33.fnt";
// Counted from 1, as listDrops counts its slots, so it stands for it2 and itlv2 of the world
// record.
constexpr int kRareSlot = 2;

// The format must hold exactly one int conversion. Output beyond 74 characters is cut, not
// overrun.
std::string format(const char* fmt, int v) {
    char buf[75];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Takes the string first and the number second, in the order the format must name them; a long
// text is cut at 149 characters and the number may be lost with it.
std::string format(const char* fmt, const char* s, int v) {
    char buf[150];
    std::snprintf(buf, sizeof buf, fmt, s, v);
    return buf;
}

// A draw of 0 gives 10 and a draw of 0.5 gives 55; the cast drops the fraction, so draws below 1
// stay within 10 to 99.
int randomTally(eng::Random& random) { return static_cast<int>(random.uniform() * 90.0f + 10.0f); }

}  // namespace

eng::RefPtr<OpenOver> OpenOver::create(eng::Random& random) { return eng::makeRef<OpenOver>(random); }

// The stream is kept by pointer and drawn from while setPlayer settles the battle, so it must
// still exist then.
bool OpenOver::init(eng::Random& random) {
    if (!eng::Sprite::init()) return false;
    random_ = &random;
    return true;
}

// The numbers follow no single formula: stage 5 gives 5, but stage 10 gives 11 and stage 20 gives
// 13. campaignBlock reports nothing on 0.
int OpenOver::stageQuest(int stage) {
    switch (stage) {
        case 1: return 1;
        case 5: return 5;
        case 10: return 11;
        case 15: return 12;
        case 20: return 13;
        case 25: return 14;
        case 30: return 15;
        default: return 0;
    }
}

// Adds the gain first, then pays for one level at a time at the price of the current level, and
// returns the number of levels risen. With 50 exp, a gain of 200 and needs of 100 at level 3 and
// 120 at level 4, the loop leaves 150, then 30, and stops at level 5 with 2 rises if level 5 needs
// more than 30. At the cap the exp is still added and kept, so it can exceed the need.
int OpenOver::gainExp(int& level, int& exp, int gained, int cap, ActionDelegate& delegate) {
    exp = sat::add(exp, gained, sat::kAmount);
    int rises = 0;
    while ((cap <= 0 || level < cap) && level < sat::kLevel.hi) {
        const int need = delegate.getExp(level);
        // A need of 0 or less ends the climb; without this test exp would not shrink and the level
        // would run up to its limit.
        if (need <= 0 || exp < need) break;
        exp -= need;
        ++level;
        ++rises;
    }
    return rises;
}

void OpenOver::report(int code, int value) {
    if (delegate_) delegate_->actionDelegate(code, value);
}

// Fills in what the battle itself left open. A duel sets only the gold and leaves expTally as it
// was; modes that reach the default keep both tallies. Arena attacks also write the round score
// that the popup and the share button use later.
void OpenOver::settleTallies() {
    PlayerClass& p = *player_;
    CharObject& c = *p.character;
    switch (p.battleMode) {
        case BattleMode::kDuel: {
            // The gold is paid by the share of enemies killed, in whole percent. 3 kills of 5 give
            // 60, so an atkgold of 200 pays 120. An enemy count of 0 is taken as 1 to avoid
            // dividing by zero, and the clamp keeps the payout between nothing and the full stake.
            int share = p.killCount * 100 / (p.enemyCount == 0 ? 1 : p.enemyCount);
            if (share < 0) share = 0;
            if (share > 100) share = 100;
            p.goldTally = c.atkgold * share / 100;
            break;
        }
        case BattleMode::kBoss:
            // Gold is drawn before exp; swapping the two lines would give other results from the
            // same stream.
            p.goldTally = randomTally(*random_);
            p.expTally = randomTally(*random_);
            break;
        case BattleMode::kArenaAttack: {
            p.goldTally = randomTally(*random_);
            p.expTally = randomTally(*random_);
            for (const auto& e : p.entrants) {
                // Only the first entrant with idname1 equal to 0 is settled, as the loop breaks
                // after it. If there is none, arenaScore_ stays 0 and the save is still requested.
                if (!e || e->idname1 != 0) continue;
                const BoardObjectOpen* opponent = playload::getBoard(&p, e.get());
                // The damage dealt, in the league's measure; what the popup shows.
                arenaScore_ = opponent ? ArenaEstimate::roundScore(*e, *opponent, p.damageScore, p.enemyHp) : 0;
                // roundScore answers a pointer to the entry for this board, or null; on null
                // nothing is written to the entrant, but the popup still shows the score.
                if (int* score = e->roundScore(c.boardid)) *score = arenaScore_;
                e->isatk = false;
                break;
            }
            report(SaveRequest::kArena, 0);
            break;
        }
        default: break;
    }
}

// Walks the five item slots of the world and keeps those that pass every rule. A lost battle drops
// each slot on a draw below 0.5 and an old stage on a draw below 0.4; both rules can apply to the
// same slot, and either one rules out the rare slot altogether. The order of the draws is part of
// the outcome for a given stream.
void OpenOver::listDrops(const WorldObject& w, int stage) {
    CharObject& c = *player_->character;
    const int items[5] = {w.it1, w.it2, w.it3, w.it4, w.it5};
    const int levels[5] = {w.itlv1, w.itlv2, w.itlv3, w.itlv4, w.itlv5};
    for (int k = 1; k <= 5; ++k) {
        if (!player_->win) {
            // Drawn before the rare slot is tested, so that slot uses up a number as well and the
            // later slots get the same draws either way.
            const bool out = random_->uniform() < 0.5f;
            if (out || k == kRareSlot) continue;
        }
        // campaignBlock has already raised vuotaiid when the newest stage was won. With vuotaiid
        // at 10, stages up to 6 count as old and 7 does not.
        if (stage < c.vuotaiid - 3) {
            const bool out = random_->uniform() < 0.4f;
            if (out || k == kRareSlot) continue;
        }
        if (k == kRareSlot) {
            // mayman is the chance in percent: the slot drops when d, from 0 to 99, lies below it.
            // Each rare drop then divides the chance by 1.5 and rounds down, with a floor of 20,
            // so repeated drops take it from 100 to 66, 44, 29 and then 20. A miss leaves it
            // unchanged.
            const int d = static_cast<int>(random_->uniform() * 100.0f);
            if (d >= c.mayman) continue;
            c.mayman = static_cast<int>(static_cast<float>(c.mayman) / 1.5f);
            if (c.mayman < 20) c.mayman = 20;
        }
        drops_.push_back({items[k - 1], levels[k - 1]});
    }
}

// Moves the campaign on before rolling the drops, because both the luck and the old-stage rule
// read values changed here.
void OpenOver::campaignBlock() {
    PlayerClass& p = *player_;
    CharObject& c = *p.character;
    const int stage = p.battleTarget;
    // Stages beyond the last world would have no record to drop from.
    const int lastStage = 5 * static_cast<int>(p.worlds.size());
    // Only a win on the newest stage moves the progress; replays leave it alone. With six worlds
    // lastStage is 30, and winning stage 30 keeps vuotaiid at 30. An empty world list sets no
    // limit.
    if (p.win && c.vuotaiid == stage && (lastStage == 0 || c.vuotaiid < lastStage)) {
        c.vuotaiid += 1;
        // Stages 6, 11, 16 and so on open a new world and restore full luck. This happens before
        // listDrops, so the first win of stage 5 already rolls its rare slot at 100.
        if (c.vuotaiid % 5 == 1) c.mayman = 100;
    }
    // Five stages share a world: stages 1 to 5 give 1, stage 6 gives 2.
    const int worldId = (stage - 1) / 5 + 1;
    const WorldObject* world = nullptr;
    for (const auto& w : p.worlds)
        if (w && w->id == worldId) world = w.get();
    if (world)
        listDrops(*world, stage);
    else
        ENG_LOGW("result: stage %d has no world record %d; no drops", stage, worldId);
    // Runs with an empty drop list too, so the row of five slots is shown in any case.
    buildDropRow();
    // Reported on each win of such a stage, not just the first.
    if (p.win)
        if (int quest = stageQuest(stage)) report(BattleAction::kQuest, quest);
}

// Turns the listed drops into item records and shows them. Each slot starts locked and disabled,
// and becomes a live button only when newItem answers a record. A drop missing from the catalog or
// refused for lack of room leaves its slot locked.
void OpenOver::buildDropRow() {
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    const int n = static_cast<int>(drops_.size());
    bool refused = false;
    int made = 0;
    for (int l = 0; l < kDropSlots; ++l) {
        eng::RefPtr<ControlObject> slot = ControlObject::create();
        slot->setContentSize(eng::Size(60, 60));
        slot->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        slot->setScale(0.8f);
        slot->setPro(l, "mvitem1.png", "mvitem0.png", nullptr, [this](eng::MenuItem* i) { menuItemCallback(i); },
                     70.0f + 57.0f * l, 210);
        slot->setDisabledImage(eng::Sprite::create("mvitem0.png"));
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("mvitemlock.png");
        icon->setPosition(30, 30);
        slot->addChild(icon, -5, 10);
        slot->icon = icon.get();
        slot->setEnabled(false);
        if (l < n) {
            slot->id = drops_[l].id;
            slot->value = drops_[l].level;
            ItemObjectOpen* entry = player_->itemCatalog.find(drops_[l].id);
            ItemObject* record = nullptr;
            if (!entry) {
                ENG_LOGW("result: drop item %d missing from the catalog", drops_[l].id);
            } else if (delegate_->checkCountItem(entry->type, 1, kStoreCapacity)) {
                // The room is checked by item type, so one drop can be refused while a later one
                // of another type is taken. The flag keeps the message to a single showing however
                // many are refused.
                if (!refused) delegate_->openMessage(delegate_->getText(kFullText));
                refused = true;
            } else {
                record = delegate_->newItem(entry, drops_[l].level, 1, ++made, n);
            }
            if (record) {
                // The frame follows the star of the new record, and the icon name joins its id and
                // level: id 12 at level 3 asks for itemicon12_3.png.
                slot->setNormal(format("mvitem%d.png", record->star));
                slot->setEnabled(true);
                char buf[75];
                std::snprintf(buf, sizeof buf, "itemicon%d_%d.png", record->id, record->lv);
                slot->setIcon(buf);
                eng::RefPtr<eng::Node> plus = label("+1", kFont, 0.8f, eng::Color3B(255, 0, 255));
                // Sets the right edge at x 50 whatever the text width: a label 40 wide measures 32
                // after scaling, so its centre goes to 34.
                plus->setPosition(50 - plus->contentSize().width * 0.8f / 2, 20);
                slot->addChild(plus, 15);
                slot->filled = true;
            }
        }
        // Every slot is listed, filled or not, so the index here matches the position in the row.
        dropSlots_.push_back(slot);
        items.push_back(slot);
    }
    eng::RefPtr<eng::Menu> row = eng::Menu::create(items);
    row->setPosition(0, 0);
    addChild(row, 600, kDropMenuTag);
}

// Applies the cup stake and shows the change in green or red. The cups are altered here, and
// setPlayer asks for the character save afterwards.
void OpenOver::duelBlock() {
    CharObject& c = *player_->character;
    c.timeattack = 0;
    addChild(sprite("mvthecup.png", 80, 210, 0.8f), 0, 0);
    eng::RefPtr<eng::Node> line;
    if (player_->win) {
        c.thecup = sat::add(c.thecup, c.atkcupwin, sat::kScore);
        line = label(format("+%d", c.atkcupwin), kNumberFont, 0.8f, eng::Color3B(0, 255, 0));
    } else {
        // A loss never takes the cups below 0, whatever the stake says.
        const int taken = std::clamp(c.atkcuplose, 0, std::max(c.thecup, 0));
        // With 15 cups and a stake of 20 only 15 are taken, and the line reads "-15", the real
        // loss rather than the stake.
        c.thecup -= taken;
        // Nothing taken reads "0", not "-0".
        line = label(taken > 0 ? format("-%d", taken) : "0", kNumberFont, 0.8f, eng::Color3B(255, 0, 0));
    }
    // Positions are centres, so half the scaled width is added to start the text at x 110. A width
    // of 100 puts the centre at 150.
    line->setPosition(110 + line->contentSize().width * 0.8f / 2, 210);
    addChild(line, 100, 14);
}

// Callers that align a label multiply contentSize() by the scale they passed here; change both
// together or the text shifts.
eng::RefPtr<eng::Node> OpenOver::label(const std::string& text, const char* font, float scale, eng::Color3B colour) {
    eng::RefPtr<eng::Label> l = eng::Label::create(text, font);
    l->setScale(scale);
    l->setColor(colour);
    return l;
}

eng::RefPtr<eng::Sprite> OpenOver::sprite(const std::string& frame, float x, float y, float scale) {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create(frame);
    s->setPosition(x, y);
    s->setScale(scale);
    return s;
}

OpenOver::~OpenOver() { unscheduleAll(); }

void OpenOver::setPlayer(PlayerClass* player) {
    player_ = player;
    // The banner's removal is asked for when the popup goes, even when nothing is settled.
    banner_.show(platformOf(delegate_), nullptr);
    // The helpers below use player_, its character and delegate_ without testing them, so they
    // must be called only after this point.
    if (!player_ || !player_->character || !delegate_) {
        ENG_LOGE("result: opened without a character or a scene; nothing settled");
        return;
    }
    PlayerClass& p = *player_;
    CharObject& c = *p.character;
    banner_.show(platformOf(delegate_), &p);
    // The full-screen advertisement waits until a player is past the first levels.
    if (p.adsOn && c.lv > kInterstitialFromLevel) platformOf(delegate_).showInterstitialAd();
    setSpriteFrame(eng::Sprite::create("bgmask.png")->spriteFrame(), "bgmask.png");
    setPosition(400, 240);
    // Starts invisible; the fade at the end of this method brings it to full opacity.
    setOpacity(0);

    // The tallies, the drops, the experience and the quests the result
    // completes reach the disk together or not at all.
    SaveStep step(delegate_);
    // Has to precede addLines, which prints the tallies, and the gains further down, which spend
    // them.
    settleTallies();
    addHeader();
    addLines();
    addButtons();
    if (p.battleMode == BattleMode::kCampaign) {
        campaignBlock();
    } else if (p.battleMode == BattleMode::kDuel) {
        duelBlock();
    } else if (p.battleMode == BattleMode::kBoss || p.battleMode == BattleMode::kArenaAttack) {
        // The arena value is the score settleTallies has just computed.
        const int value = p.battleMode == BattleMode::kBoss ? c.bosshp : arenaScore_;
        eng::RefPtr<eng::Node> line = label(format("%d", value), kNumberFont, 0.8f, eng::Color3B(255, 0, 0));
        line->setPosition(110 + line->contentSize().width * 0.8f / 2, 210);
        addChild(line, 100, 14);
    }

    // A cap of 0 leaves just the general level limit. This must run before the hero loop, which
    // uses the new c.lv as the heroes' cap.
    levelledUp_ = gainExp(c.lv, c.exp, p.expTally, 0, *delegate_) > 0;
    c.gold = sat::add(c.gold, p.goldTally, sat::kAmount);
    // Pairs an index into p.heroes with whether that hero rose, so addHeroRow can find the hero
    // again.
    std::vector<std::pair<int, bool>> rises;
    for (size_t i = 0; i < p.heroes.size(); ++i) {
        HeroObject* h = p.heroes[i].get();
        // Heroes with a status of 0 or less gain nothing and do not appear in the row. The others
        // each get half of the tally, rounded down: 51 gives 25.
        if (!h || h->status <= 0) continue;
        // A hero never stands above the character's level; what is left over stays as exp.
        // Each level gives its growth and power, as a level fed on the hero screen does.
        const int rose = gainExp(h->lv, h->exp, p.expTally / 2, c.lv, *delegate_);
        HeroLevelUp::grow(p, *h, rose);
        rises.emplace_back(static_cast<int>(i), rose > 0);
    }
    // Requested once all gains are in the model. step lives until the method returns, so these
    // reports and the quest reports fall within it.
    report(SaveRequest::kCharacters, 0);
    report(SaveRequest::kHeroes, 0);
    report(SaveRequest::kItems, 0);
    // Checked against the level reached, so a jump past a threshold still counts.
    for (auto [threshold, quest] : {std::pair{5, 3}, std::pair{15, 7}, std::pair{30, 9}})
        if (c.lv >= threshold) report(BattleAction::kQuest, quest);

    addLevel();
    addHeroRow(rises);
    runAction(eng::Sequence::create({
        eng::FadeTo::create(kFadeSeconds, 255),
        eng::CallFunc::create([](eng::Node* n) { n->stopAllActions(); }),
    }));
}

// Any languge other than 1 gets the titles ending in _en. The battle grade picks its picture by
// number, so grade 3 shows donghanh3.png.
void OpenOver::addHeader() {
    const bool win = player_->win;
    eng::RefPtr<eng::Sprite> burst = sprite(win ? "js_shengli.png" : "js_shibai.png", 400, 420);
    // A quarter turn every 0.8 seconds, repeated without end, gives a full turn in 3.2 seconds.
    burst->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.8, 90)));
    addChild(burst, 0, 15);
    const bool vi = player_->languge == 1;
    const char* title = win ? (vi ? "gochienthang.png" : "gochienthang_en.png") : (vi ? "gothatbai.png" : "gothatbai_en.png");
    addChild(sprite(title, 400, 420), 0, 15);
    addChild(sprite(format("donghanh%d.png", player_->battleGrade), 60, 320, 1.5f), 10, 15);
}

// Shows the tallies as earned, before they are added to the character; a total that hits its limit
// later does not change these lines.
void OpenOver::addLines() {
    const struct {
        int text, value, tag;
        float y;
        const char* icon;
    } lines[2] = {{80, player_->expTally, 11, 340, "mvexpicon.png"}, {81, player_->goldTally, 12, 310, "mvgold.png"}};
    for (const auto& l : lines) {
        eng::RefPtr<eng::Node> text = label(format("%s: +%d", delegate_->getText(l.text), l.value), kFont, 0.8f,
                                            eng::Color3B(255, 255, 255));
        // The icon follows the text. For a scaled width of 100 the text runs from x 120 to 220 and
        // the icon is centred at 240.
        const float w = text->contentSize().width * 0.8f;
        text->setPosition(120 + w / 2, l.y);
        addChild(text, 600, l.tag);
        addChild(sprite(l.icon, 140 + w, l.y - 5, 0.5f), 5, 13);
    }
    // The heading above the mode's own row: boss and arena attack have their own text, every other
    // mode shares text 60.
    const int section = player_->battleMode == BattleMode::kBoss          ? 219
                        : player_->battleMode == BattleMode::kArenaAttack ? 249
                                                                          : 60;
    char buf[150];
    std::snprintf(buf, sizeof buf, "%s:", delegate_->getText(section));
    eng::RefPtr<eng::Node> title = label(buf, kFont, 0.8f, eng::Color3B(255, 255, 255));
    title->setPosition(40 + title->contentSize().width * 0.8f / 2, 270);
    addChild(title, 600, 12);
}

// The close button and the corner cross lead to the same callback. The menu's tag matters, as
// setEnable and menuCloseCallback find it by that tag.
void OpenOver::addButtons() {
    auto button = [this](int textId, float x, std::function<void()> fn) {
        eng::RefPtr<eng::MenuItem> item =
            eng::MenuItem::createWithFrames("btsmall.png", "", "btsmall_dis.png", [fn](eng::MenuItem*) { fn(); });
        eng::RefPtr<eng::Node> caption = label(delegate_->getText(textId), kFont, 0.8f, eng::Color3B(255, 255, 255));
        caption->setPosition(60, 33);
        item->addChild(caption, 0, 10);
        item->setPosition(x, 150);
        return item;
    };
    eng::RefPtr<eng::MenuItem> close = button(58, 335, [this] { menuCloseCallback(); });
    eng::RefPtr<eng::MenuItem> share = button(167, 465, [this] { menuFBCallback(); });
    eng::RefPtr<eng::MenuItem> cross =
        CloseButton::create("close.png", "", [this](eng::MenuItem*) { menuCloseCallback(); });
    cross->setPosition(754, 454);
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({close, share, cross});
    menu->setPosition(0, 0);
    addChild(menu, 5, kButtonMenuTag);
}

void OpenOver::addLevel() {
    CharObject& c = *player_->character;
    if (levelledUp_) addChild(sprite("mvlencap.png", 490, 320), 700, 15);
    eng::RefPtr<eng::Sprite> divider = sprite("mvline.png", 400, 280, 0.8f);
    divider->setRotation(90);
    addChild(divider, 0, 0);
    addChild(sprite("mvitemvong0.png", 470, 320), 0, 15);
    eng::RefPtr<eng::Node> lv = label(format("%d", c.lv), kNumberFont, 1, eng::Color3B(255, 255, 255));
    lv->setPosition(470, 320);
    addChild(lv, 600, 11);
    // Read after the gains, so it is the need of the level reached, and the gauge and the text
    // agree on what is left.
    const int need = delegate_->getExp(c.lv);
    eng::RefPtr<RuneClass> gauge = RuneClass::create();
    gauge->setPro(0, "mvexpct.png", "mvexp.png", "mvexp_dis.png", 150, 14, 650, 335, 1);
    gauge->setScale(1.4f);
    gauge->setMax(need);
    gauge->setValue(c.exp);
    addChild(gauge, 500);
    char buf[150];
    std::snprintf(buf, sizeof buf, "%s: %d/%d", delegate_->getText(kExpText), c.exp, need);
    eng::RefPtr<eng::Node> text = label(buf, kFont, 0.8f, eng::Color3B(255, 255, 255));
    text->setPosition(650, 305);
    addChild(text, 600, 11);
}

// Shows the first five heroes that gained; any further ones have been settled all the same. The
// slots have an empty callback, so tapping one does nothing.
void OpenOver::addHeroRow(const std::vector<std::pair<int, bool>>& rises) {
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (size_t m = 0; m < rises.size() && m < 5; ++m) {
        // setPlayer stored only indexes of heroes that were not null, so no test is needed here.
        const HeroObject& h = *player_->heroes[static_cast<size_t>(rises[m].first)];
        const HeroObjectOpen* open = player_->heroCatalog.find(h.id);
        eng::RefPtr<ControlObject> slot = ControlObject::create();
        slot->setContentSize(eng::Size(60, 60));
        slot->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        slot->setScale(0.8f);
        // A hero missing from the catalog gets star 0 and so the plain mvitem0.png frame.
        slot->setPro(rises[m].first, format("mvitem%d.png", open ? open->star : 0), "mvitem0.png", nullptr,
                     [](eng::MenuItem*) {}, 490.0f + 57.0f * static_cast<float>(m), 210);
        slot->setDisabledImage(eng::Sprite::create("mvitem0.png"));
        slot->id = h.id;
        slot->setEnabled(true);
        eng::RefPtr<eng::Sprite> icon = sprite(format("heroicon%d.png", h.id), 30, 30);
        slot->addChild(icon, -5, 10);
        slot->icon = icon.get();
        eng::RefPtr<eng::Node> lv = label(format("Lv.%d", h.lv), kFont, 0.8f, eng::Color3B(255, 0, 255));
        lv->setPosition(50 - lv->contentSize().width * 0.8f / 2, 20);
        slot->addChild(lv, 15);
        if (rises[m].second) slot->addChild(sprite("mvlencap.png", 45, 45), 0, 15);
        heroSlots_.push_back(slot);
        items.push_back(slot);
    }
    eng::RefPtr<eng::Menu> row = eng::Menu::create(items);
    row->setPosition(0, 0);
    addChild(row, 600, kHeroMenuTag);
}

// The drop row is not in the list, so its descriptions can still be opened while the buttons are
// off. A menu that was not built is skipped.
void OpenOver::setEnable(bool on) {
    for (int tag : {kButtonMenuTag, kHeroMenuTag})
        if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(tag))) menu->setEnabled(on);
}

// The button menu's enabled state doubles as the mark that the popup has been closed: it is turned
// off before the report, so a second tap returns early. Without a menu, when nothing was settled,
// the call still reports.
void OpenOver::menuCloseCallback() {
    auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kButtonMenuTag));
    if (menu && !menu->isEnabled()) return;
    setEnable(false);
    report(BattleAction::kLeave, 0);
}

// Passes 1 for a win or 2 for a loss, along with the one number that suits the mode: target, atklv
// or arena score. A mode not listed shares nothing.
void OpenOver::menuFBCallback() {
    const PlayerClass& p = *player_;
    int value = 0;
    switch (p.battleMode) {
        case BattleMode::kCampaign:
        case BattleMode::kBoss: value = p.battleTarget; break;
        case BattleMode::kDuel: value = p.character->atklv; break;
        case BattleMode::kArenaAttack: value = arenaScore_; break;
        default: return;
    }
    platformOf(delegate_).openDialogShare(p.win ? 1 : 2, p.battleMode, value, p.languge);
}

void OpenOver::menuItemCallback(eng::MenuItem* item) {
    auto* slot = dynamic_cast<ControlObject*>(item);
    if (!slot || !delegate_) return;
    // Searches the catalog by the id buildDropRow stored in the slot; an id that is not found
    // shows no message.
    if (const ItemObjectOpen* entry = player_->itemCatalog.find(slot->id)) delegate_->openMessage(entry->des.c_str());
}
