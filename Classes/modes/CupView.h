#pragma once
// The medal tiers of the duel ladder: one cell per tier (its medal, the
// cups it starts from and what it adds to both attack values in battle),
// the character's current tier marked by its cell's frame, and a duel
// button that stays locked up to character level 4. The duel button
// reports (PopupTag::kMedals, 1): the city removes this popup and opens the
// duel popup; the close reports (kMedals, 0) after the closing. Held by the
// city under kMedals; it reads the model and changes nothing.

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;

class CupView : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kMedals;
    static constexpr int kMenuTag = 222, kListTag = kTag;
    // A cell's threshold and bonus labels.
    static constexpr int kThresholdTag = 11, kBonusTag = 12, kBonus2Tag = 13;
    // The lock on the duel button.
    static constexpr int kLockTag = 20, kLockLabelTag = 21;
    static constexpr int kTitleText = 117, kDuelText = 228, kAttack1Text = 31, kAttack2Text = 32;
    // The highest character level at which the duel stays locked.
    static constexpr int kLockedUpToLevel = 4;

    // The cups a tier starts from: 250·(t − 1).
    static int threshold(int tier) { return 250 * (tier - 1); }

    static eng::RefPtr<CupView> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    const char* typeName() const override { return "CupView"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the buttons and the tier list and starts the opening.
    void setPlayer(PlayerClass* player);
    // Switches the duel and close buttons and the list's scrolling.
    void setEnable(bool on);

    // The tier cells, tier 1 first.
    const std::vector<eng::RefPtr<AppObject>>& cells() const;
    eng::MenuItem* duelButton() const { return duel_; }
    eng::MenuItem* closeButton() const { return close_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openlistmap();
    void addShopItem(int tier, bool current);
    void menuDuelCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* duel_ = nullptr;
    eng::MenuItem* close_ = nullptr;
};
