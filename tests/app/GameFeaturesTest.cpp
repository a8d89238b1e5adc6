// The start-up registration of every feature: each registered popup opens
// from the city and its close report removes exactly it and turns the city
// on again; a second scene for a taken model number is refused.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "shell/ModelNumber.h"
#include "shell/PopupTag.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"

namespace {

using citytest::Character;
using citytest::World;

// What the walk opens a popup with: the fixture character's first world,
// house, hero and forge tab; the town layout of the panel; one draw.
PopupArgs walkArgs(int tag, const PlayerClass& m) {
    switch (tag) {
        case PopupTag::kStageList: return PopupArgs{1};
        case PopupTag::kHouseUpgrade: return PopupArgs{1};
        case PopupTag::kForge: return PopupArgs{1};
        case PopupTag::kDrawResult: return PopupArgs{1, 1};
        case PopupTag::kHeroScreen: return PopupArgs{m.heroes.empty() ? 0 : m.heroes.front()->idrd};
        default: return PopupArgs{};
    }
}

TEST(GameFeatures, EveryRegisteredPopupOpensAndItsCloseReportRemovesExactlyItAndTurnsTheCityOn) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 60;
    ch.heroes = {{1, 5}, {2, 0}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    const std::vector<int> tags = c->routes().popupTags();
    ASSERT_FALSE(tags.empty());
    for (int tag : tags) {
        SCOPED_TRACE(tag);
        EXPECT_NE(c->routes().action(tag), nullptr) << "a popup needs a row for its close report";
        const size_t before = c->children().size();
        ASSERT_TRUE(c->openPopup(tag, walkArgs(tag, w.model())));
        eng::Node* popup = c->getChildByTag(tag);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->zOrder(), c->routes().popup(tag)->z);
        EXPECT_EQ(c->children().size(), before + 1);
        c->setEnable(false);
        c->actionDelegate(tag, PopupTag::kClosed);
        EXPECT_EQ(c->getChildByTag(tag), nullptr);
        EXPECT_EQ(c->children().size(), before);
        EXPECT_TRUE(c->isEnable());
        EXPECT_EQ(w.scene(), c) << "a close report never leaves the city";
    }
}

TEST(GameFeatures, ASecondSceneForATakenModelNumberIsRefused) {
    NEED_ASSETS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World w;
    GameControl& root = w.root();
    ASSERT_TRUE(root.hasModel(ModelNumber::kCity));
    bool accepted = true;
    eng::LogCapture log;
    EXPECT_DEBUG_DEATH(accepted = root.addScene(ModelNumber::kCity, [](GameControl&, int) { return nullptr; }),
                       "taken model number");
#ifdef NDEBUG
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(log.contains("model 2 already has a scene"));
#endif
    // The city's own scene still answers.
    EXPECT_NE(w.open(Character{}), nullptr);
}

}  // namespace
