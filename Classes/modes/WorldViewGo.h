#pragma once
// The stage chooser of one campaign world: its five stages (won, current
// with the halo, locked), up to five placed heroes with their levels and
// the world's five reward items. A tap on a stage that is not locked
// reports (PopupTag::kStageList, stage id) to the city, which starts the
// campaign battle; a hero or reward tap shows its name or description as a
// toast; the close button reports (kStageList, 0) after the closing. Held
// by the city under kStageList; it reads the model and changes nothing.

#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct WorldObject;

class WorldViewGo : public eng::Sprite {
public:
    static constexpr int kReportCode = PopupTag::kStageList;
    static constexpr int kCloseMenuTag = 222, kStageMenuTag = 221, kHeroMenuTag = 220, kRewardMenuTag = 219;
    static constexpr int kHeadingTag = 70, kStageLabelTag = 66, kIconTag = 10;
    static constexpr int kTitleText = 29, kRewardText = 47, kHeroText = 48;
    static constexpr int kStages = 5;

    // A stage's state for a campaign progress.
    enum class State { Locked, Current, Won };

    // A chooser with its mask and panel built.
    static eng::RefPtr<WorldViewGo> create();
    // Initialises it: the mask and the medium panel.
    bool init();
    const char* typeName() const override { return "WorldViewGo"; }
    // Stores the city (texts, toasts, reports).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model and builds the title and the close button.
    void setPlayer(PlayerClass* player);
    // Fills the chooser for a world id and starts the opening; false (logged,
    // nothing built) when the world file has no such world.
    bool openWorld(int worldId);
    // Turns the four menus on or off.
    void setEnable(bool on);
    // The state of a stage id for a campaign progress.
    static State stateOf(int stage, int vuotaiid);
    // The stage buttons, left to right.
    const std::vector<eng::RefPtr<ControlObject>>& stageButtons() const { return stages_; }
    // The hero buttons, left to right.
    const std::vector<eng::RefPtr<ControlObject>>& heroButtons() const { return heroes_; }
    // The reward buttons, left to right.
    const std::vector<eng::RefPtr<ControlObject>>& rewardButtons() const { return rewards_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    eng::RefPtr<eng::Menu> menuOf(const std::vector<eng::RefPtr<ControlObject>>& buttons) const;
    eng::RefPtr<eng::Label> leftLabel(const std::string& text, float x, float y) const;
    void setRightLabel(eng::Label* label, const std::string& text) const;
    void stageTap(eng::MenuItem* sender);
    void heroTap(eng::MenuItem* sender);
    void rewardTap(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    std::vector<eng::RefPtr<ControlObject>> stages_;
    std::vector<eng::RefPtr<ControlObject>> heroes_;
    std::vector<eng::RefPtr<ControlObject>> rewards_;
    std::vector<eng::Menu*> menus_;
    bool opened_ = false;
};
