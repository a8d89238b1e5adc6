#pragma once
// The start-up loading scene (ModelNumber::kLoading): a splash screen with a gauge
// behind which everything the game later takes from caches is loaded, in
// twelve steps chained on the gauge's 0.3 s animation so the bar moves
// between them: sprite sheets, music and effects, the rival names, the
// skeletal animations, then the settings, save slots, text table and
// catalogs. At the end it fades out, starts the music, asks the platform to
// prepare an interstitial advertisement and hands over to the title scene,
// removing itself. Registered by the application's wiring as
// ModelNumber::kLoading, which the root layer shows first; created once per
// run, held by the root layer under that number until its own finish removes it.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "scene/Node.h"
#include "shell/root/GameScene.h"
#include "shell/root/GameServices.h"
#include "widgets/RuneClass.h"

class SaveStore;

class loading : public GameScene {
public:
    static constexpr int kSteps = 11;  // steps with work; step 11 is the finish
    static constexpr double kStepSeconds = 0.3;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr float kMusicVolume = 0.7f;
    static constexpr const char* kRivalFile = "component/data.txt";
    static constexpr const char* kLogoSheet = "logo/logo.plist";
    static constexpr const char* kMusic = "sound/bg.mp3";
    static constexpr int kContainerTag = 0, kContainerZ = 100;
    static constexpr int kGaugeZ = 1500;

    // The scene on the services; its step 10 reads through the save store.
    static eng::RefPtr<loading> create(const GameServices& services, SaveStore& store);
    // Initialises it: the first sheets and the loading container.
    bool init(const GameServices& services, SaveStore& store);
    const char* typeName() const override { return "loading"; }

    // Builds the splash screen on the model and starts the steps.
    void setPlayer(PlayerClass* player) override;
    // Runs the current step, then chains the next on the gauge.
    void stepLoading();
    // The finish: fade done, music, advertisement, hand-over to the title.
    void updatefinish();
    // Reads the rival names into the model (a trailing CR is dropped, empty lines skipped).
    void loadPlayerName();
    // Reads the settings, the save slots, the text table and the catalogs.
    void iniPlayer();
    // Every asset a start cannot do without: the data tables, each sheet's
    // property list and picture in loading order, the rival names, the
    // skeletons, the fonts and the battle map.
    static std::vector<std::string> requiredAssets();
    // A data table a start cannot do without, and which of its records the
    // game can use: those whose "id" lies in [lowestId, highestId], or any
    // record when both are 0 (the text table and the settings template,
    // whose records carry no id).
    struct RequiredTable {
        const char* name;
        int lowestId = 0;
        int highestId = 0;
    };
    // The data tables of requiredAssets, in the same order.
    static std::vector<RequiredTable> requiredTables();
    // Caches one group of skeletal animations (1..5) or the armatures (6).
    void iniAni(int group);

    // The next step to run (0..11).
    int step() const { return step_; }
    // The progress bar.
    RuneClass* gauge() const { return gauge_.get(); }
    // The armature descriptions group 6 added, in order.
    const std::vector<std::string>& armatures() const { return armatures_; }

    // The rival-name list of a file's text: lines split at LF, one trailing
    // CR dropped from each, empty lines skipped.
    static std::vector<std::string> parseRivalNames(const std::string& text);

    // The loading scene's widgets report nothing it acts on.
    void actionDelegate(int, int) override {}

    void onExit() override;

private:
    void addAniCache(const std::string& dir, const char* name, int listFlag);
    void loadSheets(const std::vector<const char*>& sheets);

    std::unique_ptr<GameServices> services_;
    SaveStore* store_ = nullptr;
    eng::RefPtr<eng::Node> container_;
    int step_ = 0;
    eng::RefPtr<RuneClass> gauge_;
    std::vector<std::string> armatures_;
};
