#pragma once
// The upgrade popup of one house: its picture, description, level against
// its cap (house 1 is capped by the character's level, every other house by
// house 1), the player's gold and the gold price of the next level. Paying
// starts an upgrade that ends on the wall clock after 1080·lv + 2220 s (at
// most 20 hours); while it runs the popup counts down each second and
// offers to finish at once for one money per 20 s left, after a confirm the
// city shows. A completion (at the tick that reaches the end time, at
// opening when the end time has passed, or on a confirmed finish-now) adds
// a level, raises the character's combat power by the new level × 50 and
// saves the house and the character files. Held by the city under
// PopupTag::kHouseUpgrade; it reports (kHouseUpgrade, 0) when it has
// closed. Its timer dies with it; a
// running upgrade goes on in the house record.

#include <cstdint>
#include <string>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
class WidgetLabel;
struct CharObject;
struct GameServices;
struct HouseObjectOpen;

class OpenHouseGo : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kHouseUpgrade;
    static constexpr int kMenuTag = 222;
    // Labels on the panel.
    static constexpr int kFinishPriceTag = 11, kFinishIconTag = 12, kStatusTag = 32, kCountdownTag = 33,
                         kDescriptionTag = 34, kLevelTag = 35, kPriceTag = 36, kPriceIconTag = 37, kGoldTag = 38,
                         kGoldIconTag = 39;
    static constexpr int kMainHouse = 1, kLongestUpgrade = 72000, kSecondsPerMoney = 20, kPowerPerLevel = 50;
    static constexpr int kUpgradeText = 39, kOwnText = 66, kLevelText = 94, kPriceText = 96, kStatusText = 110,
                         kFinishText = 111, kSpendText = 113, kAskFinishText = 114, kPoorText = 45;

    // The gold price of the next level of a house at a level.
    static int64_t upgradePrice(int houseId, int level);
    // The seconds an upgrade from a level takes: 1080·lv + 2220, at most 72000.
    static int64_t upgradeTime(int level);
    // The money that finishes an upgrade with that many seconds left: ceil(left / 20), 0 when none is left.
    static int64_t finishPrice(int64_t secondsLeft);

    static eng::RefPtr<OpenHouseGo> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    ~OpenHouseGo() override;
    const char* typeName() const override { return "OpenHouseGo"; }
    // Stores the city (texts, dialogs, reports); first.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The wall clock of the upgrades; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model, builds the buttons and the finish-now line, and starts the opening.
    void setPlayer(PlayerClass* player);
    // Shows the house and its upgrade; an upgrade whose end time has passed
    // completes here. False (nothing shown) without a house.
    bool openHouse(HouseObjectOpen* house);
    // Switches the upgrade, finish-now and close buttons.
    void setEnable(bool on);
    // The finish-now confirm was accepted: tested again, paid and completed.
    void updateFinishOk();

    // The level the house may reach now.
    int levelCap() const;
    // The house shown, or null.
    HouseObjectOpen* house() const { return house_; }
    eng::MenuItem* upgradeButton() const { return upgrade_; }
    eng::MenuItem* finishButton() const { return finish_; }
    eng::MenuItem* closeButton() const { return close_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void menuNap1Callback(eng::MenuItem* sender);
    void menuNap2Callback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);
    void updateSecond();
    void updateFinishNow();
    void iniFinishNow(bool show);
    void finishUp();
    void updateLc(int gain);
    // Redraws the level, price and gold lines and the upgrade button.
    void showLevel(float levelY);
    void startCountdown();
    int64_t secondsLeft() const;
    void readTime();
    CharObject* character() const;
    WidgetLabel* label(int tag) const;
    std::string text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    HouseObjectOpen* house_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* upgrade_ = nullptr;
    eng::MenuItem* finish_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    float descriptionHeight_ = 0;
    int64_t clock_ = 0;
};
