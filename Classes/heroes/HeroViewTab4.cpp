/*
 * Turns the partner ids of a hero's catalog entry into list rows. setPlayer has to come first,
 * because it creates the list and keeps the model; before that, setHeroInfoView only stores the
 * hero and returns. Each later setHeroInfoView clears the list and calls openHeroSkill once per
 * partner place. That method picks the look and the button of a row from the state BondRule
 * reports for the partner id.
 */
#include "heroes/HeroViewTab4.h"

#include "base/Log.h"
#include "heroes/HeroTabStyle.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/rules/BondRule.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetStyle.h"

namespace {
// On the row picture's socket.
constexpr float kIconX = 35, kIconY = 35, kTextLeft = 90;
}  // namespace

using S = HeroTabStyle;

eng::RefPtr<HeroViewTab4> HeroViewTab4::create() { return eng::makeRef<HeroViewTab4>(); }

bool HeroViewTab4::init() { return eng::Sprite::init(); }

void HeroViewTab4::setPlayer(PlayerClass* player) {
    // Only the first call builds. Another pass would add a second list under the same tag and a
    // second pair of hints, so the new model is not taken over either.
    if (list_) {
        ENG_LOGW("bonds tab: already built");
        return;
    }
    player_ = player;
    eng::RefPtr<ListApp> list =
        S::list(delegate_, {.x = 28, .width = 380, .height = 250, .cellWidth = 380, .cellHeight = 75});
    addChild(list, S::kListZ, S::kListTag);
    list_ = list.get();
    S::left(this, S::text(delegate_, kHintText1), 25, 330, S::kRed, kHintTag);
    S::left(this, S::text(delegate_, kHintText2), 25, 300, S::kRed, kHintTag);
}

// The row joins the list before the partner's state is known, so all the exits below leave exactly
// one row per call and row k - 1 belongs to partner place k.
void HeroViewTab4::openHeroSkill(int k, int partnerId) {
    eng::RefPtr<AppObject> r = AppObject::create();
    r->setPro("mvlistmid.png", 0, 0);
    r->id = partnerId;
    r->value = k;
    list_->rows.push_back(r);
    const BondRule::Partner state = BondRule::partner(*player_, partnerId);
    const HeroObjectOpen* partner = player_->heroCatalog.find(partnerId);
    // Id 0 is an empty place and gets its lock silently; any other id that ends here is logged.
    // Returning here also keeps the code below from reading a null catalog entry.
    if (state == BondRule::Partner::None || !partner) {
        if (partnerId != 0) ENG_LOGW("bonds tab: partner %d is not in the hero catalog", partnerId);
        eng::RefPtr<eng::Sprite> lock = WidgetStyle::getSprite(10, "mvitemlock.png", kIconX, kIconY);
        r->addChild(lock, 5, 10);
        r->extra = lock.get();
        r->addChild(WidgetStyle::getSprite(0, "mvitem1.png", kIconX, kIconY), 10, 0);
        return;
    }
    const bool placed = state == BondRule::Partner::Placed;
    eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(
        10, WidgetStyle::line(placed ? "heroicon%d.png" : "heroicon%d_dis.png", partnerId), kIconX, kIconY);
    r->addChild(icon, 5, 10);
    r->extra = icon.get();
    // A placed partner of grade 4 gets mvitem4.png and one of grade 0 falls back to mvitem1.png. A
    // partner not placed gets frame 1 whatever its grade.
    const std::string ring = placed ? WidgetStyle::line("mvitem%d.png", partner->star < 1 ? 1 : partner->star) : "mvitem1.png";
    r->addChild(WidgetStyle::getSprite(0, ring, kIconX, kIconY), 10, 0);
    // The stat names start at text 31, so k must count from 1.
    const std::string bonus =
        WidgetStyle::line("%s +%d%c", S::text(delegate_, 30 + k).c_str(), BondRule::kPercent, '%');
    S::left(r.get(), WidgetStyle::clip(partner->name), kTextLeft, 55,
            placed ? WidgetStyle::starColor(partner->star) : S::kGrey, 10);
    S::left(r.get(), bonus, kTextLeft, 25, placed ? S::kGreen : S::kGrey, 10);
    if (placed) {
        r->addChild(WidgetStyle::getSprite(kMarkTag, "mvattackstatus.png", 340, 35), S::kLabelZ, kMarkTag);
        return;
    }
    const bool owned = state == BondRule::Partner::Owned;
    if (owned) {
        eng::RefPtr<eng::Sprite> check = WidgetStyle::getSprite(kMarkTag, "checkbox_on.png", 260, 35);
        check->setScale(0.5f);
        r->addChild(check, S::kLabelZ, kMarkTag);
    }
    // The code and the caption hang on the same flag and must stay paired. Either code makes the
    // city remove the hero screen before it goes on to the recruit popup or the formation.
    r->setDelegate(delegate_, owned ? ActionCode::kBondToFormation : ActionCode::kBondToRecruit);
    r->buttonEnabled = true;
    r->addButton(S::kButton, S::kButtonOff, owned ? kTeamText : kRecruitText, 320, 35, true);
    r->setButtonScale(0.7f);
}

void HeroViewTab4::setHeroInfoView(HeroObject* hero) {
    hero_ = hero;
    if (!hero || !list_ || !player_) return;
    const HeroObjectOpen* entry = player_->heroCatalog.find(hero->id);
    if (!entry) {
        ENG_LOGW("bonds tab: hero %d has no catalog entry %d", hero->idrd, hero->id);
        return;
    }
    // Cleared only after the catalog entry was found, so an unknown hero leaves the rows as they
    // were.
    list_->clearRows();
    const auto partners = BondRule::partners(*entry);
    for (int k = 1; k <= BondRule::kPartners; ++k) openHeroSkill(k, partners[k - 1]);
    list_->setPro(false);
    setEnable(true);
}

void HeroViewTab4::setEnable(bool on) {
    if (list_) list_->setEnable(on);
}
