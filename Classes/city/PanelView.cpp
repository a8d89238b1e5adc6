#include "city/PanelView.h"

#include <cstdio>

#include "base/Log.h"
#include "scene/Label.h"
#include "shell/ActionDelegate.h"
#include "shell/PlatformDoor.h"
#include "shell/PlayerClass.h"

namespace {

constexpr const char* kButtonFont = "font_inapp_button.fnt";
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";

eng::RefPtr<eng::Label> label(const std::string& text, const char* font, float scale, float x, float y) {
    eng::RefPtr<eng::Label> l = eng::Label::create(text, font);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setScale(scale);
    l->setPosition(x, y);
    return l;
}

}  // namespace

eng::RefPtr<PanelView> PanelView::create() { return eng::makeRef<PanelView>(); }

bool PanelView::init() { return eng::Sprite::init(); }

PanelView::~PanelView() = default;

const std::vector<PanelView::Feature>& PanelView::features(int layout) {
    static const std::vector<Feature> adventure = {
        {17, "btoption1_1.png", nullptr, 400, 380, 242, 65, -5, -8, 0},
        {8, "mvisland1.png", nullptr, 200, 220, 29, 34, -15, -18, 0},
        {13, "mvisland2.png", "mvisland2_dis.png", 400, 220, 228, 34, -15, -18, 5},
        {12, "mvisland3.png", "mvisland3_dis.png", 600, 220, 220, 34, -15, -18, 10},
    };
    static const std::vector<Feature> town = {
        {1, "btoption6.png", nullptr, 100, 350, 17, 44.5f, -12, -15, 0},
        {6, "btoption9.png", nullptr, 100, 220, 27, 44.5f, -12, -15, 0},
        {14, "btoption10.png", "btoption10_dis.png", 250, 220, 229, 44.5f, -12, -15, 12},
        {5, "btoption7.png", nullptr, 250, 350, 25, 44.5f, -12, -15, 0},
        {2, "btoption8.png", "btoption8_dis.png", 400, 350, 199, 44.5f, -12, -15, 10},
        {9, "btoption11.png", "btoption11_dis.png", 400, 220, 28, 44.5f, -12, -15, 8},
        {15, "btoption2.png", "btoption2_dis.png", 550, 350, 200, 44.5f, -10, -13, 15},
        {4, "btoption4.png", "btoption4_dis.png", 550, 220, 192, 44.5f, -10, -13, 5},
        {3, "btoption3.png", nullptr, 700, 350, 23, 44.5f, -10, -13, 0},
        {16, "btoption5.png", nullptr, 700, 220, 191, 44.5f, -10, -13, 0},
    };
    return layout == kAdventure ? adventure : town;
}

eng::RefPtr<eng::Sprite> PanelView::getSprite(int tag, const std::string& frame, float x, float y) const {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

void PanelView::setPlayer(PlayerClass* player, int layout) {
    if (menu_) {
        ENG_LOGW("panel: already built");
        return;
    }
    player_ = player;
    banner_.show(platformOf(delegate_), player_);
    setSpriteFrame("bgmask.png");
    setPosition(400, 240);

    eng::RefPtr<eng::Sprite> title = getSprite(kTitleTag, "mvtitle.png", 100, 440);
    title->addChild(label(textOf(delegate_, kTitleText), kButtonFont, 0.8f, 100, 30), 100, 1);
    addChild(title, 0, kTitleTag);

    int level = player_ && player_->character ? player_->character->lv : 0;
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (const Feature& f : features(layout)) {
        int code = f.code;
        eng::RefPtr<eng::MenuItem> item = eng::MenuItem::createWithFrames(
            f.normal, "", f.disabled ? f.disabled : "", [this, code](eng::MenuItem*) { report(code); });
        item->setPosition(f.x, f.y);
        item->addChild(label(textOf(delegate_, f.textId), kButtonFont, 0.8f, f.labelX, f.labelY), 5);
        item->addChild(getSprite(0, "npctitle.png", f.labelX, f.plateY), 0, 0);
        if (f.unlockLevel > 0 && level < f.unlockLevel) {
            item->setEnabled(false);
            char badge[8];
            std::snprintf(badge, sizeof badge, "%02d", f.unlockLevel);
            item->addChild(label(badge, kWhiteFont, 0.5f, 70, 70), 5);
            item->addChild(getSprite(0, "btoption_lvrq.png", 70, 70), 0, 0);
        }
        buttons_.emplace_back(code, item.get());
        items.push_back(item);
    }
    eng::RefPtr<eng::MenuItem> close =
        eng::MenuItem::createWithFrames("close.png", "", "", [this](eng::MenuItem*) { report(0); });
    close->setPosition(754, 454);
    buttons_.emplace_back(0, close.get());
    items.push_back(close);
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kMenuTag);
    menu_ = menu.get();
}

void PanelView::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
}

eng::MenuItem* PanelView::button(int code) const {
    for (const auto& [c, item] : buttons_)
        if (c == code) return item;
    return nullptr;
}

void PanelView::report(int code) {
    // One report only: the menu is off from here on.
    if (menu_ && !menu_->isEnabled()) return;
    setEnable(false);
    if (delegate_) delegate_->actionDelegate(kReportCode, code);
}
