// The gift-code popup on the real city: comparison with the two codes of
// the settings, blanks around and letter case aside (an operator's file
// replaces them), the reward granted
// once and saved, the city's button gone for good, the box filled for
// characters above level 9, and no code in the log.

#include <gtest/gtest.h>

#include "topup/OpenGiftcode.h"
#include "topup/TopupSettings.h"
#include "topup/TopupWorld.h"

using namespace topuptest;

namespace {

// Drives the gift-code popup with simulated typing and taps, then checks the player model, the
// city and the records read back from storage. Every test but the first builds a World, opens a
// city from a TopUp start state, gets the popup from openGift and works through its code box and
// buttons. openGift calls the city's callback directly instead of tapping the button, and lets
// half a second pass before it looks the popup up by tag. It returns null if no popup of that type
// is there, so callers assert the result before using it.
OpenGiftcode* openGift(World& w, city& c) {
    c.cityGiftcodeCallback(nullptr);
    w.harness().advance(0.5);
    return dynamic_cast<OpenGiftcode*>(c.getChildByTag(OpenGiftcode::kTag));
}

// matches is called without a World, so this table also runs where the assets are missing. Both
// sides have to lose their outer blanks and their letter case before a whole-string comparison. A
// side that ends up empty must not match, even against another empty one, or an empty box would be
// paid for whenever a code in the settings is blank.
TEST(GiftCode, TypedTextMatchesACodeWithBlanksAroundAndInAnyLetterCase) {
    struct Case {
        const char* typed;
        const char* code;
        bool match;
    } cases[] = {
        {"BELQORIN", "BELQORIN", true},
        {" BELQORIN", "BELQORIN", true},
        {"BELQORIN ", "BELQORIN", true},
        {"belqorin", "BELQORIN", true},
        {"Belqorin", "BELQORIN", true},
        {"\t bElQoRiN \r\n", "BELQORIN", true},
        {"BELQORIN", " belqorin ", true},  // an operator's code with a stray blank
        {"BELQ ORIN", "BELQORIN", false},  // a blank inside stays
        {"BELQORI", "BELQORIN", false},
        {"BELQORINN", "BELQORIN", false},
        {"", "BELQORIN", false},
        {"   ", "BELQORIN", false},
        {"", "", false},                   // an empty code is no code
        {"  ", " ", false},
        {"QUENFOLD", "BELQORIN", false},
        {"BÉLQORIN", "BELQORIN", false},   // only ASCII letters fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenGiftcode::matches(c.typed, c.code), c.match) << "'" << c.typed << "' / '" << c.code << "'";
}

TEST(GiftCode, AnythingButACodeIsRefusedAndEmptiesTheBox) {
    NEED_ASSETS();
    World w;
    city* c = openWith(w, TopUp{.money = 5, .gold = 5});
    ASSERT_NE(c, nullptr);
    OpenGiftcode* gift = openGift(w, *c);
    ASSERT_NE(gift, nullptr);
    // A default-constructed TopupSettings holds the built-in codes, whatever file a World may
    // have.
    const std::string code = TopupSettings{}.giftCodes[0];
    // The near misses are cut from the real code, which must therefore be longer than seven
    // characters. With seven or fewer, substr(0, 7) would be the whole code and would be accepted.
    // The blank goes in after the fourth character, so it stands inside the text, where trimming
    // does not reach it.
    for (const std::string& typed : {std::string(""), std::string("  "), code.substr(0, 7), code.substr(0, 4) + " " + code.substr(4),
                                     code + "X", std::string("ZZZZZZZZ")}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(w.harness().setText(gift->codeBox(), typed));
        ASSERT_TRUE(w.harness().tap(gift->okButton())) << w.harness().lastError();
        EXPECT_EQ(w.toast(), text(w, OpenGiftcode::kRefusedText));
        EXPECT_EQ(gift->codeBox()->getText(), "");
        // The same popup serves the next round, so a button left disabled would make the following
        // tap fail.
        EXPECT_TRUE(gift->okButton()->isEnabled());
    }
    // Checked after the loop: one grant in any of the six rounds would still show here.
    EXPECT_EQ(w.model().character->money, 5);
    EXPECT_FALSE(w.model().character->isgiftcode);
    EXPECT_EQ(c->getChildByTag(OpenGiftcode::kTag), gift) << "the popup stays for another try";
}

TEST(GiftCode, EitherCodeGrantsTheRewardOnceAndTheButtonGoesForGood) {
    NEED_ASSETS();
    // The second code as a phone keyboard types it: capitalised, a blank after it.
    std::string second = TopupSettings{}.giftCodes[1];
    // Starts at 1 to keep the capital at the front. The shift is right for capital ASCII letters
    // only: 'Q' is 81, and 81 - 65 + 97 = 113 is 'q', but a digit in the code would turn into
    // another character.
    for (size_t i = 1; i < second.size(); ++i) second[i] = static_cast<char>(second[i] - 'A' + 'a');
    const std::string typedCodes[2] = {TopupSettings{}.giftCodes[0], second + " "};
    // Each code gets a fresh World because the reward is given once per character; the flag set by
    // the first code would block the second.
    for (size_t which : {0u, 1u}) {
        SCOPED_TRACE(typedCodes[which]);
        World w;
        city* c = openWith(w, TopUp{.money = 5, .gold = 5});
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->giftcodeButton(), nullptr);
        PlayerClass& m = w.model();
        // Counted before the claim, so the later check measures the gain and does not depend on
        // what the character starts with.
        const int stacks = owned(m, 18);
        OpenGiftcode* gift = openGift(w, *c);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->codeBox()->getText(), "") << "level 1 finds the box empty";
        // The capture starts before the typing, so it covers the typed text, the comparison, the
        // reward and the save.
        eng::LogCapture log;
        ASSERT_TRUE(w.harness().setText(gift->codeBox(), typedCodes[which]));
        ASSERT_TRUE(w.harness().tap(gift->okButton())) << w.harness().lastError();
        // 5 + 100 = 105 here and 5 + 5000 = 5005 for gold below.
        EXPECT_EQ(m.character->money, 105);
        EXPECT_EQ(m.character->gold, 5005);
        EXPECT_EQ(owned(m, 18), stacks + 5);
        // The five items come as three of level 3 and two of level 4, possibly spread over several
        // stacks, so counts are summed. The checks are lower bounds because the store may already
        // hold such items; the exact total is held by the difference of 5 above.
        int atThree = 0, atFour = 0;
        for (const auto& item : m.store) {
            if (item->id != 18) continue;
            if (item->lv == 3) atThree += item->count;
            if (item->lv == 4) atFour += item->count;
        }
        EXPECT_GE(atThree, 3);
        EXPECT_GE(atFour, 2);
        EXPECT_TRUE(m.character->isgiftcode);
        EXPECT_EQ(c->getChildByTag(OpenGiftcode::kTag), nullptr);
        EXPECT_TRUE(shows(dialog(*c), text(w, 108)));
        EXPECT_FALSE(c->giftcodeButton()->isVisible());
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find(TopupSettings{}.giftCodes[0]), std::string::npos) << line;
            EXPECT_EQ(line.find(TopupSettings{}.giftCodes[1]), std::string::npos) << line;
            // find is case-sensitive, so the text as it was typed needs its own check beside the
            // code in capitals.
            EXPECT_EQ(line.find(second), std::string::npos) << line;
        }

        std::unique_ptr<PlayerClass> back = w.reread();
        EXPECT_TRUE(back->character->isgiftcode) << "saved with the character records";
        EXPECT_EQ(owned(*back, 18), owned(m, 18)) << "the items were saved";
        // The next city of this character has no gift-code button.
        c->buttonDelegate(0, 0, 0);
        // Leaving the city and coming back builds a new one, so from here on the scene is asked
        // for again and c is no longer used.
        w.root().addModel(2, 0);
        w.root().removeModel(2, true, true);
        ASSERT_NE(w.scene(), nullptr);
        EXPECT_EQ(w.scene()->giftcodeButton(), nullptr);
    }
}

TEST(GiftCode, CharactersAboveLevelNineFindTheFirstCodeInTheBox) {
    NEED_ASSETS();
    struct Case {
        int lv;
        bool filled;
    };
    // 9 and 10 are the two sides of the limit: the box is filled from level 10 on.
    for (const Case& k : {Case{9, false}, Case{10, true}}) {
        World w;
        city* c = openWith(w, TopUp{.lv = k.lv});
        ASSERT_NE(c, nullptr);
        OpenGiftcode* gift = openGift(w, *c);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->codeBox()->getText(), k.filled ? TopupSettings{}.giftCodes[0] : "") << k.lv;
    }
}

TEST(GiftCode, AnOperatorsSettingsFileReplacesTheCodes) {
    NEED_ASSETS();
    World w;
    eng::FileSystem& files = w.harness().files();
    // Written before the city and the popup open, so that the settings are already there whenever
    // they are read.
    files.writeAtomic(files.writablePathFor(TopupSettings::kFileName), "<at><a giftcode1=\"NEWCODEA\" /></at>");
    city* c = openWith(w, TopUp{});
    ASSERT_NE(c, nullptr);
    OpenGiftcode* gift = openGift(w, *c);
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(w.harness().setText(gift->codeBox(), TopupSettings{}.giftCodes[0]));
    ASSERT_TRUE(w.harness().tap(gift->okButton()));
    EXPECT_FALSE(w.model().character->isgiftcode) << "the built-in first code was replaced";
    // The refusal leaves the popup open, so the second try can use the same pointer.
    ASSERT_TRUE(w.harness().setText(gift->codeBox(), "NEWCODEA"));
    ASSERT_TRUE(w.harness().tap(gift->okButton()));
    EXPECT_TRUE(w.model().character->isgiftcode);
}

TEST(GiftCode, TheGuideAndTheShareButtonsLeaveThePopupAsItIs) {
    NEED_ASSETS();
    World w;
    city* c = openWith(w, TopUp{});
    ASSERT_NE(c, nullptr);
    OpenGiftcode* gift = openGift(w, *c);
    ASSERT_NE(gift, nullptr);
    eng::Node* menu = gift->panel()->getChildByTag(OpenGiftcode::kMenuTag);
    // The menu's buttons are picked by position: 1 shares, 2 shows the guide, 3 closes. Reordering
    // the menu means changing these indexes.
    ASSERT_TRUE(w.harness().tap(menu->children().at(1).get()));
    EXPECT_EQ(w.bridge().count("postMessageToFB"), 1);
    ASSERT_TRUE(w.harness().tap(menu->children().at(2).get()));
    EXPECT_EQ(w.toast(), text(w, OpenGiftcode::kGuideText));
    ASSERT_TRUE(w.harness().tap(menu->children().at(3).get()));
    // The popup needs some time to close before it leaves the city.
    w.harness().advance(0.5);
    EXPECT_EQ(c->getChildByTag(OpenGiftcode::kTag), nullptr);
    EXPECT_TRUE(c->isEnable());
    EXPECT_FALSE(w.model().character->isgiftcode);
}

}  // namespace
