/*
 * Draws the rules' battle into a headless scene and compares the resulting nodes with the units
 * and the turn list. The board and the turn order report to the scene view, and the tests then
 * read sprites, icons and the turn marker back from it. Moving icons need the harness clock to
 * advance before their final place can be read. Waits are set by hand after placing, so a test
 * places its units before it starts the turn list.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "battle/BattleFieldSceneView.h"
#include "battle/BattleFixture.h"
#include "harness/Harness.h"
#include "scene/SpriteFrame.h"

namespace {

// The rules of a small battle drawn into a headless scene.
class BattleFieldSceneViewTest : public BattleFixture {
protected:
    // The frames are registered by name before the map is set up, so drawing works without asset
    // files. Grade frame 3 matches the catalog heroes' three stars, and face icons 1 and 2 match
    // the hero types placed here.
    BattleFieldSceneViewTest() : drawing(h.scene()) {
        for (const char* name : {"mapbg1.png", "mvherostand_dis.png", "mvherostand.png", "mvroadtip.png",
                                 "mvitemvong0.png", "mvitemvong0lock.png", "mvitemvong3.png", "mvishero.png",
                                 "mvismonter.png", "heroiconvong1.png", "heroiconvong2.png", "skillicon29.png"})
            h.director().frameCache().addFrame(name, eng::SpriteFrame::create("sheet.png", eng::Rect(0, 0, 10, 10)));
        board.setPlayer(&player);
        board.setView(&drawing);
        board.setPlayHero(&order);
        order.setPlayer(&player);
        board.iniMap("mapbg1.png", eng::TmxMap::parse(battleMapXml(), "map/bgplay.tmx"));
        board.addPlace1();
        board.addPlace2();
    }

    MonterObject* put(bool own, int idrd, int type, int placeNo, int wait) {
        auto hr = hero(idrd, type, placeNo);
        (own ? player.heroes : player.enemyTeam).push_back(hr);
        MonterObject* u = board.addHeroEp(*hr, own);
        // Replaces the wait that placing gave the unit, so the test sets how near its turn is.
        u->wait = wait;
        return u;
    }

    eng::Harness h;
    BattleFieldSceneView drawing;
    MapClass board{random};
    PlayHeroProcess order{random};
};

TEST_F(BattleFieldSceneViewTest, FieldTilesAndUnitsStandWhereTheRulesPutThem) {
    eng::Node* f = drawing.fieldNode();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(h.find("0"), f);
    EXPECT_EQ(f->position(), eng::Vec2(400, 240));
    ASSERT_NE(h.find("0/1111"), nullptr);
    MonterObject* u = put(true, 7, 1, 5, 50);
    eng::Sprite* s = drawing.unitSprite(true, 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position(), u->position);
    EXPECT_EQ(s->zOrder(), u->z);
    EXPECT_EQ(s->frameName(), "mvherostand.png");
    // Skeletons rest at (0.3, 0.3) on the own side and mirrored on the enemy side.
    put(false, 8, 1, 5, 60);
    // The sign of the x scale is the side's; the y scale stays positive on both.
    for (const auto& [own, idrd, sx] : {std::tuple{true, 7, 0.3f}, std::tuple{false, 8, -0.3f}}) {
        eng::Node* skeleton = drawing.unitSprite(own, idrd)->getChildByTag(BattleFieldSceneView::kSkeletonTag);
        ASSERT_NE(skeleton, nullptr);
        EXPECT_FLOAT_EQ(skeleton->scaleX(), sx);
        EXPECT_FLOAT_EQ(skeleton->scaleY(), 0.3f);
        EXPECT_EQ(skeleton->position(), eng::Vec2(40, 40));
    }
    int tiles = 0;
    for (const auto& c : f->children())
        if (c->frameName() == "mvherostand_dis.png") {
            ++tiles;
            EXPECT_EQ(c->contentSize(), eng::Size(80, 80));
        }
    // Nine places on each of two sides.
    EXPECT_EQ(tiles, 18);
    board.removeHeroEp(u, true);
    EXPECT_EQ(drawing.unitSprite(true, 7), nullptr);
    // The look-up could forget a sprite that is still drawn, so the field's children are counted
    // too; the one left is the enemy's.
    int unitsLeft = 0;
    for (const auto& c : f->children()) unitsLeft += c->frameName() == "mvherostand.png";
    EXPECT_EQ(unitsLeft, 1);
}

TEST_F(BattleFieldSceneViewTest, TurnIconsRiseIntoTheirSlotsAndSlideForwardOnADeath) {
    std::vector<MonterObject*> units;
    // Sides alternate from own: ids 10 to 15 stand in pairs on places 1, 2 and 3, with waits 10 to
    // 60.
    for (int i = 0; i < 6; ++i) units.push_back(put(i % 2 == 0, 10 + i, 1 + i % 2, i / 2 + 1, 10 * (i + 1)));
    order.iniViewMonter(board);
    ASSERT_NE(drawing.turnBar(), nullptr);
    EXPECT_EQ(drawing.turnBar()->position(), eng::Vec2(400, 430));
    // Queues the value for the next random draw, so the result doesn't hang on the seed.
    random.queueUniform(0.0);
    MonterObject* actor = order.setMonterObject();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(drawing.turnBar()->children().size(), 5u);
    eng::Sprite* head = drawing.turnIcon(actor->own, actor->heroIdrd);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->position(), eng::Vec2(30, -15));  // new icons start below the bar
    h.advance(0.25);
    EXPECT_EQ(head->position(), eng::Vec2(30, 30));
    EXPECT_FLOAT_EQ(head->scale(), 0.85f);
    EXPECT_EQ(head->numberOfRunningActions(), 0);
    // Slots lie 70 apart from x 30, so slot 4 is at 310. The depth falls by one per slot, which
    // puts an earlier icon over a later one.
    for (size_t j = 1; j < 5; ++j) {
        eng::Sprite* icon = drawing.turnIcon(order.turnList()[j]->own, order.turnList()[j]->heroIdrd);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->position(), eng::Vec2(70.0f * j + 30, 30));
        EXPECT_FLOAT_EQ(icon->scale(), 0.7f);
        EXPECT_EQ(icon->zOrder(), static_cast<int>(1500 - j));
    }
    // The bar has five slots, so the sixth unit gets an icon when someone ahead of it leaves.
    MonterObject* sixth = order.turnList()[5].get();
    EXPECT_EQ(drawing.turnIcon(sixth->own, sixth->heroIdrd), nullptr);
    // The actor panel shows the actor's grade frame, face and side badge.
    EXPECT_EQ(drawing.actorFrame()->frameName(), "mvitemvong3.png");
    EXPECT_EQ(drawing.actorIcon()->frameName(), "heroiconvong" + std::to_string(actor->templateId) + ".png");

    MonterObject* second = order.turnList()[1].get();
    MonterObject* third = order.turnList()[2].get();
    // Removing the second unit moves the third from x 170 to 100 and lets the sixth rise into the
    // freed last slot at 310.
    board.removeHeroEp(second, second->own);
    h.advance(0.25);
    eng::Sprite* slid = drawing.turnIcon(third->own, third->heroIdrd);
    ASSERT_NE(slid, nullptr);
    EXPECT_EQ(slid->position(), eng::Vec2(100, 30));
    eng::Sprite* risen = drawing.turnIcon(sixth->own, sixth->heroIdrd);
    ASSERT_NE(risen, nullptr);
    EXPECT_EQ(risen->position(), eng::Vec2(310, 30));
    EXPECT_EQ(drawing.turnBar()->children().size(), 5u);
}

TEST_F(BattleFieldSceneViewTest, EffectIconsFollowTheUnitsEffectList) {
    MonterObject* u = put(false, 3, 2, 4, 40);
    give(u, 29, 1);
    give(u, 29, 1);
    // `give` only appends to the list, so the layout and the drawing have to be brought up to date
    // by hand.
    u->layoutEffects();
    drawing.effectsChanged(*u);
    eng::Sprite* s = drawing.unitSprite(false, 3);
    ASSERT_NE(s, nullptr);
    auto iconsOf = [&] {
        std::vector<float> xs;
        for (const auto& c : s->children())
            if (c->tag() == BattleFieldSceneView::kEffectTag) xs.push_back(c->position().x);
        return xs;
    };
    // Icons stand 30 apart around x 40: two give 25 and 55, one gives 40.
    EXPECT_EQ(iconsOf(), (std::vector<float>{25, 55}));
    order.iniViewMonter(board);
    // No call to the view follows here, because the skip itself must redraw the icons.
    order.checkEff1(u);  // a skip spends one effect and re-centres the rest
    EXPECT_EQ(iconsOf(), (std::vector<float>{40}));
}

}  // namespace

namespace {

// The "buff_6" marker stands under the unit whose turn it is and leaves with
// the last unit of the turn list.
TEST_F(BattleFieldSceneViewTest, TurnMarkerFollowsTheHeadOfTheListAndLeavesWithTheLast) {
    MonterObject* a = put(true, 21, 1, 5, 40);
    MonterObject* b = put(false, 22, 2, 5, 70);
    order.iniViewMonter(board);
    random.queueUniform(0.0);
    MonterObject* actor = order.setMonterObject();
    ASSERT_TRUE(actor == a || actor == b);
    MonterObject* other = actor == a ? b : a;
    eng::Armature* marker = drawing.turnMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->parent(), drawing.fieldNode());
    EXPECT_EQ(marker->zOrder(), BattleFieldSceneView::kTurnMarkerZ);
    EXPECT_LT(marker->zOrder(), drawing.unitSprite(actor->own, actor->heroIdrd)->zOrder()) << "under the units";
    EXPECT_EQ(marker->position(), actor->position);
    EXPECT_FLOAT_EQ(marker->scaleX(), 0.6f);
    EXPECT_FLOAT_EQ(marker->scaleY(), 0.3f);
    // Copied before the removals, so the later checks don't read from a unit that has left.
    eng::Vec2 otherAt = other->position;
    bool otherOwn = other->own;
    board.removeHeroEp(actor, actor->own);
    ASSERT_NE(drawing.turnMarker(), nullptr);
    EXPECT_EQ(drawing.turnMarker()->position(), otherAt) << "it moves to the new head";
    board.removeHeroEp(other, otherOwn);
    EXPECT_EQ(drawing.turnMarker(), nullptr);
    // A null look-up alone would not show that the node is gone, so the children are searched as
    // well.
    for (const auto& c : drawing.fieldNode()->children()) EXPECT_EQ(dynamic_cast<eng::Armature*>(c.get()), nullptr);
}

}  // namespace
