// The hero screen inside the city: opened from a stand, its header, slots
// and tabs, the item chooser's round trip, wearing and taking off through
// the city's item router, learning and training skills through the skill
// rows, the release with its dialogs and refund, the way to the hero list
// and the bond shortcuts; every change is in the save files at once.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "anim/Armature.h"
#include "heroes/HeroView.h"
#include "heroes/HeroViewTab1.h"
#include "heroes/HeroViewTab2.h"
#include "heroes/HeroesWorld.h"
#include "heroes/ListHero.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/DialogType.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ItemAction.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "shell/codes/SkillAction.h"
#include "widgets/ItemViewSelect.h"
#include "widgets/OpenBag.h"
#include "widgets/OpenDialog.h"
#include "widgets/SkillView.h"

namespace {

using citytest::Character;
using citytest::World;
using Tab = HeroView::Tab;

// Null stands for "no hero screen is open": the tag lookup finds nothing and the cast of null
// stays null. The tests below use that to check a closing as well as an opening.
HeroView* screenOf(city* c) { return dynamic_cast<HeroView*>(c->getChildByTag(PopupTag::kHeroScreen)); }

// Whether a label under the node shows the text.
bool shows(const eng::Node* n, const std::string& text) {
    // The match is on the whole text, so "50" does not match a label reading "1050". The node
    // itself is tried first, then its children in depth, which lets callers pass a screen, a row
    // or a single label.
    if (auto* l = dynamic_cast<const eng::Label*>(n); l && l->getString() == text) return true;
    for (const auto& c : n->children())
        if (shows(c.get(), text)) return true;
    return false;
}

// A city of a character of that level whose heroes are made here, with the
// hero screen opened for the first one.
struct Screen {
    // The check here is EXPECT because the fatal ASSERT form returns from its function and cannot
    // be used in a constructor. A city that failed to open leaves c null.
    explicit Screen(int characterLevel, int power = 1000) {
        Character ch;
        ch.lv = characterLevel;
        ch.power = power;
        c = w.open(ch);
        EXPECT_NE(c, nullptr);
    }
    // The hero is named by its idrd, not by its catalog id. Scene time then runs for a second
    // before the lookup, so callers can tap right away. The result is null when the city opened
    // nothing, so tests check it before use.
    HeroView* open(HeroObject* hero) {
        c->openHero(hero->idrd);
        w.harness().advance(1.0);
        return screenOf(c);
    }
    World w;
    // Borrowed from the world above, which must outlive it.
    city* c = nullptr;
};

// Two potions of 150 give 300 experience. Level 1 takes 260 of it, so the hero ends at level 2
// with 40 left over. The level is worth 50 combat power, which the character gains too because
// this hero stands in the formation.
TEST(HeroView, AStandOpensTheScreenOnTheLevelTabAndTwoPotionsOf150LevelAPlacedHero) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 10;
    ch.power = 1000;
    ch.heroes = {{1, 5}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    HeroObject* hero = w.model().heroes.front().get();
    hero->lv = 1;
    hero->exp = 0;
    hero->lc = 300;
    ItemObject* potions = herotest::stack(w, 12, 3, 5);  // value 150 each
    // A copy, not a reference, since the feeding below changes the hero in place and the old
    // combat power is needed for the comparison.
    const HeroObject before = *hero;

    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(c->stands()[0].get())) << w.harness().lastError();
    HeroView* screen = screenOf(c);
    ASSERT_NE(screen, nullptr);
    // Input is switched off layer by layer: the city while the screen is up, and further down the
    // screen while its chooser is up. A closing layer has to turn the one beneath it back on.
    EXPECT_FALSE(c->isEnable());
    EXPECT_EQ(screen->hero(), hero);
    EXPECT_EQ(screen->openTab(), Tab::Level);
    EXPECT_FALSE(screen->tabButton(Tab::Level)->isEnabled()) << "the open tab's button is the disabled one";
    EXPECT_TRUE(shows(screen, w.model().heroCatalog.find(1)->name));
    EXPECT_TRUE(shows(screen, "300"));
    auto* tab = dynamic_cast<HeroViewTab1*>(screen->content());
    ASSERT_NE(tab, nullptr);
    w.harness().advance(1.0);

    ASSERT_TRUE(w.harness().tap(tab->upButton())) << w.harness().lastError();
    auto* chooser = dynamic_cast<ItemViewSelect*>(screen->chooser());
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(screen->isEnable());
    w.harness().advance(1.0);
    EXPECT_EQ(chooser->selected(), potions);
    // One tap on the add button and then OK spends two units, which is why three of the five
    // potions remain.
    ASSERT_TRUE(w.harness().tap(chooser->addButton())) << w.harness().lastError();
    ASSERT_TRUE(w.harness().tap(chooser->okButton())) << w.harness().lastError();
    w.harness().advance(0.5);

    EXPECT_EQ(screen->chooser(), nullptr);
    EXPECT_TRUE(screen->isEnable());
    EXPECT_EQ(hero->lv, 2);
    EXPECT_EQ(hero->exp, 40);
    EXPECT_EQ(hero->lc, before.lc + 50);
    EXPECT_EQ(w.model().character->lc, 1000 + 50);
    EXPECT_TRUE(shows(c->getChildByTag(city::kPowerTag), "1050")) << "the city shows the new combat power";
    EXPECT_EQ(potions->count, 3);
    EXPECT_EQ(tab->levelLabel()->string(), "2");

    // Written at once: the hero, the store and the character's combat power.
    std::unique_ptr<PlayerClass> saved = w.reread();
    // The read-back goes through a new PlayerClass, so these values come from the files and not
    // from the live model. The ASSERT guards front(), which must not be called on an empty list.
    ASSERT_FALSE(saved->heroes.empty());
    EXPECT_EQ(saved->heroes.front()->lv, 2);
    EXPECT_EQ(saved->heroes.front()->exp, 40);
    EXPECT_EQ(saved->character->lc, 1050);
    // The units are summed over the stacks of item 12, so the check does not depend on how the
    // store splits them.
    int units = 0;
    for (const auto& item : saved->store)
        if (item->id == 12) units += item->count;
    EXPECT_EQ(units, 3);
}

TEST(HeroView, TabsReplaceOneAnotherAndTheItemTabListsTheStoreForTheHeroScreensItemPopup) {
    NEED_ASSETS();
    Screen s(10);
    HeroView* screen = s.open(herotest::ownHero(s.w, 2, 3));
    ASSERT_NE(screen, nullptr);
    // Kept just for the pointer comparison after the loop. The level tab has been replaced by
    // then, so this pointer must not be followed.
    eng::Node* level = screen->content();
    // The screen starts on the level tab and each step goes to a tab that is not open, so its
    // button can take the tap. Items comes last because the checks after the loop look at the bag.
    for (Tab tab : {Tab::Skills, Tab::Star, Tab::Bonds, Tab::Items}) {
        SCOPED_TRACE(static_cast<int>(tab));
        ASSERT_TRUE(s.w.harness().tap(screen->tabButton(tab))) << s.w.harness().lastError();
        EXPECT_EQ(screen->openTab(), tab);
        // Counting the children with the content tag shows that the old tab was removed and not
        // merely covered by the new one.
        int contents = 0;
        for (const auto& child : screen->children()) contents += child->tag() == HeroView::kContentTag;
        EXPECT_EQ(contents, 1);
        EXPECT_FALSE(screen->tabButton(tab)->isEnabled());
        EXPECT_FALSE(s.w.harness().tap(screen->tabButton(tab))) << "the open tab's button takes no tap";
    }
    EXPECT_NE(screen->content(), level);
    EXPECT_NE(dynamic_cast<OpenBag*>(screen->content()), nullptr);
    EXPECT_EQ(s.w.model().battleTarget, 10000);
}

TEST(HeroView, WearingShowsTheItemOnItsSlotAndRaisesTheSkillBonusesAFullGroupKeepsItOn) {
    NEED_ASSETS();
    Screen s(10);
    HeroObject* hero = herotest::ownHero(s.w, 1, 5, 2);
    // Both innate skills must exist, because the wearing below is expected to raise the equipment
    // bonus of each of them.
    ASSERT_TRUE(hero->skstatic1 != 0 && hero->skstatic2 != 0);
    ItemObject* helmet = herotest::stack(s.w, 5, 5, 1);  // item type 5
    helmet->star = 5;
    helmet->up = 3;
    helmet->upc13 = 2;
    helmet->upc3 = 100;
    HeroView* screen = s.open(hero);
    ASSERT_NE(screen, nullptr);
    // This snapshot is compared with the whole hero at the end, so taking the helmet off must undo
    // each bonus exactly and leave no rest behind.
    const HeroObject before = *hero;

    // The same call serves for wearing and for taking off. The helmet is free here, so it goes on;
    // the two later calls find it worn and try to take it off.
    s.c->viewItem(ItemAction::kWear, helmet, false);  // the item popup's wear button
    EXPECT_EQ(hero->it5, helmet->idrd);
    EXPECT_EQ(hero->upc13, before.upc13 + 2);
    // The helmet's upc13 of 2 reaches the hero three times: in its own upc13 and in the equipment
    // bonus of both innate skills.
    EXPECT_EQ(hero->skup1_equip, before.skup1_equip + 2);
    EXPECT_EQ(hero->skup2_equip, before.skup2_equip + 2);
    EXPECT_EQ(hero->upc3, before.upc3 + 100);
    // Slots count from 0 while item types count from 1, so type 5 sits in slot 4.
    ControlObject* slot = screen->slot(4);
    EXPECT_TRUE(slot->isEnabled());
    EXPECT_EQ(slot->icon->frameName(), "itemicon5_5.png");
    EXPECT_EQ(slot->label->string(), "+3");
    EXPECT_NE(dynamic_cast<eng::Armature*>(slot->getChildByTag(HeroView::kFigureTag)), nullptr)
        << "a five-star item glows";
    // The level tab was open before the helmet went on and has not been reopened, so its row can
    // show the new value only if the wearing made it redraw.
    auto* levelTab = dynamic_cast<HeroViewTab1*>(screen->content());
    ASSERT_NE(levelTab, nullptr);
    EXPECT_TRUE(shows(levelTab->list()->rows[10].get(), std::to_string(hero->upc3))) << "the open level tab redraws";
    // The hero was appended last by ownHero, so it is also the last one read back.
    EXPECT_EQ(s.w.reread()->heroes.back()->it5, helmet->idrd);

    // The store full of equipment: taking off is refused with a toast.
    for (int i = 0; i < 24; ++i) herotest::stack(s.w, 4, 1, 1);
    // Taken with the helmet on, so the comparison after the refused attempt shows that no bonus
    // was removed before the check for room failed.
    const HeroObject worn = *hero;
    s.c->viewItem(ItemAction::kWear, helmet, false);
    EXPECT_EQ(s.w.toast(), s.w.root().getText(197));
    EXPECT_EQ(*hero, worn);
    EXPECT_EQ(helmet->hoid, hero->idrd);
    EXPECT_EQ(slot->icon->frameName(), "itemicon5_5.png");

    // Room again: off it comes, and the slot shows its type once more.
    s.w.model().store.resize(s.w.model().store.size() - 24);
    // The 24 fillers were appended after the helmet, so cutting the store from its end dropped
    // exactly those and left the helmet alone.
    s.c->viewItem(ItemAction::kWear, helmet, false);
    EXPECT_EQ(*hero, before);
    EXPECT_FALSE(slot->isEnabled());
    EXPECT_EQ(slot->icon->frameName(), "itemtype5.png");
    EXPECT_EQ(slot->getChildByTag(HeroView::kFigureTag), nullptr);
}

TEST(HeroView, AnEmptyLearnableSlotTakesABookAndAFilledOneOpensTheSkillPopupWhoseUpgradeAsksForScrolls) {
    NEED_ASSETS();
    Screen s(10);
    HeroObject* hero = herotest::ownHero(s.w, 1, 6, 0);
    // Whichever skill of this type comes first in the catalog is used, so the expectations below
    // are built from its fields and not from fixed numbers.
    const SkillObject* skill = herotest::skillOfType(s.w, 1);
    ASSERT_NE(skill, nullptr);
    // The two worn items are linked by hand on both sides: the item names its hero and the hero's
    // slot names the item. They give 2 and 3 levels to this skill, which the hero has not learned
    // yet.
    for (int type : {1, 2}) {
        ItemObject* worn = herotest::stack(s.w, type, 1, 1);
        worn->upc15 = skill->id;
        worn->upcvl15 = type + 1;
        worn->hoid = hero->idrd;
        worn->status = 1;
        *HeroGrowth::equipSlot(*hero, type) = worn->idrd;
    }
    // Together with the two worn items this makes the bonus of 9 expected below: 4 + 2 + 3.
    hero->upc14 = 4;
    ItemObject* book = herotest::stack(s.w, 11, skill->star, 1);
    // Replaces the default amount that stack() put there. For a book this field names the skill it
    // teaches.
    book->upc1 = skill->id;
    HeroView* screen = s.open(hero);
    ASSERT_NE(screen, nullptr);
    screen->menuTabCallback(Tab::Skills);
    // Read before the book is used, because learning adds the skill's own power to the hero.
    const int power = hero->lc;

    s.c->actionDelegate(ActionCode::kHeroSkillRow, 4);  // the empty row's button, through the city
    auto* chooser = dynamic_cast<ItemViewSelect*>(screen->chooser());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->selected(), book);
    s.w.harness().advance(1.0);
    ASSERT_TRUE(s.w.harness().tap(chooser->okButton())) << s.w.harness().lastError();
    // Rows 1 and 2 are the innate skills and the learnable ones follow, so row 4 is the second
    // learnable slot and fills skdynamic2.
    EXPECT_EQ(hero->skdynamic2, skill->id);
    EXPECT_EQ(hero->skupd2, 1);
    EXPECT_EQ(hero->skupd2_equip, 9);
    EXPECT_EQ(hero->lc, power + skill->lc);
    EXPECT_EQ(s.w.model().character->lc, 1000) << "an unplaced hero's power is its own";
    auto* tab = dynamic_cast<HeroViewTab2*>(screen->content());
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(shows(tab->row(4), skill->name));
    EXPECT_TRUE(shows(tab->row(4), "1+9"));
    for (const auto& item : s.w.model().store) EXPECT_NE(item->id, 11) << "the book is used up";

    // The filled slot shows its skill at its level and bonus, capped at the hero's level.
    s.c->actionDelegate(ActionCode::kHeroSkillRow, 4);
    // The same row action that brought the chooser for the empty slot now brings the skill popup,
    // since the slot has been filled.
    auto* popup = dynamic_cast<SkillView*>(s.c->getChildByTag(city::kSkillTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screen->selectedSlot(), 4);
    ItemObject* scrolls = herotest::stack(s.w, 13, 2, 2);  // 100 each
    // The call names no skill, so the slot to upgrade has to be the one the row action selected
    // before. That is why the selected slot is checked first.
    s.c->viewSkill(SkillAction::kUpgrade, nullptr, 0, 0, 0, false);  // the popup's upgrade button
    EXPECT_EQ(s.c->getChildByTag(city::kSkillTag), nullptr);
    chooser = dynamic_cast<ItemViewSelect*>(screen->chooser());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->selected(), scrolls);
    // Two scrolls of 100 give 200 experience, short of the 260 needed, so the level stays at 1 and
    // the amount waits in skupdexp2.
    screen->OkNap(scrolls->idrd, 2);  // the chooser's OK with both scrolls
    EXPECT_EQ(hero->skupdexp2, 200);
    EXPECT_EQ(hero->skupd2, 1) << "200 is below the 260 that level 2 needs";
    for (const auto& item : s.w.model().store) EXPECT_NE(item->id, 13) << "both scrolls are used up";
    EXPECT_TRUE(shows(tab->row(4), "200/" + std::to_string(s.w.root().getExp(1))));
}

TEST(HeroView, TheReleaseAsksByTheRulesAndAConfirmedOneRefundsRemovesTheHeroAndClosesTheScreen) {
    NEED_ASSETS();
    // A case without a confirm is a refusal: its dialog carries 0 in place of the hero's idrd, so
    // there is nothing to release. The case of a worn item is placed as well, which shows that
    // worn items are asked about before the formation place.
    struct Case {
        const char* name;
        std::function<void(HeroObject&)> set;
        int heroes, text;
        bool confirm;
    } cases[] = {
        {"five heroes", [](HeroObject&) {}, 5, 182, false},
        {"a worn item first", [](HeroObject& h) { h.it3 = 77; h.status = 4; }, 6, 183, false},
        {"placed", [](HeroObject& h) { h.status = 4; }, 6, 184, false},
        {"above level 1", [](HeroObject& h) { h.lv = 2; }, 6, 185, true},
        {"four stars at level 1", [](HeroObject& h) { h.upstar = 4; }, 6, 186, true},
        {"three stars at level 1", [](HeroObject& h) { h.upstar = 3; }, 6, 187, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new world per case, because the hero count decides the first rule and must not carry
        // over.
        Screen s(10);
        HeroObject* hero = herotest::ownHero(s.w, 3, 1);
        // Starts at 1 because the hero under test already counts. Six heroes, one more than the
        // five that are refused, let the later rules be reached.
        for (int i = 1; i < k.heroes; ++i) herotest::ownHero(s.w, 5 + i, 1);
        k.set(*hero);
        HeroView* screen = s.open(hero);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(s.w.harness().tap(screen->releaseButton())) << s.w.harness().lastError();
        auto* dialog = dynamic_cast<OpenDialog*>(s.c->getChildByTag(city::kDialogTag));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->dialogType(), PopupTag::kHeroScreen);
        EXPECT_TRUE(shows(dialog, s.w.root().getText(k.text)));
        EXPECT_EQ(dialog->value(), k.confirm ? hero->idrd : 0);
        EXPECT_FALSE(screen->isEnable());
        // Closing the dialog takes another path than confirming it, so even the cases that offer a
        // release must keep their heroes.
        s.c->closeDelegate(PopupTag::kHeroScreen, 0, 0);  // its cancel or close
        EXPECT_TRUE(screen->isEnable());
        EXPECT_EQ(s.w.model().heroes.size(), static_cast<size_t>(k.heroes));
    }
}

TEST(HeroView, AReleasedLevelTenHeroWithFourStarsAndTwelveSkillLevelsRefundsItsExperience) {
    NEED_ASSETS();
    Screen s(20);
    HeroObject* hero = herotest::ownHero(s.w, 3, 10);
    hero->upstar = 4;
    // The skill levels 5, 4 and 3 make the twelve of the test's name: two innate skills and one
    // learnable one.
    hero->skup1 = 5;
    hero->skup2 = 4;
    hero->skupd1 = 3;
    // Five more heroes bring the count to six, as a character with five would be refused the
    // release.
    for (int i = 0; i < 5; ++i) herotest::ownHero(s.w, 6 + i, 1);
    // Copied out because the release removes the hero, after which the pointer must not be used.
    const int idrd = hero->idrd;
    HeroView* screen = s.open(hero);
    ASSERT_NE(screen, nullptr);
    screen->menuXathaiCallback();
    // The confirm hands back the idrd that the dialog carried as its value, and the hero is found
    // by it.
    s.c->buttonDelegate(PopupTag::kHeroScreen, idrd, 0);  // its confirm
    s.w.harness().advance(0.5);

    EXPECT_EQ(screenOf(s.c), nullptr);
    EXPECT_TRUE(s.c->isEnable());
    EXPECT_EQ(s.w.model().heroes.size(), 5u);
    for (const auto& h : s.w.model().heroes) EXPECT_NE(h->idrd, idrd);
    // A second stack of the same id would overwrite the first here; the store size of 3 checked at
    // the end rules that out. An absent refund reads as (0, 0) and fails the comparison.
    std::map<int, std::pair<int, int>> refund;  // id: level, count
    for (const auto& item : s.w.model().store) refund[item->id] = {item->lv, item->count};
    EXPECT_EQ(refund[12], std::make_pair(3, 39));
    EXPECT_EQ(refund[13], std::make_pair(3, 64));
    EXPECT_EQ(refund[14], std::make_pair(3, 40));
    std::unique_ptr<PlayerClass> saved = s.w.reread();
    EXPECT_EQ(saved->heroes.size(), 5u);
    EXPECT_EQ(saved->store.size(), 3u);
}

TEST(HeroView, TheListButtonBringsAFreshHeroListAndTheCloseButtonTurnsTheCityOn) {
    NEED_ASSETS();
    Screen s(10);
    HeroView* screen = s.open(herotest::ownHero(s.w, 3, 1));
    ASSERT_TRUE(s.w.harness().tap(screen->listButton())) << s.w.harness().lastError();
    EXPECT_EQ(screenOf(s.c), nullptr);
    auto* list = dynamic_cast<ListHero*>(s.c->getChildByTag(PopupTag::kHeroList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->type(), 0);
    // The list takes the screen's place, so the city has to stay off through the change.
    EXPECT_FALSE(s.c->isEnable());
    s.c->removePopup(PopupTag::kHeroList);

    // The pointer is fetched anew, since the screen it named before went away with the tap on the
    // list button.
    screen = s.open(s.w.model().heroes.front().get());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(s.w.harness().tap(screen->closeButton())) << s.w.harness().lastError();
    EXPECT_EQ(screenOf(s.c), nullptr);
    EXPECT_TRUE(s.c->isEnable());
}

TEST(HeroView, BondShortcutsLeaveTheScreenForTheFormationOrRecruitingWithoutLockingTheCity) {
    NEED_ASSETS();
    Screen s(10);
    HeroObject* hero = herotest::ownHero(s.w, 1, 1, 5);
    s.open(hero);
    s.c->actionDelegate(ActionCode::kBondToRecruit, 6);
    EXPECT_EQ(screenOf(s.c), nullptr);
    // The expectation depends on whether the city has a route for the recruit popup. With none,
    // nothing would be left to turn the city on later, so it must be on already.
    if (!s.c->routes().popup(PopupTag::kRecruit)) {
        EXPECT_TRUE(s.c->isEnable()) << "no recruit popup: the city is on";
    }
    s.c->removePopup(PopupTag::kRecruit);
    // Brings both branches to the same state, a city that is on and has no popup, before the
    // second shortcut is tried.
    s.c->setEnable(true);

    s.open(hero);
    s.c->actionDelegate(ActionCode::kBondToFormation, 11);
    s.w.harness().advance(0.5);
    ASSERT_TRUE(s.w.root().hasModel(ModelNumber::kFormation));
    EXPECT_EQ(s.w.root().currentModel(), ModelNumber::kFormation);
}

TEST(HeroView, NoScreenOpensForAHeroThatCannotBeShownAndAStaleSkillIsAnEmptySlot) {
    NEED_ASSETS();
    Screen s(10);
    s.c->openHero(424242);
    EXPECT_EQ(screenOf(s.c), nullptr);
    EXPECT_TRUE(s.c->isEnable()) << "nothing opened: the city stays on";
    // An owned hero whose catalog entry is absent: the lookup by idrd succeeds, but there is
    // nothing to draw it from, so the screen stays closed.
    HeroObject* stranger = herotest::ownHero(s.w, 1, 1);
    stranger->id = 999;
    s.c->openHero(stranger->idrd);
    EXPECT_EQ(screenOf(s.c), nullptr);

    HeroObject* hero = herotest::ownHero(s.w, 2, 1);
    // One unknown skill goes into the first innate slot and one into the third learnable slot,
    // rows 1 and 5. They part ways below: an innate slot cannot be taught, so its row opens
    // nothing.
    hero->skstatic1 = 8888;
    hero->skdynamic3 = 8888;
    HeroView* screen = s.open(hero);
    ASSERT_NE(screen, nullptr);
    screen->setSkillSelect(1);
    EXPECT_EQ(s.c->getChildByTag(city::kSkillTag), nullptr);
    EXPECT_EQ(screen->chooser(), nullptr);
    screen->setSkillSelect(5);
    auto* chooser = dynamic_cast<ItemViewSelect*>(screen->chooser());
    ASSERT_NE(chooser, nullptr) << "a learnable slot of an unknown skill takes a book";
    // Cancelling closes the chooser and turns the screen on again without using a book.
    screen->CancelNap();
    EXPECT_EQ(screen->chooser(), nullptr);
    EXPECT_TRUE(screen->isEnable());

    // A child's message turns the screen off until its dialog is closed.
    screen->OpenMess("x");
    EXPECT_FALSE(screen->isEnable());
    ASSERT_NE(s.c->getChildByTag(city::kDialogTag), nullptr);
    // The city passes the closing on by the tag of the hero screen, the same route the release
    // dialogs use.
    s.c->closeDelegate(PopupTag::kHeroScreen, 0, 0);
    EXPECT_TRUE(screen->isEnable());
}

}  // namespace
