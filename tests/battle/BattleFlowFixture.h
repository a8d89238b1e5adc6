#pragma once
// A headless game on the built assets for the battle-flow tests: the
// application launched on the harness and loaded, save slot 1 opened with
// its progress files, and helpers to give it placed heroes, start a battle
// through the transition and run the battle's frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "audio/RecordingAudioEngine.h"
#include "battle/OpenOver.h"
#include "battle/OpenPause.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "harness/Harness.h"
#include "scene/Label.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ModelNumber.h"
#include "topup/RecordingPlatformBridge.h"

class BattleFlow : public ::testing::Test {
protected:
    static eng::HarnessOptions options() {
        eng::HarnessOptions o;
        o.assetRoot = BELQ_BUILD_ASSETS;
        o.seed = 7;
        return o;
    }

    void SetUp() override {
        if (!std::filesystem::exists(std::string(BELQ_BUILD_ASSETS) + "/map/bgplay.tmx")) GTEST_SKIP() << "assets not built";
        h = std::make_unique<eng::Harness>(options());
        app = std::make_unique<AppDelegate>(GameServices{h->files(), h->random(), h->clock(), audio}, &bridge);
        ASSERT_TRUE(app->launch(h->director()));
        root = app->gameControl();
        h->advance(5.0);
        ASSERT_EQ(root->currentModel(), ModelNumber::kTitle);
        PlayerClass& m = model();
        // A played character: its heroes and items are in its files.
        m.slots[0]->iscreate = true;
        m.beginCharacter(m.slots[0]);
        m.slotOpen = true;
        ASSERT_TRUE(root->saveStore().readKinds(ReadAt::CharacterStart, m));
        m.autoBattle = true;
    }

    void TearDown() override {
        if (app) app->shutdown();
    }

    PlayerClass& model() { return root->model(); }
    CharObject& character() { return *model().character; }

    // A new owned hero of the catalog id on the formation place, with strong stats.
    HeroObject& addHero(int catalogId, int place, int attack = 400, int hp = 6000) {
        HeroObject* hero = root->newHero(model().heroCatalog.find(catalogId));
        EXPECT_NE(hero, nullptr);
        hero->status = place;
        hero->upc1 = attack;
        hero->upc2 = attack;
        hero->upc3 = hp;
        return *hero;
    }

    // Writes the battle values and asks the root for the way in.
    void startBattle(int mode, int target) {
        model().battleMode = mode;
        model().battleTarget = target;
        root->addModel(playload::kModel, 1);
    }

    // The way in: eleven 0.3 s steps, then the battle scene.
    playgame* runWayIn() {
        h->advance(11 * playload::kStepSeconds + 0.05);
        return battle();
    }

    playgame* battle() const { return dynamic_cast<playgame*>(root->getChildByTag(playgame::kModel)); }
    playload* transition() const { return dynamic_cast<playload*>(root->getChildByTag(playload::kModel)); }
    OpenOver* result() const {
        playgame* b = battle();
        return b ? dynamic_cast<OpenOver*>(b->getChildByTag(playgame::kResultTag)) : nullptr;
    }
    OpenPause* pause() const {
        playgame* b = battle();
        return b ? dynamic_cast<OpenPause*>(b->getChildByTag(playgame::kPauseTag)) : nullptr;
    }
    std::string clockText() const {
        auto* label = dynamic_cast<eng::Label*>(battle()->getChildByTag(playgame::kClockTag));
        return label ? label->getString() : "?";
    }

    // Runs whole seconds of battle until it ends (or the limit passes); the seconds run.
    int runUntilEnd(int limit = 260) {
        for (int s = 1; s <= limit; ++s) {
            h->advance(1.0);
            playgame* b = battle();
            if (!b || b->ended()) return s;
        }
        return limit;
    }

    eng::RecordingAudioEngine audio;
    RecordingPlatformBridge bridge;
    std::unique_ptr<eng::Harness> h;
    std::unique_ptr<AppDelegate> app;
    GameControl* root = nullptr;
};
