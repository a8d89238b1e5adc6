#pragma once
// The city (ModelNumber::kCity): the hub the player comes back to after every
// battle. It shows the open character's combat power, name, level with its
// experience gauge, money, gold and cups, the display buttons (top-up,
// buy-silver, medals, the two feature panels, video reward, gift code,
// share and invite tabs, settings) and five hero stands; it runs a
// one-second timer for the video reward; it opens every feature popup as
// its own child and routes the popups' reports (action codes, dialog types,
// item and skill actions) through its copy of the route table that the
// features filled at start-up; it is the PopupHost of those routes. Leaving it saves the
// character's files and shows the character slots; a battle start hands
// over to the battle transition. Held by the root layer under its model
// number from the switch to it until the city switches away; every return builds
// a new city.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "shell/root/DialogDelegate.h"
#include "shell/root/GameScene.h"
#include "shell/root/GameServices.h"
#include "shell/codes/ModelNumber.h"
#include "shell/root/PlatformListener.h"
#include "shell/root/PopupHost.h"
#include "shell/root/RouteTable.h"

class ControlObject;
struct CharObject;
class RuneClass;

class city : public GameScene,
             public DialogDelegate,
             public PopupHost,
             public PlatformListener {
public:
    static constexpr int kModel = ModelNumber::kCity;
    // Tags of the scene's own children.
    static constexpr int kBackgroundTag = 30, kPowerTag = 67, kNameTag = 68, kLevelTag = 69;
    static constexpr int kMoneyTag = 70, kGoldTag = 71, kDisplayMenuTag = 6, kStandMenuTag = 221;
    static constexpr int kStandHeroTag = 49, kGlowTag = 15, kRewardLabelTag = 11;
    static constexpr int kDialogTag = 30000, kItemTag = 10000, kSkillTag = 20000, kPopupZ = 2000;
    static constexpr uint32_t kVideoWait = 3600, kShareWait = 900, kInviteWait = 900;
    static constexpr int kStandCount = 5;
    // The share, invite and video questions; the two reward tabs.
    static constexpr int kShareAskText = 233, kInviteAskText = 234, kVideoAskText = 55;
    static constexpr int kShareTabText = 167, kInviteTabText = 168;
    // The rain has its own generator, so the game's random stream is not drawn from.
    static constexpr uint32_t kRainSeed = 2;
    static constexpr const char* kClick = "sound/click.ogg";
    // The move the two idle boss figures loop.
    static constexpr const char* kIdleMove = "23053";

    // A city on the outside services (clock, random stream) routing by a
    // copy of the routes, or null when it cannot be made.
    static eng::RefPtr<city> create(const GameServices& services, const RouteTable& routes);
    // Initialises it: background, empty stand list, back key on.
    bool init(const GameServices& services, const RouteTable& routes);
    const char* typeName() const override { return "city"; }

    // Stores the root layer's service interface; called first.
    void setDelegate(GameplayDelegate* delegate) override;
    // Stores the model and builds the whole scene; called once.
    void setPlayer(PlayerClass* player) override;
    // Whether setPlayer built the scene (it needs an open character).
    bool isBuilt() const { return built_; }
    // Receives the scene switch's argument and does nothing with it.
    void setOpenView(int) {}

    // Turns the back key, the display menu and the hero stands on or off together.
    void setEnable(bool on) override;
    // Whether the city takes input.
    bool isEnable() const { return enabled_; }
    // Does nothing; kept for the callers of the interface.
    void setEnablePopup(bool) {}
    // Refreshes one part of the display: 1 money and gold, 2 level, 3 name, 5 combat power.
    void setModel(int part);
    // Builds the five empty hero stands.
    void iniHero();
    // Puts the first five placed heroes, in owned order, on the stands.
    void updateHero();
    // The one-second timer: brings the video button back once its time has come.
    void updateSecond(float dt);

    // PlatformListener: a store purchase was credited.
    void updateRechage(int value) override;
    // PlatformListener: a share (1) or invite (2) finished.
    void updateFacebook(int kind) override;

    // The display buttons' openers (other popups open through the route
    // table): the tapped item is only read by menuPlaceItemCallback; an
    // opener whose popup is not built does nothing.
    // Opens the store purchase popup.
    void menuNaptheCallback(eng::MenuItem* sender = nullptr);
    // Opens the buy-silver popup.
    void menuSilverCallback(eng::MenuItem* sender = nullptr);
    // Opens the medal tiers.
    void cityCupCallback(eng::MenuItem* sender = nullptr);
    // Opens the feature panel in its town layout.
    void menuMenuCallback(eng::MenuItem* sender = nullptr);
    // Opens the feature panel in its adventure layout.
    void menuMenuAtkCallback(eng::MenuItem* sender = nullptr);
    // Asks to confirm the video reward.
    void cityVideoCallback(eng::MenuItem* sender = nullptr);
    // Opens the gift-code popup.
    void cityGiftcodeCallback(eng::MenuItem* sender = nullptr);
    // Asks to confirm a share.
    void menuFacebookShareCallback(eng::MenuItem* sender = nullptr);
    // Asks to confirm an invite.
    void menuFacebookInviteCallback(eng::MenuItem* sender = nullptr);
    // Opens the settings.
    void citySoundCallback(eng::MenuItem* sender = nullptr);
    // Plays the click and opens the hero screen of the tapped stand's hero.
    void menuPlaceItemCallback(eng::MenuItem* sender);
    // Opens the hero screen of the owned hero with that instance id.
    void openHero(int idrd);
    // Leaves the city: saves the character's files and shows the character
    // slots; when a file cannot be written the city stays (the player is told).
    void cityCloseCallback(eng::MenuItem* sender = nullptr);
    // Hands over to the battle transition (mode and target already written).
    void beginPlay();

    // PopupHost: the city itself takes its popups' reports.
    ActionDelegate& popupDelegate() override { return *this; }
    PlayerClass* player() const override { return player_; }
    GameplayDelegate* delegate() const override { return delegate_; }
    const GameServices& services() const override { return *services_; }
    const RouteTable& routes() const override { return routes_; }
    // The routes, for tests that put stand-ins over rows.
    RouteTable& routes() { return routes_; }
    // Opens a popup of the route table under its tag (click and turning the
    // city off as asked); false, with nothing changed, when it is not built.
    bool openPopup(int tag, const PopupArgs& args = {}, bool click = true, bool disable = true) override;
    eng::Node* popupNode(int tag) const override { return getChildByTag(tag); }
    // Removes a popup by its tag (the war bag saves its file first).
    void removePopup(int tag) override;
    // Calls a popup back with a row's value; false when it is absent or has no such call.
    bool callPopup(int tag, int value) override;
    // The close step of a report: removes the popup and turns the city on,
    // unless the value is not 0 and `next` started a follow-up popup or scene.
    void closeStep(int tag, int value, const std::function<bool(PopupHost&)>& next = {}) override;
    // Writes the battle mode and target and hands over to the battle; true when it did.
    bool startBattle(int mode, int target) override;
    // Leaves for the formation or arena scene, which returns here; the city
    // stays (and says so in the log) when that scene is not part of the build.
    bool leaveFor(int model) override;
    // The confirmed share: asks the platform for its share dialog.
    void shareFlow();
    // The confirmed invite: asks the platform for its invite dialog.
    void inviteFlow();
    // The confirmed video: pays and saves the reward, then asks for the advertisement.
    void videoFlow();
    // After a gift code was accepted: the gift-code button goes for good.
    void dropGiftcodeButton();
    // The current time as last read.
    uint32_t now() const { return now_; }
    // Reads the clock into the current time.
    uint32_t readTime();
    // The hero stands, in index order.
    const std::vector<eng::RefPtr<ControlObject>>& stands() const { return stands_; }
    // The video reward button.
    eng::MenuItem* videoButton() const { return video_; }
    // The gift-code button (null when the character already used a code).
    eng::MenuItem* giftcodeButton() const { return giftcode_; }
    // The share tab.
    eng::MenuItem* shareTab() const { return share_; }
    // The invite tab.
    eng::MenuItem* inviteTab() const { return invite_; }
    // The experience gauge.
    RuneClass* expGauge() const { return gauge_; }

    // ActionDelegate: routes a report by its action code through the routes.
    void actionDelegate(int code, int value) override;
    // Shows the message or confirm dialog, replacing one already shown.
    void viewDialog(int dialogType, int value, const char* text, bool twoButtons) override;
    // Opens the skill popup (10000) or passes its upgrade (1) to the hero screen.
    void viewSkill(int code, SkillObject* skill, int level, int bonus, int maxLevel, bool showUpgrade) override;
    // Opens the item popup (view codes), or hands an item action to its
    // feature's row and then to every open popup whose row handles it.
    void viewItem(int code, ItemObject* item, bool flag) override;
    // DialogDelegate: the dialog's confirm, routed by dialog type.
    void buttonDelegate(int dialogType, int value, int unused) override;
    // DialogDelegate: the dialog's cancel or close, routed by dialog type.
    void closeDelegate(int dialogType, int unusedA, int unusedB) override;

    // The back key leaves the city while it is on.
    void onKeyReleased(eng::Key k) override;

protected:
    ~city() override;

private:
    void buildDisplay();
    eng::RefPtr<eng::MenuItem> displayButton(const char* frame, float x, float y, void (city::*op)(eng::MenuItem*));
    void addRewardFace(eng::MenuItem* tab, int textId, bool first, float labelX);
    void addGlow(eng::MenuItem* button);
    void clearGlow(eng::MenuItem* button);
    void placeByLeftEdge(eng::Node* label, float x);
    void openDialogAnswer(int dialogType, bool confirm);
    void sound(const char* file);
    CharObject* character() const;

    const GameServices* services_ = nullptr;
    std::string scratch_;
    uint32_t now_ = 0;
    std::vector<eng::RefPtr<ControlObject>> stands_;
    eng::MenuItem* giftcode_ = nullptr;
    eng::MenuItem* video_ = nullptr;
    eng::MenuItem* share_ = nullptr;
    eng::MenuItem* invite_ = nullptr;
    eng::Menu* displayMenu_ = nullptr;
    eng::Menu* standMenu_ = nullptr;
    RuneClass* gauge_ = nullptr;
    bool enabled_ = false;
    bool built_ = false;
    RouteTable routes_;
};
