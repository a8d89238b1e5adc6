/*
 * Builds the formation screen once in setPlayer, then keeps four records in step: a hero's
 * `status` (place index plus one, 0 when off), the place's `id` (the hero's idrd, 0 when empty),
 * the mark on the hero's cell and the count `placed_`. Taps arrive through the menu callbacks and
 * drags through the touch handlers; a drop ends in setHeroSelected, a removal in
 * menuPlaceCallback, and both pass the change of power to updateLc. The cells are only a filtered
 * view that openlistmap refills, so a placed hero may have no cell on the chosen tab. Closing
 * turns the statuses into the character's team slots before anything is saved.
 */
#include "city/team.h"

#include <cstdio>

#include "base/Log.h"
#include "scene/Touch.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStep.h"
#include "widgets/ControlObject.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
// The frame of a hero cell by the hero's grade; grades the art lacks show the plain frame.
constexpr int kTopCellGrade = 7;

// The pattern must take exactly one int. Text longer than 31 characters is cut off, which the
// short frame names used here do not reach.
std::string format(const char* pattern, int n) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// The two idle boss figures of the scene: skeleton, move, position, z.
struct Idle {
    int skeleton;
    const char* move;
    float x, y;
    int z;
};
// The banner stands just behind the places, so heroes on the back row stand in front of its pole.
constexpr Idle kIdles[] = {{4, "23017", 600, 360, 99}, {3, "23053", 480, 0, 40}};

}  // namespace

eng::RefPtr<team> team::create() { return eng::makeRef<team>(); }

// Adds the background only; the rest waits for setPlayer, because the captions come from the
// delegate and the cells and places from the player.
bool team::init() {
    if (!GameLayer::init()) return false;
    addChild(getSprite(kBackgroundTag, "mapbg0.png", 400, 240), 0, kBackgroundTag);
    return true;
}

team::~team() {
    // Touches go off before the lists are emptied, since the touch handlers search cells_ and
    // places_.
    setTouchEnabled(false);
    tabs_.clear();
    places_.clear();
    cells_.clear();
    removeAllChildren(true);
}

void team::setPlayer(PlayerClass* player) {
    // Filled cells mark the scene as built. A second build would append another set of tabs,
    // places and menus behind the first.
    if (!cells_.empty()) {
        ENG_LOGW("formation: the scene is already built");
        return;
    }
    player_ = player;
    // Without a delegate the captions are empty strings, so the scene can still be built.
    auto text = [this](int id) { return std::string(delegate_ ? delegate_->getText(id) : ""); };

    eng::RefPtr<eng::Sprite> title = getSprite(kTitleTag, "mvtitle.png", 100, 450);
    eng::RefPtr<WidgetLabel> titleText = WidgetLabel::create(text(kTitleText));
    titleText->setScale(0.8f);
    titleText->setPosition(100, 30);
    title->addChild(titleText, 100, 1);
    addChild(title, 0, kTitleTag);

    eng::RefPtr<eng::MenuItem> attack = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", text(kAttackText), 710, 40, [this](eng::MenuItem* s) { menuAtkCallback(s); });
    // A borrowed pointer: the button lives as long as the menu that holds it, and that menu is a
    // child of the scene.
    attack_ = attack.get();
    eng::RefPtr<eng::MenuItem> close =
        eng::MenuItem::createWithFrames("close.png", "", "", [this](eng::MenuItem* s) { menuCloseCallback(s); });
    close->setPosition(754, 454);
    eng::RefPtr<eng::Menu> buttons = eng::Menu::create({attack, close});
    buttons->setPosition(0, 0);
    addChild(buttons, kButtonMenuZ, kButtonMenuTag);
    menus_.push_back(buttons.get());

    for (const Idle& idle : kIdles) {
        eng::RefPtr<eng::Node> figure = getAnimation(1, idle.skeleton, idle.x, idle.y);
        playOnly(figure.get(), idle.move);
        addChild(figure, idle.z);
    }

    addChild(getSprite(0, "mvlucchientext.png", 360, 450), 0, 0);
    eng::RefPtr<eng::Label> power = eng::Label::create("", kWhiteFont);
    power->setScale(0.6f);
    // This x is provisional. Once updateLc gives the label its text, placeLabel moves it so that
    // its left edge lies at kLabelLeft; only the y stays.
    power->setPosition(kLabelLeft, 450);
    addChild(power, 0, kPowerTag);
    addChild(getSprite(0, "mvishero.png", 360, 400), 0, 0);
    eng::RefPtr<eng::Label> counter = eng::Label::create("", kWhiteFont);
    counter->setScale(0.6f);
    counter->setPosition(kLabelLeft, 400);
    addChild(counter, 0, kCounterTag);

    // The order of these steps matters: placeStoredHeroes needs the places, updateLc needs the
    // final placed_ and both labels, and choosing a tab at the end needs the cells.
    buildTabs();
    buildPlaces();
    buildCells();
    placeStoredHeroes();
    // A change of 0 leaves the power as stored, so the heroes already placed are not counted a
    // second time; the call is made to draw the two labels.
    updateLc(0, 0);
    attack_->setEnabled(placed_ > 0);
    setTouchEnabled(true);
    // Tab 0 has kind 0, which openlistmap takes as every type, so the scene opens with an
    // unfiltered grid.
    menuTypeCallback(tabs_.front().get());
}

void team::buildTabs() {
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < kTabCount; ++i) {
        eng::RefPtr<ControlObject> tab = ControlObject::create();
        const std::string shown = format("herotype%d_dis.png", i);
        tab->setPro(i, shown, shown, nullptr, [this](eng::MenuItem* s) { menuTypeCallback(s); }, 760,
                    static_cast<float>(390 - 55 * i));
        // menuTypeCallback disables the chosen tab, so the disabled image is what the chosen tab
        // shows, while the "_dis" frame is shown by the tabs that can still be tapped.
        tab->setDisabledImage(eng::Sprite::create(format("herotype%d.png", i)));
        tab->setContentSize({60, 60});
        tab->setAnchorPoint({0.5f, 0.5f});
        tab->kind = i;
        tab->setEnabled(true);
        tabs_.push_back(tab);
        items.push_back(tab);
    }
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kTabMenuTag);
    menus_.push_back(menu.get());
}

void team::buildPlaces() {
    eng::RefPtr<eng::Menu> menu = eng::Menu::create();
    for (int j = 0; j < kPlaceCount; ++j) {
        eng::RefPtr<ControlObject> place = ControlObject::create();
        // Each further row lies 70 lower and 50 more to the left. Place 4 is in row 1, column 1: x
        // = 680 - 115 - 50 = 515 and y = 240 - 70 = 170. The draw order 300 - y then gives 60, 130
        // and 200 for the three rows.
        const float x = static_cast<float>(680 - 115 * (j % 3) - 50 * (j / 3));
        const float y = static_cast<float>(240 - 70 * (j / 3));
        place->setPro(j, "mvattack.png", "mvattack.png", nullptr, [this](eng::MenuItem* s) { menuPlaceCallback(s); },
                      x, y);
        place->setContentSize({60, 60});
        place->setAnchorPoint({0.5f, 0.5f});
        place->setScale(0.75f);
        place->kind = j;
        place->id = 0;
        // An empty place takes no taps. It can still receive a drop, because placeAt asks hitTest
        // and does not look at this flag.
        place->setEnabled(false);
        places_.push_back(place);
        // Nearer rows cover farther ones.
        menu->addChild(place, static_cast<int>(300 - y), j);
    }
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kPlaceMenuTag);
    menus_.push_back(menu.get());
}

void team::buildCells() {
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int k = 0; k < kCellCount; ++k) {
        eng::RefPtr<ControlObject> cell = ControlObject::create();
        // Cell 5 is in column 1 of row 1, at x = 55 + 65 = 120 and y = 385 - 65 = 320; the last
        // cell, 23, is at 250, 60.
        cell->setPro(k, "mvitem0.png", "mvitem0.png", nullptr, [this](eng::MenuItem* s) { menuHeroCallback(s); },
                     static_cast<float>(55 + 65 * (k % 4)), static_cast<float>(385 - 65 * (k / 4)));
        cell->setContentSize({60, 60});
        cell->setAnchorPoint({0.5f, 0.5f});
        cell->kind = k;
        eng::RefPtr<eng::Sprite> icon = getSprite(kCellPictureTag, "mvitemunlock.png", 30, 30);
        cell->addChild(icon, -5, kCellPictureTag);
        cell->icon = icon.get();
        eng::RefPtr<eng::Sprite> mark = getSprite(kCellPictureTag, "mvitem0lock.png", 30, 30);
        mark->setVisible(false);
        // The mark at -2 covers the icon at -5. Both carry the same tag, so reach them through
        // cell->icon and cell->overlay and not by tag.
        cell->addChild(mark, -2, kCellPictureTag);
        cell->overlay = mark.get();
        eng::RefPtr<WidgetLabel> level = WidgetLabel::create("", kWhiteFont);
        level->setScale(0.5f);
        level->setPosition(50, 15);
        cell->addChild(level, 100, kCellLabelTag);
        cell->label = level.get();
        // A cell is enabled only while it shows a placed hero, because a tap on it means taking
        // that hero off. Other heroes are dragged, which does not need an enabled cell.
        cell->setEnabled(false);
        cells_.push_back(cell);
        items.push_back(cell);
    }
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kCellMenuTag);
    menus_.push_back(menu.get());
}

void team::placeStoredHeroes() {
    placed_ = 0;
    if (!player_) return;
    for (const auto& hero : player_->heroes) {
        if (!hero || hero->status == 0) continue;
        // Valid places are 1 to 9. A stored 10 or -1 is reset to 0 here, so the index status - 1
        // below stays inside places_.
        if (hero->status < 0 || hero->status > kPlaceCount) {
            ENG_LOGW("formation: hero %d had place %d, which does not exist; it is taken off", hero->idrd,
                     hero->status);
            hero->status = 0;
            continue;
        }
        ControlObject* place = places_[static_cast<size_t>(hero->status - 1)].get();
        if (place->id != 0) {
            // Two heroes stored on one place: the first in owned order keeps it.
            ENG_LOGW("formation: heroes %d and %d were both on place %d; %d is taken off", place->id, hero->idrd,
                     hero->status, hero->idrd);
            // Resetting the status also keeps this hero out of the team that menuCloseCallback
            // collects, which goes by status alone.
            hero->status = 0;
            continue;
        }
        place->id = hero->idrd;
        place->setEnabled(true);
        putFigure(place, hero.get());
        ++placed_;
    }
}

void team::putFigure(ControlObject* place, HeroObject* hero) {
    eng::RefPtr<eng::Node> figure = getAnimation(0, hero->id, kFigureX, kFigureY);
    figure->setScale(kFigureScale);
    // The tag is how clearPlace finds the figure again, so a place must hold no more than one.
    place->addChild(figure, kFigureZ, kFigureTag);
}

// Resets the place alone. The caller must also reset the hero's status, unmark the cell, lower
// placed_ and call updateLc, or the records drift apart.
void team::clearPlace(ControlObject* place) {
    place->id = 0;
    place->removeChildByTag(kFigureTag, true);
    place->setEnabled(false);
}

// Finds nothing when the hero's type is filtered out of the grid. That is enough, because
// openlistmap sets the marks afresh from each hero's status when the tab changes.
void team::unmarkCell(int idrd) {
    for (const auto& cell : cells_) {
        if (cell->id != idrd) continue;
        cell->overlay->setVisible(false);
        cell->setEnabled(false);
        return;
    }
}

void team::setEnable(bool on) {
    for (eng::Menu* m : menus_) m->setEnabled(on);
}

void team::placeLabel(int tag, const std::string& text) {
    auto* label = dynamic_cast<eng::Label*>(getChildByTag(tag));
    if (!label) return;
    label->setString(text);
    // Placed by the left edge, so the number grows to the right.
    label->setPosition(kLabelLeft + label->contentSize().width * label->scaleX() / 2, label->position().y);
}

// Call it after placed_ has changed, since the counter is drawn from it. With power 500, a value
// of 120 and sign -1 the character is left with 380. Without a character it returns before
// touching the labels.
void team::updateLc(int value, int sign) {
    CharObject* c = player_ ? player_->character.get() : nullptr;
    if (!c) return;
    const int old = c->lc;
    c->lc = old + value * sign;
    if (delegate_) delegate_->displayLucchien(old, c->lc);
    placeLabel(kPowerTag, std::to_string(c->lc));
    // Room for two 32-bit ints of up to 11 characters each, the slash and the terminator.
    char counter[24];
    std::snprintf(counter, sizeof counter, "%d/%d", placed_, kTeamSize);
    placeLabel(kCounterTag, counter);
    if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(kCounterTag)))
        label->setColor(placed_ < kTeamSize ? eng::Color3B{0, 255, 0} : eng::Color3B{255, 0, 0});
}

void team::openlistmap(int type) {
    for (const auto& cell : cells_) {
        // Every cell is emptied first, because the new filter may fill fewer cells than the last
        // one. A leftover id would let a drag pick up a hero that is no longer shown.
        cell->id = 0;
        cell->value = 0;
        cell->setNormal("mvitem0.png");
        cell->setSelected("mvitem0.png");
        cell->setIcon("mvitemunlock.png");
        cell->label->setString("");
        cell->overlay->setVisible(false);
        cell->setEnabled(false);
    }
    if (!player_) return;
    size_t next = 0;
    for (const auto& hero : player_->heroes) {
        if (next >= cells_.size()) break;
        if (!hero) continue;
        HeroObjectOpen* entry = getHeroOpenById(hero->id);
        // A hero without a catalog entry has no known type, so it appears only under type 0.
        if (type != 0 && (!entry || entry->type != type)) continue;
        addShopItem(cells_[next++].get(), hero.get(), entry);
    }
}

void team::addShopItem(ControlObject* cell, HeroObject* hero, HeroObjectOpen* entry) {
    if (!cell || !hero) return;
    cell->id = hero->idrd;
    // The cell keeps both numbers: `id` finds the owned hero again, while `value`, the catalog id,
    // chooses the figure drawn during a drag.
    cell->value = hero->id;
    int grade = entry ? entry->star : 0;
    if (!entry) ENG_LOGW("formation: hero %d has no catalog entry %d", hero->idrd, hero->id);
    // Grades outside 0 to 7 use frame 0; a grade of 9, for example, shows mvitem0.png.
    if (grade < 0 || grade > kTopCellGrade) grade = 0;
    cell->setNormal(format("mvitem%d.png", grade));
    cell->setSelected(format("mvitem%d.png", grade));
    cell->setIcon(format("heroicon%d.png", hero->id));
    cell->label->setString(std::to_string(hero->lv));
    // Moves the label left as the number widens: a text 40 wide is put at x = 50 - 16 = 34.
    cell->label->setPosition(50 - 0.4f * cell->label->contentSize().width, 15);
    // There is no branch for an unplaced hero, because openlistmap has already hidden the mark and
    // disabled the cell.
    if (hero->status > 0) {
        cell->overlay->setVisible(true);
        cell->setEnabled(true);
    }
}

void team::menuTypeCallback(eng::MenuItem* sender) {
    auto* chosen = dynamic_cast<ControlObject*>(sender);
    if (!chosen) return;
    for (const auto& tab : tabs_) tab->setEnabled(tab.get() != chosen);
    openlistmap(chosen->kind);
}

void team::menuPlaceCallback(eng::MenuItem* sender) {
    auto* place = dynamic_cast<ControlObject*>(sender);
    if (!place) return;
    // An empty place has id 0, for which the lookup gives null, so nothing changes. The hero must
    // be fetched before clearPlace wipes that id.
    HeroObject* hero = getHeroByHoid(place->id);
    if (!hero) return;
    hero->status = 0;
    clearPlace(place);
    unmarkCell(hero->idrd);
    --placed_;
    updateLc(hero->lc, -1);
    if (placed_ == 0) attack_->setEnabled(false);
}

void team::menuHeroCallback(eng::MenuItem* sender) { setHeroUnselected(dynamic_cast<ControlObject*>(sender)); }

void team::setHeroUnselected(ControlObject* cell) {
    if (!cell) return;
    HeroObject* hero = getHeroByHoid(cell->id);
    if (!hero || hero->status <= 0 || hero->status > kPlaceCount) return;
    // Status 4 leads to places_[3]. Going through the place's own callback keeps the status,
    // place, mark, count and power changes in one method.
    menuPlaceCallback(places_[static_cast<size_t>(hero->status - 1)].get());
}

void team::setHeroSelected(ControlObject* source, ControlObject* place) {
    if (!source || !place) return;
    HeroObject* hero = getHeroByHoid(source->id);
    // A hero already on the formation is moved by taking it off first; it
    // never stands on two places.
    if (hero && hero->status > 0) {
        ENG_LOGI("formation: hero %d is already placed; the drop is ignored", hero->idrd);
        return;
    }
    // The occupant leaves before the team size is checked, so a full team still accepts a swap:
    // placed_ goes from 5 to 4 and back to 5. With a power of 1000, an occupant of 100 and a
    // newcomer of 150, the power goes to 900 and then 1050.
    if (place->id > 0) {
        HeroObject* occupant = getHeroByHoid(place->id);
        if (occupant) {
            unmarkCell(occupant->idrd);
            occupant->status = 0;
        }
        clearPlace(place);
        --placed_;
        updateLc(occupant ? occupant->lc : 0, -1);
        if (placed_ == 0) attack_->setEnabled(false);
    }
    // Reached with five heroes only when the drop was on an empty place, since a swap has just
    // freed a slot.
    if (placed_ >= kTeamSize) return;
    if (!hero) return;
    // Place kinds run from 0 to 8 and statuses from 1 to 9, which leaves 0 free to mean off the
    // formation.
    hero->status = place->kind + 1;
    place->id = hero->idrd;
    place->setEnabled(true);
    putFigure(place, hero);
    source->overlay->setVisible(true);
    source->setEnabled(true);
    ++placed_;
    updateLc(hero->lc, 1);
    attack_->setEnabled(true);
}

void team::menuAtkCallback(eng::MenuItem* sender) { menuCloseCallback(sender); }

void team::menuCloseCallback(eng::MenuItem*) {
    // closing_ is not set back, so a scene closes once. It also stops new drags and makes endDrag
    // leave the menus off.
    if (closing_) return;
    closing_ = true;
    setEnable(false);
    CharObject* c = player_ ? player_->character.get() : nullptr;
    if (c) {
        // Slots follow the owned order, not the places: if the first owned hero stands on place 7
        // and the next on place 2, they fill hero1 and hero2. The slots receive the catalog id,
        // not the idrd.
        int* slots[kTeamSize] = {&c->hero1, &c->hero2, &c->hero3, &c->hero4, &c->hero5};
        int n = 0;
        for (const auto& hero : player_->heroes) {
            if (!hero || hero->status <= 0) continue;
            if (hero->status > kPlaceCount) {
                hero->status = 0;
                continue;
            }
            if (n < kTeamSize) *slots[n] = hero->id;
            ++n;
        }
        // Heroes taken off must not stay in the saved team.
        for (int k = n; k < kTeamSize; ++k) *slots[k] = 0;
    }
    if (!delegate_) return;
    {
        // The inner block ends this step before the change of scene begins.
        SaveStep step(delegate_);
        if (player_) delegate_->saveData();
        delegate_->saveHeroOpen();
    }
    int next = returnModel_;
    if (next <= 0) {
        ENG_LOGW("formation: no scene to return to was given; back to the city");
        next = ModelNumber::kCity;
    }
    // removeModel may release the root layer's hold on this scene; `keep` holds it alive until the
    // method has returned.
    eng::RefPtr<team> keep(this);
    delegate_->addModel(next, 0);
    delegate_->removeModel(kModel, false, true);
}

HeroObject* team::getHeroByHoid(int idrd) const {
    if (idrd == 0 || !player_) return nullptr;
    for (const auto& hero : player_->heroes)
        if (hero && hero->idrd == idrd) return hero.get();
    return nullptr;
}

HeroObjectOpen* team::getHeroOpenById(int id) const { return player_ ? player_->heroCatalog.find(id) : nullptr; }

// ---- dragging ----

eng::Vec2 team::toScene(eng::Vec2 window) const { return convertToNodeSpace(window); }

// hitTest takes the window position unchanged. Only the position of the dragged figure needs
// toScene.
ControlObject* team::cellAt(eng::Vec2 window) const {
    for (const auto& cell : cells_)
        if (cell->hitTest(window)) return cell.get();
    return nullptr;
}

ControlObject* team::placeAt(eng::Vec2 window) const {
    for (const auto& place : places_)
        if (place->hitTest(window)) return place.get();
    return nullptr;
}

void team::onTouchesBegan(const std::vector<eng::Touch>& touches) {
    // One finger drags at a time; another finger is ignored until it lifts.
    if (touches.empty() || dragging_ || closing_) return;
    const eng::Touch& t = touches.front();
    ControlObject* cell = cellAt(t.location);
    if (!cell || cell->id == 0) return;
    // Only a hero off the formation is dragged; a placed hero's cell is
    // tapped (a second finger can reach it while its menu is busy).
    HeroObject* hero = getHeroByHoid(cell->id);
    if (!hero || hero->status > 0) return;
    dragSource_ = cell;
    dragTouch_ = t.id;
    // The menus stay off during the drag, so the same finger cannot also press a button; endDrag
    // turns them on again.
    setEnable(false);
    eng::RefPtr<eng::Node> figure = getAnimation(0, cell->value, kFigureX, kFigureY);
    figure->setScale(kFigureScale);
    playOnly(figure.get(), "");
    figure->setPosition(toScene(t.location));
    addChild(figure, kDragZ, kDragTag);
    dragging_ = true;
}

void team::onTouchesMoved(const std::vector<eng::Touch>& touches) {
    if (!dragging_ || touches.empty() || touches.front().id != dragTouch_) return;
    if (eng::Node* figure = getChildByTag(kDragTag)) figure->setPosition(toScene(touches.front().location));
}

void team::onTouchesEnded(const std::vector<eng::Touch>& touches) {
    if (!dragging_ || touches.empty() || touches.front().id != dragTouch_) return;
    // The drop comes before endDrag, which clears dragSource_. Lifting the finger outside every
    // place changes no hero and just ends the drag.
    if (ControlObject* place = placeAt(touches.front().location)) setHeroSelected(dragSource_, place);
    endDrag();
}

void team::onTouchesCancelled(const std::vector<eng::Touch>& touches) {
    // A cancel that arrives without a drag still reaches endDrag, which then finds no figure to
    // remove and turns the menus on unless the scene is closing.
    if (dragging_ && (touches.empty() || touches.front().id != dragTouch_)) return;
    endDrag();
}

void team::endDrag() {
    removeChildByTag(kDragTag, true);
    dragging_ = false;
    dragSource_ = nullptr;
    if (!closing_) setEnable(true);
}
