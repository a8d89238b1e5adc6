// The loading scene on the program's own built assets: every sheet, sound,
// skeleton and armature it names is there, and the rival names come out
// clean.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppDelegate.h"
#include "app/loading.h"
#include "audio/RecordingAudioEngine.h"
#include "harness/Harness.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

TEST(StartUpWithGameAssets, TheLoadingSceneFindsEverythingItNames) {
    const std::string assets = BELQ_BUILD_ASSETS;
    if (!std::filesystem::exists(assets + "/belqorin5text.xml")) GTEST_SKIP() << "assets not built";
    eng::HarnessOptions o;
    o.width = 1600;
    o.height = 960;
    o.assetRoot = assets;
    eng::Harness h(o);
    eng::RecordingAudioEngine audio;
    RecordingPlatformBridge bridge;
    AppDelegate app(GameServices{h.files(), h.random(), h.clock(), audio}, &bridge);
    ASSERT_TRUE(app.launch(h.director()));
    GameControl& root = *app.gameControl();

    // Held here so its record of the armatures can be read after it leaves.
    eng::RefPtr<loading> scene(dynamic_cast<loading*>(root.getChildByTag(0)));
    ASSERT_NE(scene, nullptr);
    auto* stencil = scene->gauge()->stencil();
    EXPECT_FALSE(static_cast<eng::Sprite*>(stencil)->isMissingFrame());
    root.setSceneFactory(1, nullptr);  // the loading scene alone: the title logs its own warnings
    h.advance(5.0);
    ASSERT_EQ(root.currentModel(), 1);
    EXPECT_FALSE(h.logged("sprite sheet")) << "every sheet loads";
    EXPECT_FALSE(h.logged("not found")) << "every frame of the splash screen is there";
    for (const char* sheet : {"player/typeass.plist", "player/hpass.plist", "component/form2.plist",
                              "component/component.plist", "component/form.plist", "map/mapobject.plist",
                              "map/mapplay0.plist", "component/main.plist"})
        EXPECT_TRUE(h.director().frameCache().hasSheet(sheet)) << sheet;

    PlayerClass& m = root.model();
    ASSERT_FALSE(m.rivalNames.empty());
    for (const std::string& n : m.rivalNames) {
        EXPECT_FALSE(n.empty());
        EXPECT_EQ(n.find('\r'), std::string::npos) << n;
    }
    for (const auto* list : {&m.monsterSkeletons, &m.bossSkeletons})
        for (const std::string& s : *list) {
            EXPECT_TRUE(h.files().exists(h.files().assetPath(s + ".json"))) << s;
            EXPECT_TRUE(h.files().exists(h.files().assetPath(s + ".atlas"))) << s;
        }
    for (const std::string& a : scene->armatures()) EXPECT_TRUE(h.files().exists(h.files().assetPath(a))) << a;
    EXPECT_EQ(scene->armatures().size(), 6u);
    for (const char* name : {"ui_dachenggong", "ui_qianghua", "ronglian1", "ronglian2", "guangquan"})
        EXPECT_NE(h.director().armatures().armature(name), nullptr) << name;
    ASSERT_EQ(m.monsterSkeletonData.size(), 15u);
    ASSERT_EQ(m.bossSkeletonData.size(), 5u);
    for (const auto* list : {&m.monsterSkeletonData, &m.bossSkeletonData})
        for (const auto& data : *list) EXPECT_NE(data, nullptr);
    // (A scenery skeleton asked for a clip it does not have only logs that; it still loaded.)
    for (const char* failure : {"did not load", "not loaded", "missing or unreadable", "cannot be read"})
        EXPECT_FALSE(h.logged(failure)) << "no skeleton failed to load: " << failure;
    for (const std::string& sound : audio.preloadedEffects())
        EXPECT_TRUE(h.files().exists(h.files().assetPath(sound))) << sound;
    EXPECT_EQ(bridge.count("addInterstitialAd"), 1);
    app.shutdown();
}

}  // namespace
