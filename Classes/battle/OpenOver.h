#pragma once
// The result popup that ends every battle but an arena replay. On opening
// it settles the battle at once: tallies by battle mode, the campaign's
// stage progress and drops (with the loss, old-stage and luck rules), the
// duel's cups, the arena round's score, experience with level-ups for the
// character and the placed heroes (a hero's levels with their growth and
// power, as on the hero screen), gold; then it asks the battle scene for
// the saves and the quest checks and shows the result. Closing reports
// BattleAction::kLeave. A child of the battle scene under
// ChildTag::kBattleResult, gone with it.

#include <vector>

#include "base/Random.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "widgets/AdBanner.h"
#include "widgets/ControlObject.h"

class ActionDelegate;
class PlayerClass;
struct HeroObject;
struct WorldObject;

class OpenOver : public eng::Sprite {
public:
    static constexpr int kButtonMenuTag = 222, kHeroMenuTag = 220, kDropMenuTag = 221;
    static constexpr int kDropSlots = 5;
    // Players above this level see the full-screen advertisement after a battle (while ads show).
    static constexpr int kInterstitialFromLevel = 7;
    static constexpr int kFullText = 197, kExpText = 80;
    static constexpr int kStoreCapacity = 24;
    static constexpr double kFadeSeconds = 0.35;

    // An empty popup drawing its random tallies and drops from the stream.
    static eng::RefPtr<OpenOver> create(eng::Random& random);
    // Initialises it.
    bool init(eng::Random& random);
    const char* typeName() const override { return "OpenOver"; }

    // Stores the battle scene (not owned).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, settles the battle and builds the popup.
    void setPlayer(PlayerClass* player);
    // Turns the buttons and the hero row on or off.
    void setEnable(bool on);
    // Close: (-99, 0).
    void menuCloseCallback();
    // Share: asks the platform to share the result.
    void menuFBCallback();
    // A drop slot: its item's description as a toast.
    void menuItemCallback(eng::MenuItem* item);

    // The drops listed by the campaign rules: item id and level, in slot order.
    struct Drop {
        int id = 0;
        int level = 0;
    };
    const std::vector<Drop>& drops() const { return drops_; }
    // The drop slots and the hero row's buttons.
    const std::vector<eng::RefPtr<ControlObject>>& dropSlots() const { return dropSlots_; }
    const std::vector<eng::RefPtr<ControlObject>>& heroSlots() const { return heroSlots_; }
    // Whether the character rose a level.
    bool levelledUp() const { return levelledUp_; }

    // Gains exp and levels up while it covers the need; at most up to cap (0: no cap).
    static int gainExp(int& level, int& exp, int gained, int cap, ActionDelegate& delegate);
    // The quest a campaign win of the stage completes, or 0.
    static int stageQuest(int stage);

protected:
    ~OpenOver() override;

private:
    void settleTallies();
    void campaignBlock();
    void listDrops(const WorldObject& world, int stage);
    void buildDropRow();
    void duelBlock();
    void addHeader();
    void addLines();
    void addButtons();
    void addLevel();
    void addHeroRow(const std::vector<std::pair<int, bool>>& rises);
    void report(int code, int value);
    eng::RefPtr<eng::Sprite> sprite(const std::string& frame, float x, float y, float scale = 1);
    eng::RefPtr<eng::Node> label(const std::string& text, const char* font, float scale, eng::Color3B colour);

    eng::Random* random_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    AdBanner banner_;
    std::vector<Drop> drops_;
    std::vector<eng::RefPtr<ControlObject>> dropSlots_;
    std::vector<eng::RefPtr<ControlObject>> heroSlots_;
    bool levelledUp_ = false;
    int arenaScore_ = 0;  // the arena round's score an arena attack wrote
};
