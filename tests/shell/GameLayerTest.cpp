// The scene base: skeletal animations from the caches (with a placeholder
// for ids outside them or skeletons that did not load), sprites by frame
// name, the catalog look-up and the end-of-animation call-backs.

#include <gtest/gtest.h>

#include "anim/SkeletonNode.h"
#include "engine/nodes/AnimFixtures.h"
#include "harness/Harness.h"
#include "scene/DelayTime.h"
#include "shell/root/GameLayer.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/SkeletonStandIn.h"

namespace {

// Caches of names only: every skeleton "did not load".
struct Scene {
    eng::Harness h;
    PlayerClass model;
    eng::RefPtr<GameLayer> layer = eng::makeRef<GameLayer>();
    Scene() {
        // Ids count from 1 and the lists from 0, so monster 3 is entry 2 and boss 1 is entry 0.
        for (int i = 1; i <= 15; ++i) model.monsterSkeletons.push_back("monster" + std::to_string(i));
        for (int i = 1; i <= 5; ++i) model.bossSkeletons.push_back("boss" + std::to_string(i));
        // The data lists are as long as the name lists but hold empty entries. An id in range
        // therefore finds a name and no skeleton, which is the "did not load" case, not the
        // out-of-range one.
        model.monsterSkeletonData.resize(15);
        model.bossSkeletonData.resize(5);
        // The layer gets the address of this member, so a Scene must stay where it was built; a
        // copy's layer would still point at the first model.
        layer->setPlayer(&model);
        h.scene()->addChild(layer);
    }
    eng::Node* node(int kind, int id) {
        eng::RefPtr<eng::Node> n = layer->getAnimation(kind, id, 120, 80);
        // Once added, the node is held by the layer, so the raw pointer returned stays good after
        // the local reference ends. Being in the scene also lets advance() drive it.
        layer->addChild(n);
        return n.get();
    }
    // Gives null when the layer made a real SkeletonNode, so a non-null result is itself the proof
    // of a placeholder.
    SkeletonStandIn* animation(int kind, int id) { return dynamic_cast<SkeletonStandIn*>(node(kind, id)); }
};

TEST(GameLayer, ALoadedSkeletonPlaysItsSkillMoveOnceAndThenStands) {
    Scene s;
    animfixture::writeSkeleton(s.h);
    auto hero = eng::SkeletonData::load(s.h.files(), "spine/test/hero.atlas", "spine/test/hero.json");
    ASSERT_TRUE(hero);
    s.model.monsterSkeletonData[2] = hero;  // monster 3
    s.model.bossSkeletonData[0] = hero;     // boss 1
    for (int kind : {0, 1}) {
        auto* node = dynamic_cast<eng::SkeletonNode*>(s.node(kind, kind == 0 ? 3 : 1));
        ASSERT_NE(node, nullptr) << "kind " << kind;
        EXPECT_EQ(node->data(), hero);
        EXPECT_EQ(node->position(), eng::Vec2(120, 80));
        EXPECT_EQ(node->clipOn(2), "skill_");
        EXPECT_FALSE(node->loopsOn(2));
        EXPECT_EQ(node->clipOn(0), "");
        s.h.advance(0.6);  // skill_ lasts 0.5 s
        EXPECT_EQ(node->clipOn(2), "");
        EXPECT_EQ(node->clipOn(0), "stand_");
        EXPECT_TRUE(node->loopsOn(0));
        node->setAnimation(2, "skill_", false);
        // Track 0 is moved off "stand_" first; otherwise the check after the second skill move
        // would pass even if nothing had happened.
        node->setAnimation(0, "run_", true);
        s.h.advance(0.6);
        EXPECT_EQ(node->clipOn(0), "stand_") << "a second skill move again ends standing";
    }
    EXPECT_NE(s.animation(0, 1), nullptr) << "monster 1 did not load: a placeholder";
    EXPECT_TRUE(s.h.logged("did not load"));
}

TEST(GameLayer, AListedSkeletonIsReadAtItsFirstFigureAndNoOtherIs) {
    Scene s;
    animfixture::writeSkeleton(s.h);
    animfixture::writeAsset(s.h, "spine/test/bad.atlas", animfixture::atlasText());
    animfixture::writeAsset(s.h, "spine/test/bad.json", "{\"skeleton\": ");
    for (int i = 0; i < 15; ++i)
        s.model.monsterSkeletonData[i] = eng::LazySkeleton(s.h.files(), "spine/test/hero.atlas", "spine/test/hero.json");
    // Entry 4 is monster 5. Its JSON is cut off, but that can only come to light once the file is
    // read.
    s.model.monsterSkeletonData[4] = eng::LazySkeleton(s.h.files(), "spine/test/bad.atlas", "spine/test/bad.json");
    auto* node = dynamic_cast<eng::SkeletonNode*>(s.node(0, 3));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->clipOn(2), "skill_");
    // Only entry 2, monster 3, was asked for. The other fourteen stay unread although they name
    // files too, the damaged one among them.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(s.model.monsterSkeletonData[i].read(), i == 2) << "monster " << i + 1;
    EXPECT_EQ(dynamic_cast<eng::SkeletonNode*>(s.node(0, 3))->data(), node->data()) << "the second figure shares it";
    // A damaged one is refused when its first figure is asked for: logged, a placeholder.
    EXPECT_FALSE(s.h.logged("spine/test/bad.json"));
    // The log is checked on both sides of this call, which ties the failure to the first request
    // and not to filling the list.
    EXPECT_NE(s.animation(0, 5), nullptr);
    EXPECT_TRUE(s.h.logged("spine/test/bad.json"));
    EXPECT_TRUE(s.h.logged("did not load"));
}

TEST(GameLayer, AnimationsComeFromTheMonsterListForKindZeroAndTheBossListOtherwise) {
    struct Case {
        int kind, id;
        std::string skeleton;
    };
    // Any kind other than 0 selects the bosses, as 2 and 7 show. The range follows the chosen
    // list: id 6 is a valid monster but one past the five bosses.
    const std::vector<Case> cases = {
        {0, 1, "monster1"}, {0, 15, "monster15"}, {1, 1, "boss1"}, {2, 1, "boss1"}, {7, 5, "boss5"},
        // outside the lists: a visible placeholder, never a read past the end
        {0, 16, ""}, {0, 0, ""}, {0, -3, ""}, {1, 6, ""},
    };
    for (const Case& c : cases) {
        // A new Scene for each case starts with its own log, so a message from an earlier row
        // cannot satisfy the last check.
        Scene s;
        SkeletonStandIn* node = s.animation(c.kind, c.id);
        ASSERT_NE(node, nullptr) << c.kind << "/" << c.id;
        EXPECT_EQ(node->skeleton(), c.skeleton) << c.kind << "/" << c.id;
        EXPECT_EQ(node->position(), eng::Vec2(120, 80));
        EXPECT_TRUE(node->isVisible());
        EXPECT_GT(node->contentSize().width, 0);
        EXPECT_EQ(node->animation(2), "skill_");
        EXPECT_FALSE(node->loops(2));
        EXPECT_TRUE(s.h.logged(c.skeleton.empty() ? "cached:" : "did not load")) << c.kind << "/" << c.id;
    }
}

TEST(GameLayer, TheSkillMoveIsFollowedByTheLoopingStand) {
    Scene s;
    SkeletonStandIn* node = s.animation(0, 3);
    ASSERT_NE(node, nullptr);
    node->completeTrack(0);
    EXPECT_EQ(node->animation(0), "") << "completions on other tracks do nothing";
    node->completeTrack(2);
    EXPECT_EQ(node->animation(0), "stand_");
    EXPECT_TRUE(node->loops(0));
    EXPECT_EQ(node->animation(2), "");
    // Another clip on track 0 makes the return to "stand_" visible the second time.
    node->setAnimation(0, "attack_", false);
    node->setAnimation(2, "skill_", false);
    node->completeTrack(2);
    EXPECT_EQ(node->animation(0), "stand_") << "a second skill move again ends standing";
}

TEST(GameLayer, SpritesCatalogAndCallbacks) {
    Scene s;
    eng::RefPtr<eng::Sprite> sprite = s.layer->getSprite(30, "nothing.png", 400, 240);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->tag(), 30);
    EXPECT_EQ(sprite->position(), eng::Vec2(400, 240));
    // The sprite comes back without a parent; adding it to a layer is left to the caller.
    EXPECT_EQ(sprite->parent(), nullptr);

    auto entry = std::make_shared<ItemObjectOpen>();
    entry->id = 17;
    s.model.itemCatalog.insert(17, entry);
    EXPECT_EQ(s.layer->getItemOpenById(17), entry.get());
    EXPECT_EQ(s.layer->getItemOpenById(18), nullptr);

    eng::RefPtr<eng::Node> node = eng::Node::create();
    node->addChild(eng::Node::create());
    s.layer->addChild(node);
    // The delay outlasts the test, as no time is advanced, so a count of 0 can only come from the
    // call-back stopping it.
    node->runAction(eng::DelayTime::create(5));
    s.layer->movefinish(node.get());
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    node->runAction(eng::DelayTime::create(5));
    // Unlike the check after movefinish, this one also expects the children gone and the node
    // taken off the layer. The local reference keeps the node alive for the checks that follow.
    s.layer->movefinish2(node.get());
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    EXPECT_TRUE(node->children().empty());
    EXPECT_EQ(node->parent(), nullptr);
}

}  // namespace
