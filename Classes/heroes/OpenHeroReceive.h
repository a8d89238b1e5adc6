#pragma once
// The draw result: makes the heroes of one draw and shows them as closed
// jar cards on a full-screen mask that fades in. After a recruit draw
// (receiveOpenHero) it rolls the heroes by the draw's odds, makes them
// through the city's newHero and has the hero file and the character
// records (which hold the charge) saved, one step, before it is shown;
// after a hero card (openHeroByABC) it makes one hero of the card's grade
// and the city, which used the card, saves. A card opens on a tap (or all
// at once, staggered) and shows its own hero's portrait, grade, type and
// combat power; a tap on an open card shows the hero's name. When every
// card is open the player continues (PopupTag::kDrawResult, 1: the recruit
// popup again) or closes (kDrawResult, 0). Held by the city under kDrawResult from the draw until
// either report.

#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class PlayerClass;
struct GameServices;
struct HeroObject;

class OpenHeroReceive : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kDrawResult;
    static constexpr int kMenuTag = 22, kCardMenuTag = 20, kPowerTag = 1;
    static constexpr int kOpenAllText = 21, kCloseText = 22, kContinueText = 58;
    static constexpr int kRowCards = 5;
    static constexpr float kCardGap = 150, kRowGap = 175;
    static constexpr double kOpenTime = 0.5, kStagger = 0.1;

    // A new popup, or null.
    static eng::RefPtr<OpenHeroReceive> create();
    bool init();
    ~OpenHeroReceive() override;
    const char* typeName() const override { return "OpenHeroReceive"; }

    // Stores the city (newHero, texts, toasts, reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The random stream of the rolls; before the draw.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model and builds the mask and the three buttons; starts the fade.
    void setPlayer(PlayerClass* player);
    // A recruit draw of that DrawMode: makes its heroes and their cards and
    // saves heroes and records; the number of heroes made (0: nothing was
    // made or saved, and the charge is the caller's to give back).
    int receiveOpenHero(int mode);
    // `count` heroes of one grade (a hero card): makes them and their cards
    // and saves nothing; the number made (0 for a grade without heroes).
    int openHeroByABC(int grade, int count);

    // Turns the button menu and the card menu on or off.
    void setEnable(bool on);
    // Starts a new, empty card list.
    void setHeroOpenBegin();
    // Appends the closed jar card of one made hero.
    void setHeroOpen(int index, HeroObject* hero);
    // Places the cards (rows of five) and adds the card menu.
    void setHeroOpenEnd();
    // Opens one card, growing it over `duration` seconds.
    void setHeroView(ControlObject* card, float duration);

    // A card: opens it, or shows its hero's name once open.
    void menuHeroCallback(eng::MenuItem* sender);
    // Opens every closed card, staggered.
    void menuOpenCallback(eng::MenuItem* sender = nullptr);
    // Recruit again.
    void menuContinueCallback(eng::MenuItem* sender = nullptr);
    void menuCloseCallback(eng::MenuItem* sender = nullptr);

    // The cards in draw order.
    const std::vector<eng::RefPtr<ControlObject>>& cards() const { return cards_; }
    eng::MenuItem* openAllButton() const { return openAll_; }
    eng::MenuItem* continueButton() const { return continue_; }
    eng::MenuItem* closeButton() const { return close_; }
    // The title label (null on the hero-card path).
    WidgetLabel* title() const { return title_; }
    // The owned hero a card shows (by its instance id), or null.
    HeroObject* heroOf(const ControlObject& card) const;

private:
    // Makes the cards of the made heroes.
    void showHeroes(const std::vector<HeroObject*>& heroes);
    bool allOpen() const;
    void allOpened();
    const char* text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    std::vector<eng::RefPtr<ControlObject>> cards_;
    eng::Menu* menu_ = nullptr;
    eng::Menu* cardMenu_ = nullptr;
    eng::MenuItem* openAll_ = nullptr;
    eng::MenuItem* continue_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    WidgetLabel* title_ = nullptr;
    const char* closedJar_ = "mvruouct.png";  // the diamond jar; the gold jar after a gold draw
};
