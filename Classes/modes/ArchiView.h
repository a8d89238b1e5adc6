#pragma once
// The quests of the open character: one row per quest in quest-file order
// with its grade, name, state (not done, done and claimable, claimed) and
// its two reward items, and a claim button enabled only while the quest is
// done and not claimed. A claim button reports (ActionCode::kQuestClaim,
// quest id); the city calls setUpdateArchi and then saves the quest file
// (a granted claim first asks for the save of the items,
// SaveRequest::kItems). A claim grants both
// rewards or neither: it is refused (and the quest stays claimable) when
// the store has no room for them together. A reward tap shows the item's
// description; the close reports (PopupTag::kQuests, 0) after the closing.
// Held by the city under kQuests.

#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct ArchiObjectOpen;

class ArchiView : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kQuests;
    static constexpr int kMenuTag = 222, kListTag = 13, kRewardMenuTag = 22;
    // A row's name, state and cover pictures.
    static constexpr int kNameTag = 11, kStateTag = 12, kCoverTag = 13;
    static constexpr int kTitleText = 27, kClaimText = 60, kNotDoneText = 62, kClaimableText = 63,
                         kClaimedText = 64, kNoRoomText = 197;
    // The records a group of the store may hold.
    static constexpr int kGroupRoom = 24;

    // The three states of a quest.
    enum class State { NotDone, Claimable, Claimed };
    static State stateOf(const ArchiObjectOpen& quest);

    static eng::RefPtr<ArchiView> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    const char* typeName() const override { return "ArchiView"; }
    // Stores the city (texts, toasts, room checks, new items, reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the popup and the quest rows and starts the opening.
    void setPlayer(PlayerClass* player);
    // Switches the close button, the list and its buttons.
    void setEnable(bool on);
    // Claims a quest: both rewards are granted and the quest marked claimed,
    // or nothing changes (not claimable, no room, a grant that failed). True when granted.
    bool setUpdateArchi(int questId);

    // The rows, in quest-file order.
    const std::vector<eng::RefPtr<AppObject>>& rows() const;
    // The row of a quest id, or null.
    AppObject* rowOf(int questId) const;
    eng::MenuItem* closeButton() const { return close_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openlistmap();
    void addShopItem(const ArchiObjectOpen& quest);
    // The reward's picture on the row, and its tappable frame.
    eng::RefPtr<eng::MenuItem> addReward(AppObject& row, int item, int level, int count, float x);
    void showClaimed(AppObject& row);
    void menuItemCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* close_ = nullptr;
};
