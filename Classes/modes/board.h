#pragma once
// The arena (ModelNumber::kArena): the screen of the arena league. It lists the
// 24 entrants ranked by total score (position, name and level, score, the
// state of the round's fight, a button that selects the entrant), shows the
// selected entrant against its opponent of the round with their heroes,
// shows the five season reward items and offers the replay, rounds, reward,
// attack, guide and close buttons. Its one-second timer runs the league's
// pass (BoardLeague), which decides the computer fights that fell due and
// keeps the rows, the round label and the attack and reward buttons current.
// The scene keeps no state of its own between visits: the league lives in
// the PlayerClass and this scene is made anew by the root layer whenever
// the arena is shown (from the city, and after every arena battle), and held
// under its model number until it switches away.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modes/BoardLeague.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/GameScene.h"
#include "shell/root/GameServices.h"
#include "shell/codes/ModelNumber.h"
#include "widgets/AppObject.h"
#include "widgets/ControlObject.h"
#include "widgets/ListApp.h"
#include "widgets/WidgetLabel.h"

class board : public GameScene {
public:
    static constexpr int kModel = ModelNumber::kArena;
    // Tags of the scene's children.
    static constexpr int kBackgroundTag = 30, kTitleTag = 5, kVersusTag = 31, kRoundTag = 67;
    static constexpr int kButtonMenuTag = 222, kHeroMenuTag = 219, kRewardMenuTag = 221, kListTag = 13;
    static constexpr int kLevelTag = 28, kOpponentLevelTag = 29, kNameTag = 18, kOpponentNameTag = 19;
    static constexpr int kRoundsPopupTag = ChildTag::kArenaRounds, kRoundsPopupZ = 500;
    // Tags of an entrant row's labels.
    static constexpr int kRowPositionTag = 10, kRowNameTag = 11, kRowScoreTag = 12, kRowStateTag = 13;
    // The action code of a row's button (its value is the entrant's id).
    static constexpr int kSelectCode = 12;
    static constexpr int kRewardItems[5] = {28, 24, 23, 22, 21};

    // An arena on the outside services (clock, random stream), or null.
    static eng::RefPtr<board> create(const GameServices& services);
    // Initialises it: the background and no selection.
    bool init(const GameServices& services);
    const char* typeName() const override { return "board"; }

    // Stores the model and builds the whole scene, opening the league; called once.
    void setPlayer(PlayerClass* player) override;
    // Whether setPlayer built the scene (it needs an open character).
    bool isBuilt() const { return built_; }
    // Turns the buttons, the hero cells, the reward cells and the rows' buttons
    // on or off (scrolling stays).
    void setEnable(bool on);
    // The back key closes the front-most popup of the league, if one is open.
    void onKeyReleased(eng::Key k) override;
    // Selects an entrant: its side and its opponent's side of the versus panel.
    void updateHero(int id);
    // The one-second pass of the league.
    void updateSecond(float dt);
    // Ranks the rows by total score and renumbers them.
    void sortListRank();

    // Buttons (public for scripted runs and tests; the sender is unused).
    // Replays the selected computer entrant's fight (battle mode 12).
    void menuViewCallback(eng::MenuItem* sender = nullptr);
    // Opens the rounds popup of the selected entrant.
    void menuBoardCallback(eng::MenuItem* sender = nullptr);
    // Claims the season reward and starts the next season.
    void menuGiftCallback(eng::MenuItem* sender = nullptr);
    // Fights the player's round (battle mode 11).
    void menuAtkCallback(eng::MenuItem* sender = nullptr);
    // Shows the player's current rank.
    void menuGuideCallback(eng::MenuItem* sender = nullptr);
    // Saves and returns to the city.
    void menuCloseCallback(eng::MenuItem* sender = nullptr);

    // The league rules this scene runs.
    BoardLeague& league() { return *league_; }
    // The selected entrant's id (0 before the first selection).
    int selected() const { return selected_; }
    // The entrant rows in list order.
    const std::vector<eng::RefPtr<AppObject>>& rows() const;
    // The entrant row of an entrant id, or null.
    AppObject* rowOf(int id) const;
    // The ten hero cells (0-4 the selected entrant, 5-9 its opponent).
    const std::vector<eng::RefPtr<ControlObject>>& heroCells() const { return heroCells_; }
    // The five reward cells.
    const std::vector<eng::RefPtr<ControlObject>>& rewardCells() const { return rewardCells_; }
    eng::MenuItem* viewButton() const { return view_; }
    eng::MenuItem* roundsButton() const { return rounds_; }
    eng::MenuItem* rewardButton() const { return reward_; }
    eng::MenuItem* attackButton() const { return attack_; }
    eng::MenuItem* guideButton() const { return guide_; }
    eng::MenuItem* closeButton() const { return close_; }
    // The entrant's display name: the character's for the player's own, else its rival name.
    std::string entrantName(const BoardObjectOpen& entrant) const;

    // ActionDelegate: 12 selects an entrant, 100 closes the rounds popup; nothing else.
    void actionDelegate(int code, int value) override;

protected:
    ~board() override;

private:
    eng::RefPtr<eng::MenuItem> textButton(int textId, float x, float y, bool enabled, eng::MenuItem::Callback cb);
    eng::RefPtr<ControlObject> cell(float x, float y, eng::MenuItem::Callback cb);
    void iniHeroView();
    void iniView();
    void addShopItem(int position, const BoardObjectOpen& entrant);
    void showSide(const BoardObjectOpen* entrant, bool left);
    void updateHeroSingle(ControlObject* cell, int heroId, int level);
    void relabelRows(int64_t now);
    void showRound();
    void startBattle(int mode, int target);
    // The arena's files of one step: the league and the round counter go together.
    void saveLeague();
    void menuHeroCallback(eng::MenuItem* sender);
    void menuItemCallback(eng::MenuItem* sender);
    int64_t now() const;

    const GameServices* services_ = nullptr;
    std::unique_ptr<BoardLeague> league_;
    ListApp* list_ = nullptr;
    eng::Menu* buttons_ = nullptr;
    eng::Menu* heroMenu_ = nullptr;
    eng::Menu* rewardMenu_ = nullptr;
    eng::MenuItem* view_ = nullptr;
    eng::MenuItem* rounds_ = nullptr;
    eng::MenuItem* reward_ = nullptr;
    eng::MenuItem* attack_ = nullptr;
    eng::MenuItem* guide_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    eng::Sprite* versus_ = nullptr;
    WidgetLabel* roundLabel_ = nullptr;
    std::vector<eng::RefPtr<ControlObject>> heroCells_;
    std::vector<eng::Label*> heroLevels_;
    std::vector<eng::RefPtr<ControlObject>> rewardCells_;
    std::map<int, eng::RefPtr<AppObject>> rowById_;
    int selected_ = 0;
    bool built_ = false;
    bool leaving_ = false;
};
