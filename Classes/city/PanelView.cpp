/*
 * Turns the button rows stored beforehand into menu items in one pass and sends a tap back to the
 * city as a single code. The delegate and the rows must be in place before setPlayer, which reads
 * the texts, the banner's platform and the layout from them once and refuses a second build. The
 * tap closures hold the panel and a code, and report uses the menu's enabled state as its latch.
 */
#include "city/PanelView.h"

#include <cstdio>

#include "base/Log.h"
#include "scene/Label.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "widgets/CloseButton.h"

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

eng::RefPtr<eng::Sprite> PanelView::getSprite(int tag, const std::string& frame, float x, float y) const {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

void PanelView::setPlayer(PlayerClass* player) {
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

    // Without a model or an open character the level is 0, so a button with a positive unlock
    // level starts locked.
    int level = player_ && player_->character ? player_->character->lv : 0;
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (const PanelButton& f : features_) {
        // The code is copied to a local so that the closure carries its own value and does not
        // depend on the row.
        int code = f.code;
        eng::RefPtr<eng::MenuItem> item = eng::MenuItem::createWithFrames(
            f.normal, "", f.disabled ? f.disabled : "", [this, code](eng::MenuItem*) { report(code); });
        item->setPosition(f.x, f.y);
        item->addChild(label(textOf(delegate_, f.textId), kButtonFont, 0.8f, f.labelX, f.labelY), 5);
        item->addChild(getSprite(0, "npctitle.png", f.labelX, f.plateY), 0, 0);
        // An unlock level of 0 or less means no lock. With unlock level 5, a level 4 character
        // gets a disabled button with the badge "05", and level 5 opens it.
        if (f.unlockLevel > 0 && level < f.unlockLevel) {
            item->setEnabled(false);
            char badge[8];
            std::snprintf(badge, sizeof badge, "%02d", f.unlockLevel);
            item->addChild(label(badge, kWhiteFont, 0.5f, 70, 70), 5);
            item->addChild(getSprite(0, "btoption_lvrq.png", 70, 70), 0, 0);
        }
        // These are bare pointers for lookup by code; the menu made below holds the items.
        buttons_.emplace_back(code, item.get());
        items.push_back(item);
    }
    eng::RefPtr<eng::MenuItem> close =
        CloseButton::create("close.png", "", [this](eng::MenuItem*) { report(0); });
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
    // The menu goes off before the call because the city may remove the panel during it; no member
    // is touched afterwards.
    setEnable(false);
    if (delegate_) delegate_->actionDelegate(kReportCode, code);
}
