#pragma once
// The rounds popup of the arena: the 23 rounds of one league entrant, each
// with the entrant it attacks in that round (the player's own in magenta),
// an icon for a past, the current or a later round, and the round's score
// once it is fought. A snapshot taken when it opens: it changes nothing and
// does not follow the league while it is open. The arena opens it for the
// selected entrant as its child under ChildTag::kArenaRounds; either of its two buttons
// closes it, and the end of the closing reports (kArenaRounds, 0) to the arena,
// which removes it.

#include <string>

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct BoardObjectOpen;

class BoardViewGo : public eng::Sprite {
public:
    static constexpr int kReportCode = ChildTag::kArenaRounds;
    static constexpr int kMenuTag = 222, kListTag = 13;
    // Tags of a round row's children.
    static constexpr int kRoundTag = 10, kIconTag = 11, kNameTag = 12, kStateTag = 13;

    // A round's place against the current round.
    enum class When { Past, Current, Later };

    // An empty popup.
    static eng::RefPtr<BoardViewGo> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "BoardViewGo"; }
    // Stores the arena (texts and the closing report); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the panel and starts the opening.
    void setPlayer(PlayerClass* player);
    // Fills the list with the rounds of the entrant with that id (none: empty, logged).
    void openWorld(int id);
    // Turns the buttons and the list on or off.
    void setEnable(bool on);
    // The icon frame of a round.
    static const char* iconOf(When when);
    // The round rows, round 1 first.
    const std::vector<eng::RefPtr<AppObject>>& rows() const;
    // The close button and the text button.
    eng::MenuItem* closeButton() const { return close_; }
    eng::MenuItem* textButton() const { return button_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void addRound(int round, int opponentId, int score, When when, bool fought);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    eng::MenuItem* button_ = nullptr;
};
