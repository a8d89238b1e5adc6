#pragma once
// The duel ladder's popup: one opponent (name, level, cups, medal, up to
// five heroes with their levels) and the stakes of a duel against it (cups
// won, gold at stake, cups lost). The opponent lives in the open
// character's memory-only duel block: it is shown again at every opening
// until three minutes after its draw, then drawn anew (at the opening or at
// the per-second tick of an open popup), or at once for 20 money after a
// confirm the city shows (its dialog type is PopupTag::kDuel). Every draw
// asks the city to save the character records (SaveRequest::kCharacters).
// Attack reports (kDuel, 1): the city removes the popup and starts
// BattleMode::kDuel on the stored opponent; the close reports (kDuel, 0)
// after the closing. Held by the city under kDuel; its tick dies with it.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
class WidgetLabel;
struct CharObject;
struct GameServices;

class AttackView : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kDuel;
    static constexpr int kButtonMenuTag = 222, kHeroMenuTag = 221;
    // The card's labels and pictures on the panel.
    static constexpr int kLevelTag = 11, kNameTag = 12, kCupsTag = 13, kWinTag = 14, kGoldTag = 15, kLoseTag = 16,
                         kMedalTag = 18, kHeroAnimationTag = 49, kCountdownTag = 66, kPriceTag = 67;
    static constexpr int kTitleText = 228, kRefreshText = 44, kAttackText = 116, kCountdownText = 40,
                         kSpendText = 113, kAskRefreshText = 46, kPoorText = 45, kWinText = 118, kLoseText = 119,
                         kNoNameText = 460;

    static eng::RefPtr<AttackView> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    ~AttackView() override;
    const char* typeName() const override { return "AttackView"; }
    // Stores the city (texts, dialogs, animations, reports); first.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The wall clock and the random stream of the draws; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Builds the popup, shows the kept opponent or draws a new one, starts the tick and the opening.
    void setPlayer(PlayerClass* player);
    // Switches the buttons (refresh, attack, close) and the hero buttons.
    void setEnable(bool on);
    // The paid redraw was confirmed: pays 20 money and draws a new opponent.
    void sendRefreshOk();

    // The countdown text of the seconds left: "<text 40>: mm:ss".
    std::string countdownText(int64_t secondsLeft) const;
    eng::MenuItem* refreshButton() const { return refresh_; }
    eng::MenuItem* attackButton() const { return attack_; }
    eng::MenuItem* closeButton() const { return close_; }
    // The five hero buttons, left to right.
    const std::vector<eng::RefPtr<ControlObject>>& heroButtons() const { return heroes_; }
    // A label of the panel by tag, or null.
    WidgetLabel* label(int tag) const;
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void iniView();
    void beginLoad();
    void updateView();
    void updateSecond();
    void showCountdown();
    void showHeroAnimation(int heroId);
    void placeLeft(int tag, float x);
    void menuRefreshCallback(eng::MenuItem* sender);
    void menuAttackCallback(eng::MenuItem* sender);
    void menuHeroCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);
    void readTime();
    CharObject* character() const;
    std::string text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    eng::Menu* buttonMenu_ = nullptr;
    eng::Menu* heroMenu_ = nullptr;
    eng::MenuItem* refresh_ = nullptr;
    eng::MenuItem* attack_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    std::vector<eng::RefPtr<ControlObject>> heroes_;
    uint32_t now_ = 0;
};
