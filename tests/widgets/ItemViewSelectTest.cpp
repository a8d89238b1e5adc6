// The item chooser: what it lists, its count bounds and its answers to
// the popup that asked.

#include <gtest/gtest.h>

#include "items/ItemsWorld.h"
#include "widgets/ItemViewSelect.h"
#include "widgets/WidgetStyle.h"

using itemstest::World;

namespace {

constexpr int kPotion = 12, kBook = 11, kScroll = 13;

// The view pointer is borrowed. Once ask returns, the chooser lives as a child of the host, and an
// answer from the chooser makes the host remove it. After an answer the tests therefore read the
// host's records and open(), and leave view alone.
struct Chooser {
    World w;
    ItemViewSelect* view = nullptr;
    Chooser() {
        w.catalog({{kBook, 11, 1, 6}, {kPotion, 12, 1, 6}, {kScroll, 13, 1, 6}});
        auto skill = std::make_shared<SkillObject>();
        skill->id = 7;
        skill->name = "Fire Rain";
        // Books find their skill through upc1, so a book with upc1 7 resolves to this name, while
        // one with 99 finds nothing.
        w.model().skillCatalog.insert(7, skill);
    }
    // Asks for the type as a host does, and lets the opening run.
    void ask(int itemType) {
        eng::RefPtr<ItemViewSelect> v = ItemViewSelect::create();
        v->setDelegate(&w.host());
        v->setNaptheDelegate(&w.host());
        v->setPlayer(&w.model());
        // The delegates and the player are set before this call, since the listing is drawn from
        // the player's store. The chooser joins the host after that.
        v->openWorld(itemType);
        w.host().addChild(v, ItemViewSelect::kZ, ItemViewSelect::kTag);
        view = v.get();
        w.harness().advance(0.5);
    }
    bool tap(eng::Node* n) { return w.harness().tap(n); }
    // Looks the chooser up by tag instead of through view, so it can still be asked after the host
    // has removed the chooser.
    bool open() const { return w.host().getChildByTag(ItemViewSelect::kTag) != nullptr; }
};

// The unit value of 50 per level lets the value line reveal both stack and count: level 2 at count
// 1 gives 100, at count 5 gives 500, and level 3 at count 1 gives 150.
ItemObject* potion(World& w, int count, int lv) {
    ItemObject* p = w.stack(kPotion, count, lv);
    p->upc1 = 50 * lv;
    return p;
}

}  // namespace

TEST(ItemViewSelect, PreselectsTheFirstStackAndKeepsTheCountWithinIt) {
    Chooser c;
    // A stack of another type stands first in the store, so preselecting without the type filter
    // would pick the wrong one.
    c.w.stack(kScroll, 4);
    ItemObject* worn = potion(c.w, 3, 2);
    worn->status = 1;
    ItemObject* parked = potion(c.w, 0, 2);
    // No free unit but three reserved ones: a listing that added reserved units to the count would
    // show this stack ahead of the expected first.
    parked->reserved = 3;
    ItemObject* first = potion(c.w, 5, 2);
    potion(c.w, 1, 3);
    c.ask(kPotion);

    ASSERT_EQ(c.view->selected(), first) << "worn stacks and stacks without free units are not listed";
    // The slot carries the instance id, not the catalog id. Both listed potions share catalog id
    // 12 and could not be told apart by it.
    EXPECT_EQ(c.view->slots()[0]->id, first->idrd);
    EXPECT_TRUE(c.view->slots()[0]->overlay->isVisible());
    EXPECT_FALSE(c.view->slots()[1]->overlay->isVisible());
    EXPECT_EQ(c.view->slots()[1]->label->string(), "1") << "every listed count shows, 1 included";
    // Two stacks pass the filter, at slots 0 and 1, so slot 2 is the first empty one.
    EXPECT_FALSE(c.view->slots()[2]->isEnabled());
    EXPECT_EQ(c.view->countLabel()->string(), "1");
    EXPECT_EQ(c.view->valueLabel()->string(), "T171: 100");
    EXPECT_EQ(c.view->valueLabel()->color(), (eng::Color3B{255, 0, 255}));
    EXPECT_FALSE(c.view->downButton()->isEnabled());
    EXPECT_TRUE(c.view->addButton()->isEnabled());

    // The count starts at 1, so four taps reach the 5 units of the stack.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(c.tap(c.view->addButton())) << i;
    EXPECT_EQ(c.view->count(), 5);
    EXPECT_FALSE(c.view->addButton()->isEnabled());
    EXPECT_EQ(c.view->valueLabel()->string(), "T171: 500");
    // Calls the callback directly because the button is now disabled. The bound has to hold in the
    // callback as well as in the button's state.
    c.view->menuAddCallback();
    EXPECT_EQ(c.view->count(), 5) << "never more than the stack holds";
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(c.tap(c.view->downButton())) << i;
    EXPECT_EQ(c.view->count(), 1);
    EXPECT_FALSE(c.view->downButton()->isEnabled());
    // The same direct call at the lower bound, past the disabled button.
    c.view->menuDownCallback();
    EXPECT_EQ(c.view->count(), 1) << "never below one";

    // Another stack: the count starts again at 1; a stack of one allows neither button.
    ASSERT_TRUE(c.tap(c.view->addButton()));
    ASSERT_TRUE(c.tap(c.view->slots()[1].get()));
    // The tap on the add button had raised the count to 2, so a 1 here shows that changing stacks
    // resets it.
    EXPECT_EQ(c.view->count(), 1);
    EXPECT_FALSE(c.view->addButton()->isEnabled());
    EXPECT_FALSE(c.view->downButton()->isEnabled());
    EXPECT_FALSE(c.view->slots()[0]->overlay->isVisible());
    EXPECT_TRUE(c.view->slots()[1]->overlay->isVisible());
    // The value follows the new stack: 50 × level 3 × count 1.
    EXPECT_EQ(c.view->valueLabel()->string(), "T171: 150");
}

TEST(ItemViewSelect, OkAnswersTheStackAndTheCount) {
    Chooser c;
    ItemObject* first = potion(c.w, 5, 1);
    c.ask(kPotion);
    // Two taps from the starting count of 1 give the 3 expected in the answer.
    ASSERT_TRUE(c.tap(c.view->addButton()));
    ASSERT_TRUE(c.tap(c.view->addButton()));
    ASSERT_TRUE(c.tap(c.view->okButton()));
    ASSERT_EQ(c.w.host().of("ok").size(), 1u);
    // In the "ok" record, a is the instance id of the stack and b the chosen count.
    EXPECT_EQ(c.w.host().of("ok")[0].a, first->idrd);
    EXPECT_EQ(c.w.host().of("ok")[0].b, 3);
    EXPECT_TRUE(c.w.host().of("cancel").empty());
    EXPECT_FALSE(c.open()) << "the asker removed it";
    EXPECT_EQ(first->count, 5) << "the chooser spends nothing itself";
}

TEST(ItemViewSelect, OnlyTheFirstTenStacksCanBeChosen) {
    Chooser c;
    std::vector<int> ids;
    // Levels run 1 to 6 and start over, which stays within the 1 to 6 given for the potion in the
    // catalog. The ids are kept in store order, two more than there are slots.
    for (int i = 0; i < 12; ++i) ids.push_back(potion(c.w, 2, 1 + i % 6)->idrd);
    c.ask(kPotion);
    ASSERT_EQ(c.view->slots().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.view->slots()[i]->id, ids[i]) << i;
    // Two rows of five.
    EXPECT_FLOAT_EQ(c.view->slots()[6]->position().x, 75 + 65);
    // Slot 6 is the second of the second row (6 / 5 = 1, remainder 1), so it stands one step of 65
    // right of 75 and one step below 338, at (140, 273).
    EXPECT_FLOAT_EQ(c.view->slots()[6]->position().y, 338 - 65);
}

TEST(ItemViewSelect, WithNothingToChooseOkAndCloseBothCancel) {
    for (bool viaClose : {false, true}) {
        Chooser c;
        // The one potion is worn, so the store is not empty but the listing is.
        potion(c.w, 2, 1)->status = 1;
        c.ask(kPotion);
        EXPECT_EQ(c.view->selected(), nullptr);
        EXPECT_EQ(c.view->countLabel()->string(), "0");
        EXPECT_EQ(c.view->valueLabel()->string(), "T173");
        EXPECT_EQ(c.view->valueLabel()->color(), (eng::Color3B{255, 0, 0}));
        // The middle is worked out from the label's box, so the check holds whatever anchor the
        // label uses.
        eng::Rect line = c.view->valueLabel()->boxInParent();
        EXPECT_FLOAT_EQ((line.minX() + line.maxX()) / 2, 207.5f) << "centred";
        EXPECT_FALSE(c.view->addButton()->isEnabled());
        EXPECT_FALSE(c.view->downButton()->isEnabled());
        for (const auto& s : c.view->slots()) EXPECT_FALSE(s->isEnabled());
        EXPECT_EQ(c.view->panel()->getChildByTag(ItemViewSelect::kHintTag), nullptr);

        // With no stack selected the guide sends the text of the value line as a message, where a
        // selected stack would open the item popup.
        ASSERT_TRUE(c.tap(c.view->guideButton()));
        ASSERT_EQ(c.w.host().of("message").size(), 1u);
        EXPECT_EQ(c.w.host().of("message")[0].text, "T173");

        ASSERT_TRUE(c.tap(viaClose ? c.view->closeButton() : c.view->okButton()));
        // OK answers within the tap itself. Close answers later: nothing has arrived 0.3 s after
        // the tap, and the cancel is there by 0.5 s.
        if (viaClose) {
            EXPECT_TRUE(c.w.host().of("cancel").empty()) << "the close answers at the end of its closing";
            c.w.harness().advance(0.3);
            EXPECT_TRUE(c.w.host().of("cancel").empty());
            c.w.harness().advance(0.2);
        }
        EXPECT_EQ(c.w.host().of("cancel").size(), 1u) << viaClose;
        EXPECT_TRUE(c.w.host().of("ok").empty());
        EXPECT_FALSE(c.open());
    }
}

TEST(ItemViewSelect, TheGuideShowsTheChosenStackWithoutButtons) {
    Chooser c;
    ItemObject* first = potion(c.w, 2, 1);
    c.ask(kPotion);
    ASSERT_TRUE(c.tap(c.view->guideButton()));
    ASSERT_EQ(c.w.host().of("item").size(), 1u);
    // The record holds the view code in a and the buttons flag in b. The 0 in b is why the popup
    // below has no button menu.
    EXPECT_EQ(c.w.host().of("item")[0].a, 10000);
    EXPECT_EQ(c.w.host().of("item")[0].b, 0);
    EXPECT_EQ(c.w.host().of("item")[0].ptr, first);
    ASSERT_NE(c.w.host().itemView(), nullptr);
    EXPECT_EQ(c.w.host().itemView()->buttonMenu(), nullptr);
}

TEST(ItemViewSelect, ASkillBookIsChosenOneAtATimeAndNamesItsSkill) {
    struct Case {
        int skill;
        const char* line;
    } cases[] = {
        {7, "T10: Fire Rain"},
        {99, "T10"},  // a book whose skill is not in the catalog still shows its line
    };
    for (const Case& k : cases) {
        Chooser c;
        // Three books are in the stack, so a bound taken from the stack alone would leave the add
        // button enabled.
        ItemObject* book = c.w.stack(kBook, 3);
        // For a book upc1 holds the skill id, where for a potion it holds the unit value.
        book->upc1 = k.skill;
        c.ask(kBook);
        EXPECT_EQ(c.view->count(), 1);
        EXPECT_FALSE(c.view->addButton()->isEnabled());
        EXPECT_FALSE(c.view->downButton()->isEnabled());
        EXPECT_EQ(c.view->valueLabel()->string(), k.line);
        // Tapping the book again keeps the rule.
        ASSERT_TRUE(c.tap(c.view->slots()[0].get()));
        // Selecting sets the buttons again, and a stack of 3 would enable the add button if the
        // book rule were applied at opening alone.
        EXPECT_FALSE(c.view->addButton()->isEnabled());
        EXPECT_EQ(c.view->valueLabel()->string(), k.line);
        ASSERT_TRUE(c.tap(c.view->okButton()));
        ASSERT_EQ(c.w.host().of("ok").size(), 1u);
        EXPECT_EQ(c.w.host().of("ok")[0].a, book->idrd);
        EXPECT_EQ(c.w.host().of("ok")[0].b, 1);
    }
}

TEST(ItemViewSelect, ALongSkillNameIsCutToTheLine) {
    Chooser c;
    // Set before ask, because the line is built when the opening preselects the book. With the
    // prefix "T10: " the full text would be 205 bytes.
    c.w.model().skillCatalog.find(7)->name = std::string(200, 'x');
    ItemObject* book = c.w.stack(kBook, 1);
    book->upc1 = 7;
    c.ask(kBook);
    EXPECT_LE(c.view->valueLabel()->string().size(), WidgetStyle::kLineBytes);
    // A result of 0 means the text begins with this prefix, so the cut takes from the end and
    // keeps the start of the name.
    EXPECT_EQ(c.view->valueLabel()->string().rfind("T10: xxx", 0), 0u);
}
