// The start-up registration of every feature: each registered popup opens
// from the city with each of its row's sample arguments and its close report
// removes exactly it and turns the city on again; no row goes unwalked; a
// second scene for a taken model number is refused.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"
#include "support/PopupWalk.h"

namespace {

using citytest::Character;
using citytest::World;

TEST(GameFeatures, EveryRegisteredPopupOpensAndItsCloseReportRemovesExactlyItAndTurnsTheCityOn) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 60;
    ch.heroes = {{1, 5}, {2, 0}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    const popupwalk::Walk walk = popupwalk::walk(c->routes(), w.model());
    ASSERT_FALSE(walk.visits.empty());
    for (const popupwalk::Visit& v : walk.visits) {
        SCOPED_TRACE(v.name());
        const int tag = v.tag;
        EXPECT_NE(c->routes().action(tag), nullptr) << "a popup needs a row for its close report";
        const size_t before = c->children().size();
        ASSERT_TRUE(c->openPopup(tag, v.args));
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

// Every popup row is walked with its samples or is exempt with a reason; a
// row with neither is named, and so is an exemption that no longer fits.
TEST(GameFeatures, EveryRegisteredPopupHasSamplesOrAnExemption) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 60;
    ch.heroes = {{1, 5}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    const popupwalk::Walk walk = popupwalk::walk(c->routes(), w.model());
    EXPECT_EQ(walk.missing, std::vector<int>{}) << "popups with no sample arguments and no exemption";
    EXPECT_EQ(walk.staleExemptions, std::vector<int>{}) << "exemptions that name no popup row, or one with samples";
    for (const popupwalk::Exemption& e : popupwalk::exemptions()) EXPECT_STRNE(e.reason, "") << e.tag;

    // A new popup whose row carries no samples is caught.
    RouteTable routes = c->routes();
    constexpr int kNewTag = 987654;
    routes.replacePopup(kNewTag, {.z = 500, .make = [](PopupHost&, const PopupArgs&) { return eng::Node::create(); }});
    const popupwalk::Walk withNew = popupwalk::walk(routes, w.model());
    EXPECT_EQ(withNew.missing, std::vector<int>{kNewTag});
    // So is a row whose samples come to nothing on the character.
    routes.replacePopup(kNewTag, {.z = 500,
                                  .make = [](PopupHost&, const PopupArgs&) { return eng::Node::create(); },
                                  .samples = [](const PlayerClass&) { return std::vector<PopupArgs>{}; }});
    EXPECT_EQ(popupwalk::walk(routes, w.model()).missing, std::vector<int>{kNewTag});
    // An exemption for it takes it out of the walk; one for a tag with no
    // row, or for a popup that has samples, is named as stale.
    const popupwalk::Walk exempt =
        popupwalk::walk(routes, w.model(), {{kNewTag, "opened elsewhere"}, {kNewTag + 1, "gone"}, {PopupTag::kShop, "has samples"}});
    EXPECT_EQ(exempt.missing, std::vector<int>{});
    EXPECT_EQ(exempt.staleExemptions, (std::vector<int>{PopupTag::kShop, kNewTag + 1}));
    for (const popupwalk::Visit& v : exempt.visits) EXPECT_NE(v.tag, PopupTag::kShop);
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
