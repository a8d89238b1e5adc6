#pragma once
// The root layer: the frame around every screen for the whole run. It
// stretches the 800×480 design space to the window (scaling itself about
// the window's centre by width/800 and height/480), owns the one
// PlayerClass, the save store and the maker of owned heroes and items, and
// switches the root scenes by model number (ModelNumber.h: the loading,
// the title, the city, the character slots, the formation, the arena, the
// battle transition and the battle), each its child under its number. It gives every scene its
// GameplayDelegate, shows the toast, the quest-done banner and the
// item-received toasts above the scenes, and credits what the platform part
// reports. Its scene table and route table are filled once, by the
// registration it is created with (each feature's registration, called by
// the application's wiring), before it shows the loading scene. Held by the
// root scene under its root tag; when it goes it writes the open character's files.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/codes/ChildTag.h"
#include "shell/root/GameLayer.h"
#include "shell/root/GameServices.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/rules/OwnedFactory.h"
#include "shell/root/PlatformListener.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/RouteTable.h"
#include "shell/save/SaveStore.h"

struct ArchiObjectOpen;

class GameControl : public GameLayer, public GameplayDelegate, public PlatformListener {
public:
    // Children of the root layer: tags and z orders.
    static constexpr int kSpinnerTag = 123, kSpinnerZ = 300;
    static constexpr int kBannerTag = ChildTag::kQuestBanner, kBannerZ = 500;
    static constexpr int kToastTag = 234, kToastZ = 1000;
    static constexpr int kItemToastZ = 5000;
    static constexpr double kToastSeconds = 4.0;
    // The toast of a save that could not be written.
    static constexpr int kSaveFailedText = 255;
    // "You received" N "diamonds"; "Advertisements removed".
    static constexpr int kReceivedText = 236, kDiamondsText = 237, kAdsRemovedText = 235;
    static constexpr const char* kToastFont = "font_inapp_button.fnt";

    // Makes a root scene for a model number: creates it and calls its
    // setDelegate, setPlayer and argument setter in its own order.
    using SceneFactory = std::function<eng::RefPtr<GameLayer>(GameControl& root, int argument)>;
    // Fills the scene and route tables (the features' registrations).
    using Registration = std::function<void(GameControl& root)>;
    // Makes the toast of a received item: units, toast index (from 1) of
    // total, and the root layer's scale factors.
    using ItemToastMaker =
        std::function<eng::RefPtr<eng::Node>(const ItemObject& item, int count, int index, int total, float sx, float sy)>;
    // Makes the banner of a quest that was done.
    using QuestBannerMaker = std::function<eng::RefPtr<eng::Node>(GameControl& root, const ArchiObjectOpen& quest)>;

    // The root layer on the services: runs the registration, then shows the loading scene.
    static eng::RefPtr<GameControl> create(const GameServices& services, const Registration& registration = {});
    // Initialises it (the factory's step).
    bool init(const GameServices& services, const Registration& registration);
    const char* typeName() const override { return "GameControl"; }

    // Registers the root scene of a model number; false (refused, logged,
    // and in a debug build a stop) when the number has one. Numbers without
    // a scene show nothing and hasModel says so.
    bool addScene(int model, SceneFactory factory);
    // Puts a stand-in over the scene of a model number (null: none); for tests.
    void setSceneFactory(int model, SceneFactory factory);
    // The route table every city starts from a copy of.
    RouteTable& routes() { return routes_; }
    // How received items and done quests are shown above the scenes.
    void setItemToastMaker(ItemToastMaker maker) { itemToast_ = std::move(maker); }
    void setQuestBannerMaker(QuestBannerMaker maker) { questBanner_ = std::move(maker); }

    // The model.
    PlayerClass& model() { return *model_; }
    // The save store.
    SaveStore& saveStore() { return *store_; }
    // The outside services.
    const GameServices& services() const { return *services_; }
    // The model number last passed to addModel.
    int currentModel() const { return currentModel_; }
    // Window width / 800.
    float scaleX() const { return scaleX_; }
    // Window height / 480.
    float scaleY() const { return scaleY_; }
    // Where a scene (or anything laid out in design units) goes in the root layer.
    eng::Vec2 sceneOrigin() const { return {400 * scaleX_ - 400, 240 * scaleY_ - 240}; }

    // GameplayDelegate
    int getExp(int level) override;
    const char* getText(int textId) override;
    eng::Vec2 getPointScale(eng::Vec2 point) override;
    void openSound(const char* effectFile) override;
    HeroObject* newHero(HeroObjectOpen* entry) override;
    ItemObject* newItem(ItemObjectOpen* entry, int level, int count, int index, int total) override;
    bool checkCountItem(int itemType, int needed, int capacity) override;
    bool checkCountHero(int needed, int capacity) override;
    bool save(SaveKind kind) override;
    bool saveOnClose() override;
    void beginSaveStep() override;
    bool endSaveStep() override;
    bool saveRank(std::vector<std::shared_ptr<RankObject>>& ranking) override;
    void loadItemIn() override;
    void addModel(int model, int argument) override;
    bool hasModel(int model) const override;
    void removeModel(int model, bool flagA, bool flagB) override;
    void displayLucchien(int, int) override {}
    int checkArchi(int questId) override;
    void openMessage(const char* text) override;
    PlatformDoor& platform() override { return *services_->platform; }

    // Shows the quest-done banner of a quest of the open character.
    void openArchi(int questId);
    // Shows the turning loading spinner at the window's centre.
    void addLoading();
    // Removes the spinner; with enable, turns the title's popups on again.
    void removeLoading(bool enable);
    // Passes the flag to the title scene when it is current (it does nothing there).
    void setEnable(bool flag);

    // PlatformListener: the platform part's reports, on the game thread.
    void updateRechage(int package) override;
    void updateFacebook(int kind) override;

protected:
    ~GameControl() override;

private:
    // The city scene when it is a child and takes the platform reports.
    PlatformListener* cityListener() const;
    // Tells the player when a save failed; passes the result on.
    bool saved(bool ok);
    // Tells what the writer thread could not write; closes a step left open.
    void checkSaves();

    std::unique_ptr<GameServices> services_;
    std::unique_ptr<PlayerClass> model_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<OwnedFactory> owned_;
    std::map<int, SceneFactory> factories_;
    RouteTable routes_;
    ItemToastMaker itemToast_;
    QuestBannerMaker questBanner_;
    int currentModel_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
};
