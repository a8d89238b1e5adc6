#pragma once
// The secret manuals: four manuals of 0 to 20 levels (`bk1`..`bk4` of the
// open character), the training pool (`bkexp`, 0 to 10000) that fills by
// 10 points per 240 s of wall-clock time (`timebikip`; whole periods are
// credited at opening, then one per tick of the per-second timer) and can
// be fed with skill-experience items (ItemType 13) through the item
// chooser, and, for the selected manual, its conditions, its two costs and
// what it adds to a hero of the type of the character's own hero (the
// catalog hero whose id is the character's), per level and at its level:
// the same figures the battle adds (ManualRule). Training spends pool and
// gold and raises the manual one level, and asks the city to save the
// character records; feeding asks for the item file and the records.
// Held by the city under PopupTag::kManuals from the feature panel's
// PanelCode::kManuals until it reports (kManuals, 0) at the end of its closing.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "shell/rules/ManualRule.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ControlObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"
#include "widgets/RuneClass.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class PlayerClass;
struct CharObject;
struct GameServices;

class BikipView : public eng::Sprite, public NaptheDelegate {
public:
    static constexpr int kTag = PopupTag::kManuals;
    static constexpr int kMenuTag = 222, kManualMenuTag = 221, kGaugeTag = 10, kPoolLabelTag = 11;
    static constexpr int kListTag = 5, kCountdownTag = 66, kConditionTag = 17;
    static constexpr int kGoldCostTag = 18, kGoldIconTag = 19, kPoolCostTag = 20, kPoolIconTag = 21;
    static constexpr int kChooserTag = ChildTag::kItemChooser;
    static constexpr int kFeedItemType = 13;
    static constexpr int kLevelText = 16, kFirstStatText = 31, kCostText = 43, kFeedText = 440, kTrainText = 139;
    static constexpr int kPerLevelText = 146, kCurrentText = 147, kTitleText = 200, kNeedsText = 201, kAtLevelText = 202;
    static constexpr int kHouseText = 203, kTopText = 204, kCaptionText = 205, kNextText = 206, kFullText = 207;

    // A new popup, or null.
    static eng::RefPtr<BikipView> create();
    bool init();
    ~BikipView() override;
    const char* typeName() const override { return "BikipView"; }

    // Stores the city (texts, toasts, reports, the chooser's item popup); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The wall clock of the pool; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model, builds the popup, credits the pool, starts the
    // timer, selects manual 1 and plays the opening.
    void setPlayer(PlayerClass* player);
    // The per-second tick: the countdown, and 10 points when it runs out.
    void updateSecond(float dt = 1.0f);
    // Turns the buttons, the manual buttons and the bonus list on or off.
    void setEnable(bool on);

    // A manual button: selects that manual.
    void menuHeroCallback(eng::MenuItem* sender);
    // Shows manual button i: bonus list, condition, costs and the train button.
    void updateView(int index);
    // Adds delta to the pool, held to 0..10000; moves the gauge and the label.
    void updateBkExp(int delta);
    // Trains the selected manual one level.
    void menuAttackCallback(eng::MenuItem* sender = nullptr);
    // Feed: asks the popup itself for skill-experience items.
    void menuRefreshCallback(eng::MenuItem* sender = nullptr);
    void menuCloseCallback(eng::MenuItem* sender = nullptr);

    // NaptheDelegate: (0, ItemType) opens the chooser; (idrd, count) is its answer.
    void OkNap(int code, int value) override;
    // The chooser never sends a message; nothing to do.
    void OpenMess(const char*) override {}
    // The chooser closed without a choice.
    void CancelNap() override;
    // Pours count units of the store stack into the pool (refused above the cap).
    void setItemSelected(int idrd, int count);

    // The countdown text of the pool's next credit: "<text 206>: mm:ss".
    std::string countdown(int64_t seconds) const;

    eng::Sprite* panel() const { return frame_.panel(); }
    const std::vector<eng::RefPtr<ControlObject>>& manualButtons() const { return manuals_; }
    // The selected manual's button index (0..3), or -1.
    int selected() const;
    eng::MenuItem* trainButton() const { return train_; }
    eng::MenuItem* feedButton() const { return feed_; }
    eng::MenuItem* closeButton() const { return close_; }
    ListApp* list() const { return list_; }
    RuneClass* gauge() const { return gauge_; }
    WidgetLabel* poolLabel() const { return poolLabel_; }
    WidgetLabel* countdownLabel() const { return countdownLabel_; }
    WidgetLabel* conditionLabel() const { return condition_; }
    WidgetLabel* goldCostLabel() const { return goldCost_; }
    WidgetLabel* poolCostLabel() const { return poolCost_; }

private:
    void iniView();
    void addManualButton(int index);
    // Rebuilds the bonus list for a manual at level L with per-level amounts a.
    void updateBkUpc(int level, const ManualRule::Amounts& a);
    void addRow(int id, const std::string& name, const std::string& value, bool heading);
    void addLine();
    // The type of the character's own hero (0 when the catalog lacks it).
    int ownType() const;
    int houseLevel() const;
    void readTime();
    void placeLeft(WidgetLabel* label, float x);
    void showCountdown();
    CharObject* character() const;
    const char* text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    int64_t now_ = 0;
    std::vector<eng::RefPtr<ControlObject>> manuals_;
    eng::Menu* menu_ = nullptr;
    eng::Menu* manualMenu_ = nullptr;
    eng::MenuItem* feed_ = nullptr;
    eng::MenuItem* train_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    ListApp* list_ = nullptr;
    RuneClass* gauge_ = nullptr;
    WidgetLabel* poolLabel_ = nullptr;
    WidgetLabel* countdownLabel_ = nullptr;
    WidgetLabel* condition_ = nullptr;
    WidgetLabel* goldCost_ = nullptr;
    WidgetLabel* poolCost_ = nullptr;
    eng::Sprite* goldIcon_ = nullptr;
    eng::Sprite* poolIcon_ = nullptr;
};
