#pragma once
// A headless run of the game's frame for the root-layer tests: an asset
// root made of the real data tables and the small art fixtures, the harness
// at a chosen window size, a recording sound engine and platform bridge,
// and the application launched on the harness's director.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "audio/RecordingAudioEngine.h"
#include "harness/Harness.h"
#include "scene/Label.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ModelNumber.h"
#include "support/TempDir.h"
#include "topup/RecordingPlatformBridge.h"

namespace rootfixture {

// A temporary asset root: the data tables and rival names of assets/ and
// everything under tests/fixtures/root (which wins on a clash).
inline void fillAssets(const std::string& root) {
    namespace fs = std::filesystem;
    const fs::path source(BELQ_SOURCE_DIR);
    for (const auto& e : fs::directory_iterator(source / "assets"))
        if (e.is_regular_file() && e.path().extension() == ".xml") fs::copy_file(e.path(), fs::path(root) / e.path().filename());
    fs::copy(source / "tests/fixtures/root", root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The world of one test. The application is launched by launch().
class World {
public:
    // A world at that size; the platform calls go to the given bridge, or
    // to the world's recording one.
    explicit World(int width = 800, int height = 480, PlatformDoor* bridge = nullptr)
        : harness_(options(assets_, width, height)), platform_(bridge ? bridge : &bridge_) {
        audio_.setTimeSource([this] { return harness_.director().elapsedTime(); });
    }
    ~World() { app_.reset(); }

    // Writes the settings save file, so the loading scene reads these settings.
    void writeSettings(bool sound, bool soundeff) {
        std::string text = std::string("<?xml version=\"1.0\"?>\n<at>\n  <a auto=\"false\" sound=\"") +
                           (sound ? "true" : "false") + "\" soundeff=\"" + (soundeff ? "true" : "false") +
                           "\" languge=\"0\" />\n</at>\n";
        harness_.files().writeAtomic(harness_.files().writablePathFor("\\belqorin5cf.xml"), text);
    }

    // Launches the application; the loading scene starts. Saves are written
    // at once, or by the writer thread as the program writes them.
    GameControl& launch(bool backgroundSaves = false) {
        GameServices services{harness_.files(), harness_.random(), harness_.clock(), audio_};
        services.backgroundSaves = backgroundSaves;
        app_ = std::make_unique<AppDelegate>(services, platform_);
        EXPECT_TRUE(app_->launch(harness_.director()));
        return *app_->gameControl();
    }

    // Launches and runs the loading scene to its end (the title is current).
    GameControl& launchAndLoad(bool backgroundSaves = false) {
        GameControl& root = launch(backgroundSaves);
        harness_.advance(5.0);
        EXPECT_EQ(root.currentModel(), ModelNumber::kTitle) << "the loading scene should have handed over";
        return root;
    }

    // Ends the run as the program does: the root layer goes and saves.
    void shutdown() { app_->shutdown(); }

    eng::Harness& harness() { return harness_; }
    eng::RecordingAudioEngine& audio() { return audio_; }
    RecordingPlatformBridge& bridge() { return bridge_; }
    AppDelegate& app() { return *app_; }
    // A file of the writable directory, or nothing.
    std::optional<std::string> saved(const std::string& name) {
        return harness_.files().readWhole(harness_.files().writablePathFor(name));
    }

private:
    static eng::HarnessOptions options(const TempDir& assets, int width, int height) {
        fillAssets(assets.path());
        eng::HarnessOptions o;
        o.width = width;
        o.height = height;
        o.assetRoot = assets.path();
        return o;
    }

    TempDir assets_;
    eng::Harness harness_;
    eng::RecordingAudioEngine audio_;
    RecordingPlatformBridge bridge_;
    PlatformDoor* platform_;
    std::unique_ptr<AppDelegate> app_;
};

// The centre of a node's box in design units.
inline eng::Vec2 designCentre(eng::Harness& h, const eng::Node* node) {
    eng::Rect box = h.info(node).worldBox;
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

}  // namespace rootfixture
