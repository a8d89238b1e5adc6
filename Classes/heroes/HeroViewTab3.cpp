/*
 * Shows star progress twice from the same count: as a line of seven icons and as list rows giving
 * the stat each star adds. setPlayer builds the fixed widgets once; setHeroInfoView recolours the
 * icons, rewrites the progress text and rebuilds the rows from StarGrowthTable. The button turns
 * the tab off and asks the hero screen for items, and showing the hero again turns it back on. The
 * lit picture follows the catalog entry's grade, while the number of lit stars follows the hero's
 * own record.
 */
#include "heroes/HeroViewTab3.h"

#include "base/Log.h"
#include "heroes/HeroTabStyle.h"
#include "heroes/StarGrowthTable.h"
#include "scene/Menu.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/AppObject.h"
#include "widgets/WidgetStyle.h"

namespace {
constexpr const char* kDimStar = "mvstarsmall_dis.png";
constexpr float kRowY = 20;
}  // namespace

using S = HeroTabStyle;

eng::RefPtr<HeroViewTab3> HeroViewTab3::create() { return eng::makeRef<HeroViewTab3>(); }

bool HeroViewTab3::init() { return eng::Sprite::init(); }

// Grades 1 to 6 have their own picture; other values fall back to the plain lit star.
std::string HeroViewTab3::litStar(int grade) {
    return grade >= 1 && grade <= 6 ? WidgetStyle::line("mvstarsmall%d.png", grade) : "mvstarsmall.png";
}

void HeroViewTab3::setPlayer(PlayerClass* player) {
    if (list_) {
        ENG_LOGW("star tab: already built");
        return;
    }
    player_ = player;
    eng::RefPtr<ListApp> list =
        S::list(delegate_, {.x = 25, .width = 380, .height = 250, .cellWidth = 380, .cellHeight = 30});
    addChild(list, S::kListZ, S::kListTag);
    list_ = list.get();
    // The icons start dim, 30 apart from x 40 to x 220, under consecutive tags that starIcon uses
    // to find them.
    for (int i = 0; i < 7; ++i)
        addChild(WidgetStyle::getSprite(kFirstStarTag + i, kDimStar, 40.0f + 30.0f * float(i), 295), 50,
                 kFirstStarTag + i);
    progress_ = S::left(this, "", 25, 330, S::kWhite, kProgressTag);
    button_ = S::addTopButton(this, S::text(delegate_, kButtonText), [this](eng::MenuItem* s) { menuUpCallback(s); });
    menu_ = dynamic_cast<eng::Menu*>(getChildByTag(S::kMenuTag));
}

eng::Sprite* HeroViewTab3::starIcon(int i) const {
    return i >= 0 && i < 7 ? dynamic_cast<eng::Sprite*>(getChildByTag(kFirstStarTag + i)) : nullptr;
}

// The star picture is placed after the number's scaled width, so it moves along with a wider
// digit.
void HeroViewTab3::addRow(int star, int stat, int amount, bool reached, int grade) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->id = star;
    row->value = amount;
    WidgetLabel* number = S::left(row.get(), WidgetStyle::line("%d", star), 40, kRowY, S::kWhite, kNumberTag);
    const eng::Color3B colour = reached ? S::kGreen : S::kGrey;
    row->addChild(WidgetStyle::getSprite(kIconTag, reached ? litStar(grade) : kDimStar,
                                         60 + S::kLabelScale * number->contentSize().width, 15),
                  S::kLabelZ, kIconTag);
    // Stat numbers start at 1 here: stat 1 takes text 31, the first stat name in the level tab.
    S::left(row.get(), S::text(delegate_, 30 + stat), 140, kRowY, colour, kStatTag);
    S::right(row.get(), WidgetStyle::line("+%d", amount), 345, kRowY, colour, kAmountTag);
    list_->rows.push_back(row);
}

void HeroViewTab3::setHeroInfoView(HeroObject* hero) {
    hero_ = hero;
    if (!hero || !list_ || !player_) return;
    const HeroObjectOpen* entry = player_->heroCatalog.find(hero->id);
    if (!entry) {
        ENG_LOGW("star tab: hero %d has no catalog entry %d", hero->idrd, hero->id);
        return;
    }
    // With upstar 3, icons 0 to 2 are lit and 3 to 6 are dim.
    for (int i = 0; i < 7; ++i)
        if (eng::Sprite* icon = starIcon(i)) icon->setSpriteFrame(i < hero->upstar ? litStar(entry->star) : kDimStar);
    // A star costs ten times the curve's value at the current star count. The long long factor
    // widens the product before it is formed, so a large curve value does not overflow int, and
    // the text needs %lld to match.
    const long long need = 10LL * (delegate_ ? delegate_->getExp(hero->upstar) : 0);
    progress_->setString(
        WidgetStyle::line("%s: %d/%lld", S::text(delegate_, kProgressText).c_str(), hero->upstarexp, need));
    // The hero's own star value is the ceiling: 3 of 5 leaves the button on, 5 of 5 turns it off.
    button_->setEnabled(hero->upstar < hero->star);

    list_->clearRows();
    eng::RefPtr<AppObject> heading = AppObject::create();
    heading->setPro("mvlistinfo.png", 0, 0);
    S::left(heading.get(), S::text(delegate_, kHeadingText), 20, kRowY, S::kHeading, 10);
    list_->rows.push_back(heading);
    // A type without a row in the table leaves the list with its heading alone.
    if (StarGrowthTable::hasRow(entry->type)) {
        for (int star = 1; star <= StarGrowthTable::kStars; ++star) {
            const StarGrowthTable::Cell c = StarGrowthTable::cell(entry->type, star);
            addRow(star, c.stat, c.amount, hero->upstar >= star, entry->star);
        }
    }
    list_->setPro(false);
    setEnable(true);
}

// Passes the star count as it stands at the call, so it matters whether the caller has already
// raised upstar. The screen is left as it was until setHeroInfoView runs.
void HeroViewTab3::upLevel() {
    if (!hero_ || !player_) return;
    const HeroObjectOpen* entry = player_->heroCatalog.find(hero_->id);
    if (entry) StarGrowthTable::addStar(*hero_, entry->type, hero_->upstar);
}

void HeroViewTab3::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

// Off first, then the request, so the button is not live while the hero screen handles it.
void HeroViewTab3::menuUpCallback(eng::MenuItem*) {
    setEnable(false);
    if (napthe_) napthe_->OkNap(0, kAskedItemType);
}
