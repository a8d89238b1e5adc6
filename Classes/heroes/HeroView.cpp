/*
 * Shows one owned hero with its combat power, stars, six equipment slots and one of five tabs, and
 * carries out the growth the player asks for. The delegate must be set before setPlayer, which
 * builds the frame once, and setHeroInfoView then fills it for a hero. An item choice runs through
 * OkNap and setItemSelected to a receive method, which lets HeroGrowth decide and, only when it
 * succeeded, redraws and asks for saves. The open tab and the selected skill slot decide what a
 * chosen item is used for. setEnable locks the menus while a chooser or dialog is up.
 */
#include "heroes/HeroView.h"

#include "anim/Armature.h"
#include "base/Log.h"
#include "heroes/HeroViewTab1.h"
#include "heroes/HeroViewTab2.h"
#include "heroes/HeroViewTab3.h"
#include "heroes/HeroViewTab4.h"
#include "scene/CallFunc.h"
#include "scene/FadeTo.h"
#include "scene/Sequence.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ItemViewCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStep.h"
#include "shell/codes/SkillAction.h"
#include "widgets/CloseButton.h"
#include "widgets/ItemViewSelect.h"
#include "widgets/OpenBag.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
constexpr const char* kDimStar = "mvstarsmall_dis.png";
constexpr eng::Vec2 kContentAt{565, 240};
constexpr eng::Size kContentSize{430, 360};

// The look of one tab button. setPlayer casts a row's index in the table below to a Tab, so the
// rows must stay in the order of the enum or a button opens another tab.
struct TabLook {
    const char* normal;
    const char* disabled;
    float x, y, scale;
    int textId;  // 0: no label
};
// Level, skills, star, items, bonds: the open tab's button is the disabled
// one. The three tabs end clear of the close button in the corner.
constexpr TabLook kTabLooks[5] = {
    {"bttab_dis.png", "bttab.png", 416, 440, 1, 9},
    {"bttab_dis.png", "bttab.png", 541, 440, 1, 10},
    {"bttab_dis.png", "bttab.png", 666, 440, 1, 11},
    {"btoption4_dis.png", "btoption4.png", 310, 120, 0.8f, 0},
    {"btoption13_dis.png", "btoption13.png", 310, 50, 0.8f, 0},
};

// Gives null for a null node as well as for one of another kind, so the result of a failed child
// lookup can be passed straight in.
template <class T>
T* as(eng::Node* n) {
    return dynamic_cast<T*>(n);
}

// Turns a tab of that kind on or off; false when the node is of another kind.
template <class T>
bool enableAs(eng::Node* n, bool on) {
    T* t = as<T>(n);
    if (t) t->setEnable(on);
    return t != nullptr;
}

}  // namespace

eng::RefPtr<HeroView> HeroView::create() { return eng::makeRef<HeroView>(); }

bool HeroView::init() { return eng::Sprite::init(); }

const char* HeroView::text(int id) const { return textOf(delegate_, id); }

void HeroView::setPlayer(PlayerClass* player) {
    // The menu doubles as the mark that the screen is built. A second call returns before it
    // touches the player, so the screen stays with the first one.
    if (menu_) {
        ENG_LOGW("hero screen: already built");
        return;
    }
    player_ = player;
    // The rules keep references to both objects, so player and delegate must outlive this screen.
    // With either one null the rules stay empty and setHeroInfoView refuses every hero.
    if (player_ && delegate_) growth_.emplace(*player_, *delegate_);
    setSpriteFrame("mapbg0.png");
    setPosition(400, 240);
    // Starts invisible; the action at the end of this method fades the screen in once everything
    // is built.
    setOpacity(0);

    eng::RefPtr<eng::Sprite> panel = WidgetStyle::getSprite(0, "formviewct.png", 568, 245);
    panel->setScale(1.05f);
    addChild(panel, 0);

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < 5; ++i) {
        const TabLook& look = kTabLooks[i];
        const Tab tab = static_cast<Tab>(i);
        eng::RefPtr<eng::MenuItem> button = eng::MenuItem::createWithFrames(
            look.normal, "", look.disabled, [this, tab](eng::MenuItem*) { menuTabCallback(tab); });
        button->setPosition(look.x, look.y);
        button->setScale(look.scale);
        if (look.textId > 0) {
            eng::RefPtr<WidgetLabel> label = WidgetLabel::create(WidgetStyle::clip(text(look.textId)));
            label->setScale(0.8f);
            label->setPosition(72, 28);
            button->addChild(label, 0, kSlotLabelTag);
        }
        // Plain pointers, in tab order; the menu created below owns the buttons and keeps them
        // alive. The same goes for the release, list and close buttons.
        tabs_.push_back(button.get());
        items.push_back(button);
    }
    eng::RefPtr<eng::MenuItem> release = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", WidgetStyle::clip(text(kReleaseText)), 590, 35,
        [this](eng::MenuItem* s) { menuXathaiCallback(s); });
    eng::RefPtr<eng::MenuItem> list = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", WidgetStyle::clip(text(kListText)), 720, 35,
        [this](eng::MenuItem* s) { menuDanhsachCallback(s); });
    eng::RefPtr<eng::MenuItem> close =
        CloseButton::create("close.png", "", [this](eng::MenuItem* s) { menuCloseCallback(s); });
    close->setPosition(754, 454);
    release_ = release.get();
    list_ = list.get();
    close_ = close.get();
    items.insert(items.end(), {release, list, close});
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 5, kMenuTag);
    menu_ = menu.get();

    viewHeroUI();
    enabled_ = true;
    runAction(eng::Sequence::create(
        {eng::FadeTo::create(kFadeSeconds, 255), eng::CallFunc::create([](eng::Node* n) { n->stopAllActions(); })}));
}

// Adds the header and the equipment slots as placeholders, before a hero is known. The setters
// later find the header parts again by their tags, so a tag changed here must be changed there
// too.
void HeroView::viewHeroUI() {
    addChild(WidgetStyle::getSprite(kBadgeTag, "donghanh1.png", 50, 445), 0, kBadgeTag);
    eng::RefPtr<WidgetLabel> name = WidgetLabel::create("");
    name->setPosition(95, 460);
    addChild(name, 0, kNameTag);
    addChild(WidgetStyle::getSprite(kTypeTag, "herotype1.png", 50, 400), 0, kTypeTag);
    eng::RefPtr<eng::Sprite> caption = WidgetStyle::getSprite(0, "mvlucchientext.png", 120, 390);
    caption->setScale(0.8f);
    addChild(caption, 15);
    eng::RefPtr<WidgetLabel> power = WidgetLabel::create("", kWhiteFont);
    power->setScale(0.8f);
    power->setPosition(145, 390);
    addChild(power, 100, kPowerTag);
    // Seven dim stars, 30 apart, from x 105 to x 285. Their tags run on from kFirstStarTag, which
    // is how showStars reaches star i.
    for (int i = 0; i < 7; ++i)
        addChild(WidgetStyle::getSprite(kFirstStarTag + i, kDimStar, 105.0f + 30.0f * float(i), 425), 50,
                 kFirstStarTag + i);

    eng::RefPtr<eng::Menu> slotMenu = eng::Menu::create();
    slotMenu->setPosition(0, 0);
    // Two rows of three slots: index 4 is column 1 of row 1, so it sits at x 140, y 50. Index i
    // stands for item type i + 1, which is also the slot's tag, kind and empty icon.
    for (int i = 0; i < 6; ++i) {
        eng::RefPtr<ControlObject> s = ControlObject::create();
        s->setPro(i + 1, "mvitem1.png", "mvitem0.png", nullptr, [this](eng::MenuItem* m) { menuItemCallback(m); },
                  70.0f + 70.0f * float(i % 3), 120.0f - 70.0f * float(i / 3));
        s->setContentSize({60, 60});
        s->setAnchorPoint({0.5f, 0.5f});
        s->kind = i + 1;
        eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(0, WidgetStyle::line("itemtype%d.png", i + 1), 30, 30);
        s->addChild(icon, -5);
        s->icon = icon.get();
        eng::RefPtr<WidgetLabel> up = WidgetLabel::create("");
        up->setColor({0, 144, 255});
        up->setScale(0.8f);
        // Low on the right, clear of the frame's level and star corners and in front of the glow.
        up->setPosition(40, 12);
        s->addChild(up, 60, kSlotLabelTag);
        s->label = up.get();
        // An empty slot takes no taps; viewHeroItem turns it on when it shows a worn item.
        s->setEnabled(false);
        slotMenu->addChild(s, 0, i + 1);
        slots_.push_back(s.get());
    }
    addChild(slotMenu, 200, kSlotMenuTag);
    slotMenu_ = slotMenu.get();
}

// Null for a value outside the built buttons, which includes any call before setPlayer.
eng::MenuItem* HeroView::tabButton(Tab tab) const {
    const int i = static_cast<int>(tab);
    return i >= 0 && i < static_cast<int>(tabs_.size()) ? tabs_[i] : nullptr;
}

ControlObject* HeroView::slot(int i) const { return i >= 0 && i < static_cast<int>(slots_.size()) ? slots_[i] : nullptr; }

// Switches the screen to the owned hero with this instance id. All checks come before the first
// change, so on false the hero shown before stays in place. Id 0 matches no hero.
bool HeroView::setHeroInfoView(int idrd) {
    if (!player_ || !growth_) return false;
    std::shared_ptr<HeroObject> found;
    for (const auto& h : player_->heroes)
        if (h && h->idrd == idrd && idrd != 0) {
            found = h;
            break;
        }
    if (!found) {
        ENG_LOGW("hero screen: no owned hero has the instance id %d", idrd);
        return false;
    }
    const HeroObjectOpen* entry = growth_->entryOf(*found);
    if (!entry) {
        ENG_LOGW("hero screen: hero %d has no catalog entry %d", idrd, found->id);
        return false;
    }
    // Shares ownership of the record, so it stays valid here even after it leaves the player's
    // list. From this point on nothing can fail.
    hero_ = found;
    // The old figure has to go even when no new one can be made, or the previous hero would stand
    // beside the new name.
    removeChildByTag(kFigureTag, true);
    if (delegate_) {
        eng::RefPtr<eng::Node> figure(delegate_->getAnimationDelegate(0, hero_->id, 175, 190));
        if (figure) {
            figure->setScale(0.5f);
            addChild(figure, 198, kFigureTag);
        }
    }
    if (auto* badge = as<eng::Sprite>(getChildByTag(kBadgeTag)))
        badge->setSpriteFrame(WidgetStyle::line("donghanh%d.png", entry->star));
    if (auto* name = as<WidgetLabel>(getChildByTag(kNameTag))) {
        name->setString(WidgetStyle::clip(entry->name));
        // The label is placed by its centre, so half its width is added to hold the left edge at
        // 95: a name 60 wide is centred at 125.
        name->setPosition(name->contentSize().width / 2 + 95, 460);
    }
    if (auto* type = as<eng::Sprite>(getChildByTag(kTypeTag)))
        type->setSpriteFrame(WidgetStyle::line("herotype%d.png", entry->type));
    updateLc();
    showStars();
    // Instance ids of the worn items. An id of 0 finds no store item, and viewHeroItem then draws
    // the empty slot.
    const int worn[6] = {hero_->it1, hero_->it2, hero_->it3, hero_->it4, hero_->it5, hero_->it6};
    for (int i = 0; i < 6; ++i) viewHeroItem(i, growth_->storeItem(worn[i]));
    // Rebuilds the tab content for the new hero, as the old content still points at the previous
    // record. It needs hero_ set, because without one menuTabCallback does nothing.
    menuTabCallback(Tab::Level);
    return true;
}

// Lights the first upstar stars and dims the rest: with upstar 3, indexes 0 to 2 are lit. The
// catalog star picks the lit picture. The rules can be used unchecked because hero_ is only set
// once they exist.
void HeroView::showStars() {
    const HeroObjectOpen* entry = hero_ ? growth_->entryOf(*hero_) : nullptr;
    for (int i = 0; i < 7; ++i) {
        auto* star = as<eng::Sprite>(getChildByTag(kFirstStarTag + i));
        if (!star) continue;
        const bool lit = hero_ && i < hero_->upstar;
        star->setSpriteFrame(lit ? HeroViewTab3::litStar(entry ? entry->star : 0) : kDimStar);
    }
}

void HeroView::updateLc() {
    auto* power = as<WidgetLabel>(getChildByTag(kPowerTag));
    if (!power || !hero_) return;
    power->setString(WidgetStyle::line("%d", hero_->lc));
    // Uses the scaled width because the label is drawn at 0.8, and so keeps the number's left edge
    // at 145 however many digits it has.
    power->setPosition(power->scaledWidth() / 2 + 145, 390);
}

// Draws an item into the slot with this index, or the empty frame when there is none to show. Glow
// and upgrade text are cleared first, since the slot is reused and not every item sets them again.
void HeroView::viewHeroItem(int index, ItemObject* item) {
    ControlObject* s = slot(index);
    if (!s) return;
    s->removeChildByTag(kFigureTag, true);
    if (s->label) s->label->setString("");
    const int type = item && growth_ ? growth_->itemType(*item) : 0;
    auto empty = [s](int iconType) {
        s->setEnabled(false);
        s->value = 0;
        s->setNormal("mvitem0.png");
        s->setIcon(WidgetStyle::line("itemtype%d.png", iconType));
    };
    // Without a usable item type the slot's own number picks the empty icon, so index 2 shows
    // itemtype3.png.
    if (!item || type < 1 || type > 9) {
        empty(index + 1);
        return;
    }
    // Only status 1 is drawn as worn. receiveItemEquip passes the same item after wearing and
    // after taking off, and this check is what tells the two apart.
    if (item->status != 1) {
        empty(type);
        return;
    }
    s->setEnabled(true);
    // menuItemCallback finds the tapped item by this instance id; an empty slot holds 0, which
    // finds nothing.
    s->value = item->idrd;
    s->setIcon(WidgetStyle::line("itemicon%d_%d.png", item->id, item->lv));
    s->setNormal(WidgetStyle::line("mvitem%d.png", item->star));
    if (item->up > 0 && s->label) {
        s->label->setString(WidgetStyle::line("+%d", item->up));
        // Keeps the text's right edge at 56: a text 20 wide is centred at 46.
        s->label->setPosition(56 - s->label->scaledWidth() / 2, 12);
    }
    // The two highest stars glow.
    if (item->star == 5 || item->star == 6) {
        eng::RefPtr<eng::Armature> glow = eng::Armature::create(item->star == 5 ? "ronglian2" : "ronglian1");
        glow->setScale(0.7f);
        glow->setPosition(29, 29);
        glow->playWithIndex(0);
        s->addChild(glow, 50, kFigureTag);
    }
}

// Makes one of the four hero tabs, with this screen as the receiver of its requests. The tab gets
// a plain pointer to the hero, which hero_ keeps alive, so changing the hero means rebuilding the
// tab.
template <class T>
eng::RefPtr<eng::Node> HeroView::makeTab() {
    eng::RefPtr<T> t = T::create();
    t->setDelegate(delegate_);
    t->setNaptheDelegate(this);
    t->setPlayer(player_);
    t->setHeroInfoView(hero_.get());
    return t;
}

// Opens a tab by throwing away the old content and building it anew, also when the same tab is
// asked for again. Nothing happens until a hero is set.
void HeroView::menuTabCallback(Tab tab) {
    if (!hero_ || !player_ || tab == Tab::None) return;
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) tabs_[i]->setEnabled(i != static_cast<int>(tab));
    removeChildByTag(kContentTag, true);
    tab_ = tab;
    eng::RefPtr<eng::Node> content;
    switch (tab) {
        case Tab::Level: content = makeTab<HeroViewTab1>(); break;
        case Tab::Skills: content = makeTab<HeroViewTab2>(); break;
        case Tab::Star: content = makeTab<HeroViewTab3>(); break;
        case Tab::Bonds: content = makeTab<HeroViewTab4>(); break;
        case Tab::Items: {
            eng::RefPtr<OpenBag> bag = OpenBag::create();
            bag->setDelegate(delegate_);
            // The picker opens the item popup with the view code found here.
            player_->battleTarget = ItemViewCode::kHeroItemTab;
            bag->setPlayer(player_);
            content = bag;
            break;
        }
        // Already turned away at the top; the return keeps a null content from reaching the lines
        // below.
        case Tab::None: return;
    }
    content->setContentSize(kContentSize);
    content->setAnchorPoint({0.5f, 0.5f});
    content->setPosition(kContentAt);
    addChild(content, kContentZ, kContentTag);
}

void HeroView::setEnable(bool on) {
    enabled_ = on;
    if (menu_) menu_->setEnabled(on);
    if (slotMenu_) slotMenu_->setEnabled(on);
    eng::Node* c = content();
    // The content is of one kind, so the chain stops at the first cast that fits. With no content
    // each cast fails and nothing is switched.
    enableAs<HeroViewTab1>(c, on) || enableAs<HeroViewTab2>(c, on) || enableAs<HeroViewTab3>(c, on) ||
        enableAs<HeroViewTab4>(c, on) || enableAs<OpenBag>(c, on);
}

// ---- the chooser ----

void HeroView::OkNap(int code, int value) {
    // Keeps the screen alive until the method ends, whatever the calls below release. Code 0 asks
    // for a chooser for value, such as kSkillBook; any other code is the instance id of the chosen
    // stack, with value as the number of units.
    eng::RefPtr<HeroView> keep(this);
    if (code == 0) {
        if (!hero_) return;
        // The screen under the chooser stays locked until CancelNap or a choice turns it on again.
        setEnable(false);
        removeChildByTag(kChooserTag, true);
        eng::RefPtr<ItemViewSelect> chooser = ItemViewSelect::create();
        chooser->setDelegate(delegate_);
        chooser->setNaptheDelegate(this);
        chooser->setPlayer(player_);
        chooser->openWorld(value);
        addChild(chooser, kChooserZ, kChooserTag);
        return;
    }
    setEnable(false);
    removeChildByTag(kChooserTag, true);
    // Runs after the chooser is gone; it unlocks the screen on each of its ways out.
    setItemSelected(code, value);
}

void HeroView::OpenMess(const char* message) {
    setEnable(false);
    // Its close answers the hero screen's own dialog type, which turns the screen on again.
    if (delegate_) delegate_->viewDialog(kReportCode, 0, message ? message : "", false);
}

void HeroView::CancelNap() {
    removeChildByTag(kChooserTag, true);
    setEnable(true);
}

void HeroView::setItemSelected(int idrd, int count) {
    // Unlocked before the checks so that the early return leaves a usable screen.
    setEnable(true);
    ItemObject* stack = growth_ ? growth_->storeItem(idrd) : nullptr;
    if (!stack || !hero_) {
        ENG_LOGW("hero screen: the chosen stack %d is not in the store", idrd);
        return;
    }
    const int type = growth_->itemType(*stack);
    // The open tab and the item type must both fit: a star experience stack chosen on the level
    // tab is logged and not used. The type is read beforehand because a stack whose last unit is
    // used leaves the store, so the reference must not be read after a receive call.
    if (tab_ == Tab::Level && type == HeroGrowth::kExpItem) {
        setEnable(false);
        receiveUpExp(*stack, count);
    } else if (tab_ == Tab::Skills && type == HeroGrowth::kSkillExpItem) {
        receiveUpSkill(*stack, count);
    } else if (tab_ == Tab::Skills && type == HeroGrowth::kSkillBook) {
        receiveLeanSkill(*stack);
    } else if (tab_ == Tab::Star && type == HeroGrowth::kStarExpItem) {
        setEnable(false);
        receiveUpStar(*stack, count);
    } else {
        ENG_LOGW("hero screen: item type %d is not for this tab", type);
    }
    setEnable(true);
}

// Asks for the saves of heroes and items, since growth changes both, and of the characters only
// when their combat power changed too. The step object lives until the end of the function and so
// spans all the requests.
void HeroView::saveAll(bool character) {
    if (!delegate_) return;
    SaveStep step(delegate_);
    delegate_->actionDelegate(SaveRequest::kHeroes, 0);
    delegate_->actionDelegate(SaveRequest::kItems, 0);
    if (character) delegate_->actionDelegate(SaveRequest::kCharacters, 0);
}

// The common end of each successful growth. Call it only after the rules report done, as it asks
// for saves without checking.
void HeroView::changed(const HeroGrowth::Result& r) {
    updateLc();
    if (r.characterPower && delegate_) delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPower);
    saveAll(r.characterPower);
}

// Relies on setItemSelected having checked the hero and the rules. A refusal changed nothing, so
// it returns before any redraw or save.
void HeroView::receiveUpExp(ItemObject& stack, int n) {
    const HeroGrowth::Result r = growth_->feedExp(*hero_, stack, n);
    if (!r.done) return;
    changed(r);
    if (auto* t = as<HeroViewTab1>(content())) t->setHeroInfoView(hero_.get());
}

void HeroView::receiveUpStar(ItemObject& stack, int n) {
    const HeroGrowth::Result r = growth_->feedStar(*hero_, stack, n);
    if (!r.done) return;
    changed(r);
    // Stars gained show in the header as well as in the tab, so both are redrawn.
    showStars();
    if (auto* t = as<HeroViewTab3>(content())) t->setHeroInfoView(hero_.get());
}

void HeroView::receiveUpSkill(ItemObject& stack, int n) {
    // The chooser's answer carries no slot number, so the slot is the one setSkillSelect
    // remembered. A number outside 1 to 6 has no slot fields and is refused by the rules.
    const HeroGrowth::Result r = growth_->feedSkill(*hero_, selectedSlot_, stack, n);
    if (!r.done) return;
    changed(r);
    if (auto* t = as<HeroViewTab2>(content())) t->upLevel(selectedSlot_);
}

void HeroView::receiveLeanSkill(ItemObject& book) {
    const HeroGrowth::Result r = growth_->learnSkill(*hero_, selectedSlot_, book);
    if (!r.done) return;
    changed(r);
    // Success means a slot from 3 to 6, so the view is not empty and its pointers can be read. It
    // is read after learning, which makes the tab show the new skill, level 1 and the bonus from
    // worn items.
    HeroSkillSlot s = HeroSkillSlot::of(*hero_, selectedSlot_);
    if (auto* t = as<HeroViewTab2>(content())) t->learnSkill(selectedSlot_, player_->skillCatalog.find(*s.id), *s.level, *s.bonus);
}

// ---- skills ----

void HeroView::setSkillSelect(int slotNumber) {
    // Taps are ignored while the screen is locked or a chooser is already up, so the remembered
    // slot can't change under an open choice.
    if (!hero_ || !enabled_ || chooser()) return;
    HeroSkillSlot s = HeroSkillSlot::of(*hero_, slotNumber);
    if (!s) return;
    // Remembered before anything opens, because setSkillOpenUp and the receive methods run later
    // and read it from here.
    selectedSlot_ = slotNumber;
    SkillObject* skill = *s.id != 0 ? player_->skillCatalog.find(*s.id) : nullptr;
    if (*s.id != 0 && !skill) ENG_LOGW("hero screen: skill %d of slot %d is not in the catalog", *s.id, slotNumber);
    if (!skill) {
        // A slot whose skill the catalog lacks counts as empty: a learnable one takes a book.
        if (slotNumber > 2) OkNap(0, kSkillBook);
        return;
    }
    if (delegate_) delegate_->viewSkill(SkillAction::kOpen, skill, *s.level, *s.bonus, hero_->lv, true);
}

void HeroView::setSkillOpenUp() {
    // Raises the skill in the slot last selected; with no slot selected yet there is nothing to
    // raise.
    if (!hero_ || selectedSlot_ == 0 || chooser()) return;
    OkNap(0, kSkillExpItem);
}

// ---- items ----

void HeroView::menuItemCallback(eng::MenuItem* sender) {
    auto* s = as<ControlObject>(sender);
    if (!s || !delegate_ || !growth_) return;
    ItemObject* item = growth_->storeItem(s->value);
    if (item) delegate_->viewItem(ItemViewCode::kHeroItemTab, item, true);
}

// Redraws the item picker, level or skills tab after a change of equipment; at most one of the
// casts fits. The skills tab is included because worn items give bonus levels.
void HeroView::refreshOpenTab() {
    eng::Node* c = content();
    if (auto* t = as<OpenBag>(c)) t->viewItemReload();
    if (auto* t = as<HeroViewTab1>(c)) t->setHeroInfoView(hero_.get());
    if (auto* t = as<HeroViewTab2>(c)) t->setHeroInfoView(hero_.get());
}

void HeroView::receiveItemEquip(ItemObject* item) {
    if (!item || !hero_ || !growth_) return;
    bool characterPower = false;
    const HeroGrowth::Equip result = growth_->equip(*hero_, *item, &characterPower);
    // NoRoom and Refused changed nothing, so there is nothing to draw or save.
    if (result != HeroGrowth::Equip::Worn && result != HeroGrowth::Equip::TakenOff) return;
    const int type = growth_->itemType(*item);
    // Both accepted results imply a type from 1 to 6, so type 3 lands in slot index 2. The slot is
    // redrawn from the item's new status.
    viewHeroItem(type - 1, item);
    // equip answers with an enum, so a growth result is filled in by hand to share the redraw and
    // saves in changed().
    HeroGrowth::Result r;
    r.done = true;
    r.characterPower = characterPower;
    changed(r);
    refreshOpenTab();
    setEnable(true);
}

// Reads the store again if the item picker is open, and unlocks the screen whichever tab is shown.
void HeroView::reloadPicker() {
    if (auto* t = as<OpenBag>(content())) t->viewItemReload();
    setEnable(true);
}

void HeroView::receiveItemSell(ItemObject*, int) { reloadPicker(); }
void HeroView::receiveItemGhep(ItemObject*) { reloadPicker(); }
void HeroView::receiveItemIdentity(ItemObject*) { reloadPicker(); }

// ---- release, list, close ----

void HeroView::menuXathaiCallback(eng::MenuItem*) {
    if (!hero_ || !growth_ || !delegate_) return;
    setEnable(false);
    // A refusal is told in a dialog with hero id 0 and no question, so only the second dialog
    // below can lead to a release.
    if (int refusal = growth_->releaseRefusal(*hero_); refusal != 0) {
        delegate_->viewDialog(kReportCode, 0, text(refusal), false);
        return;
    }
    // Picks the question by what would be lost, level first: level 5 with 6 stars asks 185, level
    // 1 with 4 stars asks 186, and level 1 with 2 stars asks 187.
    const int ask = hero_->lv > 1 ? 185 : hero_->upstar >= 4 ? 186 : 187;
    delegate_->viewDialog(kReportCode, hero_->idrd, text(ask), true);
}

void HeroView::xathaiOk() {
    // The report at the end may lead to this screen being dropped, so it holds itself until the
    // method returns.
    eng::RefPtr<HeroView> keep(this);
    std::shared_ptr<HeroObject> hero = hero_;
    // When the release is refused nothing has changed, and the screen is simply unlocked again.
    if (!hero || !growth_ || !growth_->release(*hero)) {
        setEnable(true);
        return;
    }
    saveAll(false);
    // The same report the close button sends, made after the save requests.
    if (delegate_) delegate_->actionDelegate(kReportCode, 0);
}

void HeroView::menuDanhsachCallback(eng::MenuItem*) {
    setEnable(false);
    // The second value tells this apart from a plain close, which reports 0.
    if (delegate_) delegate_->actionDelegate(kReportCode, kToList);
}

void HeroView::menuCloseCallback(eng::MenuItem*) {
    // Locked before reporting, so a second tap can't send the report again.
    setEnable(false);
    if (delegate_) delegate_->actionDelegate(kReportCode, 0);
}
