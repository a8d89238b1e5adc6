/*
 * Builds the popup once and then refills the same list whenever a type tab is chosen. setPlayer
 * ends by passing the first tab to menuTypeCallback, so the opening takes the same path as a tap:
 * mark the tab, then call openlistmap with its kind. openlistmap walks the owned heroes, starts a
 * new row when the last one is full and has addShopItem build each card. The cards are held in
 * cards_ as well as in their rows, so the next refill can take them apart.
 */
#include "heroes/ListHero.h"

#include "base/Log.h"
#include "heroes/HeroViewTab3.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<ListHero> ListHero::create() { return eng::makeRef<ListHero>(); }

bool ListHero::init() { return eng::Sprite::init(); }

void ListHero::setPlayer(PlayerClass* player) {
    // A second build would append another six tabs to tabs_ and leave two lists under one tag.
    if (list_) {
        ENG_LOGW("hero list: already built");
        return;
    }
    player_ = player;
    eng::Sprite* panel = frame_.build(this, PanelKind::Large);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(delegate_ ? WidgetStyle::clip(delegate_->getText(kTitleText)) : "", &titleAt);
    eng::Vec2 closeAt{650, 391};
    closeMenu_ = frame_.addMenu({frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)},
                                kCloseMenuTag, 50);

    list_ = frame_.addList(delegate_, kListTag, {.width = 650, .height = 375, .cellWidth = 650, .cellHeight = 170});

    eng::RefPtr<eng::Menu> tabMenu = eng::Menu::create();
    tabMenu->setPosition(0, 0);
    // The index is the tab's tag, its picture number and the hero type it filters by, with 0 for
    // all heroes. The tabs run downwards from y 340 for tab 0 to 65 for tab 5.
    for (int i = 0; i < kTypeTabs; ++i) {
        eng::RefPtr<ControlObject> tab = ControlObject::create();
        const std::string off = WidgetStyle::line("herotype%d_dis.png", i);
        // The column of filters stands on the field, clear of the right rim.
        tab->setPro(i, off, off, nullptr, [this](eng::MenuItem* s) { menuTypeCallback(s); }, kTabX,
                    340.0f - 55.0f * float(i));
        // The selected tab is the disabled one: its disabled picture is the lit badge.
        tab->setDisabledImage(eng::Sprite::create(WidgetStyle::line("herotype%d.png", i)));
        tab->setContentSize({60, 60});
        tab->setAnchorPoint({0.5f, 0.5f});
        tab->setScale(kTabScale);
        tab->kind = i;
        tab->setEnabled(true);
        tabMenu->addChild(tab, 0, i);
        tabs_.push_back(tab.get());
    }
    panel->addChild(tabMenu, 100, kTabMenuTag);
    // Has to follow the loop and the creation of the list, since the callback goes through tabs_
    // and fills list_.
    menuTypeCallback(tabs_.front());
    frame_.open();
}

void ListHero::menuTypeCallback(eng::MenuItem* sender) {
    // A null sender, or one that is not a ControlObject, is ignored and the current list stays.
    auto* tab = dynamic_cast<ControlObject*>(sender);
    if (!tab) return;
    // One pass marks the new choice and frees the former one, so the former tab need not be
    // remembered.
    for (ControlObject* t : tabs_) t->setEnabled(t != tab);
    openlistmap(tab->kind);
}

void ListHero::openlistmap(int type) {
    type_ = type;
    list_->clearRows();
    // The reference in cards_ keeps a card alive while its children are removed and it is
    // detached. Clearing cards_ before this loop would leave nothing to detach.
    for (auto& card : cards_) {
        card->removeAllChildren(true);
        card->removeFromParent(true);
    }
    cards_.clear();
    if (!player_) return;
    // Counts the cards shown, not the heroes visited, so filtered or unknown heroes leave no gaps.
    // With six matches, k = 0 and k = 4 start rows, and the card for k = 5 stands second in its
    // row at x = 76 + 152 = 228.
    int k = 0;
    for (const auto& hero : player_->heroes) {
        if (!hero) continue;
        const HeroObjectOpen* entry = player_->heroCatalog.find(hero->id);
        if (!entry) {
            ENG_LOGW("hero list: hero %d has no catalog entry %d; not shown", hero->idrd, hero->id);
            continue;
        }
        if (type != 0 && entry->type != type) continue;
        if (k % kPerRow == 0) list_->rows.push_back(AppObject::create());
        addShopItem(list_->rows.back().get(), *hero, *entry, kCardX + kCardPitch * float(k % kPerRow), 88);
        ++k;
    }
    list_->setPro(false);
}

void ListHero::addShopItem(AppObject* row, const HeroObject& hero, const HeroObjectOpen& entry, float x, float y) {
    const bool placed = hero.status > 0;
    eng::RefPtr<AppObject> card = AppObject::create();
    card->setPro(placed ? "mvshop1.png" : "mvshop1_dis.png", 0, 0);
    card->setContentSize({150, 144});
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(x, y);
    card->setScale(kCardScale);
    // The card carries the idrd of the owned hero, by which the city opens the hero screen; the
    // catalog id serves only for the portrait.
    card->id = hero.idrd;
    eng::RefPtr<eng::Sprite> portrait = WidgetStyle::getSprite(11, WidgetStyle::line("heroicon%d.png", entry.id), 75, 93);
    card->addChild(portrait, 5, 11);
    card->extra = portrait.get();
    card->addChild(WidgetStyle::getSprite(11, WidgetStyle::line("mvitem%d.png", entry.star < 1 ? 1 : entry.star), 75, 93),
                   10, 11);
    // With upstar 3, stars 0 to 2 are lit and the other four are dim. The last star stands at 14 +
    // 19.7 * 6 = 132.2, still inside the card's width of 150.
    for (int s = 0; s < 7; ++s)
        card->addChild(WidgetStyle::getSprite(11, s < hero.upstar ? HeroViewTab3::litStar(entry.star) : "mvstarsmall_dis.png",
                                              14.0f + 19.7f * float(s), 40),
                       5, 11);
    card->addChild(WidgetStyle::getSprite(0, "donghanh0.png", 22, 75), 15, 0);
    eng::RefPtr<WidgetLabel> level = WidgetLabel::create(WidgetStyle::line("%d", hero.lv), "fnt_font_white_33.fnt");
    level->setScale(0.5f);
    level->setPosition(22, 75);
    card->addChild(level, 100, 1);
    card->addChild(WidgetStyle::getSprite(0, WidgetStyle::line("donghanh%d.png", entry.star), 22, 115), 15, 0);
    if (placed) card->addChild(WidgetStyle::getSprite(0, "mvattackstatus.png", 100, 122), 15, 0);
    card->setDelegate(delegate_, kReportCode);
    card->addButton("btsmall.png", "btsmall_dis.png", kButtonText, 75, 5, true);
    card->setButtonScale(0.8f);
    row->addChild(card);
    cards_.push_back(card);
}

void ListHero::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kReportCode), [this] {
        // closeMenu_ is null until setPlayer has built the popup.
        if (closeMenu_) closeMenu_->setEnabled(false);
    });
}
