// The quests popup on the real city: every quest's state, the claim of a
// done quest that pays both rewards once and is saved, the refusal when the
// rewards do not fit together, claims of quests not done or already
// claimed, a reward missing from the catalogue, and the road to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "modes/ArchiView.h"
#include "modes/TitleRoad.h"
#include "scene/Label.h"
#include "shell/codes/ActionCode.h"
#include "shell/model/ArchiObjectOpen.h"
#include "shell/save/SaveStore.h"
#include "support/CityWorld.h"
#include "widgets/WidgetLabel.h"

namespace {

using citytest::Character;
using citytest::World;

// Quest 1 of the template: rewards item 20 and item 22, one of each, both chests.
constexpr int kQuest = 1, kReward1 = 20, kReward2 = 22;
constexpr int kChest = 21;  // another chest, to fill the chests' room

ArchiView* quests(city* c) { return c ? dynamic_cast<ArchiView*>(c->getChildByTag(ArchiView::kTag)) : nullptr; }

// Units of each item id in the store.
std::map<int, int> units(const PlayerClass& m) {
    std::map<int, int> out;
    for (const auto& item : m.store) out[item->id] += item->count;
    return out;
}

// Fills the store with `n` one-unit chests (the reward group's records).
void chests(PlayerClass& m, int n) {
    m.store.clear();
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<ItemObject>();
        item->id = kChest;
        item->idrd = 5000 + i;
        item->count = 1;
        item->lv = 1;
        m.store.push_back(item);
    }
}

// The quest file as a new start reads it.
std::unique_ptr<PlayerClass> savedQuests(World& w) {
    std::unique_ptr<PlayerClass> p = w.reread();
    SaveStore(w.harness().files()).readKinds(ReadAt::CharacterStart, *p);
    return p;
}

std::string stateOf(AppObject& row) {
    auto* l = dynamic_cast<WidgetLabel*>(row.getChildByTag(ArchiView::kStateTag));
    return l ? l->string() : "<none>";
}

struct Opened {
    World w;
    city* c = nullptr;
    PlayerClass* m = nullptr;
    ArchiView* view = nullptr;
    // Opens the character with quest 1 done (and `claimed` when asked) and the popup.
    explicit Opened(int storeChests, bool claimed = false) {
        c = w.open(Character{.lv = 10});
        m = &w.model();
        ArchiObjectOpen* q = m->quests.find(kQuest);
        EXPECT_NE(q, nullptr);
        if (!q) return;
        q->isok = true;
        q->isget = claimed;
        chests(*m, storeChests);
        EXPECT_TRUE(c->openPopup(PopupTag::kQuests));
        view = quests(c);
        w.harness().advance(1.0);
    }
    ArchiObjectOpen& quest() { return *m->quests.find(kQuest); }
    AppObject& row() { return *view->rowOf(kQuest); }
};

TEST(Quests, EveryQuestIsListedWithItsState) {
    NEED_ASSETS();
    Opened o(0);
    ASSERT_NE(o.view, nullptr);
    ArchiObjectOpen* claimed = nullptr;
    for (const auto& q : o.m->quests)
        if (q->id != kQuest && !claimed) claimed = q.get();
    ASSERT_NE(claimed, nullptr);
    claimed->isok = claimed->isget = true;
    o.c->removePopup(ArchiView::kTag);
    o.c->setEnable(true);
    ASSERT_TRUE(o.c->openPopup(PopupTag::kQuests));
    o.view = quests(o.c);
    ASSERT_EQ(o.view->rows().size(), o.m->quests.size());
    for (const auto& q : o.m->quests) {
        SCOPED_TRACE(q->id);
        AppObject* row = o.view->rowOf(q->id);
        ASSERT_NE(row, nullptr);
        const ArchiView::State state = ArchiView::stateOf(*q);
        const int text = state == ArchiView::State::NotDone     ? ArchiView::kNotDoneText
                         : state == ArchiView::State::Claimable ? ArchiView::kClaimableText
                                                                : ArchiView::kClaimedText;
        EXPECT_EQ(stateOf(*row), o.w.root().getText(text));
        EXPECT_EQ(row->isButtonEnable(), state == ArchiView::State::Claimable);
        EXPECT_EQ(row->getChildByTag(ArchiView::kCoverTag) != nullptr, state == ArchiView::State::Claimed);
    }
}

TEST(Quests, AClaimPaysBothRewardsOnceAndIsSaved) {
    NEED_ASSETS();
    Opened o(22);  // room for exactly the two rewards
    ASSERT_NE(o.view, nullptr);
    ASSERT_TRUE(o.row().isButtonEnable());
    EXPECT_EQ(stateOf(o.row()), o.w.root().getText(ArchiView::kClaimableText));
    const std::map<int, int> before = units(*o.m);
    ASSERT_TRUE(o.w.harness().tap(o.row().button())) << o.w.harness().lastError();
    std::map<int, int> after = units(*o.m);
    EXPECT_EQ(after[kReward1], before.count(kReward1) ? before.at(kReward1) + 1 : 1);
    EXPECT_EQ(after[kReward2], before.count(kReward2) ? before.at(kReward2) + 1 : 1);
    EXPECT_TRUE(o.quest().isget);
    EXPECT_FALSE(o.row().isButtonEnable());
    EXPECT_EQ(stateOf(o.row()), o.w.root().getText(ArchiView::kClaimedText));
    EXPECT_NE(o.row().getChildByTag(ArchiView::kCoverTag), nullptr);
    std::unique_ptr<PlayerClass> saved = savedQuests(o.w);
    EXPECT_TRUE(saved->quests.find(kQuest)->isget) << "the quest file is written";
    EXPECT_EQ(units(*saved), after) << "and so are the rewards";

    o.w.harness().advance(1.0);
    EXPECT_FALSE(o.row().button()->isEnabled());
    o.w.harness().tap(o.row().button());  // a second tap on the claimed row
    EXPECT_EQ(units(*o.m), after) << "paid once";
}

TEST(Quests, RewardsThatDoNotFitTogetherAreRefusedWhole) {
    NEED_ASSETS();
    // Both rewards are chests: with one free record each would fit alone, not both.
    for (int filled : {23, 24}) {
        SCOPED_TRACE(filled);
        Opened o(filled);
        ASSERT_NE(o.view, nullptr);
        const std::map<int, int> before = units(*o.m);
        ASSERT_TRUE(o.w.harness().tap(o.row().button())) << o.w.harness().lastError();
        EXPECT_EQ(o.w.toast(), o.w.root().getText(ArchiView::kNoRoomText));
        EXPECT_EQ(units(*o.m), before) << "nothing granted";
        EXPECT_FALSE(o.quest().isget);
        EXPECT_TRUE(o.row().isButtonEnable()) << "still claimable";
        EXPECT_FALSE(savedQuests(o.w)->quests.find(kQuest)->isget);
    }
}

TEST(Quests, AClaimOfAQuestNotDoneOrAlreadyClaimedGrantsNothing) {
    NEED_ASSETS();
    for (bool claimed : {false, true}) {
        SCOPED_TRACE(claimed);
        Opened o(0, claimed);
        ASSERT_NE(o.view, nullptr);
        if (!claimed) o.quest().isok = false;
        const std::map<int, int> before = units(*o.m);
        // A claim report the button could not have sent.
        o.c->actionDelegate(ActionCode::kQuestClaim, kQuest);
        EXPECT_EQ(units(*o.m), before);
        EXPECT_EQ(o.quest().isget, claimed);
    }
}

TEST(Quests, ARewardMissingFromTheCatalogueLeavesTheOtherWhole) {
    NEED_ASSETS();
    Opened o(0);
    ASSERT_NE(o.view, nullptr);
    o.quest().it1 = 987654;
    const std::map<int, int> before = units(*o.m);
    ASSERT_TRUE(o.w.harness().tap(o.row().button())) << o.w.harness().lastError();
    std::map<int, int> after = units(*o.m);
    EXPECT_EQ(after.count(987654), 0u);
    EXPECT_EQ(after[kReward2], before.count(kReward2) ? before.at(kReward2) + 1 : 1);
    EXPECT_TRUE(o.quest().isget);
}

TEST(Quests, TheRoadFromTheTitleReachesTheQuestsWithTapsOnly) {
    NEED_ASSETS();
    World w;
    eng::Harness& h = w.harness();
    auto tap = [&h](float x, float y) { modestest::tapAndWait(h, x, y); };
    city* c = modestest::startFromTitle(w, 8);
    ASSERT_NE(c, nullptr);
    tap(60, 60);    // the town panel
    tap(100, 220);  // its quests button
    ArchiView* view = quests(c);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rows().size(), w.model().quests.size());
    tap(650 + 50, 391 + 20);  // close
    EXPECT_EQ(quests(c), nullptr);
    EXPECT_TRUE(c->isEnable());
}

}  // namespace
