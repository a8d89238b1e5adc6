#pragma once
// The battle transition (ModelNumber::kBattleTransition), between a battle and the screens
// around it. Going in (ModelNumber::kWayIn) it builds the enemy team for the battle
// mode, works out the map number, caches the map's sprite sheet and the
// battle's nine armatures, then switches to the battle scene; going out
// (any other argument) it releases the same assets, empties the battle
// lists and returns to the arena after an arena battle or to the city. Both
// ways run eleven 0.3 s gauge steps. Created by the root layer, which holds
// it under its model number until its last step removes it.

#include <memory>
#include <string>

#include "shell/root/GameLayer.h"
#include "shell/root/GameServices.h"
#include "shell/codes/ModelNumber.h"
#include "widgets/RuneClass.h"

struct BoardObjectOpen;

class playload : public GameLayer {
public:
    static constexpr int kModel = ModelNumber::kBattleTransition;
    static constexpr int kLastStep = 11;
    static constexpr double kStepSeconds = 0.3;
    static constexpr int kBackgroundTag = 30, kBackgroundZ = 20;
    static constexpr int kGaugeZ = 1500;
    // The armatures the battle plays, by name; each is cached from its three files.
    static constexpr int kArmatureCount = 9;
    static const char* const kArmatureNames[kArmatureCount];

    // The scene on the services (its random stream builds the enemy team).
    static eng::RefPtr<playload> create(const GameServices& services);
    // Initialises it.
    bool init(const GameServices& services);
    const char* typeName() const override { return "playload"; }

    // Stores the model and shows the background.
    void setPlayer(PlayerClass* player) override;
    // 1 runs the way into a battle, anything else the way out; step 0 runs at once.
    void setType(int type);
    // One step of the way in.
    void stepLoading();
    // One step of the way out.
    void stepRemoving();
    // Does nothing: the transition takes no input.
    void setEnable(bool) {}

    // The entrant that `entrant` meets in the character's current round; null
    // when either is missing, the round lies outside 1..23 or no entrant has that id.
    static BoardObjectOpen* getBoard(PlayerClass* player, BoardObjectOpen* entrant);
    // The map number of a battle target: (target − 1) % 5 + 1, 0 for target 0.
    static int mapNumberFor(int target);

    // The next step to run.
    int step() const { return step_; }
    // The gauge.
    RuneClass* gauge() const { return gauge_.get(); }

protected:
    ~playload() override;

private:
    void buildEnemyTeam();
    void cacheArmatures(int from, int to, bool add);
    void chain(bool in);
    std::string sheetName() const;

    std::unique_ptr<GameServices> services_;
    eng::RefPtr<RuneClass> gauge_;
    int step_ = 0;
};
