#pragma once
// The formation scene (ModelNumber::kFormation): the player drags owned heroes from
// a grid of 24 cells (4 columns, 6 rows, filtered by six type tabs) onto
// the nine places of a three-by-three formation, at most five at a time,
// and takes them off again with a tap on the place or on the hero's cell.
// Every change goes at once into the heroes' formation place (`status`)
// and the open character's combat power; closing (close or attack) writes
// the battle team hero1..hero5 from the placed heroes in owned order,
// clears the team slots after the last placed one, saves the character
// records and the heroes and switches back to the scene it came from (the
// city). One finger drags at a time: touches of other fingers are ignored
// until the dragging finger lifts. Made by the root layer's factory for
// its model number and held by the root layer until it closes.

#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Menu.h"
#include "shell/root/GameLayer.h"
#include "shell/codes/ModelNumber.h"

class ControlObject;
struct HeroObject;
struct HeroObjectOpen;

class team : public GameLayer {
public:
    static constexpr int kModel = ModelNumber::kFormation;
    // Tags and z orders of the scene's children.
    static constexpr int kBackgroundTag = 30, kTitleTag = 5;
    static constexpr int kPowerTag = 66, kCounterTag = 67;
    static constexpr int kButtonMenuTag = 222, kTabMenuTag = 221, kPlaceMenuTag = 220, kCellMenuTag = 219;
    static constexpr int kMenuZ = 100, kButtonMenuZ = 50;
    static constexpr int kFigureTag = 49, kFigureZ = 90;
    static constexpr int kDragTag = 990, kDragZ = 1000;
    static constexpr int kCellLabelTag = 1, kCellPictureTag = 10;
    static constexpr int kTitleText = 191, kAttackText = 2;
    static constexpr int kTabCount = 6, kPlaceCount = 9, kCellCount = 24, kTeamSize = 5;
    // Where a hero's figure stands on its place (its feet on the place's
    // middle, as on the city's stands), and its size there.
    static constexpr float kFigureX = 30, kFigureY = 30, kFigureScale = 0.5f;
    // The left edge of the power and counter labels.
    static constexpr float kLabelLeft = 380;

    // A new, empty scene (background only), or null.
    static eng::RefPtr<team> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "team"; }

    // The model number to switch to on closing.
    void setTagNext(int model) { returnModel_ = model; }
    // Stores the model and builds the whole scene; called once.
    void setPlayer(PlayerClass* player) override;
    // Turns the four menus (buttons, tabs, places, cells) on or off together.
    void setEnable(bool on);
    // Adds value × sign to the character's combat power and redraws both labels.
    void updateLc(int value, int sign);
    // Fills the cells with the owned heroes of a hero type (0: every type), in owned order.
    void openlistmap(int type);
    // Shows one hero in one cell.
    void addShopItem(ControlObject* cell, HeroObject* hero, HeroObjectOpen* entry);
    // A tab was tapped: it becomes the chosen one and the grid shows its type.
    void menuTypeCallback(eng::MenuItem* tab);
    // An occupied place was tapped: its hero goes off the formation.
    void menuPlaceCallback(eng::MenuItem* place);
    // A placed hero's cell was tapped: the same as tapping its place.
    void menuHeroCallback(eng::MenuItem* cell);
    // Puts the source cell's hero on the place, first taking off whoever stands there.
    void setHeroSelected(ControlObject* source, ControlObject* place);
    // Takes the cell's hero off its place.
    void setHeroUnselected(ControlObject* cell);
    // Attack: the same as close.
    void menuAtkCallback(eng::MenuItem* sender = nullptr);
    // Writes the battle team, saves the character records and heroes, and leaves.
    void menuCloseCallback(eng::MenuItem* sender = nullptr);
    // The first owned hero with that instance id, or null (null at once for 0).
    HeroObject* getHeroByHoid(int idrd) const;
    // The hero catalog entry with that id, or null.
    HeroObjectOpen* getHeroOpenById(int id) const;

    void onTouchesBegan(const std::vector<eng::Touch>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch>& touches) override;

    // For tests and scripted runs: the tabs, places and cells in index order,
    // the attack button, how many heroes stand on the formation and whether
    // a figure follows a finger.
    const std::vector<eng::RefPtr<ControlObject>>& tabs() const { return tabs_; }
    const std::vector<eng::RefPtr<ControlObject>>& places() const { return places_; }
    const std::vector<eng::RefPtr<ControlObject>>& cells() const { return cells_; }
    eng::MenuItem* attackButton() const { return attack_; }
    int placedCount() const { return placed_; }
    bool isDragging() const { return dragging_; }

protected:
    ~team() override;

private:
    void buildTabs();
    void buildPlaces();
    void buildCells();
    void placeStoredHeroes();
    void putFigure(ControlObject* place, HeroObject* hero);
    void clearPlace(ControlObject* place);
    void unmarkCell(int idrd);
    ControlObject* cellAt(eng::Vec2 window) const;
    ControlObject* placeAt(eng::Vec2 window) const;
    eng::Vec2 toScene(eng::Vec2 window) const;
    void endDrag();
    void placeLabel(int tag, const std::string& text);

    int returnModel_ = 0;
    int placed_ = 0;
    bool dragging_ = false;
    int dragTouch_ = 0;
    bool closing_ = false;
    ControlObject* dragSource_ = nullptr;
    std::vector<eng::RefPtr<ControlObject>> tabs_;
    std::vector<eng::RefPtr<ControlObject>> places_;
    std::vector<eng::RefPtr<ControlObject>> cells_;
    std::vector<eng::Menu*> menus_;
    eng::MenuItem* attack_ = nullptr;
};
