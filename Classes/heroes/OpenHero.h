#pragma once
// The recruit popup: the money draw (grades 3 to 6, 250 money, ten for 500)
// beside the gold draw (grades 1 to 4, 6000 gold, ten for 12000). Each
// single draw is free once per period (money daily, gold hourly, on the
// wall clock through `timesummond1`/`timesummond2`); a per-second timer
// shows the countdowns and marks a due free draw. A tap checks the
// currency (message dialog, text 45), the room among the 24 heroes (toast,
// text 198) and that the catalog has every grade the draw can give, then
// charges the draw and reports (1, 1) and (PopupTag::kRecruit, DrawMode):
// the city removes the popup and opens the draw result, which makes the
// heroes and saves them together with the charge. Held by the city under
// PopupTag::kRecruit from its opening until its first report of that tag;
// it reports (kRecruit, 0) when it has closed.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/PopupFrame.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class PlayerClass;
struct GameServices;

class OpenHero : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kRecruit;
    static constexpr int kMenuTag = 22, kBadgeTag = 15;
    static constexpr int kMoneyCountdownTag = 11, kMoneyPriceTag = 12, kMoneyIconTag = 13;
    static constexpr int kGoldCountdownTag = 16, kGoldPriceTag = 17, kGoldIconTag = 18;
    static constexpr int kTitleText = 17, kSingleText = 18, kTenText = 19, kFreeText = 20;
    static constexpr int kPoorText = 45, kFullText = 198, kNoGradeText = 420;

    // A new popup, or null.
    static eng::RefPtr<OpenHero> create();
    bool init();
    ~OpenHero() override;
    const char* typeName() const override { return "OpenHero"; }

    // Stores the city (texts, dialogs, room checks, reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The wall clock of the free draws; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model, builds the popup in its steady form, starts the timer and the opening.
    void setPlayer(PlayerClass* player);
    // The per-second tick: countdowns, and text 20 on a single draw whose free draw is due.
    void updateSecond(float dt = 1.0f);
    // Turns the button menu on or off.
    void setEnable(bool on);

    // The draw buttons and the close.
    void menuHero1Callback(eng::MenuItem* sender = nullptr);
    void menuHero1_10Callback(eng::MenuItem* sender = nullptr);
    void menuHero2Callback(eng::MenuItem* sender = nullptr);
    void menuHero2_10Callback(eng::MenuItem* sender = nullptr);
    void menuCloseCallback(eng::MenuItem* sender = nullptr);


    eng::Sprite* panel() const { return frame_.panel(); }
    eng::Menu* menu() const { return menu_; }
    // The draw buttons: money single, money ten, gold single, gold ten.
    eng::MenuItem* moneySingle() const { return buttons_[0]; }
    eng::MenuItem* moneyTen() const { return buttons_[1]; }
    eng::MenuItem* goldSingle() const { return buttons_[2]; }
    eng::MenuItem* goldTen() const { return buttons_[3]; }
    eng::MenuItem* closeButton() const { return close_; }
    // A single button's caption.
    WidgetLabel* caption(eng::MenuItem* button) const;
    WidgetLabel* moneyCountdown() const { return countdowns_[0]; }
    WidgetLabel* goldCountdown() const { return countdowns_[1]; }

private:
    // One currency side: badges, jar, the two prices with icons and the
    // countdown on the panel; its single and ten buttons, for the menu.
    std::vector<eng::RefPtr<eng::MenuItem>> buildSide(bool money);
    void readTime();
    // Refreshes one side's countdown and free mark.
    void showSide(bool money);
    // A single draw (free when due) or a draw of ten of one side.
    void draw(bool money, bool ten);
    const char* text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    int64_t now_ = 0;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* buttons_[4] = {};
    eng::MenuItem* close_ = nullptr;
    WidgetLabel* countdowns_[2] = {};
};
