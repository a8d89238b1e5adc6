#pragma once
// The hero screen's star tab: seven star icons (lit up to the stars the
// hero has raised, in its grade's frame), the star experience toward the
// next star ("Points: 0/2000"), the star-up button that asks the hero
// screen for star-experience items while a star is left to raise, and the
// seven rows of the star growth table for the hero's type, green where
// reached. It changes the model only in upLevel and saves nothing. Held by
// the hero screen as its child 100 from one tab switch to the next.

#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "widgets/ListApp.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
struct HeroObject;

class HeroViewTab3 : public eng::Sprite {
public:
    static constexpr int kFirstStarTag = 15, kProgressTag = 25;
    static constexpr int kNumberTag = 10, kIconTag = 11, kStatTag = 12, kAmountTag = 13;
    static constexpr int kProgressText = 171, kHeadingText = 172, kButtonText = 120;
    static constexpr int kAskedItemType = 14;

    static eng::RefPtr<HeroViewTab3> create();
    bool init();
    const char* typeName() const override { return "HeroViewTab3"; }

    // Stores the city's delegate (texts, the curve).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the hero screen, which the star-up button asks.
    void setNaptheDelegate(NaptheDelegate* napthe) { napthe_ = napthe; }
    // Stores the model and builds the icons, the progress line, the list and the button.
    void setPlayer(PlayerClass* player);
    // Shows the hero (again); a hero without a catalog entry changes nothing.
    void setHeroInfoView(HeroObject* hero);
    // Adds the star row of the hero's type for its current upstar (the star
    // just raised) to its stats; nothing for upstar 0 or above 7 (redraws nothing).
    void upLevel();
    // Turns the button's menu and the list on or off.
    void setEnable(bool on);
    // The star-up button: asks the hero screen for star-experience items.
    void menuUpCallback(eng::MenuItem* sender = nullptr);

    ListApp* list() const { return list_; }
    eng::MenuItem* upButton() const { return button_; }
    WidgetLabel* progress() const { return progress_; }
    // Star icon i (0..6).
    eng::Sprite* starIcon(int i) const;

    // The lit frame of a grade, or the plain lit star when the grade is unknown.
    static std::string litStar(int grade);

private:
    void addRow(int star, int stat, int amount, bool reached, int grade);

    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* napthe_ = nullptr;
    PlayerClass* player_ = nullptr;
    HeroObject* hero_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* button_ = nullptr;
    WidgetLabel* progress_ = nullptr;
};
