#pragma once
// A headless run of the game on its own built assets for the front-end
// tests: the harness at 800×480 with a writable directory that outlives one
// application (so a test can restart the game on the same saves), a
// recording sound engine and platform bridge, and helpers to reach the
// title and the slot scene and read what they show.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "audio/RecordingAudioEngine.h"
#include "city/createchar.h"
#include "city/menu.h"
#include "harness/Harness.h"
#include "scene/Label.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ModelNumber.h"
#include "support/BuiltAssets.h"
#include "support/TempDir.h"
#include "topup/RecordingPlatformBridge.h"

namespace frontend {

using testsupport::assetsBuilt;

class World {
public:
    // A world on its own fresh save directory, or on the one given (a restart).
    explicit World(const std::string& saves = std::string())
        : savesPath_(saves.empty() ? ownSaves_.path() : saves), harness_(options(savesPath_)) {
        audio_.setTimeSource([this] { return harness_.director().elapsedTime(); });
    }
    ~World() {
        app_.reset();
    }

    // Writes the settings file the loading scene reads.
    void writeSettings(bool sound, bool soundeff, int languge) {
        std::string text = std::string("<?xml version=\"1.0\"?>\n<at>\n\t<a auto=\"false\" sound=\"") +
                           (sound ? "true" : "false") + "\" soundeff=\"" + (soundeff ? "true" : "false") +
                           "\" languge=\"" + std::to_string(languge) + "\" />\n</at>\n";
        files().writeAtomic(files().writablePathFor("\\belqorin5cf.xml"), text);
    }

    // Launches and runs the loading scene: the title is current. The saves
    // go through `saves` when given (on the same folders; it must outlive
    // the world), by the store's writer thread with `backgroundSaves`.
    GameControl& toTitle(eng::FileSystem* saves = nullptr, bool backgroundSaves = false) {
        GameServices services{saves ? *saves : harness_.files(), harness_.random(), harness_.clock(), audio_};
        services.backgroundSaves = backgroundSaves;
        app_ = std::make_unique<AppDelegate>(services, &bridge_);
        EXPECT_TRUE(app_->launch(harness_.director()));
        harness_.advance(5.0);
        EXPECT_EQ(root().currentModel(), ModelNumber::kTitle);
        return root();
    }

    // The program ends as it does on the desktop: the root layer goes, saving.
    void shutdown() {
        app_->shutdown();
        app_.reset();
    }

    // The save directory (to restart on).
    const std::string& savesPath() const { return savesPath_; }
    GameControl& root() { return *app_->gameControl(); }
    menu* title() { return dynamic_cast<menu*>(root().getChildByTag(ModelNumber::kTitle)); }
    createchar* slots() { return dynamic_cast<createchar*>(root().getChildByTag(ModelNumber::kCharacterSlots)); }
    eng::Harness& harness() { return harness_; }
    eng::FileSystem& files() { return harness_.files(); }
    eng::RecordingAudioEngine& audio() { return audio_; }
    RecordingPlatformBridge& bridge() { return bridge_; }

    // A file of the writable directory, or nothing.
    std::optional<std::string> saved(const std::string& name) { return files().readWhole(files().writablePathFor(name)); }
    // The text of the root layer's toast, or "" when none is shown.
    std::string toast() {
        eng::Node* panel = root().getChildByTag(GameControl::kToastTag);
        eng::Node* label = panel ? panel->getChildByTag(GameControl::kToastTag) : nullptr;
        return label ? harness_.info(label).text : std::string();
    }
    // The text of a label child of the node.
    std::string textOf(eng::Node* parent, int tag) {
        eng::Node* n = parent ? parent->getChildByTag(tag) : nullptr;
        return n ? harness_.info(n).text : std::string("<none>");
    }
    // The frame a button shows.
    static std::string pictureOf(eng::MenuItem* item) {
        auto* s = item ? dynamic_cast<eng::Sprite*>(item->shownImage()) : nullptr;
        return s ? s->frameName() : std::string("<none>");
    }
    int clicks() const { return audio_.count(eng::AudioOp::PlayEffect, "sound/click.ogg"); }

private:
    static eng::HarnessOptions options(const std::string& saves) {
        eng::HarnessOptions o;
        o.assetRoot = BELQ_BUILD_ASSETS;
        o.writablePath = saves;
        return o;
    }

    TempDir ownSaves_;
    std::string savesPath_;
    eng::Harness harness_;
    eng::RecordingAudioEngine audio_;
    RecordingPlatformBridge bridge_;
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace frontend
