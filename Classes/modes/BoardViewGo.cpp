/*
 * Builds a popup once and fills its list with one row per league round of a chosen entrant. The
 * delegate must be stored before setPlayer, which reads its texts while building the panel, the
 * buttons and the list. openWorld then places each round against the character's boardid and hands
 * it to addRound, which looks up the opponent and appends the row. Until setPlayer has run, list_
 * is null, so openWorld does nothing and rows() gives an empty list.
 */
#include "modes/BoardViewGo.h"

#include "base/Log.h"
#include "modes/BoardLeague.h"
#include "scene/Label.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
const eng::Color3B kWhite(255, 255, 255), kMagenta(255, 0, 255), kGreen(0, 255, 0), kRed(255, 0, 0);
constexpr int kTitleText = 248, kButtonText = 57, kScoreText = 249, kToComeText = 247;

// Hands the label back, so a new label can be coloured inside the addChild call that adds it.
eng::RefPtr<WidgetLabel> coloured(eng::RefPtr<WidgetLabel> label, eng::Color3B colour) {
    label->setColor(colour);
    return label;
}

}  // namespace

eng::RefPtr<BoardViewGo> BoardViewGo::create() { return eng::makeRef<BoardViewGo>(); }

bool BoardViewGo::init() { return eng::Sprite::init(); }

const char* BoardViewGo::iconOf(When when) {
    switch (when) {
        case When::Past: return "btoption_lvrq2.png";
        case When::Current: return "btoption_lvrq3.png";
        case When::Later: break;
    }
    // Later rounds leave the switch and land here, so a value outside the enum would still get an
    // icon.
    return "btoption_lvrq.png";
}

const std::vector<eng::RefPtr<AppObject>>& BoardViewGo::rows() const {
    // Static, because the returned reference must stay valid after the call when no list has been
    // built.
    static const std::vector<eng::RefPtr<AppObject>> none;
    return list_ ? list_->rows : none;
}

void BoardViewGo::setPlayer(PlayerClass* player) {
    // list_ doubles as the built flag: a second call keeps the first player and adds no second set
    // of widgets.
    if (list_) {
        ENG_LOGW("rounds popup: already built");
        return;
    }
    player_ = player;
    frame_.build(this, PanelKind::Medium);
    const eng::Vec2 titleAt{100, 420};
    frame_.addTitle(textOf(delegate_, kTitleText), &titleAt, 96.5f);

    eng::RefPtr<eng::MenuItem> button =
        WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", textOf(delegate_, kButtonText),
                                212.5f, 40, [this](eng::MenuItem* s) { menuCloseCallback(s); }, 0.8f, 20);
    const eng::Vec2 closeAt{366, 392};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    button_ = button.get();
    close_ = close.get();
    menu_ = frame_.addMenu({button, close}, kMenuTag, 30);

    // The list stops below the title plate and the close button.
    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 70, .width = 380, .height = 300, .cellWidth = 380, .cellHeight = 75});
    frame_.open();
}

void BoardViewGo::openWorld(int id) {
    if (!list_ || !player_) return;
    list_->clearRows();
    // The range test runs before the lookup, so ids such as 0 or 25 never reach find. The rows are
    // already cleared by then, so an unknown id cannot leave the previous entrant's rounds on
    // show.
    const BoardObjectOpen* shown = id >= 1 && id <= BoardLeague::kEntrants ? player_->entrants.find(id) : nullptr;
    if (!shown) {
        ENG_LOGW("rounds popup: no entrant %d in the league; the list stays empty", id);
        list_->setPro(false);
        return;
    }
    // Without a character the current round counts as 0, which makes all 23 rounds later ones.
    const int current = player_->character ? player_->character->boardid : 0;
    for (int k = 1; k <= BoardLeague::kRounds; ++k) {
        // With boardid 5, rounds 1 to 4 are past, 5 is current and 6 to 23 are later.
        const When when = k < current ? When::Past : k == current ? When::Current : When::Later;
        // A set isatk means the entrant's fight of the current round is still to come; past rounds
        // count as fought whatever the flag says.
        const bool fought = when == When::Past || (when == When::Current && !shown->isatk);
        addRound(k, *shown->roundOpponent(k), *shown->roundScore(k), when, fought);
    }
    list_->setPro(false);
}

// An opponent outside the league drops its round from the list, so a row's index is not a sure
// guide to its round number.
void BoardViewGo::addRound(int round, int opponentId, int score, When when, bool fought) {
    const BoardObjectOpen* opponent =
        opponentId >= 1 && opponentId <= BoardLeague::kEntrants ? player_->entrants.find(opponentId) : nullptr;
    if (!opponent) {
        ENG_LOGW("rounds popup: round %d names entrant %d, which is not in the league", round, opponentId);
        return;
    }
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistmid.png", 0, 0);
    // The row carries the opponent's id, not that of the entrant shown, and it holds the score
    // even when the text says the fight is to come.
    row->id = opponentId;
    row->value2 = score;

    eng::RefPtr<eng::Label> number = eng::Label::create(std::to_string(round), kWhiteFont);
    number->setAnchorPoint({0.5f, 0.5f});
    number->setScale(0.5f);
    number->setPosition(35, 35);
    row->addChild(number, 100, kRoundTag);
    eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(iconOf(when));
    icon->setPosition(35, 35);
    row->addChild(icon, 15, kIconTag);

    std::string name;
    eng::Color3B colour = kWhite;
    if (opponent->idname1 == 0) {
        name = player_->character ? player_->character->name : std::string();
        colour = kMagenta;
    } else if (opponent->idname1 >= 1 && static_cast<size_t>(opponent->idname1) <= player_->rivalNames.size()) {
        // Name indexes count from 1, with 0 kept for the player: idname1 3 reads rivalNames[2]. An
        // index past the list is logged and the row stays, with an empty name.
        name = player_->rivalNames[static_cast<size_t>(opponent->idname1 - 1)];
    } else {
        ENG_LOGW("rounds popup: entrant %d names rival %d, which the list does not hold", opponentId,
                 opponent->idname1);
    }
    row->addChild(coloured(WidgetStyle::leftLabel(name, 80, 56), colour), 100, kNameTag);
    const std::string state = fought ? std::string(textOf(delegate_, kScoreText)) + " " +
                                           std::to_string(score)
                                     : std::string(textOf(delegate_, kToComeText));
    row->addChild(coloured(WidgetStyle::leftLabel(state, 80, 26), fought ? kGreen : kRed), 100, kStateTag);
    list_->rows.push_back(row);
}

void BoardViewGo::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

void BoardViewGo::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kReportCode), [this] { setEnable(false); });
}
