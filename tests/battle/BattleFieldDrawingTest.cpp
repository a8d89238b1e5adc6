// The battle field's drawing of hit points, damage numbers, skill effects
// and skeletons, on a field whose enemies all share the instance id 0.

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/BattleFieldSceneView.h"
#include "battle/BattleFixture.h"
#include "harness/Harness.h"
#include "scene/Label.h"
#include "shell/root/SkeletonStandIn.h"
#include "widgets/RuneClass.h"

namespace {

// Runs a second board and turn order beside the fixture's own, wired to a view that draws into a
// headless scene. The harness is declared first because the view needs its scene, and `random`
// comes from the base class, which is built before these members.
class BattleFieldDrawing : public BattleFixture {
protected:
    // Static, because the constructor calls it while the harness member is still being built.
    // Without the spine folder the asset root stays unset, and the armature test can skip itself.
    static eng::HarnessOptions options() {
        eng::HarnessOptions o;
        if (std::filesystem::exists(std::string(BELQ_BUILD_ASSETS) + "/spine")) o.assetRoot = BELQ_BUILD_ASSETS;
        return o;
    }

    BattleFieldDrawing() : h(options()), drawing(h.scene()) {
        drawing.setSkeletonMaker([](int, int templateId) -> eng::RefPtr<eng::Node> {
            return SkeletonStandIn::create("spine/monter/" + std::to_string(templateId));
        });
        board.setPlayer(&player);
        board.setView(&drawing);
        board.setPlayHero(&order);
        order.setPlayer(&player);
        board.iniMap("mapbg1.png", eng::TmxMap::parse(battleMapXml(), "map/bgplay.tmx"));
        board.addPlace1();
        board.addPlace2();
    }

    // Every enemy gets instance id 0, so the id can't tell two of them apart and the tests go by
    // the unit itself.
    MonterObject* enemy(int placeNo, int hp) {
        auto hr = hero(0, 1, placeNo, Stats{100, 0, hp});
        player.enemyTeam.push_back(hr);
        return board.addHeroEp(*hr, false);
    }

    // Null when the unit has no sprite or the tagged child is not a RuneClass.
    RuneClass* gaugeOf(const MonterObject& u) {
        eng::Sprite* s = drawing.unitSpriteOf(u);
        return s ? dynamic_cast<RuneClass*>(s->getChildByTag(BattleFieldSceneView::kGaugeTag)) : nullptr;
    }

    eng::Harness h;
    BattleFieldSceneView drawing;
    MapClass board{random};
    PlayHeroProcess order{random};
};

TEST_F(BattleFieldDrawing, EnemiesSharingAnInstanceIdKeepTheirOwnSpritesAndGauges) {
    MonterObject* a = enemy(1, 500);
    MonterObject* b = enemy(2, 800);
    eng::Sprite* sa = drawing.unitSpriteOf(*a);
    eng::Sprite* sb = drawing.unitSpriteOf(*b);
    ASSERT_NE(sa, nullptr);
    ASSERT_NE(sb, nullptr);
    EXPECT_NE(sa, sb);
    EXPECT_EQ(drawing.unitSprite(false, 0), sa) << "the look-up by id answers the first placed";
    ASSERT_NE(gaugeOf(*b), nullptr);
    EXPECT_EQ(gaugeOf(*b)->max(), 800);
    EXPECT_EQ(gaugeOf(*b)->value(), 800);

    // Changing the hit points alone draws nothing; the gauge follows when the view is told.
    b->hp = 300;
    drawing.hpChanged(*b);
    EXPECT_EQ(gaugeOf(*b)->value(), 300);
    EXPECT_EQ(gaugeOf(*a)->value(), 500);

    // Keeps the sprite alive, so that the parent check below is valid even if the removal took the
    // wrong one.
    eng::RefPtr<eng::Sprite> heldB(sb);
    board.removeHeroEp(a, false);
    EXPECT_EQ(drawing.unitSpriteOf(*b), sb);
    EXPECT_NE(sb->parent(), nullptr) << "the other enemy stays on the field";
    EXPECT_EQ(drawing.unitSprite(false, 0), sb);
}

TEST_F(BattleFieldDrawing, SkeletonsPlayTheRulesAnimations) {
    MonterObject* a = enemy(1, 500);
    auto* skeleton = dynamic_cast<SkeletonStandIn*>(drawing.unitSpriteOf(*a)->getChildByTag(0));
    ASSERT_NE(skeleton, nullptr);
    // Enemies face the other way through a negative x scale.
    EXPECT_FLOAT_EQ(skeleton->scaleX(), -0.3f);
    board.heroAniByIndex(*a, 2);
    EXPECT_EQ(skeleton->animation(2), "skill_");
    EXPECT_FALSE(skeleton->loops(2));
    board.heroAniByIndex(*a, 1);
    EXPECT_EQ(skeleton->animation(1), "run_");
}

TEST_F(BattleFieldDrawing, ADamageNumberRisesAndLeavesAfterItsThreeSteps) {
    enemy(1, 500);
    eng::Node* field = drawing.fieldNode();
    // Fixes the random part of the number's start; with this draw it stands 75 above the given y,
    // at 125.
    random.queueUniform(0.5);
    board.addHpView(123, eng::Vec2(100, 50));
    eng::Label* number = nullptr;
    for (const auto& c : field->children())
        if (auto* l = dynamic_cast<eng::Label*>(c.get())) number = l;
    ASSERT_NE(number, nullptr);
    // The node leaves the field on its own by 1.0 s, and this reference lets its parent be read
    // afterwards.
    eng::RefPtr<eng::Label> held(number);
    EXPECT_EQ(number->getString(), "123");
    EXPECT_EQ(number->zOrder(), BattleFieldSceneView::kNumberZ);
    EXPECT_EQ(number->position(), eng::Vec2(100, 50 + 60 + 15));
    h.advance(0.4);
    EXPECT_GT(number->scaleX(), 1.0f);
    EXPECT_EQ(number->opacity(), 255);
    h.advance(0.6);
    EXPECT_EQ(number->parent(), nullptr);
}

TEST_F(BattleFieldDrawing, ASkillEffectPlaysOnceAndLeaves) {
    if (!h.director().armatures().addArmatureFileInfo("spine/drg_skill/skill_last_10005/skill_last_100050.png",
                                                       "spine/drg_skill/skill_last_10005/skill_last_100050.plist",
                                                       "spine/drg_skill/skill_last_10005/skill_last_10005.ExportJson"))
        GTEST_SKIP() << "armatures not built";
    enemy(1, 500);
    eng::Node* field = drawing.fieldNode();
    const size_t before = field->children().size();
    board.addSkill(1, eng::Vec2(200, 100));
    ASSERT_EQ(field->children().size(), before + 1);
    eng::RefPtr<eng::Node> effect;
    for (const auto& c : field->children())
        if (std::string(c->typeName()) == "Armature") effect = c;
    ASSERT_NE(effect, nullptr);
    // Depth falls as y grows: at y 100 it is 1430, so an effect lower on the field is drawn over
    // one higher up.
    EXPECT_EQ(effect->zOrder(), static_cast<int>(1530 - 100));
    // Long enough for one play to finish; a looping effect would still have its parent.
    h.advance(5.0);
    EXPECT_EQ(effect->parent(), nullptr);
}

}  // namespace
