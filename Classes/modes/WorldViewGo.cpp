/*
 * Fills a popup panel with three rows of buttons for one campaign world: stages, heroes and
 * rewards. init builds the frame, setPlayer adds the title and the close button, and openWorld
 * looks the world up, fills the rows once and starts the opening. The buttons carry ids, which the
 * tap handlers read back to report a stage or to look up a catalog text. The menus are collected
 * in menus_ so that setEnable can switch them together.
 */
#include "modes/WorldViewGo.h"

#include <algorithm>

#include "anim/Armature.h"
#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"

namespace {

constexpr const char* kButtonFont = "font_inapp_button.fnt";
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";

// Common base of the three rows' buttons. With a size of 60 by 60, the icons placed at (30, 30)
// sit in the middle of the cell.
eng::RefPtr<ControlObject> slot(int tag, const std::string& normal, const std::string& pressed, float x, float y,
                                eng::MenuItem::Callback cb) {
    eng::RefPtr<ControlObject> b = ControlObject::create();
    b->setPro(tag, normal, pressed, nullptr, std::move(cb), x, y);
    b->setContentSize({60, 60});
    b->setAnchorPoint({0.5f, 0.5f});
    return b;
}

}  // namespace

eng::RefPtr<WorldViewGo> WorldViewGo::create() { return eng::makeRef<WorldViewGo>(); }

bool WorldViewGo::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Medium);
    return true;
}

// Progress is compared with the stage id itself: at progress 7, stage 6 is Won, 7 is Current and 8
// is Locked.
WorldViewGo::State WorldViewGo::stateOf(int stage, int vuotaiid) {
    if (stage > vuotaiid) return State::Locked;
    return stage == vuotaiid ? State::Current : State::Won;
}

void WorldViewGo::setPlayer(PlayerClass* player) {
    player_ = player;
    eng::Vec2 titleAt{80, 420};
    frame_.addTitle(textOf(delegate_, kTitleText), &titleAt, 100);
    eng::Vec2 closeAt{366, 392};
    menus_.push_back(
        frame_.addMenu({frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)}, kCloseMenuTag));
}

eng::RefPtr<eng::Label> WorldViewGo::leftLabel(const std::string& text, float x, float y) const {
    eng::RefPtr<eng::Label> l = eng::Label::create(text, kButtonFont);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setScale(0.8f);
    // The anchor is in the centre, so half the scaled width is added to put the left edge at x. A
    // text 100 wide at x 40 is centred at 40 + 80 / 2 = 80 and covers 40 to 120.
    l->setPosition(x + l->contentSize().width * 0.8f / 2, y);
    return l;
}

void WorldViewGo::setRightLabel(eng::Label* label, const std::string& text) const {
    label->setString(text);
    // Keeps the right edge at 50 whatever the number of digits, so the width has to be read after
    // the new text is set. A text 40 wide at scale 0.8 is centred at 50 - 16 = 34.
    label->setPosition(50 - label->contentSize().width * label->scaleX() / 2, 20);
}

eng::RefPtr<eng::Menu> WorldViewGo::menuOf(const std::vector<eng::RefPtr<ControlObject>>& buttons) const {
    // A vector of ControlObject references does not convert to one of MenuItem references, so the
    // items are copied into a vector of the base type.
    std::vector<eng::RefPtr<eng::MenuItem>> items(buttons.begin(), buttons.end());
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    return menu;
}

bool WorldViewGo::openWorld(int worldId) {
    // opened_ is set only after the world has been found, so a call with an unknown id can be
    // followed by another one, while a filled chooser refuses to be filled twice.
    if (opened_) {
        ENG_LOGW("stage chooser: already filled");
        return false;
    }
    eng::Sprite* panel = frame_.panel();
    const WorldObject* world = nullptr;
    if (player_)
        for (const auto& w : player_->worlds)
            if (w && w->id == worldId) {
                world = w.get();
                break;
            }
    if (!world || !panel) {
        ENG_LOGW("stage chooser: the world file has no world %d", worldId);
        return false;
    }
    opened_ = true;
    // Without a character progress is 0, which locks stage 1 and everything after it.
    int progress = player_->character ? player_->character->vuotaiid : 0;
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };

    eng::RefPtr<eng::Label> heading = leftLabel(text(kTitleText) + " " + std::to_string(worldId), 40, 170);
    heading->setColor({255, 0, 255});
    panel->addChild(heading, 100, kHeadingTag);

    for (int j = 0; j < kStages; ++j) {
        // Stage ids run on across the worlds: world 3 holds 5 * 2 + 1 = 11 to 15. The label below
        // shows this id, not the place in the row.
        int s = 5 * (worldId - 1) + j + 1;
        float x = 75.0f * j + 58;
        eng::RefPtr<ControlObject> b =
            slot(j, "mvattacklv2.png", "mvattacklv1_dis.png", x, 90, [this](eng::MenuItem* m) { stageTap(m); });
        b->kind = j;
        b->id = s;
        State state = stateOf(s, progress);
        if (state == State::Locked) {
            b->setDisabledImage(eng::Sprite::create("mvattacklv1_dis.png"));
            b->setEnabled(false);
        } else {
            b->setEnabled(true);
            if (state == State::Current) {
                b->setNormal("mvattacklv1.png");
                b->flag = true;
                // The halo is a child of the panel, not of the button, and its order 300 draws it
                // over the stage menu at 100. The button keeps only a plain pointer to it in
                // overlay.
                eng::RefPtr<eng::Armature> halo = eng::Armature::create("guangquan");
                halo->setPosition(x, 113);
                halo->setScale(0.65f);
                halo->playWithIndex(0);
                panel->addChild(halo, 300);
                b->overlay = halo.get();
            }
        }
        eng::RefPtr<eng::Label> label = eng::Label::create(std::to_string(s), kWhiteFont);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setScale(0.8f);
        label->setPosition(35, 82);
        b->addChild(label, 15, kStageLabelTag);
        stages_.push_back(b);
    }
    eng::RefPtr<eng::Menu> stageMenu = menuOf(stages_);
    panel->addChild(stageMenu, 100, kStageMenuTag);
    // menus_ holds plain pointers; it is the panel that keeps the menus alive.
    menus_.push_back(stageMenu.get());

    panel->addChild(leftLabel(text(kHeroText), 40, 390), 600);
    std::vector<eng::Label*> heroLabels;
    for (int k = 0; k < kStages; ++k) {
        eng::RefPtr<ControlObject> b = slot(k, "mvitem0.png", "mvitem0.png", 65.0f * k + 77, 330,
                                            [this](eng::MenuItem* m) { heroTap(m); });
        // Each hero slot starts locked and disabled, and the loop below opens as many as there are
        // placed heroes.
        b->setDisabledImage(eng::Sprite::create("mvitem0.png"));
        b->setEnabled(false);
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("mvitemlock.png");
        icon->setPosition(30, 30);
        b->addChild(icon, -5, kIconTag);
        b->icon = icon.get();
        eng::RefPtr<eng::Label> label = eng::Label::create("", kButtonFont);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setScale(0.8f);
        b->addChild(label, 100, 1);
        setRightLabel(label.get(), "");
        heroLabels.push_back(label.get());
        heroes_.push_back(b);
    }
    // next counts filled slots, not heroes, so skipped heroes leave no hole: with status 1, 0, 1
    // the first and third hero take slots 0 and 1. The loop stops when the five slots are used up.
    size_t next = 0;
    for (const auto& hero : player_->heroes) {
        if (next >= heroes_.size()) break;
        if (!hero || hero->status <= 0) continue;
        ControlObject* b = heroes_[next].get();
        eng::Label* label = heroLabels[next];
        ++next;
        b->setEnabled(true);
        b->id = hero->id;
        const HeroObjectOpen* entry = player_->heroCatalog.find(hero->id);
        // A hero that the catalog does not hold still gets its slot, with the star 0 frame.
        b->setNormal("mvitem" + std::to_string(entry ? entry->star : 0) + ".png");
        b->setIcon("heroicon" + std::to_string(hero->id) + ".png");
        setRightLabel(label, std::to_string(hero->lv));
    }
    eng::RefPtr<eng::Menu> heroMenu = menuOf(heroes_);
    panel->addChild(heroMenu, 100, kHeroMenuTag);
    menus_.push_back(heroMenu.get());

    panel->addChild(leftLabel(text(kRewardText), 40, 280), 600);
    // The world keeps its rewards in separate fields; the arrays let one loop walk the ids and
    // levels side by side.
    const int ids[] = {world->it1, world->it2, world->it3, world->it4, world->it5};
    const int lvs[] = {world->itlv1, world->itlv2, world->itlv3, world->itlv4, world->itlv5};
    for (int n = 0; n < kStages; ++n) {
        int id = ids[n], lv = lvs[n];
        float x = 65.0f * n + 77;
        // Id 0 and an id absent from the item catalog are treated alike: the slot shows the lock
        // picture and stays disabled.
        bool known = id != 0 && player_->itemCatalog.find(id) != nullptr;
        eng::RefPtr<ControlObject> b =
            slot(n, known ? "mvitem" + std::to_string(std::clamp(lv, 0, 6)) + ".png" : "mvitem1.png", "mvitem0.png",
                 x, 220, [this](eng::MenuItem* m) { rewardTap(m); });
        b->id = id;
        b->value = lv;
        b->setDisabledImage(eng::Sprite::create("mvitem0.png"));
        b->setEnabled(known);
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(
            known ? "itemicon" + std::to_string(id) + "_" + std::to_string(lv) + ".png" : std::string("mvitemlock.png"));
        icon->setPosition(30, 30);
        b->addChild(icon, -5, kIconTag);
        b->icon = icon.get();
        rewards_.push_back(b);
    }
    eng::RefPtr<eng::Menu> rewardMenu = menuOf(rewards_);
    panel->addChild(rewardMenu, 100, kRewardMenuTag);
    menus_.push_back(rewardMenu.get());

    frame_.open();
    return true;
}

void WorldViewGo::setEnable(bool on) {
    for (eng::Menu* m : menus_) m->setEnabled(on);
}

// Taps are dropped once the closing has begun, so a stage is not reported while the close report
// is on its way. Nothing of this object is used after the report.
void WorldViewGo::stageTap(eng::MenuItem* sender) {
    auto* b = dynamic_cast<ControlObject*>(sender);
    if (!b || !delegate_ || frame_.isClosing()) return;
    // The city removes this popup while handling the report.
    delegate_->actionDelegate(kReportCode, b->id);
}

void WorldViewGo::heroTap(eng::MenuItem* sender) {
    auto* b = dynamic_cast<ControlObject*>(sender);
    if (!b || !delegate_ || !player_) return;
    // The toast text is looked up again by the id stored in the button; an id without a catalog
    // entry shows nothing.
    if (const HeroObjectOpen* entry = player_->heroCatalog.find(b->id)) delegate_->openMessage(entry->name.c_str());
}

void WorldViewGo::rewardTap(eng::MenuItem* sender) {
    auto* b = dynamic_cast<ControlObject*>(sender);
    if (!b || !delegate_ || !player_) return;
    if (const ItemObjectOpen* entry = player_->itemCatalog.find(b->id)) delegate_->openMessage(entry->des.c_str());
}

void WorldViewGo::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kReportCode), [this] { setEnable(false); });
}
