/*
 * Runs one draw result from the making of its heroes to the player's exit. setPlayer builds the
 * mask and buttons first; receiveOpenHero or openHeroByABC then gets the made heroes from HeroDraw
 * and turns them into cards through setHeroOpenBegin, setHeroOpen and setHeroOpenEnd. Each card
 * carries its hero's instance id, which setHeroView looks up in the player's list when the card
 * opens. The flag on each card is the shared record of progress: once all are set, allOpened swaps
 * the open-all button for continue and close.
 */
#include "heroes/OpenHeroReceive.h"

#include <algorithm>

#include "base/Log.h"
#include "heroes/HeroDraw.h"
#include "scene/CallFunc.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStep.h"
#include "widgets/WidgetStyle.h"

namespace {

// The closed jar a card shows: the jar the draw was paid from.
constexpr const char* kDiamondJar = "mvruouct.png";
constexpr const char* kGoldJar = "mvruouctvang.png";
constexpr const char* kOpenJar = "mvruouct_open.png";
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
constexpr float kCentreX = 55;  // the card's middle, where its portrait sits

// Grows a card from nothing past its size and back over `duration` + 0.1 s.
void popIn(eng::Node* card, float duration) {
    // A card that is still growing from an earlier pop would otherwise have two scale sequences
    // running on it at once.
    card->stopAllActions();
    card->setScale(0);
    card->runAction(eng::Sequence::create({eng::ScaleTo::create(duration, PopupFrame::kOvershoot),
                                           eng::ScaleTo::create(PopupFrame::kShortStep, 1.0f)}));
}

}  // namespace

eng::RefPtr<OpenHeroReceive> OpenHeroReceive::create() { return eng::makeRef<OpenHeroReceive>(); }

bool OpenHeroReceive::init() { return eng::Sprite::init(); }

OpenHeroReceive::~OpenHeroReceive() { unscheduleAll(); }

const char* OpenHeroReceive::text(int id) const { return textOf(delegate_, id); }

void OpenHeroReceive::setPlayer(PlayerClass* player) {
    // The menu pointer doubles as the built mark, so a second call cannot stack another mask and
    // menu on the first.
    if (menu_) {
        ENG_LOGW("draw result: already built");
        return;
    }
    player_ = player;
    frame_.buildMaskOnly(this);
    eng::RefPtr<eng::MenuItem> openAll = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kOpenAllText),
                                                                 330, 50, [this](eng::MenuItem* s) { menuOpenCallback(s); });
    eng::RefPtr<eng::MenuItem> more = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kContinueText),
                                                              470, 50, [this](eng::MenuItem* s) { menuContinueCallback(s); });
    eng::RefPtr<eng::MenuItem> close = WidgetStyle::closeTextButton(
        "btsmall.png", "btsmall_dis.png", text(kCloseText), 730, 50, [this](eng::MenuItem* s) { menuCloseCallback(s); });
    close->setScale(0.8f);
    // Both exits stay off until allOpened turns them on, so the player cannot leave with a card
    // still closed.
    more->setEnabled(false);
    close->setEnabled(false);
    openAll_ = openAll.get();
    continue_ = more.get();
    close_ = close.get();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({openAll, more, close});
    menu->setPosition(0, 0);
    addChild(menu, 5, kMenuTag);
    menu_ = menu.get();
    frame_.open();
}

int OpenHeroReceive::receiveOpenHero(int mode) {
    if (!player_ || !delegate_ || !services_) {
        ENG_LOGE("draw result: a draw asked before the popup was wired");
        return 0;
    }
    // A null kind leaves the title empty and the closed jar at its default.
    const HeroDraw::Kind* kind = HeroDraw::kind(mode);
    // The title rides on the game's ribbon, so the city's header behind the mask does not show through it.
    eng::RefPtr<eng::Sprite> ribbon = WidgetStyle::getSprite(0, "mvtitle.png", 400, 445);
    addChild(ribbon, 90);
    eng::RefPtr<WidgetLabel> title = WidgetLabel::create(kind ? text(kind->titleText) : "");
    title->setScale(0.8f);
    title->setPosition(400, 450);
    addChild(title, 100);
    title_ = title.get();

    // This has to come before showHeroes, because setHeroOpen reads the jar name while it builds
    // each card.
    if (kind && !kind->money) closedJar_ = kGoldJar;
    const std::vector<HeroObject*> heroes = HeroDraw::drawMode(*delegate_, *player_, services_->random, mode);
    if (heroes.empty()) return 0;
    showHeroes(heroes);
    // The heroes and the charge are one step: both are written before any card shows.
    {
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kHeroes, 0);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
    }
    return static_cast<int>(heroes.size());
}

int OpenHeroReceive::openHeroByABC(int grade, int count) {
    if (!player_ || !delegate_ || !services_) {
        ENG_LOGE("draw result: a hero card used before the popup was wired");
        return 0;
    }
    // The count is cut to the hero room before the draw. No title is added here, and the closed
    // jar keeps its current picture.
    const std::vector<HeroObject*> heroes =
        HeroDraw::drawGrade(*delegate_, *player_, services_->random, grade, std::min(count, HeroDraw::kHeroRoom));
    if (!heroes.empty()) showHeroes(heroes);
    return static_cast<int>(heroes.size());
}

void OpenHeroReceive::showHeroes(const std::vector<HeroObject*>& heroes) {
    // The order matters: the old cards go first, and the layout waits for the end because the row
    // positions depend on the final number of cards.
    setHeroOpenBegin();
    for (size_t i = 0; i < heroes.size(); ++i) setHeroOpen(static_cast<int>(i), heroes[i]);
    setHeroOpenEnd();
}

void OpenHeroReceive::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (cardMenu_) cardMenu_->setEnabled(on);
}

void OpenHeroReceive::setHeroOpenBegin() {
    // The pointer is cleared with the menu it names, since setEnable would otherwise reach a
    // removed node.
    if (cardMenu_) {
        cardMenu_->removeFromParent();
        cardMenu_ = nullptr;
    }
    cards_.clear();
}

void OpenHeroReceive::setHeroOpen(int index, HeroObject* hero) {
    // A null hero gets no card and leaves no gap, because the layout counts the cards and not the
    // index passed in.
    if (!hero) return;
    eng::RefPtr<ControlObject> card = ControlObject::create();
    card->setPro(index, closedJar_, kOpenJar, this, [this](eng::MenuItem* s) { menuHeroCallback(s); }, 0, 0);
    card->setAnchorPoint({0.5f, 0.5f});
    card->kind = index;
    card->id = hero->id;
    // The card keeps its own hero: an older hero of the same catalog id may be levelled.
    card->value = hero->idrd;
    card->flag = false;
    card->setEnabled(true);
    cards_.push_back(card);
    popIn(card.get(), static_cast<float>(PopupFrame::kLongStep));
}

void OpenHeroReceive::setHeroOpenEnd() {
    const int c = static_cast<int>(cards_.size());
    const int inRow = std::min(c, kRowCards);
    // One row sits at y 250. With more than five cards the first row drops to 165 and the second
    // lands at 340.
    const float y0 = c <= kRowCards ? 250.0f : 165.0f;
    // Centres the row on x 400 with a step of 150. Three cards start at 400 - 150 = 250 and stand
    // at 250, 400 and 550; four start at 475 - 300 = 175 and end at 625. With ten cards inRow is
    // 5, so both rows start at 100.
    const float x0 = static_cast<float>((inRow % 2 == 1 ? 400 : 475) - (inRow / 2) * 150);
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < c; ++i) {
        cards_[i]->setPosition(x0 + static_cast<float>(i % kRowCards) * kCardGap,
                               y0 + static_cast<float>(i / kRowCards) * kRowGap);
        items.push_back(cards_[i]);
    }
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 200, kCardMenuTag);
    cardMenu_ = menu.get();
}

// The result is borrowed from the player's hero list and is null once that hero has left it.
HeroObject* OpenHeroReceive::heroOf(const ControlObject& card) const {
    if (!player_) return nullptr;
    for (const auto& h : player_->heroes)
        if (h && h->idrd == card.value) return h.get();
    return nullptr;
}

void OpenHeroReceive::setHeroView(ControlObject* card, float duration) {
    if (!card || !player_) return;
    // Set before the lookups, so a card whose hero or catalog entry is gone still counts as open.
    // Otherwise allOpen could not become true by single taps, and continue and close would stay
    // off.
    card->flag = true;
    const HeroObject* hero = heroOf(*card);
    const HeroObjectOpen* entry = hero ? player_->heroCatalog.find(hero->id) : nullptr;
    if (!entry) {
        ENG_LOGW("draw result: card %d shows no hero (%d gone or without a catalog entry)", card->kind, card->value);
        return;
    }
    card->setNormal(kOpenJar);
    eng::RefPtr<eng::Sprite> portrait =
        WidgetStyle::getSprite(0, WidgetStyle::line("heroicon%d.png", entry->id), kCentreX, 100);
    card->addChild(portrait, 5);
    card->icon = portrait.get();
    eng::RefPtr<eng::Sprite> frame = WidgetStyle::getSprite(0, WidgetStyle::line("mvitem%d.png", entry->star), kCentreX, 100);
    card->addChild(frame, 10);
    card->overlay = frame.get();
    eng::RefPtr<eng::Sprite> badge = WidgetStyle::getSprite(0, WidgetStyle::line("donghanh%d.png", entry->star), 25, 130);
    badge->setScale(0.85f);
    card->addChild(badge, 15);
    eng::RefPtr<eng::Sprite> type = WidgetStyle::getSprite(0, WidgetStyle::line("herotype%d.png", entry->type), 80, 130);
    type->setScale(0.45f);
    card->addChild(type, 15);

    // The power icon and number sit side by side as one pair centred under the portrait.
    eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(0, "mvlucchientext.png", 25, 42);
    icon->setScale(0.6f);
    eng::RefPtr<WidgetLabel> power = WidgetLabel::create(std::to_string(hero->lc), kWhiteFont);
    power->setScale(0.6f);
    power->setPosition(55, 40);
    const float iconW = icon->contentSize().width, numberW = power->contentSize().width;
    const float pair = 0.6f * (numberW + iconW);
    // Both widths are scaled by 0.6 before the pair is centred. With an icon 40 wide and a number
    // 60 wide the pair is 60: the icon's centre goes to 55 - 30 + 12 = 37 and the number's to 55 +
    // 30 - 18 = 67, so they touch at 49 and span 25 to 85.
    icon->setPosition(kCentreX - pair / 2 + 0.6f * iconW / 2, 42);
    power->setPosition(kCentreX + pair / 2 - 0.6f * numberW / 2, 40);
    card->addChild(icon, 15);
    card->addChild(power, 100, kPowerTag);
    card->label = power.get();
    popIn(card, duration);
}

// True for an empty card list as well.
bool OpenHeroReceive::allOpen() const {
    return std::all_of(cards_.begin(), cards_.end(), [](const auto& c) { return c->flag; });
}

void OpenHeroReceive::allOpened() {
    openAll_->setEnabled(false);
    continue_->setEnabled(true);
    close_->setEnabled(true);
}

void OpenHeroReceive::menuHeroCallback(eng::MenuItem* sender) {
    auto* card = dynamic_cast<ControlObject*>(sender);
    if (!card) return;
    // The name comes from the catalog id kept on the card, so this works even when the owned hero
    // can no longer be found.
    if (card->flag) {
        const HeroObjectOpen* entry = player_ ? player_->heroCatalog.find(card->id) : nullptr;
        if (entry && delegate_) delegate_->openMessage(entry->name.c_str());
        return;
    }
    setHeroView(card, static_cast<float>(kOpenTime));
    if (allOpen()) allOpened();
}

void OpenHeroReceive::menuOpenCallback(eng::MenuItem*) {
    // The cards all start together and differ in how long they grow: the first takes 0.5 s and the
    // tenth 0.5 + 0.9 = 1.4 s before the settling step. The delay follows the card's place,
    // counting cards that are already open.
    for (size_t i = 0; i < cards_.size(); ++i)
        if (!cards_[i]->flag)
            setHeroView(cards_[i].get(), static_cast<float>(kOpenTime + kStagger * static_cast<double>(i)));
    // Needs no allOpen check, as the loop has just flagged every card that was still closed.
    allOpened();
}

void OpenHeroReceive::menuContinueCallback(eng::MenuItem*) {
    // The menus go off before the report, so a second tap cannot send another one. Closing does
    // the same.
    setEnable(false);
    if (delegate_) delegate_->actionDelegate(kTag, 1);
}

void OpenHeroReceive::menuCloseCallback(eng::MenuItem*) {
    setEnable(false);
    if (delegate_) delegate_->actionDelegate(kTag, PopupTag::kClosed);
}
