/*
 * Shows one skill with its picture, description and computed figures, and sends a single viewSkill
 * answer for closing or upgrading. setItem builds the information frame, then addAppItem fills a
 * list in it by the skill's type and level. The button, a touch and the back key all end in
 * answer(), which lets only the first through. delegate_ must be set before setItem, since it
 * supplies the texts and receives the answer.
 */
#include "widgets/SkillView.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SkillAction.h"
#include "shell/model/SkillObject.h"
#include "widgets/InfoRows.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<SkillView> SkillView::create() { return eng::makeRef<SkillView>(); }

bool SkillView::init() { return eng::Layer::init(); }

SkillView::~SkillView() { ENG_LOGI("REMOVE ITEM VIEW INFO GAME"); }

SkillObject* SkillView::getSkillById(int id) const { return player_ ? player_->skillCatalog.find(id) : nullptr; }

// The step per level is 7% of base in whole numbers, cut before it is multiplied: base 50 gives
// 350 / 100 = 3, so 4 levels make 62. A base from 0 to 14 does not grow at all.
int SkillView::valueAt(int base, int levels) { return base + levels * ((7 * base) / 100); }

void SkillView::setItem(int, SkillObject* skill, int level, int bonus, int maxLevel, bool showButton) {
    // The panel exists once a skill has been built, so a second call cannot stack new parts on it.
    if (frame_.panel()) {
        ENG_LOGW("skill popup is already built");
        return;
    }
    skill_ = skill;
    if (!skill) {
        // Nothing to show: answer close at once; the opener sees hasAnswered()
        // and does not add the empty popup.
        setTouchEnabled(false);
        answer(SkillAction::kClose, nullptr);
        return;
    }
    eng::Sprite* panel = frame_.buildInfo(this);
    panel->addChild(WidgetStyle::getSprite(5, WidgetStyle::line("skillicon%d.png", skill->id), 70, 400), 100, 5);
    // Same place as the icon but z 150 over 100, so this picture lies on top.
    panel->addChild(WidgetStyle::getSprite(5, WidgetStyle::line("mvitemvong%d.png", skill->star), 70, 400), 150, 5);
    eng::RefPtr<eng::Sprite> badge =
        WidgetStyle::getSprite(15, WidgetStyle::line("mvskilltype%d.png", skill->type), 140, 385);
    badge->setScale(0.6f);
    panel->addChild(badge, 15, 15);

    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabel(WidgetStyle::clip(skill->name), 130, 420);
    name->setColor(WidgetStyle::starColor(skill->star));
    panel->addChild(name, 5, 1);

    addAppItem(skill, level, bonus, maxLevel);

    std::string typeText = WidgetStyle::clip(textOf(delegate_, 151 + skill->type));
    eng::RefPtr<WidgetLabel> type = WidgetStyle::leftLabel(typeText, 160, 390);
    // Read only when skillTypeColor returns true; otherwise the label keeps the colour it has.
    eng::Color3B colour;
    if (WidgetStyle::skillTypeColor(skill->type, colour)) type->setColor(colour);
    panel->addChild(type, 5, 2);

    // Only level counts here, not the bonus: 9 of 10 gets the button, 10 of 10 does not. Without a
    // button menu_ stays null.
    if (showButton && skill->type != 2 && level < maxLevel) {
        eng::RefPtr<eng::MenuItem> up = WidgetStyle::textButton(
            "btsmall.png", "", textOf(delegate_, kUpgradeText), 475, 40,
            [this](eng::MenuItem* s) { menuType1Callback(s); });
        eng::RefPtr<eng::Menu> menu = eng::Menu::create({up});
        panel->addChild(menu, 5, kMenuTag);
        menu_ = menu.get();
    }
    setTouchEnabled(true);
}

void SkillView::addAppItem(SkillObject* skill, int level, int bonus, int) {
    eng::Sprite* panel = frame_.panel();
    eng::RefPtr<WidgetLabel> des = WidgetLabel::create(skill->des, WidgetLabel::kButtonFont, 475);
    des->setScale(0.8f);
    des->setAnchorPoint({0, 1});
    des->setPosition(20, 360);
    panel->addChild(des, 5, 2);
    // A long description would leave the list no room: it shrinks to nothing, never below.
    int listH = std::max(0, int(300 - des->scaledHeight()));

    // A description 80 high leaves the list 220; one of 300 or more leaves 0.
    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 50, .width = 380, .height = listH, .cellWidth = 380, .cellHeight = 30, .tag = 3});

    const int upc[5] = {skill->upc1, skill->upc2, skill->upc3, skill->upc4, skill->upc5};
    // Level 3 with bonus 2 shows the current figures for 5 and the next ones for 6.
    const int now = level + bonus;
    ListApp* l = list_;
    switch (skill->type) {
        case 0:
            InfoRows::tipLevel(l, delegate_, 0, 176, level, bonus);
            InfoRows::line(l);
            InfoRows::tip(l, delegate_, 0, 176);
            // All five figures are listed here, zeros included, while the next-level block skips
            // those without a positive base.
            for (int k = 0; k < 5; ++k) InfoRows::info(l, delegate_, 0, 31 + k, valueAt(upc[k], now));
            InfoRows::line(l);
            InfoRows::tip(l, delegate_, 0, 177);
            for (int k = 0; k < 5; ++k)
                if (upc[k] > 0) InfoRows::info(l, delegate_, 0, 31 + k, valueAt(upc[k], now + 1));
            l->setPro(false);
            break;
        case 1:
            InfoRows::tipLevel(l, delegate_, 0, 176, level, bonus);
            InfoRows::tipNumber(l, delegate_, 1, 178, skill->timer);
            InfoRows::line(l);
            InfoRows::tip(l, delegate_, 0, 176);
            InfoRows::info(l, delegate_, 0, 31, valueAt(upc[0], now));
            InfoRows::info(l, delegate_, 0, 32, valueAt(upc[1], now));
            InfoRows::line(l);
            InfoRows::tip(l, delegate_, 0, 177);
            if (upc[0] > 0) InfoRows::info(l, delegate_, 0, 31, valueAt(upc[0], now + 1));
            if (upc[1] > 0) InfoRows::info(l, delegate_, 0, 32, valueAt(upc[1], now + 1));
            l->setPro(false);
            break;
        // No row here depends on the level, and setItem offers no upgrade for this type.
        case 2:
            InfoRows::tip(l, delegate_, 0, 180);
            InfoRows::tipNumber(l, delegate_, 1, 178, skill->timer);
            l->setPro(false);
            break;
        default:
            break;
    }
}

void SkillView::menuType1Callback(eng::MenuItem*) {
    ENG_LOGI("1111");
    answer(SkillAction::kUpgrade, skill_);
}

// The place of the touch is not checked: wherever it ended, it closes the popup.
void SkillView::onTouchesEnded(const std::vector<eng::Touch>&) {
    if (!isTouchEnabled()) return;
    answer(SkillAction::kClose, nullptr);
}

bool SkillView::pressBack() {
    if (!isTouchEnabled()) return false;
    // The receiver may drop the last other reference during answer(); keep holds the popup until
    // this method returns.
    eng::RefPtr<SkillView> keep(this);
    answer(SkillAction::kClose, nullptr);
    return true;
}

// answered_ is set before the receiver is called, so a second answer started from inside that call
// is ignored.
void SkillView::answer(int code, SkillObject* skill) {
    if (answered_) return;
    answered_ = true;
    setTouchEnabled(false);
    if (menu_) menu_->setEnabled(false);
    // The receiver removes this popup inside the call; nothing is touched after it.
    if (delegate_) delegate_->viewSkill(code, skill, 0, 0, 0, false);
}
