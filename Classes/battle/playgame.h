#pragma once
// The battle scene (ModelNumber::kBattle). It builds the field from the battle
// map, places the own and the enemy team, runs the battle on a one-second
// engine timer (the 240-second clock and the 10-second turn countdown),
// routes what its parts report as action codes (attacks, supports, saves,
// quests, the pause popup's answer), grades the end and opens the result
// popup, and leaves through the battle transition. It owns the field, its
// drawing, the command bar and the three processors for its own lifetime;
// the root layer holds it under its model number until it leaves.

#include <memory>

#include "battle/BattleFieldSceneView.h"
#include "battle/ControlSkillPlay.h"
#include "battle/MapClass.h"
#include "battle/PlayHeroProcess.h"
#include "battle/PlayHotroProcess.h"
#include "battle/PlaySatthuongProcess.h"
#include "scene/Label.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/GameScene.h"
#include "shell/root/GameServices.h"
#include "shell/codes/ModelNumber.h"

struct BoardObjectOpen;

class playgame : public GameScene {
public:
    static constexpr int kModel = ModelNumber::kBattle;
    static constexpr int kClockTag = 66;
    static constexpr int kPauseMenuTag = 110, kPauseMenuZ = 80;
    static constexpr int kMaskTag = 552;
    static constexpr int kResultTag = ChildTag::kBattleResult, kPauseTag = ChildTag::kBattlePause, kPopupZ = 3000;
    static constexpr int kBattleSeconds = 240;
    static constexpr int kTurnSeconds = 10;
    static constexpr double kMaskSeconds = 0.5;
    static constexpr const char* kTickKey = "updateSecond";

    // The scene on the services (random stream, wall clock, files).
    static eng::RefPtr<playgame> create(const GameServices& services);
    // Initialises it.
    bool init(const GameServices& services);
    const char* typeName() const override { return "playgame"; }

    // Builds the battle: field, places, controls, pause button, decorations, entry mask.
    void setPlayer(PlayerClass* player) override;
    // End of the entry mask: places both teams and starts the tick.
    void updateBegin();
    // One second of battle.
    void updateSecond();
    // Moves the battle clock and redraws it; at 0 the battle is lost.
    void updateTime(int change);
    // Ends the battle (won: the own side won); grades it and opens the result popup.
    void endGame(bool won);
    // Leaves through the transition (ModelNumber::kBattleTransition, kWayOut) and removes this scene.
    void beginRemove();
    // Back key, pause button, command bar and tick on or off; on restarts the tick from scratch.
    void setEnable(bool on);
    // The pause button and the back key: stops the battle and opens the pause popup.
    void menuCloseCallback();

    // Routes the codes of the command bar, the pause popup and the result popup.
    void actionDelegate(int code, int value) override;

    // The back key pauses (while the scene takes keys).
    void onKeyReleased(eng::Key k) override;

    // The parts, for the drawing and for tests.
    MapClass& field() { return *field_; }
    ControlSkillPlay& commandBar() { return *bar_; }
    PlayHeroProcess& turns() { return *turns_; }
    BattleFieldSceneView& drawing() { return *view_; }
    // The unit acting now, or null.
    MonterObject* acting() const { return acting_.get(); }
    // Whether the battle has ended.
    bool ended() const { return ended_; }

protected:
    ~playgame() override;

private:
    void addControl();
    eng::RefPtr<eng::Node> decoration(int bossIndex, const char* animation, float x, float y);
    void addArenaHeader();
    void addArenaSide(BoardObjectOpen* entrant, bool left);
    void placeTeams();
    void startTick();
    void attack(int slot);
    void support(int skillId);
    std::shared_ptr<MonterObject> holdOf(MonterObject* unit);

    std::unique_ptr<GameServices> services_;
    std::unique_ptr<BattleFieldSceneView> view_;
    std::unique_ptr<MapClass> field_;
    std::unique_ptr<ControlSkillPlay> bar_;
    std::unique_ptr<PlaySatthuongProcess> damage_;
    std::unique_ptr<PlayHotroProcess> support_;
    std::unique_ptr<PlayHeroProcess> turns_;
    std::shared_ptr<MonterObject> acting_;  // held for its turn: an attack may kill its own attacker
    eng::RefPtr<eng::Label> clock_;
    bool ended_ = false;
    bool enabled_ = false;  // the scene's own controls and back key (setEnable)
    bool leaving_ = false;
    bool restoreAuto_ = false;
    bool autoBefore_ = false;
};
