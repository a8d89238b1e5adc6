/*
 * Builds the widgets once in setPlayer, then refills them from the hero's record on each
 * setHeroInfoView, which throws the list rows away and pushes them again. The level button works
 * in a loop through the hero screen: the tap turns the tab off and sends a request, and the next
 * setHeroInfoView turns it on again. setPlayer has to come first, because without the list and the
 * model a shown hero is remembered but not drawn. The hero is held as a plain pointer, so its
 * owner must keep it alive while the tab uses it.
 */
#include "heroes/HeroViewTab1.h"

#include "base/Log.h"
#include "heroes/HeroTabStyle.h"
#include "scene/Menu.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/rules/TypeGrowthTable.h"
#include "widgets/AppObject.h"
#include "widgets/WidgetStyle.h"

namespace {
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
constexpr float kCaptionLeft = 90, kCaptionY = 330;
constexpr float kRowY = 20;
}  // namespace

using S = HeroTabStyle;

eng::RefPtr<HeroViewTab1> HeroViewTab1::create() { return eng::makeRef<HeroViewTab1>(); }

bool HeroViewTab1::init() { return eng::Sprite::init(); }

void HeroViewTab1::setPlayer(PlayerClass* player) {
    // The list doubles as the "already built" mark. A second call returns before the model is
    // stored, so the first one stays in use.
    if (list_) {
        ENG_LOGW("level tab: already built");
        return;
    }
    player_ = player;
    eng::RefPtr<ListApp> list =
        S::list(delegate_, {.x = 25, .width = 380, .height = 250, .cellWidth = 380, .cellHeight = 30});
    addChild(list, S::kListZ, S::kListTag);
    list_ = list.get();

    addChild(WidgetStyle::getSprite(0, "mvitemvong0.png", 50, 315), 10, 0);
    eng::RefPtr<WidgetLabel> level = WidgetLabel::create("", kWhiteFont);
    level->setPosition(50, 315);
    level->setScale(S::kLabelScale);
    addChild(level, 20, kLevelTag);
    level_ = level.get();

    eng::RefPtr<RuneClass> gauge = RuneClass::create();
    gauge->setPro(0, "mvexpct.png", "mvexp.png", "mvexp_dis.png", 150, 14, 150, 300, 1);
    gauge->setScale(S::kLabelScale);
    // Placeholder range until setHeroInfoView sets the real need and experience.
    gauge->setMax(100);
    gauge->setValue(0);
    addChild(gauge, 500, kGaugeTag);
    gauge_ = gauge.get();

    // Until a hero is shown the caption reads "Level: 0/0".
    caption_ = S::left(this, WidgetStyle::line("%s: %d/%d", S::text(delegate_, kLevelText).c_str(), 0, 0),
                       kCaptionLeft, kCaptionY, S::kWhite, 0);
    button_ = S::addTopButton(this, S::text(delegate_, kButtonText), [this](eng::MenuItem* s) { menuUpCallback(s); });
    // The helper returns the button, so its menu is fetched by tag. setEnable switches the menu,
    // while setHeroInfoView switches the button itself, and a hero at the cap therefore keeps a
    // dead button when the menu comes on.
    menu_ = dynamic_cast<eng::Menu*>(getChildByTag(S::kMenuTag));
}

void HeroViewTab1::addRow(int id, const std::string& name, const std::string& value, eng::Color3B colour) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->id = id;
    S::left(row.get(), name, 40, kRowY, colour, 10);
    S::right(row.get(), value, 345, kRowY, colour, 10);
    list_->rows.push_back(row);
}

void HeroViewTab1::addHeading(int textId) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    S::left(row.get(), S::text(delegate_, textId), 20, kRowY, S::kHeading, 10);
    list_->rows.push_back(row);
}

// The separator sprite is a child of the row, and extra points to that same sprite.
void HeroViewTab1::addLine() {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    eng::RefPtr<eng::Sprite> line = WidgetStyle::getSprite(5, "mvline.png", 190, 15);
    row->addChild(line, 100, 5);
    row->extra = line.get();
    list_->rows.push_back(row);
}

void HeroViewTab1::setHeroInfoView(HeroObject* hero) {
    hero_ = hero;
    if (!hero || !list_ || !player_) return;
    const HeroObjectOpen* entry = player_->heroCatalog.find(hero->id);
    if (!entry) {
        ENG_LOGW("level tab: hero %d has no catalog entry %d", hero->idrd, hero->id);
        return;
    }
    // With no character the cap is 0, which leaves the level button off for a hero of level 0 or
    // more.
    const int cap = player_->character ? player_->character->lv : 0;
    level_->setString(WidgetStyle::line("%d", hero->lv));
    caption_->setString(WidgetStyle::line("%s %d/%d", S::text(delegate_, kLevelText).c_str(), hero->lv, cap));
    const int need = delegate_ ? delegate_->getExp(hero->lv) : 0;
    gauge_->setMax(need);
    gauge_->setValue(hero->exp);
    // Level 12 under a character of level 15 can still rise; at 15 of 15 the button goes off.
    button_->setEnabled(hero->lv < cap);

    // The old rows must go first, or each refresh would append another set. The three blocks give
    // 7 + 10 + 7 = 24 rows, separators and headings included.
    list_->clearRows();
    addHeading(kGrowthText);
    const TypeGrowthTable::Row& growth = TypeGrowthTable::row(entry->type);
    for (int k = 0; k < 5; ++k)
        addRow(k, S::text(delegate_, kFirstStatText + k), WidgetStyle::line("+%d", growth[k]), S::kWhite);
    addLine();
    addHeading(kStatsText);
    // The names run on from the same first text id as the growth rows, so entry k of this array
    // must stay in step with text kFirstStatText + k.
    const int stats[8] = {hero->upc1, hero->upc2, hero->upc3, hero->upc4, hero->upc5, hero->upc6, hero->upc7, hero->upc8};
    for (int k = 0; k < 8; ++k)
        addRow(k, S::text(delegate_, kFirstStatText + k), WidgetStyle::line("%d", stats[k]), S::kWhite);
    addLine();
    addHeading(kBonusText);
    const int bonus[6] = {hero->upc9, hero->upc10, hero->upc11, hero->upc12, hero->upc13, hero->upc14};
    // Counting from 1 lets k step past the heading's own text id to the bonus names. A fourth
    // value of 15 is shown as "15%", a fifth value of 2 as "+2".
    for (int k = 1; k <= 6; ++k) {
        // Damage and resistance bonuses are percentages; the two skill bonuses are levels.
        std::string value = k <= 4 ? WidgetStyle::line("%d%c", bonus[k - 1], '%') : WidgetStyle::line("+%d", bonus[k - 1]);
        addRow(2, S::text(delegate_, kBonusText + k), value, S::kSpecial);
    }
    list_->setPro(false);
    setEnable(true);
}

// The growth type comes from the catalog entry, not from the hero's record, so a hero without an
// entry gains nothing.
void HeroViewTab1::upLevel() {
    if (!hero_ || !player_) return;
    const HeroObjectOpen* entry = player_->heroCatalog.find(hero_->id);
    if (!entry) return;
    TypeGrowthTable::addLevels(*hero_, entry->type, 1);
}

void HeroViewTab1::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

// The tab goes off before the request, so the button is not live while the hero screen answers.
// The 0 marks a request and the second value names the item type wanted.
void HeroViewTab1::menuUpCallback(eng::MenuItem*) {
    setEnable(false);
    if (napthe_) napthe_->OkNap(0, kAskedItemType);
}
