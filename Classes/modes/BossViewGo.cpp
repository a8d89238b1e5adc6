/*
 * Lists simulated rivals and the player by damage, and moves the rivals' scores on each time it is
 * opened. After the delegate, services and player are set, openWorld takes the seconds left in the
 * window, creates or updates the rivals in the player's bossRanking, adds a temporary row for the
 * player, sorts, builds the list and removes that row again. The rivals stay in bossRanking, so
 * the next popup continues from their scores, draw counts and waiting times. Names come from a
 * pool of unused indexes that rename draws from and refills when it runs out.
 */
#include "modes/BossViewGo.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "base/Log.h"
#include "modes/BossObject.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/GameServices.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr eng::Color3B kPlayerColour{255, 0, 255}, kRivalColour{255, 150, 0}, kScoreColour{0, 139, 178};
// A row's texts stay inside its frame.
constexpr float kTextLeft = 80, kTextRoom = 285;

}  // namespace

// Maps the seconds left to a score range: the less time is left, the higher the range. With 1200
// left the second band applies, base 135000 and span 55000; from 3500 upwards both are 0, so
// rivals score nothing at the very start of an hour's window.
void BossViewGo::band(int t, int& base, int& span) {
    struct Band {
        int below, base, span;
    };
    // The first band whose limit lies above t wins, so the limits must stay in rising order.
    static constexpr Band kBands[] = {{600, 190000, 65000}, {1500, 135000, 55000}, {2000, 90000, 45000},
                                      {2500, 55000, 35000}, {3000, 30000, 25000},  {3500, 15000, 15000}};
    for (const Band& b : kBands)
        if (t < b.below) {
            base = b.base;
            span = b.span;
            return;
        }
    base = 0;
    span = 0;
}

eng::RefPtr<BossViewGo> BossViewGo::create() { return eng::makeRef<BossViewGo>(); }

bool BossViewGo::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Medium);
    return true;
}

const std::vector<eng::RefPtr<AppObject>>& BossViewGo::rows() const {
    return ListApp::rowsOf(list_);
}

void BossViewGo::setPlayer(PlayerClass* player) {
    // The list marks the popup as built, so a second call changes nothing.
    if (list_) {
        ENG_LOGW("boss ranking: already built");
        return;
    }
    player_ = player;
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    eng::Vec2 titleAt{80, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 100);

    auto close = [this](eng::MenuItem* s) { menuCloseCallback(s); };
    eng::RefPtr<eng::MenuItem> closeText =
        WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kCloseText), 212.5f, 40, close);
    eng::RefPtr<eng::MenuItem> guide = eng::MenuItem::createWithFrames("btguide.png", "", "", [this](eng::MenuItem*) {
        if (delegate_) delegate_->openMessage(delegate_->getText(kGuideText));
    });
    guide->setPosition(320, 40);
    eng::Vec2 closeAt{366, 392};
    eng::RefPtr<eng::MenuItem> closeButton = frame_.makeCloseButton(close, &closeAt);
    closeText_ = closeText.get();
    guide_ = guide.get();
    close_ = closeButton.get();
    menu_ = frame_.addMenu({closeText, guide, closeButton}, kMenuTag);

    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 80, .width = 380, .height = 300, .cellWidth = 380, .cellHeight = 75});
}

// Holds 0-based indexes into rivalNames and starts over with all of them; without a player it
// stays empty.
void BossViewGo::addNameId() {
    namePool_.clear();
    const int n = player_ ? static_cast<int>(player_->rivalNames.size()) : 0;
    for (int i = 0; i < n; ++i) namePool_.push_back(i);
}

void BossViewGo::rename(BossObject& rival) {
    if (namePool_.empty()) addNameId();  // fewer names than rivals: names repeat
    if (namePool_.empty()) {
        // Id 0 marks the rival as unnamed, so the next openWorld tries to name it again.
        rival.id = 0;
        rival.name = textOf(delegate_, kNoNameText);
        return;
    }
    // With 4 names left, a draw of 0.6 gives 2.4 and so position 2. The index is then erased,
    // which keeps a name from being drawn twice before the pool is refilled.
    size_t p = static_cast<size_t>(services_->random.uniform() * static_cast<float>(namePool_.size()));
    if (p >= namePool_.size()) p = 0;  // a draw of exactly 1.0
    const int index = namePool_[p];
    namePool_.erase(namePool_.begin() + static_cast<std::ptrdiff_t>(p));
    rival.id = index + 1;
    rival.name = player_->rivalNames[static_cast<size_t>(index)];
}

int BossViewGo::drawScore(int secondsLeft) {
    int base = 0, span = 0;
    band(secondsLeft, base, span);
    // With 1200 seconds left and a draw of 0.5 this gives 135000 + 27500 = 162500.
    return static_cast<int>(static_cast<float>(base) + static_cast<float>(span) * services_->random.uniform());
}

// Sets the next draw 200 to 600 seconds ahead. Near the top of the range it stops at UINT32_MAX,
// since a wrapped sum would be a small number and make the rival due at once.
uint32_t BossViewGo::nextDraw(uint32_t now) {
    const uint32_t wait = 200 + static_cast<uint32_t>(400.0f * services_->random.uniform());
    return now > UINT32_MAX - wait ? UINT32_MAX : now + wait;
}

void BossViewGo::openWorld(int t) {
    // Works once per popup: opened_ blocks a second run, which would move the scores on again.
    if (opened_ || !player_ || !services_ || !list_) {
        ENG_LOGW("boss ranking: not wired or already shown");
        return;
    }
    opened_ = true;
    addNameId();
    if (player_->rivalNames.empty()) ENG_LOGW("boss ranking: the rival-name list is empty; the rivals go unnamed");
    // Clamped because nextTime is a 32-bit second count.
    const uint32_t now = static_cast<uint32_t>(std::clamp<int64_t>(services_->clock.now(), 0, UINT32_MAX));
    // A reference, so the changes to the rivals below last beyond this popup.
    auto& ranking = player_->bossRanking;
    // A stray player's row (never left behind, but never listed twice either).
    std::erase_if(ranking, [](const auto& row) { return !row || row->own; });

    if (ranking.empty()) {
        for (int k = 0; k < kRivals; ++k) {
            auto rival = std::make_shared<BossObject>();
            rename(*rival);
            rival->score = drawScore(t);
            // The first score counts as a draw, and nextDraw lies ahead, so the loop below gives a
            // new rival no second draw unless it renames it.
            rival->hits = 1;
            rival->nextTime = nextDraw(now);
            ranking.push_back(rival);
        }
    }
    for (auto& rival : ranking) {
        // A row cleared for a new window has id 0, no hits and nextTime 0, so it gets a name here
        // and a score just below.
        if (rival->id == 0) {
            rename(*rival);
        } else if (services_->random.uniform() < kRenameChance) {
            // The row now stands for another rival but keeps its score. A draw of 0.3 gives it 1
            // hit and one of 0.7 gives 2, and nextTime 0 makes it due at once.
            rename(*rival);
            rival->hits = static_cast<int>(2.0f * services_->random.uniform() + 1.0f);
            rival->nextTime = 0;
        }
        if (rival->hits < kMostHits && rival->nextTime <= now) {
            const int drawn = drawScore(t);
            // A score can only rise. A draw that is no better uses up no hit, yet the rival still
            // has to wait for its next one.
            if (rival->score < drawn) {
                rival->score = drawn;
                rival->hits += 1;
            }
            rival->nextTime = nextDraw(now);
        }
    }

    auto own = std::make_shared<BossObject>();
    own->own = true;
    if (const CharObject* c = player_->character.get()) {
        own->name = c->name;
        own->score = c->bosshp;
        own->hits = c->bosscount;
    }
    ranking.push_back(own);
    // The player's row was added last and the sort is stable, so rivals with an equal score stay
    // above the player.
    std::stable_sort(ranking.begin(), ranking.end(), [](const auto& a, const auto& b) { return a->score > b->score; });

    list_->clearRows();
    int position = 0;
    for (const auto& row : ranking) addShopItem(++position, *row);
    list_->setPro(false);
    // The player's row is taken out again so that the stored ranking holds rivals alone.
    std::erase_if(ranking, [](const auto& row) { return row->own; });
    frame_.open();
}

void BossViewGo::addShopItem(int position, const BossObject& entry) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistmid.png", 0, 0);
    row->id = entry.id;
    // Marks the player's row; id 0 would not do, as an unnamed rival has it too.
    row->value = entry.own ? 1 : 0;
    // Positions count from 1: the first three show a picture, later ones their number.
    if (position <= 3) {
        row->addChild(WidgetStyle::getSprite(kPositionTag, "mvstep" + std::to_string(position) + ".png", 35, 35), 15,
                      kPositionTag);
    } else {
        eng::RefPtr<WidgetLabel> mark = WidgetLabel::create(std::to_string(position), "fnt_font_white_33.fnt");
        mark->setPosition(35, 35);
        row->addChild(mark, 100, kPositionTag);
    }
    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabelWithin(entry.name, kTextLeft, 56, kTextRoom);
    name->setColor(entry.own ? kPlayerColour : kRivalColour);
    row->addChild(name, 100, kNameTag);
    const char* heading = textOf(delegate_, kScoreText);
    eng::RefPtr<WidgetLabel> score = WidgetStyle::leftLabelWithin(WidgetStyle::line("%s: %d", heading, entry.score), kTextLeft, 26, kTextRoom);
    score->setColor(kScoreColour);
    row->addChild(score, 100, kScoreTag);
    list_->rows.push_back(row);
}

void BossViewGo::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

void BossViewGo::menuCloseCallback(eng::MenuItem*) {
    // The closing is reported to the parent node, not to the delegate.
    frame_.close(CloseReport::toParent(parent_), [this] { setEnable(false); });
}
