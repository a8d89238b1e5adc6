// Renaming the character: the name rules counted in bytes, letters only,
// rivals refused byte for byte; the rename popup opened from the settings,
// free from the default name and 200 money otherwise, the confirm dialog
// or the not-enough message, the stored and saved name shown as plain text.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "city/NameRule.h"
#include "city/OpenName.h"
#include "city/SettingView.h"
#include "scene/Label.h"
#include "shell/codes/PopupTag.h"
#include "support/CityWorld.h"
#include "widgets/OpenDialog.h"

namespace {

using citytest::Character;
using citytest::World;

// Every row whose expected verdict is not Length holds a string of 4 to 8 bytes, so a Letters or
// Rival result cannot be blurred by the length rule. A new row should keep to that range unless
// length is what it tests.
TEST(NameRule, LengthIsCountedInBytesLettersMustBePrintableUtf8AndRivalsAreRefusedByteForByte) {
    // The first rival has 6 characters but 8 bytes, since ũ and ô take two bytes each. It sits
    // right at the upper bound, so its row ends in Rival and not in Length.
    const std::vector<std::string> rivals = {"Vũ Lôi", "Kaito"};
    struct Case {
        const char* why;
        // A std::string keeps its own byte count. The NUL row needs that and passes the size 5
        // explicitly: built from the bare literal, the string would stop at "Ab" and fail on
        // length instead.
        std::string name;
        NameRule::Verdict verdict;
    } cases[] = {
        {"3 bytes", "Abc", NameRule::Verdict::Length},
        {"4 bytes", "Abcd", NameRule::Verdict::Accepted},
        {"8 bytes", "Abcdefgh", NameRule::Verdict::Accepted},
        {"9 bytes", "Abcdefghi", NameRule::Verdict::Length},
        {"four two-byte letters", "ăâđê", NameRule::Verdict::Accepted},
        {"three three-byte letters", "ữạổ", NameRule::Verdict::Length},
        {"empty", "", NameRule::Verdict::Length},
        {"a rival", "Kaito", NameRule::Verdict::Rival},
        {"a rival with Vietnamese letters", "Vũ Lôi", NameRule::Verdict::Rival},
        {"a rival in other letter case", "KAITO", NameRule::Verdict::Accepted},
        {"spaces count", "A  b", NameRule::Verdict::Accepted},
        {"format signs are letters", "%s%n", NameRule::Verdict::Accepted},
        {"a control character", std::string("Ab\x01" "cd"), NameRule::Verdict::Letters},
        {"a line break", "Ab\ncd", NameRule::Verdict::Letters},
        {"a NUL inside", std::string("Ab\0cd", 5), NameRule::Verdict::Letters},
        {"DEL", "Ab\x7f" "cd", NameRule::Verdict::Letters},
        {"a C1 control", "Ab\xc2\x85", NameRule::Verdict::Letters},
        {"a cut sequence", "Abc\xc3", NameRule::Verdict::Letters},
        {"a stray continuation byte", "Ab\x80" "cd", NameRule::Verdict::Letters},
        {"an overlong slash", "Ab\xc0\xaf" "c", NameRule::Verdict::Letters},
        {"a surrogate", "Ab\xed\xa0\x80", NameRule::Verdict::Letters},
        {"above U+10FFFF", "A\xf4\x90\x80\x80", NameRule::Verdict::Letters},
        {"a four-byte letter", "A\xf0\x9f\x98\x80", NameRule::Verdict::Accepted},
    };
    for (const Case& k : cases) EXPECT_EQ(NameRule::check(k.name, rivals), k.verdict) << k.why;
}

// Format characters that show nothing, or turn the letters around them, let
// one name pass for another: each range is refused at both ends and inside,
// as the same "letters only" fault; its visible neighbours pass.
TEST(NameRule, InvisibleAndDirectionFormatCharactersAreRefusedAsNotLetters) {
    // The rows come from both sides of each refused range: U+200A passes and U+200B fails, U+202E
    // fails and U+202F passes, U+2069 fails and U+2070 passes. A range that is one code point too
    // wide or too narrow breaks a row.
    struct Case {
        const char* why;
        const char* character;  // UTF-8 of one code point
        NameRule::Verdict verdict;
    } cases[] = {
        {"U+200A hair space", "\xe2\x80\x8a", NameRule::Verdict::Accepted},
        {"U+200B zero-width space", "\xe2\x80\x8b", NameRule::Verdict::Letters},
        {"U+200D zero-width joiner", "\xe2\x80\x8d", NameRule::Verdict::Letters},
        {"U+200F right-to-left mark", "\xe2\x80\x8f", NameRule::Verdict::Letters},
        {"U+2010 hyphen", "\xe2\x80\x90", NameRule::Verdict::Accepted},
        {"U+2027 hyphenation point", "\xe2\x80\xa7", NameRule::Verdict::Accepted},
        {"U+202A left-to-right embedding", "\xe2\x80\xaa", NameRule::Verdict::Letters},
        {"U+202C pop directional formatting", "\xe2\x80\xac", NameRule::Verdict::Letters},
        {"U+202E right-to-left override", "\xe2\x80\xae", NameRule::Verdict::Letters},
        {"U+202F narrow no-break space", "\xe2\x80\xaf", NameRule::Verdict::Accepted},
        {"U+2065 below the isolates", "\xe2\x81\xa5", NameRule::Verdict::Accepted},
        {"U+2066 left-to-right isolate", "\xe2\x81\xa6", NameRule::Verdict::Letters},
        {"U+2068 first strong isolate", "\xe2\x81\xa8", NameRule::Verdict::Letters},
        {"U+2069 pop directional isolate", "\xe2\x81\xa9", NameRule::Verdict::Letters},
        {"U+2070 superscript zero", "\xe2\x81\xb0", NameRule::Verdict::Accepted},
        {"U+FEFF byte-order mark", "\xef\xbb\xbf", NameRule::Verdict::Letters},
        {"U+FEFE below it", "\xef\xbb\xbe", NameRule::Verdict::Accepted},
    };
    // Each listed character takes three bytes, and each name adds three ASCII letters to it,
    // giving 6 bytes. With length satisfied and an empty rival list, the verdict depends on the
    // character alone.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // Inside, first and last: a format character counts wherever it stands.
        for (const std::string& name : {"Ab" + std::string(k.character) + "c", std::string(k.character) + "Abc",
                                        "Abc" + std::string(k.character)})
            EXPECT_EQ(NameRule::check(name, {}), k.verdict);
    }
    // A rival's name with an override in it is refused as letters, not passed as a new name.
    EXPECT_EQ(NameRule::check("Kai\xe2\x80\xaeto", {"Kaito"}), NameRule::Verdict::Letters);
}

// The rename popup, opened from the city's settings as a player would.
class Rename {
public:
    // The character may be adjusted once the texts are loaded (a default name).
    explicit Rename(Character ch, const std::function<void(Character&, const PlayerClass&)>& adjust = {}) {
        // The adjustment has to run before the city is opened, because the city is built from this
        // character. It receives the model because the default names are texts, known only once
        // the world has loaded them.
        if (adjust) adjust(ch, w.model());
        c = w.open(ch);
        // A constructor cannot use the ASSERT macros, which return from the enclosing function. A
        // failed step simply leaves popup null, and the tests assert on popup before they use it.
        if (!c) return;
        c->citySoundCallback();
        // The settings get a second to finish opening before their rename button is tapped, and
        // the rename popup gets the same before it is looked up.
        w.harness().advance(1.0);
        auto* settings = dynamic_cast<SettingView*>(c->getChildByTag(PopupTag::kSettings));
        if (!settings || !w.harness().tap(settings->renameButton())) return;
        w.harness().advance(1.0);
        popup = dynamic_cast<OpenName*>(c->getChildByTag(PopupTag::kRename));
    }

    World w;
    city* c = nullptr;
    // Looked up once and not refreshed. After a completed rename or a close the popup is gone from
    // the city, so ask the city by PopupTag::kRename from then on instead of using this pointer.
    OpenName* popup = nullptr;

    // Types a name into the box as the keyboard would, then presses OK.
    void submit(const std::string& name) {
        // The box opens holding the character's present name, so it is emptied first; otherwise
        // the typed text would not stand alone. A failing ASSERT here leaves only submit, and the
        // calling test goes on, so callers check the dialog or the hint afterwards.
        ASSERT_TRUE(w.harness().setText(popup->editBox(), "")) << w.harness().lastError();
        ASSERT_TRUE(w.harness().focus(popup->editBox())) << w.harness().lastError();
        ASSERT_TRUE(w.harness().type(name));
        w.harness().key(eng::Key::Enter);
        ASSERT_TRUE(w.harness().tap(popup->okButton())) << w.harness().lastError();
    }
    // Looked up afresh at each call, because the confirm question, the not-enough message and the
    // closing message after a rename all stand under the same tag. The result is null when no
    // dialog is open.
    OpenDialog* dialog() { return dynamic_cast<OpenDialog*>(c->getChildByTag(city::kDialogTag)); }
    // Searches the dump of the dialog for the text in the current language. An empty text would be
    // found in any dump, so the id must name a text that has content.
    bool dialogSays(int textId) {
        OpenDialog* d = dialog();
        return d && w.harness().dump(d).find(w.model().getText(textId)) != std::string::npos;
    }
    // Presses the dialog's first button (OK) once its opening has ended.
    void pressDialog() {
        w.harness().advance(1.0);
        ASSERT_NE(dialog(), nullptr);
        eng::Node* menu = dialog()->panel()->getChildByTag(OpenDialog::kMenuTag);
        ASSERT_TRUE(w.harness().tap(menu->children().at(0).get())) << w.harness().lastError();
        // The second wait lets the button's effect and the dialog's closing finish, so callers see
        // the settled state: the popup gone and a new message up, or the popup enabled again.
        w.harness().advance(1.0);
    }
    // Both parts must be enabled. A false result therefore says that at least one of them is off,
    // not that both are.
    bool usable() { return popup->buttonMenu()->isEnabled() && popup->editBox()->isEnabled(); }
};

TEST(OpenName, TheDefaultNameOfEitherLanguageIsANameTheHintAndTheRuleAccept) {
    NEED_ASSETS();
    World w;
    const PlayerClass& m = w.model();
    // With the limits the length rows show, 4 and 8, this gives "4-8", which the hint must contain
    // literally in both languages. Changing a limit means changing both texts.
    const std::string bounds = std::to_string(NameRule::kMinBytes) + "-" + std::to_string(NameRule::kMaxBytes);
    for (const std::string name : {m.getText(OpenName::kDefaultNameText), m.getOtherText(OpenName::kDefaultNameText)}) {
        SCOPED_TRACE(name);
        // The loaded rival list is used here, so a default name that equals a rival's fails as
        // well as one of the wrong length.
        EXPECT_EQ(NameRule::check(name, m.rivalNames), NameRule::Verdict::Accepted);
    }
    // If both languages shared one default name, the other-language round of the free rename test
    // would only repeat the first round.
    EXPECT_NE(std::string(m.getText(OpenName::kDefaultNameText)), m.getOtherText(OpenName::kDefaultNameText));
    for (const std::string hint : {m.getText(OpenName::kPlaceholderText), m.getOtherText(OpenName::kPlaceholderText)})
        EXPECT_NE(hint.find(bounds), std::string::npos) << "the hint names the rule's bounds: " << hint;
}

TEST(OpenName, FromTheDefaultNameARenameIsFreeStoredSavedAndShownAsPlainText) {
    NEED_ASSETS();
    // The default name of the language shown, and of the other one (a
    // character made before a language switch).
    for (bool other : {false, true}) {
        SCOPED_TRACE(other ? "the other language's default name" : "the default name");
        Character ch;
        // With no money at all, a rename that wrongly asked for the price would end in the
        // not-enough message, so reaching the confirm dialog proves it is free.
        ch.money = 0;
        Rename r(ch, [other](Character& c, const PlayerClass& m) {
            c.name = other ? m.getOtherText(OpenName::kDefaultNameText) : m.getText(OpenName::kDefaultNameText);
        });
        ASSERT_NE(r.popup, nullptr);
        const std::string defaultName = other ? r.w.model().getOtherText(OpenName::kDefaultNameText)
                                              : r.w.model().getText(OpenName::kDefaultNameText);
        ASSERT_FALSE(defaultName.empty());
        EXPECT_EQ(r.popup->editBox()->getText(), defaultName);
        EXPECT_FALSE(r.popup->priceDue());
        EXPECT_EQ(r.popup->panel()->getChildByTag(OpenName::kPriceTag), nullptr) << "no price line";

        // Signs that mean something to printf and to XML are letters like any other.
        const std::string name = "<%s&\"";
        r.submit(name);
        ASSERT_NE(r.dialog(), nullptr);
        EXPECT_EQ(r.dialog()->dialogType(), PopupTag::kRename);
        EXPECT_TRUE(r.dialogSays(OpenName::kConfirmText));
        EXPECT_FALSE(r.usable()) << "the popup waits for the answer";
        r.pressDialog();

        EXPECT_EQ(r.w.model().character->name, name);
        EXPECT_EQ(r.w.model().character->money, 0);
        EXPECT_EQ(r.c->getChildByTag(PopupTag::kRename), nullptr);
        EXPECT_TRUE(r.c->isEnable());
        auto* label = dynamic_cast<eng::Label*>(r.c->getChildByTag(city::kNameTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), name);
        ASSERT_NE(r.dialog(), nullptr);
        // The confirm dialog carried the rename type; this second one has type 0, which shows that
        // it is the closing message and not the question still standing.
        EXPECT_EQ(r.dialog()->dialogType(), 0);
        EXPECT_NE(r.w.harness().dump(r.dialog()).find(std::string(r.w.model().getText(8)) + " " + name), std::string::npos);
        // Read back from the saved data and not from the live model, so it covers both the saving
        // and the round trip of the special signs.
        EXPECT_EQ(r.w.reread()->slots.at(0)->name, name);
    }
}

TEST(OpenName, ARefusedNameEmptiesTheBoxSaysWhyAndLeavesThePopupUsable) {
    NEED_ASSETS();
    // The default character is called "Lan", only 3 bytes. The popup still opens for it, as the
    // rule is applied to a submitted name and not to the one already held.
    Rename r(Character{});
    ASSERT_NE(r.popup, nullptr);
    std::string rival;
    // The rival comes from the loaded list, and only one within the byte limits will do, since a
    // longer or shorter one could be refused for its length.
    for (const std::string& n : r.w.model().rivalNames)
        if (n.size() >= NameRule::kMinBytes && n.size() <= NameRule::kMaxBytes) {
            rival = n;
            break;
        }
    ASSERT_FALSE(rival.empty()) << "the rival list has a name a player could type";
    struct Case {
        std::string name;
        int hint;
    } cases[] = {
        {"Abc", OpenName::kLengthText},
        {"ữạổ", OpenName::kLengthText},
        {rival, OpenName::kRivalText},
        {"Ab\tcd", OpenName::kLettersText},
        {"Ab\xe2\x80\xae" "cd", OpenName::kLettersText},
    };
    EXPECT_EQ(r.popup->hint()->getString(), r.w.model().getText(OpenName::kPlaceholderText));
    // All rows share one popup, so each refusal must leave it ready for the next name.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        r.submit(k.name);
        EXPECT_EQ(r.popup->hint()->getString(), r.w.model().getText(k.hint));
        EXPECT_EQ(r.popup->editBox()->getText(), "");
        EXPECT_EQ(r.dialog(), nullptr);
        EXPECT_TRUE(r.usable());
        EXPECT_EQ(r.w.model().character->name, "Lan");
        // Every reason fits the panel, clear of the close button and the box.
        EXPECT_LE(r.popup->hint()->contentSize().width * r.popup->hint()->scaleX(), OpenName::kHintRoom);
        const eng::Rect hint = r.w.harness().info(r.popup->hint()).worldBox;
        eng::Node* close = r.popup->buttonMenu()->children().back().get();
        // The cast gives both list entries the type eng::Node*, without which the loop's list type
        // could not be deduced.
        for (eng::Node* other : {close, static_cast<eng::Node*>(r.popup->editBox())}) {
            // Boxes that are apart, or only touch at an edge, have an intersection without
            // positive width or height, so one such side is enough to pass.
            const eng::Rect both = hint.intersect(r.w.harness().info(other).worldBox);
            EXPECT_TRUE(both.size.width <= 0 || both.size.height <= 0) << r.w.harness().info(other).type;
        }
    }
}

TEST(OpenName, AwayFromTheDefaultNameARenameCostsTwoHundredAndShortMoneyIsRefused) {
    NEED_ASSETS();
    struct Case {
        const char* why;
        std::string name;
        int money;
        std::string wanted;
        bool renamed;
    } cases[] = {
        {"exactly the price", "Lan", 200, "Minh Anh", true},
        {"one short", "Lan", 199, "Minh Anh", false},
        {"the same name again pays too", "Minh", 350, "Minh", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Character ch;
        ch.name = k.name;
        ch.money = k.money;
        Rename r(ch);
        ASSERT_NE(r.popup, nullptr);
        const std::string before = r.w.model().character->name;
        // The price depends on the name and not on the purse: it is due in the row with 199 money
        // too, and the shortage only shows after OK.
        EXPECT_TRUE(r.popup->priceDue());
        EXPECT_NE(r.popup->panel()->getChildByTag(OpenName::kPriceTag), nullptr) << "the price line shows";
        r.submit(k.wanted);
        ASSERT_NE(r.dialog(), nullptr);
        EXPECT_TRUE(r.dialogSays(k.renamed ? OpenName::kConfirmText : OpenName::kShortText));
        r.pressDialog();
        if (k.renamed) {
            EXPECT_EQ(r.w.model().character->name, k.wanted);
            // 200 leaves 0 and 350 leaves 150. The model, the save and the label on the city
            // screen must all agree on the remainder.
            EXPECT_EQ(r.w.model().character->money, k.money - 200);
            EXPECT_EQ(r.w.reread()->slots.at(0)->money, k.money - 200);
            auto* money = dynamic_cast<eng::Label*>(r.c->getChildByTag(city::kMoneyTag));
            ASSERT_NE(money, nullptr);
            EXPECT_EQ(money->getString(), std::to_string(k.money - 200));
        } else {
            EXPECT_EQ(r.w.model().character->name, before);
            EXPECT_EQ(r.w.model().character->money, k.money);
            // Compared with the stored pointer, so the same popup must have stayed open, not been
            // closed and rebuilt.
            EXPECT_EQ(r.c->getChildByTag(PopupTag::kRename), r.popup);
            EXPECT_TRUE(r.usable()) << "the message's close turns the popup on again";
            EXPECT_EQ(r.popup->editBox()->getText(), k.wanted) << "the typed name stays";
        }
    }
}

TEST(OpenName, CancellingTheConfirmOrClosingThePopupChangesNothing) {
    NEED_ASSETS();
    for (bool closePopup : {false, true}) {
        SCOPED_TRACE(closePopup ? "close" : "cancel");
        Character ch;
        // More than the price, so OK leads to the confirm question and the unchanged money is due
        // to the cancelling, not to a shortage.
        ch.money = 500;
        Rename r(ch);
        ASSERT_NE(r.popup, nullptr);
        if (closePopup) {
            eng::Node* menu = r.popup->panel()->getChildByTag(OpenName::kMenuTag);
            // The close button is the last child of the popup's menu; a button added after it
            // would be tapped here instead.
            ASSERT_TRUE(r.w.harness().tap(menu->children().back().get())) << r.w.harness().lastError();
            EXPECT_EQ(r.c->getChildByTag(PopupTag::kRename), r.popup) << "the closing plays first";
            r.w.harness().advance(0.5);
            EXPECT_EQ(r.c->getChildByTag(PopupTag::kRename), nullptr);
            EXPECT_TRUE(r.c->isEnable());
        } else {
            r.submit("Minh Anh");
            r.w.harness().advance(1.0);
            eng::Node* menu = r.dialog()->panel()->getChildByTag(OpenDialog::kMenuTag);
            // The dialog's second button is the cancel; pressDialog takes the first.
            ASSERT_TRUE(r.w.harness().tap(menu->children().at(1).get())) << r.w.harness().lastError();
            r.w.harness().advance(1.0);
            EXPECT_EQ(r.dialog(), nullptr);
            EXPECT_TRUE(r.usable());
            // The layers are released one at a time: ending the dialog frees the popup, and the
            // city is enabled only once the popup itself has gone.
            EXPECT_FALSE(r.c->isEnable()) << "the popup is on, the city still off";
        }
        EXPECT_EQ(r.w.model().character->name, "Lan");
        EXPECT_EQ(r.w.model().character->money, 500);
    }
}

}  // namespace
