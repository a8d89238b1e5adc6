#pragma once
// The boss event's popup: the boss, the time left in the window (green) or
// until the next one (red), the damage pool and the attempts of the window,
// and the five rewards the pool can win. Inside a window (12:00, 15:00 and
// 21:00 local time, one hour each) it offers the attack while fewer than
// three attempts are used and the damage ranking; outside, the claim of the
// pool: items 28, 24, 23, 22 and 21 by the pool's thresholds and chances,
// after which pool and attempts start again from 0. The window check runs
// at opening and every second (see BossWindow). Attack reports
// (PopupTag::kBoss, 1): the city removes the popup and starts
// BattleMode::kBoss; the close reports (kBoss, 0) after the closing. Held
// by the city under kBoss; it holds the damage ranking as its child
// ChildTag::kBossRanking while that is open.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
class WidgetLabel;
struct CharObject;
struct GameServices;

class BossView : public eng::Sprite, public NaptheDelegate {
public:
    static constexpr int kTag = PopupTag::kBoss;
    static constexpr int kButtonMenuTag = 222, kRewardMenuTag = 221, kRankingTag = ChildTag::kBossRanking, kBossTag = 49;
    static constexpr int kTimeTag = 66, kPoolTag = 67, kAttemptsTag = 68;
    static constexpr int kTitleText = 220, kRankingText = 226, kClaimText = 240, kAttackText = 116,
                         kPoolText = 219, kAttemptsText = 221, kRewardsText = 47, kHoursText = 222,
                         kRuleText = 223, kClaimRuleText = 224, kNothingText = 225, kNextText = 238,
                         kLeftText = 239;

    // One reward: the item, the pool it needs to be above, its chance (1: sure).
    struct Reward {
        int item;
        int above;
        float chance;
    };
    // The five rewards in the order they are tested and granted.
    static const Reward kRewards[5];

    static eng::RefPtr<BossView> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    ~BossView() override;
    const char* typeName() const override { return "BossView"; }
    // Stores the city (texts, toasts, items, animations, reports); first.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The wall clock, local time and random stream; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Builds the popup, runs the window check, starts the tick and the opening.
    void setPlayer(PlayerClass* player);
    // Switches the buttons and the reward cells.
    void setEnable(bool on);
    // Rewrites the pool and attempts labels from the character.
    void updateView();

    // The ranking child asked to close with a choice: it is removed.
    void OkNap(int code, int value) override;
    // The ranking child asked for a message.
    void OpenMess(const char* text) override;
    // The ranking child has closed: it is removed and this popup turned on.
    void CancelNap() override;

    // The seconds left shown at the last check.
    int secondsLeft() const { return left_; }
    eng::MenuItem* attackButton() const { return attack_; }
    eng::MenuItem* rankingButton() const { return ranking_; }
    eng::MenuItem* claimButton() const { return claim_; }
    eng::MenuItem* closeButton() const { return close_; }
    // The five reward cells, in table order.
    const std::vector<eng::RefPtr<ControlObject>>& rewardCells() const { return rewards_; }
    // A label of the panel by tag, or null.
    WidgetLabel* label(int tag) const;
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void iniView();
    void updateSecond();
    // Reads the clock, runs the window check and sets the buttons and the time label.
    void refresh();
    void menuAttackCallback(eng::MenuItem* sender);
    void menuRankCallback(eng::MenuItem* sender);
    void menuGiftCallback(eng::MenuItem* sender);
    void menuHeroCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);
    CharObject* character() const;
    std::string text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    eng::Menu* buttonMenu_ = nullptr;
    eng::Menu* rewardMenu_ = nullptr;
    eng::MenuItem* attack_ = nullptr;
    eng::MenuItem* ranking_ = nullptr;
    eng::MenuItem* claim_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    std::vector<eng::RefPtr<ControlObject>> rewards_;
    eng::LocalTime local_;
    int left_ = 0;
    bool open_ = false;  // the last check found a window
};
