#pragma once
// The boss event's damage ranking: ten simulated rivals and the player,
// highest damage first, every one of the eleven listed. The rivals live in
// the boss ranking list of the PlayerClass and move only when this popup
// opens: the first opening after a window's reset names them and draws
// their scores from the band of the time left in the window (the later,
// the higher), each later opening renames a rival now and then and lets it
// draw again at most three times, 200 to 600 s apart. The player's row is
// added for the listing and taken out again. The close button and the
// close-text button close it; the end of the closing calls its parent's
// CancelNap. A child of the boss popup under ChildTag::kBossRanking; no timer.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
struct BossObject;
struct GameServices;

class BossViewGo : public eng::Sprite {
public:
    static constexpr int kTag = ChildTag::kBossRanking;
    static constexpr int kMenuTag = 222, kListTag = 13;
    static constexpr int kPositionTag = 10, kNameTag = 11, kScoreTag = 12;
    static constexpr int kRivals = 10, kMostHits = 3;
    static constexpr int kTitleText = 226, kCloseText = 22, kGuideText = 223, kScoreText = 219, kNoNameText = 460;
    // The chance per opening that a rival takes a new name.
    static constexpr float kRenameChance = 0.2f;

    // The score band of a draw at t seconds left in the window: int(base + span·r).
    static void band(int secondsLeft, int& base, int& span);

    static eng::RefPtr<BossViewGo> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    const char* typeName() const override { return "BossViewGo"; }
    // Stores the city (texts and toasts); first.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the parent that hears the close.
    void setNaptheDelegate(NaptheDelegate* parent) { parent_ = parent; }
    // The wall clock and the random stream of the rivals; before openWorld.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model and builds the buttons and the list.
    void setPlayer(PlayerClass* player);
    // Brings the rivals up to date for t seconds left in the window, lists all eleven rows and opens.
    void openWorld(int secondsLeft);
    // Switches the buttons and the list.
    void setEnable(bool on);

    // The rows, highest damage first.
    const std::vector<eng::RefPtr<AppObject>>& rows() const;
    eng::MenuItem* closeButton() const { return close_; }
    eng::MenuItem* closeTextButton() const { return closeText_; }
    eng::MenuItem* guideButton() const { return guide_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void addNameId();
    // Gives a rival a name drawn from the pool (the pool refills when it runs out).
    void rename(BossObject& rival);
    int drawScore(int secondsLeft);
    uint32_t nextDraw(uint32_t now);
    void addShopItem(int position, const BossObject& row);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* parent_ = nullptr;
    const GameServices* services_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    eng::MenuItem* closeText_ = nullptr;
    eng::MenuItem* guide_ = nullptr;
    std::vector<int> namePool_;
    bool opened_ = false;
};
