// The city scene on the built assets: the display read from the open
// character, the hero stands, the video, share and invite rewards, leaving
// the city, and the main road from the slots through a campaign battle.

#include <gtest/gtest.h>

#include "anim/SkeletonNode.h"
#include "battle/OpenOver.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "city/PanelView.h"
#include "city/createchar.h"
#include "modes/WorldView.h"
#include "modes/WorldViewGo.h"
#include "scene/Label.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/BattleMode.h"
#include "shell/codes/DialogType.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"
#include "support/FrontEndWorld.h"
#include "widgets/ControlObject.h"
#include "widgets/OpenDialog.h"
#include "widgets/RuneClass.h"
#include "shell/save/SlotsFile.h"

namespace {

using CityOnANewCity = citytest::CityTest;

using citytest::Character;
using citytest::World;
using citytest::FakePopups;

std::string labelText(city* c, int tag) {
    auto* l = dynamic_cast<eng::Label*>(c->getChildByTag(tag));
    return l ? l->getString() : "<none>";
}

// The experience percentage label: the one label showing a percent sign.
std::string percentText(city* c) {
    // The search covers the city's direct children and stops at the first match, so a second label
    // with a percent sign would make the result depend on child order.
    for (const auto& child : c->children())
        if (auto* l = dynamic_cast<eng::Label*>(child.get()); l && l->getString().find('%') != std::string::npos)
            return l->getString();
    return "<none>";
}

// Presses the confirm button of the dialog the city shows.
void confirmDialog(World& w) {
    auto* dialog = dynamic_cast<OpenDialog*>(w.scene()->getChildByTag(city::kDialogTag));
    // A fatal assertion inside a helper ends the helper only. The calling test goes on, and its
    // own checks then report the effects that did not happen.
    ASSERT_NE(dialog, nullptr);
    // The dialog gets a second to finish opening before its button is pressed.
    w.harness().advance(1.0);
    eng::Node* menu = dialog->panel()->getChildByTag(OpenDialog::kMenuTag);
    ASSERT_NE(menu, nullptr);
    // The confirm button is the first child of the dialog's menu.
    ASSERT_TRUE(w.harness().tap(menu->children().at(0).get())) << w.harness().lastError();
}

TEST(City, TheDisplayShowsTheCharacterAndTheStandsShowThePlacedHeroesInOwnedOrder) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 1;
    ch.exp = 130;
    ch.money = 120;
    ch.gold = 5000;
    ch.cups = 7;
    ch.power = 345;
    // Each pair is a hero's id and its formation place, with 0 for a hero who is not placed.
    // Heroes 3 and 7 therefore get no stand, while 5 and 2 do.
    ch.heroes = {{3, 0}, {5, 2}, {7, 0}, {2, 1}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(labelText(c, city::kMoneyTag), "120");
    EXPECT_EQ(labelText(c, city::kGoldTag), "5000");
    EXPECT_EQ(labelText(c, city::kLevelTag), "1");
    EXPECT_EQ(labelText(c, city::kPowerTag), "345");
    EXPECT_EQ(labelText(c, city::kNameTag), "Lan");
    // Level 1 asks for 260 experience, so 130 of 260 gives the 50%.
    EXPECT_EQ(percentText(c), "50%");
    EXPECT_EQ(c->expGauge()->max(), 260);
    EXPECT_EQ(c->expGauge()->value(), 130);

    // The number of stands does not follow the number of heroes: two are placed here and five
    // stands exist. The assertion also guards the indexing below.
    ASSERT_EQ(c->stands().size(), 5u);
    // Formation places 2 and 1, shown in owned order, not by place.
    EXPECT_EQ(c->stands()[0]->id, 5);
    EXPECT_EQ(c->stands()[1]->id, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(c->stands()[i]->isEnabled());
        EXPECT_NE(c->stands()[i]->getChildByTag(city::kStandHeroTag), nullptr);
    }
    // The unused stands are still there, but disabled, with id 0 and no figure, so a tap on one
    // cannot open a hero's screen.
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(c->stands()[i]->isEnabled()) << i;
        EXPECT_EQ(c->stands()[i]->id, 0);
        EXPECT_EQ(c->stands()[i]->getChildByTag(city::kStandHeroTag), nullptr);
    }
    // Only direct children of the city are searched. The heroes' figures are children of their
    // stands, so they do not enter this count.
    int idle = 0;
    for (const auto& child : c->children())
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(child.get()))
            if (s->clipOn(0) == "23053" && s->loopsOn(0) && s->clipOn(2).empty()) ++idle;
    EXPECT_EQ(idle, 2) << "two idle figures loop the boss move";

    // The stands sit in two rows, the front row drawn over the back.
    EXPECT_EQ(c->stands()[3]->position(), eng::Vec2(380, 155));
    EXPECT_GT(c->stands()[3]->zOrder(), c->stands()[0]->zOrder());
}

TEST(City, LevelScaleAndExperiencePercentFollowTheCharacter) {
    NEED_ASSETS();
    // The levels sit where the number gains a digit: one digit is drawn at full size, two at 0.8
    // and three at 0.5, so that the longer number still fits.
    struct Case {
        int lv, exp;
        float scale;
        const char* percent;
    } cases[] = {
        {9, 0, 1.0f, "0%"},       // getExp(9) = 2900
        {10, 3299, 0.8f, "94%"},     // getExp(10) = 3500: 94.26 truncated
        {100, 303199, 0.5f, "99%"},  // getExp(100) = 303200: never rounded up
    };
    for (const Case& k : cases) {
        World w;
        Character ch;
        ch.lv = k.lv;
        ch.exp = k.exp;
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->getChildByTag(city::kLevelTag)->scale(), k.scale) << k.lv;
        // The percentage is cut off, not rounded: 303199 of 303200 is about 99.9997, and 100% must
        // not appear before the level is reached.
        EXPECT_EQ(percentText(c), k.percent) << k.lv;
    }
}

TEST(City, OnlyTheFirstFivePlacedHeroesStandAndATapOpensThatHerosScreen) {
    NEED_ASSETS();
    World w;
    Character ch;
    // Six heroes are placed for five stands. Hero 3 has place 0 and is skipped, and hero 7 comes
    // sixth and is left out, which gives 1, 2, 4, 5, 6.
    ch.heroes = {{1, 1}, {2, 2}, {3, 0}, {4, 3}, {5, 4}, {6, 5}, {7, 6}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    std::vector<int> shown;
    for (const auto& s : c->stands()) shown.push_back(s->id);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 5, 6}));
    // A fake takes the place of the real hero screen and records the arguments it was made with,
    // so the test can see which hero was asked for.
    FakePopups fakes;
    fakes.add(*c, PopupTag::kHeroScreen);
    // The click count is read just before the tap, so that sounds made while the city opened are
    // not included.
    const int clicks = w.clicks();
    EXPECT_TRUE(w.harness().tap(c->stands()[2].get())) << w.harness().lastError();
    EXPECT_NE(c->getChildByTag(PopupTag::kHeroScreen), nullptr);
    EXPECT_FALSE(c->isEnable());
    EXPECT_EQ(w.clicks(), clicks + 1);
    ASSERT_EQ(fakes.made.size(), 1u);
    // Stands and owned heroes do not share an index once somebody is unplaced: stand 2 shows owned
    // entry 3. The popup is given that entry's idrd, not its id.
    EXPECT_EQ(fakes.made[0].second.a, w.model().heroes[3]->idrd) << "the third stand holds the fourth hero";
}

// The renamed name keeps its left edge beside the level badge, clear of the cup.
TEST(City, ARenamedNameKeepsItsPlaceAndALevelChangeKeepsItsScale) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 9;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    eng::Node* name = c->getChildByTag(city::kNameTag);
    float w0 = name->contentSize().width;
    // The label is placed by its centre and drawn at 0.8, so a fixed left edge of 45 needs x = 45
    // + 0.8 * width / 2. A width of 100 would give 85.
    EXPECT_FLOAT_EQ(name->position().x, 0.8f * w0 / 2 + 45);
    // Changing the model alone does not redraw anything; each part of the display is refreshed by
    // its own report below.
    w.model().character->name = "Thanh Long";
    w.model().character->lv = 10;
    c->actionDelegate(ActionCode::kDisplay, DisplayPart::kName);
    c->actionDelegate(ActionCode::kDisplay, DisplayPart::kLevel);
    c->actionDelegate(ActionCode::kDisplay, DisplayPart::kVipGifts);  // changes nothing
    EXPECT_EQ(labelText(c, city::kNameTag), "Thanh Long");
    // The centre has to move when the width changes, or a longer name would also grow to the left
    // over the level badge.
    EXPECT_FLOAT_EQ(name->position().x, 0.8f * name->contentSize().width / 2 + 45);
    EXPECT_GT(name->contentSize().width, w0);
    EXPECT_EQ(labelText(c, city::kLevelTag), "10");
    // A city opened at level 10 draws the number at 0.8, but a level change inside an open city
    // leaves the scale as it was, here 1.0 from level 9.
    EXPECT_FLOAT_EQ(c->getChildByTag(city::kLevelTag)->scale(), 1.0f);
}

TEST(City, TheVideoRewardPaysSavesThenAsksForTheAdvertAndComesBackAnHourLater) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.money = 40;
    // The reward is due five seconds from now, so the city opens with its button hidden and
    // disabled.
    ch.timevideo = w.now() + 5;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->videoButton(), nullptr);
    EXPECT_FALSE(c->videoButton()->isEnabled());
    EXPECT_FALSE(c->videoButton()->isVisible());
    // This covers the five seconds, up to one second until the next tick, and a small margin.
    w.harness().advance(6.2);
    EXPECT_TRUE(c->videoButton()->isEnabled()) << "within one tick of its time";
    EXPECT_TRUE(c->videoButton()->isVisible());
    EXPECT_NE(c->videoButton()->getChildByTag(city::kGlowTag), nullptr);

    // -1 cannot be a saved amount, so it remains only if the advertisement was never asked for.
    int savedMoneyAtAdvert = -1;
    // The hook reads the file at the very moment the platform is called. Checking the file after
    // the tap could not show whether the saving came before the call or after it.
    w.bridge().onCall = [&](const std::string& m) {
        if (m == "showVideoAd") savedMoneyAtAdvert = w.reread()->slots.at(0)->money;
    };
    ASSERT_TRUE(w.harness().tap(c->videoButton())) << w.harness().lastError();
    EXPECT_FALSE(c->isEnable());
    confirmDialog(w);
    // The time is read directly after the confirmation, with no frame in between, because the next
    // due time is compared with it exactly.
    uint32_t confirmedAt = w.now();
    // The reward is 10, added to the 40 the character started with.
    EXPECT_EQ(w.model().character->money, 50);
    EXPECT_EQ(w.model().character->timevideo, confirmedAt + 3600);
    EXPECT_EQ(savedMoneyAtAdvert, 50) << "credited and saved before the advertisement";
    EXPECT_EQ(w.bridge().count("showVideoAd"), 1);
    EXPECT_FALSE(c->videoButton()->isVisible());
    EXPECT_EQ(c->videoButton()->getChildByTag(city::kGlowTag), nullptr);
    EXPECT_TRUE(c->isEnable());
    EXPECT_EQ(labelText(c, city::kMoneyTag), "50");

    // This stops 3598.5 seconds after the confirmation, with the button still hidden. The two
    // seconds that follow lead to 3600.5, just past the due time and one tick.
    w.harness().advance(3599 - (w.now() - confirmedAt) - 0.5);
    EXPECT_FALSE(c->videoButton()->isVisible());
    w.harness().advance(2.0);
    EXPECT_TRUE(c->videoButton()->isVisible());
}

TEST(City, CancellingTheVideoGivesNothingAndTurnsTheCityOn) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.money = 40;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    // No waiting time is set for this character and the callback is called directly, so the test
    // begins at the dialog itself.
    c->cityVideoCallback();
    ASSERT_NE(c->getChildByTag(city::kDialogTag), nullptr);
    // The cancel answer is handed straight to the city, without a tap on the dialog's button.
    c->closeDelegate(DialogType::kVideo, 0, 0);
    EXPECT_EQ(c->getChildByTag(city::kDialogTag), nullptr);
    EXPECT_TRUE(c->isEnable());
    EXPECT_EQ(w.model().character->money, 40);
    EXPECT_EQ(w.bridge().count("showVideoAd"), 0);
}

TEST(City, ShareAndInvitePayOnlyWhenThePlatformReportsAndHideTheirOwnTab) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.money = 0;
    ch.lv = 6;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    // The language number is set after the city has opened, and must still reach the platform call
    // as its last argument.
    w.model().languge = 1;
    c->menuFacebookShareCallback();
    c->buttonDelegate(DialogType::kShare, 1, 0);
    ASSERT_EQ(w.bridge().count("openDialogShare"), 1);
    // Of the four arguments, 6 is the character's level and the final 1 is the language number set
    // above.
    EXPECT_EQ(w.bridge().calls.back().args, (std::vector<int>{0, 0, 6, 1}));
    EXPECT_EQ(w.model().character->money, 0) << "confirming credits nothing";
    // The city comes on again as soon as the share dialog is handed over; it does not wait for the
    // platform's report, which may never come.
    EXPECT_TRUE(c->isEnable());

    uint32_t t = w.now();
    // The waiting time is partly random. Queueing the draw makes it exact: 0.5 leads to the 1350
    // seconds expected below.
    w.harness().random().queueUniform(0.5);
    c->updateFacebook(1);
    // The first share pays 50 and clears issharefirst. Later ones pay 10, as the label on the tab
    // now says, so the second report brings the total to 60.
    EXPECT_EQ(w.model().character->money, 50);
    EXPECT_EQ(w.model().character->timeshare, t + 1350);
    EXPECT_FALSE(w.model().character->issharefirst);
    EXPECT_FALSE(c->shareTab()->isVisible());
    EXPECT_TRUE(c->inviteTab()->isVisible()) << "a share leaves the invite tab alone";
    auto* reward = dynamic_cast<eng::Label*>(c->shareTab()->getChildByTag(city::kRewardLabelTag));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getString(), "+10");
    EXPECT_EQ(w.reread()->slots.at(0)->money, 50) << "the records are saved";
    w.harness().random().queueUniform(0.0);
    c->updateFacebook(1);
    EXPECT_EQ(w.model().character->money, 60);

    // The share time is remembered so that the invite can be shown to move its own time only.
    uint32_t shareTime = w.model().character->timeshare;
    w.root().updateFacebook(2);  // as the platform's report arrives: through the root layer
    // An invite pays 50 on top of the 60 already there.
    EXPECT_EQ(w.model().character->money, 110);
    EXPECT_EQ(w.model().character->timeinvite, w.now() + 900);
    EXPECT_EQ(w.model().character->timeshare, shareTime);
    EXPECT_FALSE(c->inviteTab()->isVisible());
    // A report number other than 1 or 2 pays nothing, so the total stays at 110.
    c->updateFacebook(3);
    EXPECT_EQ(w.model().character->money, 110);

    // The tab stays away in this city after its time; a new city shows it.
    w.harness().advance(1400);
    EXPECT_FALSE(c->shareTab()->isVisible());
    // The old city is gone after this, so the pointer c must not be used any more; the checks
    // below ask the world for its scene again.
    w.root().removeModel(ModelNumber::kCity, false, true);  // the city goes, as on any switch away
    w.root().addModel(ModelNumber::kCity, 0);
    ASSERT_NE(w.scene(), nullptr);
    EXPECT_TRUE(w.scene()->shareTab()->isVisible());
    EXPECT_TRUE(w.scene()->inviteTab()->isVisible());
}

TEST(City, AUsedGiftCodeLeavesNoGiftCodeButton) {
    NEED_ASSETS();
    for (bool used : {false, true}) {
        World w;
        Character ch;
        ch.giftcode = used;
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        // For a used code the button is not built at all, so anything that uses this accessor has
        // to allow for null.
        EXPECT_EQ(c->giftcodeButton() == nullptr, used);
    }
}

TEST(City, LeavingSavesTheCharactersFilesAndShowsTheSlots) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.money = 77;
    ch.heroes = {{4, 1}, {9, 0}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // The bag and the store are filled by hand, with different ids and counts, so that a mix-up
    // between the two files would show when they are read back.
    auto bagged = std::make_shared<ItemObject>();
    bagged->id = 1;
    bagged->idrd = 5;
    bagged->lv = 2;
    bagged->count = 3;
    m.warBag.push_back(bagged);
    // The bag was filled here and not read from its file, so it also has to be marked as loaded.
    m.warBagLoaded = true;
    auto stored = std::make_shared<ItemObject>();
    stored->id = 18;
    stored->idrd = 9;
    stored->count = 2;
    m.store.push_back(stored);
    // The city opened with 77 and now holds 91, so the file must carry the newer amount to pass.
    m.character->money = 91;
    // Copies written earlier are removed first, so that finding these files later proves that
    // leaving wrote them.
    for (const char* kind : {"house", "quest", "board"})
        std::filesystem::remove(w.harness().files().writablePathFor(SavedFiles::characterName(kind, m.character->id)));

    // Only the city's own sounds count here: the slot scene, which clicks as it
    // preselects a slot, is left out.
    w.root().setSceneFactory(ModelNumber::kCharacterSlots, nullptr);
    int clicksBefore = w.clicks();
    w.harness().back();
    EXPECT_EQ(w.clicks() - clicksBefore, 2) << "the back key clicks, then leaving does";
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
    EXPECT_EQ(w.scene(), nullptr);
    EXPECT_FALSE(m.slotOpen);
    for (const char* kind : {"house", "quest", "board"})
        EXPECT_TRUE(w.saved(SavedFiles::characterName(kind, m.character->id))) << kind;
    auto back = w.reread();
    EXPECT_EQ(back->slots.at(0)->money, 91);
    // The sizes are asserted before the entries are read, because indexing an empty list would end
    // the whole run and not just this test.
    ASSERT_EQ(back->heroes.size(), 2u);
    EXPECT_EQ(back->heroes[0]->id, 4);
    ASSERT_EQ(back->store.size(), 1u);
    EXPECT_EQ(back->store[0]->id, 18);
    ASSERT_EQ(back->warBag.size(), 1u) << "the war bag is written too";
    EXPECT_EQ(back->warBag[0]->count, 3);
}

// Here the slot scene keeps its real factory, which the test above took away, so the scene itself
// must appear under its number and not just the number change.
TEST_F(CityOnANewCity, LeavingShowsTheCharacterSlotScene) {
    c->cityCloseCallback();
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
    EXPECT_NE(w.root().getChildByTag(ModelNumber::kCharacterSlots), nullptr);
    EXPECT_EQ(w.scene(), nullptr);
}

// An open panel turns the city off, and the key must then change nothing: the same city object
// stays, with its slot still open.
TEST_F(CityOnANewCity, TheBackKeyIsIgnoredWhileAPopupHasTheCityOff) {
    c->menuMenuCallback();
    ASSERT_NE(c->getChildByTag(PopupTag::kPanel), nullptr);
    w.harness().back();
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity);
    EXPECT_TRUE(w.model().slotOpen);
    EXPECT_EQ(w.scene(), c);
}

// A formation (11) or arena (12) scene that is not in the build: choosing
// it on the town or adventure panel keeps the city on screen and playable instead
// of leaving an empty window; once a scene exists for the number, the city
// gives way to it.
TEST(City, ASwitchToAMissingSceneKeepsTheCityPlayable) {
    NEED_ASSETS();
    // Names one road out of the city: the display button to press, the code to choose on the
    // panel, the scene number that follows, and whether such a scene can be made.
    struct Case {
        int panelButton;  // the display button that opens the panel: 3 town, 4 adventure
        int panelCode, model;
        bool sceneExists;
    };
    // The arena road is taken twice, with and without a scene, so the same choice is seen both to
    // stay and to leave.
    for (Case k : {Case{3, 16, 11, false}, Case{4, 17, 12, false}, Case{4, 17, 12, true}}) {
        SCOPED_TRACE(k.panelCode);
        SCOPED_TRACE(k.sceneExists);
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        // A stand-in scene, or none at all (a build without the feature).
        if (k.sceneExists)
            w.root().setSceneFactory(k.model, [](GameControl& r, int) {
                // A bare layer is enough, since the test looks only for a node under the scene's
                // number.
                eng::RefPtr<GameLayer> scene = eng::makeRef<GameLayer>();
                scene->setDelegate(&r);
                return scene;
            });
        else
            w.root().setSceneFactory(k.model, nullptr);
        ASSERT_TRUE(w.harness().tap(c->getChildByTag(city::kDisplayMenuTag)->children().at(k.panelButton).get()))
            << w.harness().lastError();
        auto* panel = dynamic_cast<PanelView*>(c->getChildByTag(PanelView::kReportCode));
        ASSERT_NE(panel, nullptr);
        // The panel gets time to finish opening before its button is tapped, and the second wait
        // below does the same for the switch.
        w.harness().advance(1.0);
        ASSERT_TRUE(w.harness().tap(panel->button(k.panelCode))) << w.harness().lastError();
        w.harness().advance(1.0);
        if (k.sceneExists) {
            EXPECT_EQ(w.scene(), nullptr);
            EXPECT_NE(w.root().getChildByTag(k.model), nullptr);
            EXPECT_EQ(w.root().currentModel(), k.model);
            // The city is gone in this case, so the checks below, which still use c, must be
            // skipped.
            continue;
        }
        // This has to be a fatal assertion: the lines below go through c, which is valid only if
        // it is still the current scene.
        ASSERT_EQ(w.scene(), c) << "the city stays";
        EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity);
        // Choosing a feature had turned the city off, so both menus must have come on again for
        // the player to carry on.
        EXPECT_TRUE(c->getChildByTag(city::kDisplayMenuTag)->isEnabled());
        EXPECT_TRUE(c->getChildByTag(city::kStandMenuTag)->isEnabled());
        // The panel opens again.
        ASSERT_TRUE(w.harness().tap(c->getChildByTag(city::kDisplayMenuTag)->children().at(k.panelButton).get()))
            << w.harness().lastError();
        EXPECT_NE(c->getChildByTag(PanelView::kReportCode), nullptr);
    }
}

TEST(City, AStorePurchaseRefreshesMoneyAndGold) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.money = 5;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    // The amounts are written into the model directly, as if the purchase had been credited; the
    // call below only makes the display read them again.
    w.model().character->money = 305;
    w.model().character->gold = 9;
    c->updateRechage(2);
    EXPECT_EQ(labelText(c, city::kMoneyTag), "305");
    EXPECT_EQ(labelText(c, city::kGoldTag), "9");

    // With the store popup open it hears the package too; its rows' call is another hook.
    std::vector<std::string> heard;
    // This row replaces the real store popup with an empty node whose two hooks write down what
    // they hear.
    PopupRow store;
    store.z = 800;
    store.make = [](PopupHost&, const PopupArgs&) { return eng::Node::create(); };
    store.call = [&heard](eng::Node*, int v) { heard.push_back("package " + std::to_string(v)); };
    store.recharge = [&heard](eng::Node*, int v) { heard.push_back("credited " + std::to_string(v)); };
    c->routes().replacePopup(PopupTag::kStore, store);
    c->menuNaptheCallback();
    c->actionDelegate(ActionCode::kStoreRow, 3);
    c->updateRechage(7);
    // One exact list covers both directions: the row's number 3 goes to the call hook alone and
    // the purchase 7 to the recharge hook alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"package 3", "credited 7"}));
}

// The main road on the real scenes: the character slots open a character,
// the city's adventure panel leads to the campaign, a world and a stage,
// the battle is won and its result returns to a new city, and the back key
// leaves for the slots again.
TEST(City, TheMainRoadFromTheSlotsThroughACampaignBattleBackToTheCity) {
    NEED_ASSETS();
    frontend::World w;
    w.toTitle();
    GameControl& root = w.root();
    PlayerClass& m = root.model();
    // The slots are added before the title is removed, so the root keeps a scene during the
    // change.
    root.addModel(ModelNumber::kCharacterSlots, 0);
    root.removeModel(ModelNumber::kTitle, false, true);
    createchar* slots = w.slots();
    ASSERT_NE(slots, nullptr);
    slots->createcharHeroCallback(slots->slotButtons()[0]);
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(slots->startButton())) << w.harness().lastError();
    ASSERT_EQ(root.currentModel(), ModelNumber::kCity);
    auto* c = dynamic_cast<city*>(root.getChildByTag(ModelNumber::kCity));
    ASSERT_NE(c, nullptr);
    // The character starts at stage 1; a win has to move this number to 2.
    ASSERT_EQ(m.character->vuotaiid, 1);
    // With the battle fighting for itself, the test has only to let time pass.
    m.autoBattle = true;
    // These values are raised before the battle is built, so that the win asserted later can be
    // relied on.
    for (const auto& hero : m.heroes) {
        hero->upc1 = hero->upc2 = 400;
        hero->upc3 = 6000;
    }

    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(c->getChildByTag(city::kDisplayMenuTag)->children().at(4).get()))
        << w.harness().lastError();
    auto* panel = dynamic_cast<PanelView*>(c->getChildByTag(PanelView::kReportCode));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(w.harness().tap(panel->button(8))) << w.harness().lastError();
    auto* worlds = dynamic_cast<WorldView*>(c->getChildByTag(WorldView::kReportCode));
    ASSERT_NE(worlds, nullptr);
    // Each popup on the way gets a second to open before the next tap.
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(worlds->cells().at(0)->button())) << w.harness().lastError();
    auto* stages = dynamic_cast<WorldViewGo*>(c->getChildByTag(WorldViewGo::kReportCode));
    ASSERT_NE(stages, nullptr);
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(stages->stageButtons().at(0).get())) << w.harness().lastError();
    // The choice is left in the model, where the mode and stage can be checked while the loading
    // scene is on screen.
    EXPECT_EQ(m.battleMode, BattleMode::kCampaign);
    EXPECT_EQ(m.battleTarget, 1);
    ASSERT_EQ(root.currentModel(), playload::kModel);

    // The loading scene works in steps, so the wait is eleven of them plus a small margin; a
    // change in the step length is followed by itself.
    w.harness().advance(11 * playload::kStepSeconds + 0.05);
    // The battle is looked up afresh on every call and not kept in a pointer, because the root may
    // replace the scene while time passes.
    auto battle = [&root] { return dynamic_cast<playgame*>(root.getChildByTag(playgame::kModel)); };
    ASSERT_NE(battle(), nullptr);
    // At most 260 seconds are played, one at a time, stopping as soon as the battle has ended or
    // its scene has gone. The assertion that follows tells those two apart.
    for (int s = 0; s < 260 && battle() && !battle()->ended(); ++s) w.harness().advance(1.0);
    ASSERT_NE(battle(), nullptr);
    ASSERT_TRUE(m.win);
    auto* over = dynamic_cast<OpenOver*>(battle()->getChildByTag(playgame::kResultTag));
    ASSERT_NE(over, nullptr);
    // Closing the result leads through the loading scene again, hence the second wait counted in
    // its steps.
    over->menuCloseCallback();
    w.harness().advance(12 * playload::kStepSeconds + 0.1);
    ASSERT_EQ(root.currentModel(), ModelNumber::kCity);
    // The way back builds a new city, so it is fetched from the root; the earlier pointer c is no
    // longer of use.
    auto* again = dynamic_cast<city*>(root.getChildByTag(ModelNumber::kCity));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m.character->vuotaiid, 2);
    auto* money = dynamic_cast<eng::Label*>(again->getChildByTag(city::kMoneyTag));
    ASSERT_NE(money, nullptr);
    // The label is compared with the model and not with a fixed amount, so the test does not
    // depend on what the stage pays.
    EXPECT_EQ(money->getString(), std::to_string(m.character->money));

    w.harness().back();
    EXPECT_EQ(root.currentModel(), ModelNumber::kCharacterSlots);
    EXPECT_FALSE(m.slotOpen);
    SaveStore store(w.harness().files());
    // A new PlayerClass is read from the slots file, so the progress seen here comes from the disk
    // and not from the running game.
    PlayerClass back;
    store.read(SlotsFile::kFile, back);
    EXPECT_EQ(back.slots.at(0)->vuotaiid, 2) << "the won stage is kept";
}

}  // namespace
