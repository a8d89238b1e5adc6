#pragma once
// The buy-silver popup: turns money into gold by draws of 500, 1000 or 2000
// gold with equal chances. A single draw costs 40 money, or nothing once
// the free draw is due (`timebuysilver`, on the wall clock, then 1800 s
// later again); ten draws cost 380 money. The list shows the draws of the
// last tap, coloured by outcome; a per-second timer keeps the countdown and
// the free mark up to date. After every draw it asks the city to refresh
// its labels and save the character records. Held by the city under
// PopupTag::kBuySilver; it reports (kBuySilver, 0) when it has closed.

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
class WidgetLabel;
struct GameServices;

class OpenCave : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kBuySilver, kMenuTag = 222, kListTag = 5, kCountdownTag = 11, kCaptionTag = 10;
    static constexpr int kSinglePrice = 40, kTenPrice = 380, kFreeEvery = 1800;
    static constexpr int kTitleText = 105, kHeaderText = 241, kSingleText = 103, kTenText = 104;
    static constexpr int kFreeText = 20, kPoorText = 45, kRowText = 60;
    // Draw modes of receiveBuySilver.
    enum Mode { kPaidSingle = 1, kPaidTen = 2, kFreeSingle = 3 };

    // The outcome of one draw from r in [0, 1]: c = int(3r), 0 becomes 3 (1: 500, 2: 1000, 3: 2000).
    static int outcome(float r);
    // The gold of an outcome.
    static int goldOf(int outcome);

    static eng::RefPtr<OpenCave> create();
    bool init();
    ~OpenCave() override;
    const char* typeName() const override { return "OpenCave"; }
    // Stores the city (texts, dialogs and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The clock and random stream the draws use; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model, builds the popup, starts the timer and the opening.
    void setPlayer(PlayerClass* player);
    // Switches the menu (single, ten, close).
    void setEnable(bool on);
    // Charges and draws.
    void receiveBuySilver(int mode);
    // The list of the last tap's draws.
    ListApp* list() const { return list_; }
    // The single-draw and ten-draw buttons.
    eng::MenuItem* singleButton() const { return single_; }
    eng::MenuItem* tenButton() const { return ten_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void readTime();
    void updateSecond();
    void openGold(int outcome, int amount);
    void menuSingleCallback(eng::MenuItem* sender);
    void menuTenCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);
    WidgetLabel* caption() const;
    WidgetLabel* countdownLabel() const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* single_ = nullptr;
    eng::MenuItem* ten_ = nullptr;
    int64_t now_ = 0;
};
