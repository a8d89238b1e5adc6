/*
 * Draws and drives the arena league: a ranked list of entrants, the selected entrant's heroes
 * facing those of its opponent, a row of rewards and the buttons. setPlayer builds the scene once
 * and ends with iniView, which opens the league and fills the rows; from then on a one-second tick
 * lets BoardLeague decide fights, and the scene sorts, relabels and switches buttons by the
 * result. Row taps and popup reports come back through actionDelegate. Leaving for a battle or the
 * city sets leaving_, stops the timer and removes the scene as the last step.
 */
#include "modes/board.h"

#include <algorithm>
#include <cstdio>

#include "base/Log.h"
#include "modes/BoardViewGo.h"
#include "scene/FadeTo.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Spawn.h"
#include "shell/codes/BattleMode.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStep.h"
#include "widgets/BackKey.h"
#include "widgets/Countdown.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kButtonFont = "font_inapp_button.fnt";
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
constexpr int kTitleText = 242, kViewText = 24, kRoundText = 248, kRewardText = 240, kAttackText = 2;
constexpr int kRewardCaptionText = 47, kRowButtonText = 243, kScoreText = 171, kGuideText = 250;
constexpr int kOwnToFightText = 247, kDoneText = 246, kSeasonOverText = 244, kCountdownText = 245;

const eng::Color3B kWhite(255, 255, 255), kMagenta(255, 0, 255), kGreen(0, 255, 0), kRed(255, 0, 0);
// The inside width of a "btsmall.png" button.
constexpr float kCaptionRoom = 106;

const eng::Color3B kOrange(255, 162, 0), kTeal(0, 162, 162);

eng::RefPtr<eng::Label> label(const std::string& text, const char* font, float scale) {
    eng::RefPtr<eng::Label> l = eng::Label::create(text, font);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setScale(scale);
    return l;
}

// A caption wider than its button is made smaller until it fits.
void fitCaption(eng::Node* caption) {
    if (!caption) return;
    const float width = caption->contentSize().width * caption->scaleX();
    // A text 200 wide at scale 0.8 measures 160, so its scale becomes 0.8 * 106 / 160 = 0.53.
    if (width > kCaptionRoom) caption->setScale(caption->scaleX() * kCaptionRoom / width);
}

// How a row's state label reads: its text and colour.
struct StateLook {
    int text;
    eng::Color3B colour;
};
StateLook lookOf(BoardLeague::RowState state) {
    switch (state) {
        case BoardLeague::RowState::OwnToFight: return {kOwnToFightText, kGreen};
        case BoardLeague::RowState::OwnDone: return {kDoneText, kRed};
        case BoardLeague::RowState::Done: return {kDoneText, kOrange};
        case BoardLeague::RowState::SeasonOver: return {kSeasonOverText, kRed};
        // Countdown leaves the switch for the return below, which also covers a value outside the
        // enum. Having no default lets a compiler warn when a new state is added without a look.
        case BoardLeague::RowState::Countdown: break;
    }
    return {kCountdownText, kTeal};
}

// The cast gives null both for a missing child and for a node that is not a label, so callers can
// pass the result of getChildByTag unchecked.
void setText(eng::Node* node, const std::string& text, eng::Color3B colour) {
    auto* l = dynamic_cast<eng::Label*>(node);
    if (!l) return;
    l->setString(text);
    l->setColor(colour);
}

}  // namespace

eng::RefPtr<board> board::create(const GameServices& services) { return eng::makeRef<board>(services); }

bool board::init(const GameServices& services) {
    if (!GameLayer::init()) return false;
    // Only the address is kept, so the services must outlive the scene: now() reads the clock
    // through it on each tick.
    services_ = &services;
    selected_ = 0;
    addChild(getSprite(kBackgroundTag, "mapbg0.png", 400, 240), 0, kBackgroundTag);
    // The league has no back behaviour of its own; its popups close by the key.
    setKeyboardEnabled(true);
    return true;
}

board::~board() {
    // The timer and the key handler are stopped first, so that neither can call into the scene
    // while its cells and rows are being dropped.
    unscheduleAll();
    setKeyboardEnabled(false);
    heroCells_.clear();
    rewardCells_.clear();
    rowById_.clear();
    removeAllChildren(true);
}

int64_t board::now() const { return services_ ? services_->clock.now() : 0; }

const std::vector<eng::RefPtr<AppObject>>& board::rows() const {
    // The shared empty list lets this return a reference even before the list widget has been
    // built.
    static const std::vector<eng::RefPtr<AppObject>> none;
    return list_ ? list_->rows : none;
}

AppObject* board::rowOf(int id) const {
    auto it = rowById_.find(id);
    return it == rowById_.end() ? nullptr : it->second.get();
}

std::string board::entrantName(const BoardObjectOpen& e) const {
    // The player's entry is recognised by its address, not by its id, and takes the character's
    // name instead of one from the rival list.
    if (&e == league_->own()) return player_->character ? player_->character->name : std::string();
    const int n = e.idname1;
    // idname1 counts from 1: 3 reads rivalNames[2]. Zero, a negative number or one past the end is
    // logged and gives an empty name.
    if (n >= 1 && static_cast<size_t>(n) <= player_->rivalNames.size()) return player_->rivalNames[n - 1];
    ENG_LOGW("arena: entrant %d names rival %d, which the list does not hold", e.id, n);
    return std::string();
}

eng::RefPtr<eng::MenuItem> board::textButton(int textId, float x, float y, bool enabled, eng::MenuItem::Callback cb) {
    eng::RefPtr<eng::MenuItem> b =
        WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", getText(textId), x, y, std::move(cb), 0.8f, 20);
    b->setEnabled(enabled);
    // The fitting comes after the button is made because it measures the caption at the scale the
    // button gave it.
    fitCaption(b->getChildByTag(WidgetStyle::kCaptionTag));
    return b;
}

eng::RefPtr<ControlObject> board::cell(float x, float y, eng::MenuItem::Callback cb) {
    eng::RefPtr<ControlObject> c = ControlObject::create();
    c->setPro(0, "mvitem0.png", "mvitem0.png", nullptr, std::move(cb), x, y);
    c->setContentSize({60, 60});
    c->setAnchorPoint({0.5f, 0.5f});
    c->setScale(0.8f);
    return c;
}

void board::setPlayer(PlayerClass* player) {
    // built_ is set only once a character and the services are there, so a call that failed for
    // lack of them can be repeated. updateSecond tests the same flag.
    if (built_) {
        ENG_LOGW("arena: the scene is already built");
        return;
    }
    player_ = player;
    if (!player_ || !player_->character || !services_) {
        ENG_LOGE("arena: no character is open; the arena shows nothing");
        return;
    }
    built_ = true;
    league_ = std::make_unique<BoardLeague>(*player_, services_->random);

    eng::RefPtr<eng::Sprite> plate = getSprite(kTitleTag, "mvtitle.png", 100, 450);
    eng::RefPtr<eng::Label> title = label(getText(kTitleText), kButtonFont, 0.8f);
    title->setPosition(100, 30);
    plate->addChild(title, 1);
    addChild(plate, 5, kTitleTag);

    // The view, reward and attack buttons start disabled. showSide turns on the first for entrants
    // other than the player's, and updateSecond turns on the other two when the league's state
    // allows it.
    eng::RefPtr<eng::MenuItem> view = textButton(kViewText, 540, 185, false, [this](eng::MenuItem* s) {
        menuViewCallback(s);
    });
    eng::RefPtr<eng::MenuItem> rounds = textButton(kRoundText, 650, 185, true, [this](eng::MenuItem* s) {
        menuBoardCallback(s);
    });
    eng::RefPtr<eng::MenuItem> reward = textButton(kRewardText, 580, 40, false, [this](eng::MenuItem* s) {
        menuGiftCallback(s);
    });
    eng::RefPtr<eng::MenuItem> attack = textButton(kAttackText, 710, 40, false, [this](eng::MenuItem* s) {
        menuAtkCallback(s);
    });
    eng::RefPtr<eng::MenuItem> guide =
        eng::MenuItem::createWithFrames("btguide.png", "", "", [this](eng::MenuItem* s) { menuGuideCallback(s); });
    guide->setPosition(460, 40);
    eng::RefPtr<eng::MenuItem> close =
        eng::MenuItem::createWithFrames("close.png", "", "", [this](eng::MenuItem* s) { menuCloseCallback(s); });
    close->setPosition(754, 454);
    // These are plain pointers for switching the buttons later; the menu created below holds the
    // items.
    view_ = view.get();
    rounds_ = rounds.get();
    reward_ = reward.get();
    attack_ = attack.get();
    guide_ = guide.get();
    close_ = close.get();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({view, rounds, reward, attack, guide, close});
    menu->setPosition(0, 0);
    addChild(menu, 5, kButtonMenuTag);
    buttons_ = menu.get();

    eng::RefPtr<ListApp> list = ListApp::create();
    // The scene is the list's and the rows' delegate, so row taps arrive in actionDelegate and not
    // at the scene's own delegate.
    list->setDelegate(this);
    list->setTable({.width = 380, .height = 390, .cellWidth = 380, .cellHeight = 115, .tag = kListTag});
    addChild(list, 10, kListTag);
    list_ = list.get();

    addChild(WidgetStyle::leftLabel(getText(kRewardCaptionText), 430, 150), 100);
    for (int i = 0; i < 5; ++i) {
        eng::RefPtr<ControlObject> c = cell(450.0f + 55.0f * static_cast<float>(i), 100,
                                            [this](eng::MenuItem* s) { menuItemCallback(s); });
        c->setNormal("mvitem1.png");
        c->setEnabled(true);
        // menuItemCallback finds the item's description by this id.
        c->id = kRewardItems[i];
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("itemicon" + std::to_string(kRewardItems[i]) + "_1.png");
        icon->setPosition(30, 30);
        c->addChild(icon, -5);
        c->icon = icon.get();
        rewardCells_.push_back(c);
    }
    std::vector<eng::RefPtr<eng::MenuItem>> rewardItems(rewardCells_.begin(), rewardCells_.end());
    eng::RefPtr<eng::Menu> rewardMenu = eng::Menu::create(rewardItems);
    rewardMenu->setPosition(0, 0);
    addChild(rewardMenu, 100, kRewardMenuTag);
    rewardMenu_ = rewardMenu.get();

    eng::RefPtr<WidgetLabel> round = WidgetStyle::leftLabel("", 430, 440);
    addChild(round, 100, kRoundTag);
    roundLabel_ = round.get();

    // The hero cells and side labels must exist before iniView, because it selects the player's
    // entrant and draws both sides at once. The tick is scheduled last, when everything it touches
    // has been built.
    iniHeroView();
    iniView();
    schedule("updateSecond", 1.0, [this](float dt) { updateSecond(dt); });
}

void board::iniHeroView() {
    eng::RefPtr<eng::Sprite> vs = getSprite(kVersusTag, "mvvs.png", 590, 300);
    addChild(vs, 100, kVersusTag);
    versus_ = vs.get();
    struct Side {
        float badgeX, plateX;
        int levelTag, nameTag;
    };
    // Both sides are built alike and differ in x and in the tags by which showSide finds their
    // labels again.
    for (const Side& s : {Side{420, 500, kLevelTag, kNameTag}, Side{640, 720, kOpponentLevelTag, kOpponentNameTag}}) {
        // The badge sits over the left end of the name plate.
        addChild(getSprite(0, "npctitle.png", s.plateX, 390), 100);
        eng::RefPtr<eng::Sprite> badge = getSprite(0, "mvitemvong1.png", s.badgeX, 390);
        badge->setScale(0.6f);
        addChild(badge, 100);
        eng::RefPtr<eng::Label> level = label("", kWhiteFont, 0.6f);
        level->setPosition(s.badgeX, 390);
        addChild(level, 100, s.levelTag);
        eng::RefPtr<eng::Label> name = label("", kButtonFont, 0.8f);
        name->setPosition(s.plateX, 395);
        addChild(name, 100, s.nameTag);
    }
    // Cells 0 to 4 belong to the left side and 5 to 9 to the right, filled downwards with three to
    // a column. Cell 4 has k = 4, so x = 450 + 55 = 505 and y = 344 - 55 = 289; cell 8 has k = 3
    // and starts the second column at x = 735, y = 345.
    for (int i = 0; i < 10; ++i) {
        const int k = i < 5 ? i : i - 5;
        const float x = (i < 5 ? 450.0f : 680.0f) + 55.0f * static_cast<float>(k / 3);
        const float y = (i < 5 ? 344.0f : 345.0f) - 55.0f * static_cast<float>(k % 3);
        eng::RefPtr<ControlObject> c = cell(x, y, [this](eng::MenuItem* s) { menuHeroCallback(s); });
        c->setDisabledImage(eng::Sprite::create("mvitem0.png"));
        c->setEnabled(false);
        // kind keeps the cell's index, by which updateHeroSingle finds the matching label in
        // heroLevels_. The two vectors must therefore be filled in the same order.
        c->kind = i;
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("mvitemlock.png");
        icon->setPosition(30, 30);
        c->addChild(icon, -5);
        c->icon = icon.get();
        eng::RefPtr<eng::Label> level = label("", kWhiteFont, 0.5f);
        // Anchored at its right edge, the number ends at x 55 however many digits it has.
        level->setAnchorPoint({1, 0.5f});
        level->setPosition(55, 15);
        c->addChild(level, 100);
        heroLevels_.push_back(level.get());
        heroCells_.push_back(c);
    }
    std::vector<eng::RefPtr<eng::MenuItem>> items(heroCells_.begin(), heroCells_.end());
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 100, kHeroMenuTag);
    heroMenu_ = menu.get();
}

// Runs when the scene is built and again after the reward has been taken, so it empties the list
// and the id map before filling them.
void board::iniView() {
    league_->open(now());
    if (list_) list_->clearRows();
    rowById_.clear();
    int position = 0;
    // An entrant gets a row only if the league resolves its id to this very object. Of two entries
    // that share an id at most one is shown, which keeps rowById_ to one row per id.
    for (const auto& e : player_->entrants)
        if (league_->entrant(e->id) == e.get()) addShopItem(++position, *e);
    // Cleared first because updateHero returns early when the id is already selected; without
    // this, a rebuild with the player still selected would leave the old heroes on screen.
    selected_ = 0;
    if (const BoardObjectOpen* mine = league_->own()) updateHero(mine->id);
    // The rows were added in the model's order; this puts them in rank order and writes the final
    // positions and scores. relabelRows then fills the state labels.
    sortListRank();
    showRound();
    relabelRows(now());
}

void board::addShopItem(int position, const BoardObjectOpen& e) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlist.png", 0, 0);
    row->id = e.id;
    // The total has 64 bits and value2 takes an int, so a total of 3000000000 is stored as
    // 2147483647 instead of wrapping. The score label prints the full total.
    row->value2 = static_cast<int>(std::clamp<int64_t>(BoardLeague::totalScore(e), INT32_MIN, INT32_MAX));
    const bool mine = &e == league_->own();

    eng::RefPtr<eng::Label> pos = label(std::to_string(position), kWhiteFont, 1);
    pos->setPosition(35, 55);
    row->addChild(pos, 100, kRowPositionTag);
    eng::RefPtr<WidgetLabel> name =
        WidgetStyle::leftLabel(entrantName(e) + " (Lv." + std::to_string(e.idlv1) + ")", 80, 86);
    name->setColor(mine ? kMagenta : kWhite);
    row->addChild(name, 100, kRowNameTag);
    // The score and state labels start empty; sortListRank and relabelRows find them by tag and
    // fill them.
    row->addChild(WidgetStyle::leftLabel("", 80, 56), 100, kRowScoreTag);
    row->addChild(WidgetStyle::leftLabel("", 80, 26), 100, kRowStateTag);

    row->setDelegate(this, kSelectCode);
    row->addButton("btsmall.png", "btsmall_dis.png", kRowButtonText, 320, 25, true);
    row->setButtonScale(0.8f);
    row->buttonEnabled = true;
    list_->rows.push_back(row);
    // The list and the map hold the same row object, so a row can still be found by id after the
    // list has been reordered.
    rowById_[e.id] = row;
}

// The league sorts its ids and the existing row objects are put in that order, so no row is
// rebuilt and the buttons and names stay as they are. Positions and scores are written afresh for
// the new order.
void board::sortListRank() {
    if (!list_) return;
    league_->sortRows();
    std::vector<eng::RefPtr<AppObject>> ordered;
    for (int id : league_->rows())
        if (AppObject* row = rowOf(id)) ordered.emplace_back(row);
    list_->rows = ordered;
    for (size_t i = 0; i < ordered.size(); ++i) {
        AppObject* row = ordered[i].get();
        if (auto* pos = dynamic_cast<eng::Label*>(row->getChildByTag(kRowPositionTag)))
            pos->setString(std::to_string(i + 1));
        const BoardObjectOpen* e = league_->entrant(row->id);
        const int64_t total = e ? BoardLeague::totalScore(*e) : 0;
        row->value2 = static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
        setText(row->getChildByTag(kRowScoreTag), std::string(getText(kScoreText)) + " " + std::to_string(total),
                    kWhite);
    }
    list_->setPro(false);
}

// The time comes from the caller, so in a tick the labels show the states for the same moment at
// which the league decided its fights.
void board::relabelRows(int64_t t) {
    for (const auto& row : rows()) {
        const BoardObjectOpen* e = league_->entrant(row->id);
        if (!e) continue;
        const BoardLeague::RowView v = league_->rowState(*e, t);
        const StateLook look = lookOf(v.state);
        std::string text = getText(look.text);
        if (v.state == BoardLeague::RowState::Countdown) text += ": " + Countdown::minutes(v.secondsLeft);
        setText(row->getChildByTag(kRowStateTag), text, look.colour);
    }
}

void board::showRound() {
    if (!roundLabel_) return;
    roundLabel_->setString(std::string(getText(kRoundText)) + " " + std::to_string(league_->round()) + "/23");
}

void board::updateSecond(float) {
    // Once the scene is leaving, a tick must not alter the league or the widgets any more.
    if (!built_ || leaving_) return;
    const int64_t t = now();
    const BoardLeague::PassResult p = league_->updateSecond(t);
    // Reordering touches the whole list, so it is done only when this pass decided a fight. The
    // state labels are refreshed on each tick, because countdowns keep moving.
    if (p.decided > 0) sortListRank();
    // The selected id stays the same when the round changes, so updateHero would return early;
    // showSide is called directly to load the new opponent.
    if (p.roundAdvanced) {
        showRound();
        // The selected entrant meets someone else now.
        showSide(league_->entrant(selected_), true);
    }
    relabelRows(t);
    // The attack button follows the league both ways, while the reward button is only ever turned
    // on here. menuGiftCallback turns it off, and a later tick restores it if the season is still
    // over.
    if (attack_) attack_->setEnabled(p.playerPending);
    if (reward_ && p.seasonOver) reward_->setEnabled(true);
}

void board::updateHero(int id) {
    // Tapping the selected row again neither restarts the animation nor redraws the sides.
    if (id == selected_) return;
    const BoardObjectOpen* e = league_->entrant(id);
    if (!e) {
        ENG_LOGW("arena: entrant %d is not in the league; nothing selected", id);
        return;
    }
    selected_ = id;
    if (versus_) {
        // A running animation may have stopped halfway, so opacity and scale are reset before the
        // new one starts. Both sequences last 0.3 + 0.1 seconds and end at 255 and 1.0, the values
        // set here.
        versus_->stopAllActions();
        versus_->setOpacity(255);
        versus_->setScale(1);
        versus_->runAction(eng::Spawn::create({
            eng::Sequence::create({eng::FadeTo::create(0.3, 50), eng::FadeTo::create(0.1, 255)}),
            eng::Sequence::create({eng::ScaleTo::create(0.3, 1.5f), eng::ScaleTo::create(0.1, 1.0f)}),
        }));
    }
    showSide(e, true);
}

// Called for the left side, it draws the entrant and then calls itself for the opponent on the
// right. That second call returns at the test of left, so the recursion goes no deeper.
void board::showSide(const BoardObjectOpen* e, bool left) {
    if (!e) return;
    const bool mine = e == league_->own();
    if (auto* name = dynamic_cast<eng::Label*>(getChildByTag(left ? kNameTag : kOpponentNameTag))) {
        name->setString(entrantName(*e));
        name->setColor(mine ? kMagenta : kWhite);
    }
    if (auto* level = dynamic_cast<eng::Label*>(getChildByTag(left ? kLevelTag : kOpponentLevelTag)))
        level->setString(std::to_string(e->idlv1));
    for (int s = 1; s <= 5; ++s) {
        // Hero places count from 1 and cells from 0: place 2 is cell 1 on the left and cell 5 + 2
        // - 1 = 6 on the right.
        const size_t i = static_cast<size_t>((left ? 0 : 5) + s - 1);
        if (i < heroCells_.size()) updateHeroSingle(heroCells_[i].get(), *e->heroId(s), *e->heroLv(s));
    }
    if (!left) return;
    // Viewing is for the fights of others; the player's own fight is started by the attack button.
    if (view_) view_->setEnabled(!mine);
    const BoardObjectOpen* opponent = league_->opponentOf(*e);
    if (opponent) {
        showSide(opponent, false);
    } else {
        // Hero id 0 puts the right-hand cells back to the lock picture.
        for (size_t i = 5; i < heroCells_.size(); ++i) updateHeroSingle(heroCells_[i].get(), 0, 0);
    }
}

void board::updateHeroSingle(ControlObject* c, int heroId, int level) {
    const size_t i = static_cast<size_t>(c->kind);
    eng::Label* lv = i < heroLevels_.size() ? heroLevels_[i] : nullptr;
    // An empty place (id 0) and a hero that the catalog does not hold both end in the else branch,
    // which resets the id, the pictures, the level and the enabled state, so nothing of the hero
    // shown before remains.
    const HeroObjectOpen* entry = heroId > 0 ? player_->heroCatalog.find(heroId) : nullptr;
    if (entry) {
        c->id = heroId;
        c->setNormal("mvitem" + std::to_string(std::clamp(entry->star, 0, 6)) + ".png");
        c->setIcon("heroicon" + std::to_string(heroId) + ".png");
        if (lv) lv->setString(std::to_string(level));
        c->setEnabled(true);
    } else {
        c->id = 0;
        c->setNormal("mvitem0.png");
        c->setIcon("mvitemlock.png");
        if (lv) lv->setString("");
        c->setEnabled(false);
    }
}

void board::onKeyReleased(eng::Key k) {
    if (k == eng::Key::Back) BackKey::closeFront(this);
}

// Works on whole menus, so it needs no record of which single buttons the tick or showSide has
// enabled.
void board::setEnable(bool on) {
    if (buttons_) buttons_->setEnabled(on);
    if (heroMenu_) heroMenu_->setEnabled(on);
    if (rewardMenu_) rewardMenu_->setEnabled(on);
    // The rows' buttons too, so nothing changes the selection under a popup;
    // the list itself keeps scrolling.
    for (const auto& row : rows()) row->setEnable(on);
}

void board::startBattle(int mode, int target) {
    // leaving_ stops a second tap from starting another battle or from mixing a battle with the
    // way back to the city.
    if (leaving_ || !delegate_) return;
    // The league's round can stand outside 1 to kRounds, where there is no pairing to play; the
    // scene then stays open and usable, since leaving_ is not yet set.
    const int r = league_->round();
    if (r < 1 || r > BoardLeague::kRounds) {
        ENG_LOGW("arena: round %d has no fights; no battle", r);
        return;
    }
    leaving_ = true;
    setEnable(false);
    unscheduleAll();
    // The battle's mode and target are handed over in the player model, so they have to be written
    // before the transition is added.
    player_->battleMode = mode;
    player_->battleTarget = target;
    // The pointer is copied to a local so that the last call does not depend on a member of the
    // scene it removes. The next model is added before this one goes.
    GameplayDelegate* root = delegate_;
    root->addModel(ModelNumber::kBattleTransition, ModelNumber::kWayIn);
    // This scene goes now; nothing of it may be touched after the call.
    root->removeModel(kModel, false, true);
}

void board::menuAtkCallback(eng::MenuItem*) {
    const BoardObjectOpen* mine = league_->own();
    // The button's state is refreshed only once a second, so the tap is checked against the league
    // again: the player needs an entry with isatk set and an opponent.
    if (!mine || !mine->isatk || !league_->opponentOf(*mine)) {
        ENG_LOGW("arena: the player has no fight to attack");
        return;
    }
    startBattle(BattleMode::kArenaAttack, mine->id);
}

void board::menuViewCallback(eng::MenuItem*) {
    const BoardObjectOpen* e = league_->entrant(selected_);
    // The same check for a replay: the selected entrant must exist, must not be the player's and
    // must have an opponent.
    if (!e || e == league_->own() || !league_->opponentOf(*e)) return;
    startBattle(BattleMode::kArenaReplay, e->id);
}

void board::menuBoardCallback(eng::MenuItem*) {
    // An open rounds popup is recognised by its tag, so a second one is not stacked on it.
    if (leaving_ || getChildByTag(kRoundsPopupTag)) return;
    // The scene's buttons stay off while the popup is up; actionDelegate turns them on again when
    // the popup reports 0.
    setEnable(false);
    eng::RefPtr<BoardViewGo> popup = BoardViewGo::create();
    popup->setDelegate(this);
    popup->setPlayer(player_);
    popup->openWorld(selected_);
    addChild(popup, kRoundsPopupZ, kRoundsPopupTag);
}

void board::menuGiftCallback(eng::MenuItem*) {
    if (leaving_) return;
    // Turned off before anything is drawn, so that a second tap does not start another draw.
    if (reward_) reward_->setEnabled(false);
    if (league_->round() != BoardLeague::kRounds) {
        ENG_LOGW("arena: the season is not over; no reward");
        return;
    }
    const std::vector<int> drawn = league_->drawReward();
    // With nothing drawn the season is left as it is and nothing is saved.
    if (drawn.empty()) return;
    // The found entries are gathered first because newItem is given both the place and the total.
    // If five are drawn and one is not in the catalog, the calls count 1 of 4 to 4 of 4.
    std::vector<ItemObjectOpen*> entries;
    for (int id : drawn) {
        if (ItemObjectOpen* entry = player_->itemCatalog.find(id))
            entries.push_back(entry);
        else
            ENG_LOGW("arena: reward item %d is not in the item catalog; it is left out", id);
    }
    // The reward items and the new season reach the disk together: a kill
    // between them can neither lose the reward nor give it twice.
    SaveStep step(delegate_);
    const int total = static_cast<int>(entries.size());
    for (int k = 0; k < total; ++k) newItem(entries[static_cast<size_t>(k)], 1, 1, k + 1, total);
    // Has to be cleared before iniView, which opens the league again and builds the rows from the
    // result.
    player_->character->boardid = 0;
    iniView();
    // The saves come after iniView so that they hold the reopened league, and they fall inside the
    // step begun above together with the items.
    saveLeague();
    if (delegate_) delegate_->saveItemOpen();
}

void board::menuGuideCallback(eng::MenuItem*) {
    // The rank is asked for at the tap, so the toast shows the current place.
    const std::string text = std::string(getText(kGuideText)) + " " + std::to_string(league_->ownRank());
    openMessage(text.c_str());
}

void board::menuCloseCallback(eng::MenuItem*) {
    if (leaving_ || !delegate_) return;
    leaving_ = true;
    setEnable(false);
    unscheduleAll();
    // Saved while the scene still owns the league; after removeModel there may be nothing left to
    // save from.
    saveLeague();
    GameplayDelegate* root = delegate_;
    root->addModel(ModelNumber::kCity, 0);
    root->removeModel(kModel, false, true);
}

void board::saveLeague() {
    if (!delegate_) return;
    // The round counter lives in the data file, the league in the board
    // file: written together, a restart never pairs one season's round with
    // another season's entrants.
    SaveStep step(delegate_);
    delegate_->saveBoardOpen();
    delegate_->saveData();
}

void board::menuHeroCallback(eng::MenuItem* sender) {
    auto* c = dynamic_cast<ControlObject*>(sender);
    if (!c) return;
    // The cell's id was set by updateHeroSingle, so the toast names the hero shown there now.
    if (const HeroObjectOpen* entry = player_->heroCatalog.find(c->id)) openMessage(entry->name.c_str());
}

void board::menuItemCallback(eng::MenuItem* sender) {
    auto* c = dynamic_cast<ControlObject*>(sender);
    if (!c) return;
    if (const ItemObjectOpen* entry = player_->itemCatalog.find(c->id)) openMessage(entry->des.c_str());
}

// A row's button reports its entrant id under kSelectCode, and the rounds popup reports under its
// own tag. Other codes are ignored.
void board::actionDelegate(int code, int value) {
    if (code == kSelectCode) {
        updateHero(value);
    } else if (code == kRoundsPopupTag) {
        removeChildByTag(kRoundsPopupTag, true);
        // Only a report of 0 turns the scene's buttons on again; after another value the popup is
        // gone but they stay off.
        if (value == 0) setEnable(true);
    }
}
