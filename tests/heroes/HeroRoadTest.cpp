// The road to the hero screens with taps only, from the title: a new
// character's hero stand opens its hero screen, each of the five tabs, the
// list button the hero list, a card the hero screen again; the close button
// goes back to the city, whose town panel opens the hero list too.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "audio/RecordingAudioEngine.h"
#include "city/city.h"
#include "harness/Harness.h"
#include "heroes/HeroView.h"
#include "heroes/HeroesWorld.h"
#include "heroes/ListHero.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

TEST(HeroRoad, FromTheTitleToEveryHeroScreenWithTapsOnly) {
    NEED_ASSETS();
    eng::HarnessOptions o;
    o.assetRoot = citytest::builtAssets();
    eng::Harness h(o);
    eng::RecordingAudioEngine audio;
    RecordingPlatformBridge bridge;
    AppDelegate app(GameServices{h.files(), h.random(), h.clock(), audio}, &bridge);
    ASSERT_TRUE(app.launch(h.director()));
    h.advance(5.0);
    GameControl& root = *app.gameControl();
    auto tap = [&](float x, float y, double settle) {
        h.tapAt({x, y});
        h.advance(settle);
    };
    auto town = [&] { return dynamic_cast<city*>(root.getChildByTag(ModelNumber::kCity)); };
    auto screen = [&] { return town() ? dynamic_cast<HeroView*>(town()->getChildByTag(PopupTag::kHeroScreen)) : nullptr; };
    auto list = [&] { return town() ? dynamic_cast<ListHero*>(town()->getChildByTag(PopupTag::kHeroList)) : nullptr; };

    tap(500, 190, 1.0);  // play
    tap(680, 50, 3.0);   // start the first slot
    ASSERT_EQ(root.currentModel(), ModelNumber::kCity);
    tap(300, 200, 1.0);  // the starting hero's stand
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->openTab(), HeroView::Tab::Level);
    struct Step {
        float x, y;
        HeroView::Tab tab;
    } steps[] = {{555, 440, HeroView::Tab::Skills}, {680, 440, HeroView::Tab::Star}, {310, 120, HeroView::Tab::Items},
                 {310, 50, HeroView::Tab::Bonds}, {430, 440, HeroView::Tab::Level}};
    for (const Step& s : steps) {
        tap(s.x, s.y, 1.0);
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->openTab(), s.tab);
    }
    tap(720, 35, 1.0);  // the list button
    EXPECT_EQ(screen(), nullptr);
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->cards().size(), 1u);
    tap(150, 266, 1.0);  // the first card's button
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(list(), nullptr);
    tap(754, 454, 1.0);  // close
    EXPECT_EQ(screen(), nullptr);
    ASSERT_TRUE(town()->isEnable());
    tap(60, 60, 2.0);    // the town panel
    tap(700, 350, 2.0);  // its hero list
    ASSERT_NE(list(), nullptr);
    app.shutdown();
}

}  // namespace
