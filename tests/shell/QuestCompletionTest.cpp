// Quest completion: the banner on the root layer, the quest file, and a
// quest that is already done.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "shell/codes/ModelNumber.h"
#include "shell/RootFixture.h"
#include "shell/save/SaveStore.h"
#include "widgets/DialogSuccess.h"

using rootfixture::designCentre;
using rootfixture::World;

namespace {

// The "isok" of a quest in the character's quest file ("true"/"false"), or "" when absent.
std::string savedIsok(World& w, int character, int quest) {
    auto text = w.saved(SavedFiles::characterName("quest", character));
    // A missing file, text that does not parse and a quest without a row all give "". A test that
    // expects "false" therefore also proves that the row was written.
    if (!text) return "";
    pugi::xml_document doc;
    if (!doc.load_string(text->c_str())) return "";
    for (pugi::xml_node a : doc.child("at").children("a"))
        if (a.attribute("id").as_int() == quest) return a.attribute("isok").as_bool() ? "true" : "false";
    return "";
}

// Goes from the banner to its panel (tag 1) and takes the first Label found there, which carries
// the quest's name. A missing step gives "" instead of a crash, so the comparison in the test
// fails cleanly.
std::string bannerName(GameControl& root) {
    eng::Node* banner = root.getChildByTag(GameControl::kBannerTag);
    if (!banner) return "";
    eng::Node* panel = banner->getChildByTag(1);
    if (!panel) return "";
    for (const auto& child : panel->children())
        if (auto* label = dynamic_cast<eng::Label*>(child.get())) return label->getString();
    return "";
}

// A launched game with its first character begun and that character's saved data read, ready for
// checkArchi.
struct Opened {
    World w;
    GameControl* root = nullptr;
    int character = 0;
    Opened(int width, int height) : w(width, height) {
        root = &w.launchAndLoad();
        PlayerClass& m = root->model();
        // Beginning the character has to come before readKinds, because it empties the quest list;
        // the other way round, the quests just read would be lost.
        m.beginCharacter(m.slots[0]);
        m.slotOpen = true;
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // read is reported here and the test goes on.
        EXPECT_TRUE(root->saveStore().readKinds(ReadAt::CharacterStart, m));
        character = m.character->id;
    }
};

// The parameter is the window's width and height. Positions are compared in design units, so both
// window sizes expect the same numbers.
class QuestBanner : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(QuestBanner, CompletingAQuestShowsItsBannerWritesTheFileAndHappensOnce) {
    Opened o(GetParam().first, GetParam().second);
    GameControl& root = *o.root;
    eng::Harness& h = o.w.harness();
    PlayerClass& m = root.model();
    ASSERT_GE(m.quests.size(), 2u);
    // Refers to the object inside the model, so the isok read after checkArchi is the changed one.
    const ArchiObjectOpen& quest = *m.quests.items()[0];
    ASSERT_FALSE(quest.isok);
    EXPECT_EQ(savedIsok(o.w, o.character, quest.id), "false");

    // The return value is the quest's id when this call completed it, and 0 when there was nothing
    // to complete.
    EXPECT_EQ(root.checkArchi(quest.id), quest.id);
    EXPECT_TRUE(quest.isok);
    EXPECT_EQ(savedIsok(o.w, o.character, quest.id), "true");
    auto* banner = dynamic_cast<DialogSuccess*>(root.getChildByTag(GameControl::kBannerTag));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->zOrder(), 500);
    EXPECT_EQ(banner->position(), root.sceneOrigin());
    EXPECT_EQ(bannerName(root), quest.name);

    h.advance(0.2);
    eng::Node* panel = banner->getChildByTag(1);
    ASSERT_NE(panel, nullptr);
    eng::Vec2 c = designCentre(h, panel);
    EXPECT_NEAR(c.x, 400, 0.01);
    EXPECT_NEAR(c.y, 350, 0.01) << "risen to design (400, 350)";
    EXPECT_EQ(banner->getChildByTag(0)->opacity(), 255) << "the mask has faded in";

    // Done already: nothing shown, nothing written.
    h.files().remove(o.w.harness().files().writablePathFor(SavedFiles::characterName("quest", o.character)));
    // The file was removed just before, so if it is still absent after this call, the call wrote
    // nothing.
    EXPECT_EQ(root.checkArchi(quest.id), 0);
    EXPECT_FALSE(o.w.saved(SavedFiles::characterName("quest", o.character)).has_value());
    EXPECT_EQ(root.getChildByTag(GameControl::kBannerTag), banner) << "the banner is not restarted";
    EXPECT_EQ(root.checkArchi(987654), 0) << "an unknown quest";
    EXPECT_EQ(root.checkArchi(0), 0);

    // The banner outlives a scene switch and goes 5.15 s after it came.
    root.setSceneFactory(ModelNumber::kCharacterSlots, [](GameControl& r, int) {
        eng::RefPtr<GameLayer> s = eng::makeRef<GameLayer>();
        s->setPlayer(&r.model());
        return s;
    });
    // The banner is a child of the root and not of a scene, so adding one model and removing
    // another must leave it in place.
    root.addModel(10, 0);
    root.removeModel(1, false, false);
    // With the 0.2 s from above, this step and the next one stop just before and just after the
    // 5.15 s mark.
    h.advance(4.9);  // 5.1 s
    EXPECT_EQ(root.getChildByTag(GameControl::kBannerTag), banner);
    h.advance(0.1);  // 5.2 s
    EXPECT_EQ(root.getChildByTag(GameControl::kBannerTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, QuestBanner, ::testing::Values(std::pair{800, 480}, std::pair{1600, 960}));

TEST(QuestBanner, ASecondQuestReplacesTheBannerAtOnce) {
    Opened o(800, 480);
    GameControl& root = *o.root;
    const auto& quests = root.model().quests.items();
    ASSERT_GE(quests.size(), 2u);
    // With equal names, bannerName could not show which of the two banners is up.
    ASSERT_NE(quests[0]->name, quests[1]->name);
    EXPECT_EQ(root.checkArchi(quests[0]->id), quests[0]->id);
    o.w.harness().advance(1.0);
    EXPECT_EQ(root.checkArchi(quests[1]->id), quests[1]->id);
    // Counting the children would reveal a first banner left behind, which a lookup by tag could
    // hide.
    int banners = 0;
    for (const auto& child : root.children()) banners += child->tag() == GameControl::kBannerTag;
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(bannerName(root), quests[1]->name);
    eng::Node* second = root.getChildByTag(GameControl::kBannerTag);
    // The second banner came at 1.0 s, so this is 6.1 s on the first one's clock. A removal still
    // pending from the first banner would have struck at 5.15 s and taken the second with it.
    o.w.harness().advance(5.1);
    EXPECT_EQ(root.getChildByTag(GameControl::kBannerTag), second) << "the second banner's own 5.15 s";
    o.w.harness().advance(0.1);
    EXPECT_EQ(root.getChildByTag(GameControl::kBannerTag), nullptr);
}

}  // namespace
