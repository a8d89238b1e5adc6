// The title scene: its buttons and back key, the banner, the music switch
// and the language popup with its effect on texts and saves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "city/OpenLanguge.h"
#include "city/menu.h"
#include "runner/Application.h"
#include "shell/codes/ModelNumber.h"
#include "support/BuiltAssets.h"
#include "support/FrontEndWorld.h"

using frontend::World;

namespace {

// The title's button in menu order: play, music, share, language, exit.
eng::MenuItem* titleButton(menu* t, size_t index) {
    return dynamic_cast<eng::MenuItem*>(t->buttonMenu()->children().at(index).get());
}

TEST(menu, PlayOpensTheSlotsAndTheTitleGoes) {
    NEED_ASSETS();
    World w;
    w.writeSettings(false, true, 0);
    GameControl& root = w.toTitle();
    ASSERT_NE(w.title(), nullptr);
    w.harness().advance(0.5);  // the play button has grown
    const int before = w.clicks();
    ASSERT_TRUE(w.harness().tap(w.title()->playButton())) << w.harness().lastError();
    EXPECT_EQ(root.currentModel(), ModelNumber::kCharacterSlots);
    EXPECT_EQ(root.getChildByTag(ModelNumber::kTitle), nullptr);
    EXPECT_NE(w.slots(), nullptr);
    // The play click and the slot scene's preselection.
    EXPECT_EQ(w.clicks() - before, 2);
    w.harness().frame(1.0 / 60);  // the title is destroyed at the frame's end
    EXPECT_EQ(w.bridge().count("removeAds"), 1) << "leaving the title always removes the banner";
    EXPECT_FALSE(w.harness().logged("not found")) << "every frame of the title and the slot scene is there";
}

TEST(menu, BackKeyAndExitAskThePlatformToLeaveAndShareOpensItsDialog) {
    NEED_ASSETS();
    World w;
    w.toTitle();
    w.harness().advance(0.5);
    w.harness().back();
    EXPECT_EQ(w.bridge().count("addExit"), 1);
    ASSERT_TRUE(w.harness().tap(titleButton(w.title(), 4))) << w.harness().lastError();
    EXPECT_EQ(w.bridge().count("addExit"), 2);
    ASSERT_TRUE(w.harness().tap(titleButton(w.title(), 2))) << w.harness().lastError();
    EXPECT_EQ(w.bridge().count("postMessageToFB"), 1);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kTitle) << "the title stays until the platform leaves";
}

struct BannerCase {
    int countnap;
    int banners;
};

class menuBanner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(menuBanner, TheBannerShowsOnlyWhileTheAdsFlagIsSet) {
    NEED_ASSETS();
    World w;
    GameControl& root = w.toTitle();
    const int before = w.bridge().count("addAds");
    // A character with these top-up points was open; the title is shown again.
    root.model().adsOn = GetParam().countnap < 1;
    root.removeModel(1, false, false);
    root.addModel(1, 0);
    EXPECT_EQ(w.bridge().count("addAds") - before, GetParam().banners);
}

INSTANTIATE_TEST_SUITE_P(TopUps, menuBanner, ::testing::Values(BannerCase{0, 1}, BannerCase{1, 0}));

struct MusicCase {
    bool soundAtStart;
};

class menuMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(menuMusic, TheSwitchTogglesPictureAndMusicAndSavesAtOnce) {
    NEED_ASSETS();
    const bool on = GetParam().soundAtStart;
    World w;
    w.writeSettings(on, false, 0);
    GameControl& root = w.toTitle();
    ASSERT_EQ(w.audio().musicAudible(), on);
    ASSERT_TRUE(w.harness().tap(w.title()->soundButton())) << w.harness().lastError();
    EXPECT_EQ(root.model().sound, !on);
    EXPECT_EQ(World::pictureOf(w.title()->soundButton()), on ? "sound0.png" : "sound1.png");
    // Music switched on is heard even when the game started silent.
    EXPECT_EQ(w.audio().musicAudible(), !on);
    if (!on) {
        EXPECT_EQ(w.audio().music().track(), "sound/bg.mp3");
    }
    const std::string settings = w.saved("\\belqorin5cf.xml").value_or("");
    EXPECT_NE(settings.find(on ? "sound=\"false\"" : "sound=\"true\""), std::string::npos) << settings;
    EXPECT_FALSE(root.model().soundeff) << "the effects setting is not touched";
}

INSTANTIATE_TEST_SUITE_P(Start, menuMusic, ::testing::Values(MusicCase{false}, MusicCase{true}));

// The popup closes by its close button or by the back key alike: the title
// does not leave meanwhile, nothing changes, and afterwards the back key
// leaves again.
TEST(OpenLanguge, TheCurrentLanguageIsDisabledAndCloseOrTheBackKeyChangesNothing) {
    NEED_ASSETS();
    for (bool useBackKey : {false, true}) {
        SCOPED_TRACE(useBackKey ? "back key" : "close button");
        World w;
        w.writeSettings(false, false, 0);
        GameControl& root = w.toTitle();
        const std::string settingsBefore = w.saved("\\belqorin5cf.xml").value_or("");
        ASSERT_TRUE(w.harness().tap(w.title()->langugeButton())) << w.harness().lastError();
        auto* popup = dynamic_cast<OpenLanguge*>(w.title()->getChildByTag(menu::kPopupTag));
        ASSERT_NE(popup, nullptr);
        w.harness().advance(0.5);
        EXPECT_FALSE(popup->languageButton(0)->isEnabled());
        EXPECT_TRUE(popup->languageButton(1)->isEnabled());
        EXPECT_EQ(World::pictureOf(popup->languageButton(0)), "btlanguge0.png");
        EXPECT_EQ(World::pictureOf(popup->languageButton(1)), "btlanguge1_dis.png");
        // While the popup is open the title takes no taps.
        EXPECT_FALSE(w.title()->buttonMenu()->isEnabled());

        if (useBackKey) {
            w.harness().back();
        } else {
            eng::Node* close = popup->getChildByTag(552)->getChildByTag(OpenLanguge::kMenuTag)->children().back().get();
            ASSERT_TRUE(w.harness().tap(close)) << w.harness().lastError();
        }
        EXPECT_EQ(w.bridge().count("addExit"), 0) << "the title does not leave while the popup is open";
        EXPECT_NE(w.title()->getChildByTag(menu::kPopupTag), nullptr) << "the popup closes with its animation";
        w.harness().advance(0.6);
        EXPECT_EQ(w.title()->getChildByTag(menu::kPopupTag), nullptr);
        EXPECT_TRUE(w.title()->buttonMenu()->isEnabled());
        EXPECT_EQ(root.model().languge, 0);
        EXPECT_EQ(w.saved("\\belqorin5cf.xml").value_or(""), settingsBefore);
        w.harness().back();
        EXPECT_EQ(w.bridge().count("addExit"), 1) << "the back key leaves again";
    }
}

TEST(OpenLanguge, ChoosingTheOtherLanguageReloadsTextsAndCatalogsAndHoldsAfterARestart) {
    NEED_ASSETS();
    TempDir saves;
    auto w = std::make_unique<World>(saves.path());
    w->writeSettings(false, false, 0);
    GameControl& root = w->toTitle();
    const std::string englishStart = root.getText(0);
    const std::string englishHero = root.model().heroCatalog.find(1)->name;
    ASSERT_TRUE(w->harness().tap(w->title()->langugeButton())) << w->harness().lastError();
    w->harness().advance(0.5);
    auto* popup = dynamic_cast<OpenLanguge*>(w->title()->getChildByTag(menu::kPopupTag));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(w->harness().tap(popup->languageButton(1))) << w->harness().lastError();

    EXPECT_EQ(w->title()->getChildByTag(menu::kPopupTag), nullptr) << "removed at once";
    EXPECT_EQ(root.model().languge, 1);
    EXPECT_STRNE(root.getText(0), englishStart.c_str());
    EXPECT_NE(root.model().heroCatalog.find(1)->name, englishHero) << "the catalogs follow the language";
    EXPECT_EQ(World::pictureOf(w->title()->langugeButton()), "btlanguge1.png");
    EXPECT_TRUE(w->title()->buttonMenu()->isEnabled());
    EXPECT_NE(w->saved("\\belqorin5cf.xml").value_or("").find("languge=\"1\""), std::string::npos);
    const std::string vietnameseStart = root.getText(0);

    w.reset();
    World again(saves.path());
    GameControl& root2 = again.toTitle();
    EXPECT_EQ(root2.model().languge, 1);
    EXPECT_EQ(root2.getText(0), vietnameseStart);
    EXPECT_EQ(World::pictureOf(again.title()->langugeButton()), "btlanguge1.png");
}

}  // namespace

namespace {

// The program's own run in a window (SDL's dummy driver): the title's back
// key asks the platform to leave, and the run ends in order, saving.
TEST(menu, OnTheDesktopTheLeaveRequestEndsTheRunCleanly) {
    NEED_ASSETS();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir save;
    eng::LaunchOptions options;
    options.assetsDir = BELQ_BUILD_ASSETS;
    options.saveDir = save.path();
    options.epoch = 1767225600;
    options.script = eng::LaunchOptions::Script::Inline;
    // Loading, the title, then the back key; the script itself never quits.
    options.scriptValue = "wait 6; key back";
    eng::Application app(options, AppDelegate::gameFactory());
    ASSERT_EQ(app.run(), eng::Application::kExitOk) << app.failure();
    // The script never quits: the run ended because the platform was asked to leave.
    EXPECT_TRUE(std::filesystem::exists(save.path() + "\\belqorin5cf.xml"))
        << "the settings were made on the way";
}

}  // namespace
