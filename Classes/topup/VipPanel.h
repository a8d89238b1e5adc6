#pragma once
// The VIP block on the right of the store popup and of the card top-up
// popup: the VIP picture, the next level, the points it needs (red until
// reached, then green) and the character's own points, the three gift
// slots of the next level and the claim button. Every 250 top-up points
// open a level up to 9 (`reachable`); each level is claimed by hand, one
// per tap, granting its three gift items, completing quests 6, 8 and 10 at
// levels 1, 3 and 5 and asking the city to save the character records and
// the items. A member of its host popup, built once on the host's panel;
// it keeps plain pointers to nodes the panel holds.

#include <array>
#include <functional>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

class ActionDelegate;
class ControlObject;
class PlayerClass;
class WidgetLabel;
struct CharObject;

class VipPanel {
public:
    static constexpr int kPictureTag = 150, kLevelTag = 151, kNeedTag = 152, kPointsTag = 153;
    static constexpr int kNeedIconTag = 48, kPointsIconTag = 49, kSlotMenuTag = 221;
    static constexpr int kPointsPerLevel = 250, kTopLevel = 9;
    static constexpr int kClaimText = 60, kLevelText = 75, kTopText = 76, kNeedText = 77;
    static constexpr int kReachedText = 51, kGiftsText = 52;

    // How the host writes its labels: the store "%s: %d" with text 143, the
    // card top-up "%s %d" with text 132.
    struct Style {
        bool colonAfterLevel = true;
        int pointsText = 143;
    };

    // The level the character's points reach: min(countnap / 250, 9).
    static int reachable(const CharObject& c);
    // The gift of the claim made at level v: 28, 24 and 19 + v mod 4; none (zeros) from 9 on.
    static std::array<int, 3> gift(int v);

    // Builds the block on the panel; the claim button is returned for the
    // host's menu. hostEnable turns the whole host off and on around a claim.
    eng::RefPtr<eng::MenuItem> build(eng::Sprite* panel, ActionDelegate* delegate, PlayerClass* player, Style style,
                                     std::function<void(bool)> hostEnable);
    // Shows the character's level, points and next gift.
    void refresh();
    // Enables the claim button exactly when a level is waiting.
    void retestClaim();
    // Switches the gift slots' menu.
    void setEnable(bool on);
    // The claim button.
    eng::MenuItem* claimButton() const { return claim_; }
    // The three gift slots.
    const std::vector<ControlObject*>& slots() const { return slots_; }

private:
    CharObject* character() const;
    void claimNext();
    void slotTapped(eng::MenuItem* item);

    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* picture_ = nullptr;
    WidgetLabel* level_ = nullptr;
    WidgetLabel* need_ = nullptr;
    WidgetLabel* points_ = nullptr;
    eng::Menu* slotMenu_ = nullptr;
    eng::MenuItem* claim_ = nullptr;
    std::vector<ControlObject*> slots_;
    Style style_;
    std::function<void(bool)> hostEnable_;
};
