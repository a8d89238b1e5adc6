/*
 * Draws one list row per skill slot and finds it again by its slot number, so a single row can be
 * changed without rebuilding the list. setHeroInfoView reads each slot through HeroSkillSlot and
 * passes the values to openHeroSkill, which makes the row and lets showSkill add the parts a
 * filled slot has. learnSkill uses the same showSkill to fill an empty row, while upLevel edits
 * the widgets already there. Both patches expect setHeroInfoView to have run first and do nothing
 * when the row is not found.
 */
#include "heroes/HeroViewTab2.h"

#include "base/Log.h"
#include "heroes/HeroSkillSlot.h"
#include "heroes/HeroTabStyle.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/RuneClass.h"
#include "widgets/WidgetStyle.h"

namespace {
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
// On the row picture's socket.
constexpr float kIconX = 35, kIconY = 35;
constexpr float kTextLeft = 90;
constexpr float kButtonScale = 0.7f;
}  // namespace

using S = HeroTabStyle;

eng::RefPtr<HeroViewTab2> HeroViewTab2::create() { return eng::makeRef<HeroViewTab2>(); }

bool HeroViewTab2::init() { return eng::Sprite::init(); }

// A second call keeps the first list and the first model.
void HeroViewTab2::setPlayer(PlayerClass* player) {
    if (list_) {
        ENG_LOGW("skills tab: already built");
        return;
    }
    player_ = player;
    eng::RefPtr<ListApp> list =
        S::list(delegate_, {.x = 28, .width = 380, .height = 312, .cellWidth = 380, .cellHeight = 75});
    addChild(list, S::kListZ, S::kListTag);
    list_ = list.get();
}

int HeroViewTab2::heroLevel() const { return hero_ ? hero_->lv : 0; }

// Searches by id because headings sit between the slots: slot 3 is at index 4, not 2. Numbers
// below 1 are refused since heading rows are given no slot id.
AppObject* HeroViewTab2::row(int slot) const {
    if (!list_ || slot < 1) return nullptr;
    for (const auto& r : list_->rows)
        if (r->id == slot) return r.get();
    return nullptr;
}

// Both lines share one row of the 75-high cells, the title at height 50 and the note at 20.
void HeroViewTab2::openTip(int first, int second) {
    eng::RefPtr<AppObject> r = AppObject::create();
    r->setPro("mvlistinfo.png", 0, 0);
    S::left(r.get(), S::text(delegate_, first), 20, 50, S::kHeading, 10);
    S::left(r.get(), S::text(delegate_, second), 20, 20, S::kWhite, 10);
    list_->rows.push_back(r);
}

// Adds children and replaces none, so it must run once per row: when a filled row is built, or
// when an empty one is filled. A second run would lay new labels over the old ones.
void HeroViewTab2::showSkill(AppObject& r, const SkillObject& skill, int level, int bonus, int exp) {
    S::left(&r, WidgetStyle::clip(skill.name), kTextLeft, 55, WidgetStyle::starColor(skill.star), kNameTag);
    // A support skill has no level to show, so its row gets neither gauge nor caption. The note
    // takes the level label's tag.
    if (skill.type == kSupportSkill) {
        S::left(&r, S::text(delegate_, kSupportText), kTextLeft, 25, S::kRed, kLevelTag);
        return;
    }
    // The need is looked up by the skill's own level, on the same curve the level tab uses for
    // heroes.
    const int need = delegate_ ? delegate_->getExp(level) : 0;
    eng::RefPtr<RuneClass> gauge = RuneClass::create();
    gauge->setPro(1, "mvexpct.png", "mvexp.png", "mvexp_dis.png", 150, 14, 200, 20, 1);
    gauge->setScale(S::kLabelScale);
    gauge->setMax(need);
    gauge->setValue(exp);
    r.addChild(gauge, 7, kGaugeTag);
    eng::RefPtr<WidgetLabel> caption = WidgetLabel::create(WidgetStyle::line("%d/%d", exp, need), kWhiteFont);
    caption->setScale(0.4f);
    caption->setPosition(200, 20);
    r.addChild(caption, S::kLabelZ, kCaptionTag);
    // Level 3 with a bonus of 2 reads "3+2"; with no bonus it reads "3".
    std::string shown = bonus < 1 ? WidgetStyle::line("%d", level) : WidgetStyle::line("%d+%d", level, bonus);
    eng::RefPtr<WidgetLabel> label = WidgetStyle::leftLabel(shown, kTextLeft, 20, 0.5f);
    // The bonus does not count here: for a hero of level 10, "9+2" is still green and "10" is red.
    label->setColor(level < heroLevel() ? S::kGreen : S::kRed);
    r.addChild(label, S::kLabelZ, kLevelTag);
}

void HeroViewTab2::openHeroSkill(int slot, int skillId, int level, int bonus, int exp) {
    eng::RefPtr<AppObject> r = AppObject::create();
    r->setPro("mvlistmid.png", 0, 0);
    r->id = slot;
    r->value = skillId;
    // Id 0 means an empty slot. An id the catalog does not know is logged and then drawn like an
    // empty slot, while the row's value keeps that id.
    const SkillObject* skill = skillId != 0 && player_ ? player_->skillCatalog.find(skillId) : nullptr;
    if (skillId != 0 && !skill) ENG_LOGW("skills tab: skill %d of slot %d is not in the catalog", skillId, slot);
    eng::RefPtr<eng::Sprite> icon, ring, badge;
    if (skill) {
        icon = WidgetStyle::getSprite(10, WidgetStyle::line("skillicon%d.png", skill->id), kIconX, kIconY);
        ring = WidgetStyle::getSprite(kRingTag, WidgetStyle::line("mvitemvong%d.png", skill->star), kIconX, kIconY);
        badge = WidgetStyle::getSprite(kBadgeTag, WidgetStyle::line("mvskilltype%d.png", skill->type), kIconX + 10, 20);
    } else {
        // An empty slot still gets all three sprites, the badge hidden, so that learnSkill can
        // swap their pictures instead of adding sprites.
        icon = WidgetStyle::getSprite(10, "mvitemvonglock.png", kIconX, kIconY);
        ring = WidgetStyle::getSprite(kRingTag, "mvitemvong1.png", kIconX, kIconY);
        badge = WidgetStyle::getSprite(kBadgeTag, "mvskilltype_dis.png", kIconX + 10, 20);
        badge->setVisible(false);
    }
    badge->setScale(0.6f);
    r->addChild(icon, 5, 10);
    // The icon's tag 10 is also the name label's tag, so learnSkill reaches the icon through this
    // pointer and not by tag.
    r->extra = icon.get();
    r->addChild(ring, 10, kRingTag);
    r->addChild(badge, 15, kBadgeTag);
    r->setDelegate(delegate_, ActionCode::kHeroSkillRow);
    if (skill) {
        showSkill(*r, *skill, level, bonus, exp);
        r->addButton(S::kButton, S::kButtonOff, kViewText, 320, 35, true);
    } else {
        // An empty innate slot has nothing to offer; an empty learnable slot takes a book.
        const bool learnable = slot > 2;
        // Slots 1 and 2 are innate and 3 to 6 learnable. The flag matters beyond this call, since
        // switching the list on again brings back just the flagged buttons.
        r->buttonEnabled = learnable;
        r->addButton(S::kButton, S::kButtonOff, learnable ? kLearnText : kViewText, 320, 35, learnable);
    }
    r->setButtonScale(kButtonScale);
    list_->rows.push_back(r);
}

void HeroViewTab2::setHeroInfoView(HeroObject* hero) {
    // Stored before the rows are built, because showSkill compares each skill's level with this
    // hero's level to pick the colour.
    hero_ = hero;
    if (!hero || !list_ || !player_) return;
    if (!player_->heroCatalog.find(hero->id)) {
        ENG_LOGW("skills tab: hero %d has no catalog entry %d", hero->idrd, hero->id);
        return;
    }
    list_->clearRows();
    openTip(kInnateText, kInnateNote);
    for (int slot = 1; slot <= 6; ++slot) {
        // The second heading goes in just ahead of slot 3, giving eight rows in all.
        if (slot == 3) openTip(kLearntText, kLearntNote);
        HeroSkillSlot s = HeroSkillSlot::of(*hero, slot);
        openHeroSkill(slot, *s.id, *s.level, *s.bonus, *s.exp);
    }
    list_->setPro(false);
    setEnable(true);
}

// Meant for a row that was drawn empty: the icon, ring and badge change pictures, and showSkill
// adds the name and level parts. The hero's record is not read for the skill, so the caller passes
// its level and bonus.
void HeroViewTab2::learnSkill(int slot, const SkillObject* skill, int level, int bonus) {
    AppObject* r = row(slot);
    if (!r || !skill) return;
    r->value = skill->id;
    if (auto* icon = dynamic_cast<eng::Sprite*>(r->extra)) icon->setSpriteFrame(WidgetStyle::line("skillicon%d.png", skill->id));
    if (auto* ring = dynamic_cast<eng::Sprite*>(r->getChildByTag(kRingTag)))
        ring->setSpriteFrame(WidgetStyle::line("mvitemvong%d.png", skill->star));
    if (auto* badge = dynamic_cast<eng::Sprite*>(r->getChildByTag(kBadgeTag))) {
        badge->setSpriteFrame(WidgetStyle::line("mvskilltype%d.png", skill->type));
        badge->setVisible(true);
    }
    // A learnt skill starts at level 1 with no experience.
    showSkill(*r, *skill, level, bonus, 0);
    // The row now offers the skill popup instead of the book chooser, under the same slot id.
    r->buttonEnabled = true;
    r->setButtonText(kViewText);
}

// Reads level and experience back from the hero's record, so the record must be changed before
// this call. The bonus is not read.
void HeroViewTab2::upLevel(int slot) {
    AppObject* r = row(slot);
    if (!r || !hero_) return;
    HeroSkillSlot s = HeroSkillSlot::of(*hero_, slot);
    const int level = s ? *s.level : 0, exp = s ? *s.exp : 0;
    const int need = delegate_ ? delegate_->getExp(level) : 0;
    auto* label = dynamic_cast<WidgetLabel*>(r->getChildByTag(kLevelTag));
    if (label) label->setString(WidgetStyle::line("%d", level));
    // The casts skip widgets the row lacks, such as the gauge of a support skill.
    if (auto* gauge = dynamic_cast<RuneClass*>(r->getChildByTag(kGaugeTag))) {
        gauge->setMax(need);
        gauge->setValue(exp);
    }
    if (auto* caption = dynamic_cast<WidgetLabel*>(r->getChildByTag(kCaptionTag)))
        caption->setString(WidgetStyle::line("%d/%d", exp, need));
    // With a hero of level 10, a skill reaching 9 keeps its button and one reaching 10 loses it.
    // Clearing the flag as well stops a later setEnable(true) from bringing the button back.
    const bool below = level < hero_->lv;
    r->buttonEnabled = below;
    if (label) label->setColor(below ? S::kGreen : S::kRed);
    if (!below) r->setDisable(S::kButtonOff);
}

void HeroViewTab2::setEnable(bool on) {
    if (list_) list_->setEnable(on);
}
