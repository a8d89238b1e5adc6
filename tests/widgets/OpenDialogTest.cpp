// The message and confirm dialog, opened through the host as the city does.

#include <gtest/gtest.h>

#include "shell/codes/DialogType.h"
#include "shell/codes/PopupTag.h"
#include "widgets/OpenDialog.h"
#include "widgets/WidgetHost.h"

using namespace widgettest;

namespace {

// Buttons are found by their order in the menu, so the callers depend on how the dialog fills it.
// Two-button form: 0 is OK, 1 is Cancel, 2 is close. One-button form: 0 is the button, 1 is close.
// A missing menu, an index past the end or a child that is no MenuItem gives nullptr.
eng::MenuItem* dialogButton(OpenDialog* d, size_t i) {
    auto* menu = d->panel()->getChildByTag(OpenDialog::kMenuTag);
    if (!menu || i >= menu->children().size()) return nullptr;
    return dynamic_cast<eng::MenuItem*>(menu->children()[i].get());
}

}  // namespace

// The parameter multiplies an 800 by 480 window. The expected positions are the same for both
// values, so they are in design units, not window pixels.
class OpenDialogAtSize : public ::testing::TestWithParam<int> {};

TEST_P(OpenDialogAtSize, OpensInFourTenthsAndOkAnswersOnceWithTheValue) {
    World w(800 * GetParam(), 480 * GetParam());
    w.host->removeOnAnswer = false;  // keep the dialog so a second tap can be tried
    w.host->viewDialog(PopupTag::kHouseUpgrade, 7, "Sure?", true);
    OpenDialog* d = w.host->dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->panel()->frameName(), "formview2.png");
    // The top of the spring is sampled between exact keyframes, so y gets half a unit of
    // tolerance; the settled values below are compared exactly.
    w.harness.advance(0.3);
    EXPECT_NEAR(d->panel()->position().y, 300, 0.5);
    // 0.3 + 0.11 = 0.41 s, just past the four tenths the opening may take.
    w.harness.advance(0.11);
    EXPECT_FLOAT_EQ(d->panel()->position().x, 400);
    EXPECT_FLOAT_EQ(d->panel()->position().y, 240);
    EXPECT_FLOAT_EQ(d->panel()->scale(), 1);
    EXPECT_EQ(d->opacity(), 255);

    // OK, Cancel and close, in this order, with their captions and places.
    eng::MenuItem* ok = dialogButton(d, 0);
    eng::MenuItem* cancel = dialogButton(d, 1);
    eng::MenuItem* close = dialogButton(d, 2);
    ASSERT_TRUE(ok && cancel && close);
    EXPECT_EQ(labelTexts(ok), std::vector<std::string>{"T56"});
    EXPECT_EQ(labelTexts(cancel), std::vector<std::string>{"T57"});
    EXPECT_FLOAT_EQ(ok->position().x, 145);
    EXPECT_FLOAT_EQ(cancel->position().x, 280);
    EXPECT_EQ(close->frameName(), "close.png");
    EXPECT_FLOAT_EQ(close->position().x, 366);
    EXPECT_FLOAT_EQ(close->position().y, 222);

    // The box is measured before the first tap, so the second tap can go to the spot where OK
    // stood even if the panel has moved by then.
    eng::Rect okBox = w.box(ok);
    eng::Vec2 okCentre(okBox.minX() + okBox.size.width / 2, okBox.minY() + okBox.size.height / 2);
    ASSERT_TRUE(w.harness.tap(ok)) << w.harness.lastError();
    w.harness.frame(1.0 / 60);
    // One frame after the first tap this taps by coordinates, as a quick double tap would. A
    // second answer would show up in the call count below.
    w.tapAt(okCentre.x, okCentre.y);
    w.harness.advance(1.0);
    ASSERT_EQ(w.host->calls.size(), 1u);
    EXPECT_EQ(w.host->calls[0], (Call{"button", PopupTag::kHouseUpgrade, 7, 0, nullptr}));
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenDialogAtSize, ::testing::Values(1, 2));

// The index only has meaning together with twoButtons: 1 is Cancel in a confirmation but the close
// button in a message.
struct CloseCase {
    const char* name;
    bool twoButtons;
    size_t button;  // index in the dialog's menu
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class OpenDialogClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(OpenDialogClose, AnswersCloseWithoutTheValueWhenTheClosingEnds) {
    const CloseCase& c = GetParam();
    World w(1600, 960);
    w.host->viewDialog(DialogType::kInvite, 7,
                       "A message that is long enough to wrap over more than one line of the panel", c.twoButtons);
    // The opening takes 0.4 s, so at 0.45 s the dialog is at rest when the tap comes.
    w.harness.advance(0.45);
    OpenDialog* d = w.host->dialog();
    ASSERT_NE(d, nullptr);
    eng::MenuItem* b = dialogButton(d, c.button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(w.harness.tap(b)) << w.harness.lastError();
    // The two waits bracket the end of the closing: at 0.35 s nothing is reported and the dialog
    // is still there, at 0.35 + 0.06 = 0.41 s the report has come and the host has let the dialog
    // go.
    w.harness.advance(0.35);
    EXPECT_TRUE(w.host->calls.empty());
    EXPECT_NE(w.host->dialog(), nullptr);
    w.harness.advance(0.06);
    ASSERT_EQ(w.host->calls.size(), 1u);
    // The dialog was opened with 7, yet the close answer carries 0; only OK hands the value back.
    EXPECT_EQ(w.host->calls[0], (Call{"close", DialogType::kInvite, 0, 0, nullptr}));
    EXPECT_EQ(w.host->dialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OpenDialogClose,
                         ::testing::Values(CloseCase{"cancel", true, 1}, CloseCase{"close of a confirmation", true, 2},
                                           CloseCase{"single button", false, 0},
                                           CloseCase{"close of a message", false, 1}));

TEST(OpenDialog, MessageHasOneScaledButtonAndWrapsItsText) {
    World w;
    w.host->viewDialog(0, 5, "one two three four five six seven eight nine ten eleven twelve thirteen", false);
    OpenDialog* d = w.host->dialog();
    ASSERT_NE(d, nullptr);
    eng::Node* menu = d->panel()->getChildByTag(OpenDialog::kMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->children().size(), 2u);
    auto* single = dialogButton(d, 0);
    // 212.5 is midway between the places of OK and Cancel in the confirmation: (145 + 280) / 2.
    EXPECT_FLOAT_EQ(single->position().x, 212.5f);
    EXPECT_FLOAT_EQ(single->scale(), 0.8f);
    std::vector<const WidgetLabel*> caption;
    collectLabels(single, caption);
    ASSERT_EQ(caption.size(), 1u);
    // The shrink to 0.8 sits on the button alone; a scale on the caption as well would shrink the
    // text twice.
    EXPECT_FLOAT_EQ(caption[0]->scale(), 1.0f);
    auto* message = dynamic_cast<WidgetLabel*>(d->panel()->getChildByTag(OpenDialog::kMessageTag));
    ASSERT_NE(message, nullptr);
    // 70 characters of 10 units wrap at 430 into two lines, centred on (207.5, 170).
    EXPECT_LE(message->contentSize().width, 430);
    EXPECT_FLOAT_EQ(message->contentSize().height, 40);
    EXPECT_FLOAT_EQ(message->position().x, 207.5f);
    EXPECT_FLOAT_EQ(message->position().y, 170);

    // Once open, the message's glyphs are drawn inside the panel.
    w.harness.advance(0.45);
    eng::DrawList list = w.harness.director().buildDrawList();
    // This takes every quad drawn from font.png on the screen, not just those of the message.
    // Their bounds are compared with the panel's world box, and only sideways.
    std::vector<eng::DrawQuad> glyphs = list.quadsOf("font.png");
    EXPECT_GE(glyphs.size(), 60u);
    eng::Rect panel = d->panel()->worldBox();
    for (const eng::DrawQuad& q : glyphs) {
        EXPECT_GE(q.bounds().minX(), panel.minX());
        EXPECT_LE(q.bounds().maxX(), panel.maxX());
    }
}

TEST(OpenDialog, CancelDuringTheOpeningStillAnswersOnce) {
    World w;
    w.host->viewDialog(PopupTag::kRename, 3, "Leave?", true);
    w.harness.advance(0.1);
    OpenDialog* d = w.host->dialog();
    ASSERT_TRUE(w.harness.tap(dialogButton(d, 1))) << w.harness.lastError();
    // Halfway through the 0.4 s closing the dialog still exists, so d can be used. After the next
    // wait the host has removed it and d must not be touched.
    w.harness.advance(0.2);
    // OK is off now too: the dialog answers once.
    dialogButton(d, 0)->activate();
    w.harness.advance(0.3);
    ASSERT_EQ(w.host->calls.size(), 1u);
    EXPECT_EQ(w.host->calls[0], (Call{"close", PopupTag::kRename, 0, 0, nullptr}));
}

TEST(OpenDialog, BannerFollowsTheAdsFlagAndIsRemovedOnDestruction) {
    for (bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn ? "ads on" : "ads off");
        World w;
        // The flag is set before the dialog opens, because the banner is expected to be shown by
        // the time viewDialog returns.
        w.player.adsOn = adsOn;
        w.host->viewDialog(0, 0, "Hi", false);
        EXPECT_EQ(w.ads.shown, adsOn ? 1 : 0);
        EXPECT_EQ(w.ads.removed, 0);
        w.host->removeChildByTag(WidgetHost::kDialogTag);
        // The removal is counted once even with ads off, when no banner was shown, so it does not
        // depend on the flag.
        EXPECT_EQ(w.ads.removed, 1);
        EXPECT_TRUE(w.harness.logged("remove putname game"));
    }
}
