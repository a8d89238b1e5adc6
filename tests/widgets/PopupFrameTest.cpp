// The shared popup frame: the spring of each panel kind, the closing and
// its report, a close during the opening, and the lighter forms.

#include <gtest/gtest.h>

#include "scene/Layer.h"
#include "shell/root/NaptheDelegate.h"
#include "widgets/PopupFrame.h"
#include "widgets/WidgetStyle.h"
#include "widgets/WidgetHost.h"

using namespace widgettest;

namespace {

// A popup of a scene with the springing frame; its close reports actionDelegate(tag, 0).
class FramedPopup : public eng::Sprite {
public:
    // The frame is built first because the title, the close button and the menu all belong to its
    // panel. The popup comes back in its hidden start state; the caller adds it to a scene and
    // calls open().
    static eng::RefPtr<FramedPopup> create(PanelKind kind, ActionDelegate* owner, int tag) {
        eng::RefPtr<FramedPopup> p = eng::makeRef<FramedPopup>();
        p->frame.build(p.get(), kind);
        p->frame.addTitle("Title");
        // The handler holds a plain pointer to the popup. The popup owns the button, so a counted
        // reference here would form a cycle and keep both alive for good.
        p->closeButton = p->frame.makeCloseButton([raw = p.get(), owner, tag](eng::MenuItem*) {
            // The second argument runs as soon as the closing starts, not at its end, so the menu
            // is already off when the tap returns. It reads the menu member only then, which is
            // why that may be filled in after the handler is made.
            raw->frame.close(CloseReport::toScene(owner, tag), [raw] { raw->menu->setEnabled(false); });
        });
        eng::RefPtr<eng::Menu> menu = eng::Menu::create({p->closeButton});
        p->menu = menu.get();
        p->frame.panel()->addChild(menu, 150, 222);
        return p;
    }
    bool init() { return eng::Sprite::init(); }
    PopupFrame frame;
    eng::RefPtr<eng::MenuItem> closeButton;
    // Not owning: the panel keeps the menu alive as its child.
    eng::Menu* menu = nullptr;
};

// Only the cancels are counted; the other two calls of the interface are dropped.
class CountingParent : public NaptheDelegate {
public:
    void OkNap(int, int) override {}
    void OpenMess(const char*) override {}
    void CancelNap() override { ++cancels; }
    int cancels = 0;
};

// What sets one panel kind apart: its picture, the height its spring reaches, and the places of
// the close button and title. The apex is in design units on the screen, so 340 is 100 above the
// centre at 240 and 300 is 60 above.
struct SpringCase {
    PanelKind kind;
    const char* picture;
    float apex;
    eng::Vec2 close;
    eng::Vec2 title;
};

void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.picture; }

}  // namespace

class PopupFrameSpring : public ::testing::TestWithParam<std::tuple<SpringCase, int>> {};

TEST_P(PopupFrameSpring, RisesToTheApexSettlesAtTheCentreAndDropsAwayBeforeReporting) {
    auto [c, scale] = GetParam();
    World w(800 * scale, 480 * scale);
    eng::RefPtr<FramedPopup> p = FramedPopup::create(c.kind, w.host.get(), 700);
    w.host->addChild(p, 2000, 700);
    eng::Sprite* panel = p->frame.panel();
    EXPECT_EQ(panel->frameName(), c.picture);
    EXPECT_EQ(panel->tag(), PopupFrame::kPanelTag);
    // Before open() the panel waits below the screen at scale 0, and the fade is on the popup
    // itself, not on the panel.
    EXPECT_FLOAT_EQ(panel->position().y, -240);
    EXPECT_FLOAT_EQ(panel->scale(), 0);
    EXPECT_EQ(p->opacity(), 0);
    EXPECT_FLOAT_EQ(p->closeButton->position().x, c.close.x);
    EXPECT_FLOAT_EQ(p->closeButton->position().y, c.close.y);
    eng::Node* plate = panel->getChildByTag(PopupFrame::kTitleTag);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->frameName(), "mvtitle.png");
    EXPECT_FLOAT_EQ(plate->position().x, c.title.x);
    EXPECT_FLOAT_EQ(plate->position().y, c.title.y);
    EXPECT_EQ(labelTexts(plate), std::vector<std::string>{"Title"});

    p->frame.open();
    w.harness.advance(0.3);
    EXPECT_NEAR(panel->position().y, c.apex, 0.5);
    EXPECT_NEAR(panel->scale(), 1.3f, 0.01);
    // 0.3 s to the apex and 0.15 s more make 0.45 s, by which time the panel must have settled
    // exactly and no action may be left running.
    w.harness.advance(0.15);
    EXPECT_FLOAT_EQ(panel->position().x, 400);
    EXPECT_FLOAT_EQ(panel->position().y, 240);
    EXPECT_FLOAT_EQ(panel->scale(), 1);
    EXPECT_EQ(p->opacity(), 255);
    EXPECT_EQ(panel->numberOfRunningActions(), 0);
    // At scale 1 and (400, 240) the panel's box is centred on the design centre.
    eng::Rect box = w.box(panel);
    EXPECT_NEAR(box.minX() + box.size.width / 2, 400, 0.01);
    EXPECT_NEAR(box.minY() + box.size.height / 2, 240, 0.01);

    ASSERT_TRUE(w.harness.tap(p->closeButton.get())) << w.harness.lastError();
    // The closing plays the spring backwards: about 0.1 s up to the apex, then the long drop.
    w.harness.advance(0.1);
    EXPECT_NEAR(panel->position().y, c.apex, 0.5);
    // The menu is off, and even a call of the button's handler changes nothing.
    EXPECT_FALSE(p->menu->isEnabled());
    p->closeButton->activate();
    // 0.1 + 0.25 = 0.35 s after the tap the report is still held back; the next 0.1 s takes it
    // past the end.
    w.harness.advance(0.25);
    EXPECT_TRUE(w.host->calls.empty());
    w.harness.advance(0.1);
    // The closed state equals the state before open(): below the screen, scale 0, transparent.
    EXPECT_FLOAT_EQ(panel->position().y, -240);
    EXPECT_FLOAT_EQ(panel->scale(), 0);
    EXPECT_EQ(p->opacity(), 0);
    ASSERT_EQ(w.host->calls.size(), 1u);
    EXPECT_EQ(w.host->calls[0], (Call{"action", 700, 0, 0, nullptr}));
}

// Three panel kinds at two window scales give six runs.
INSTANTIATE_TEST_SUITE_P(
    Panels, PopupFrameSpring,
    ::testing::Combine(::testing::Values(SpringCase{PanelKind::Large, "formview.png", 340, {650, 391}, {100, 420}},
                                         SpringCase{PanelKind::Medium, "formview4.png", 300, {366, 392}, {100, 420}},
                                         SpringCase{PanelKind::Small, "formview2.png", 300, {366, 222}, {100, 245}}),
                       ::testing::Values(1, 2)));

TEST(PopupFrame, CloseDuringTheOpeningStillClosesAndReportsOnce) {
    World w;
    eng::RefPtr<FramedPopup> p = FramedPopup::create(PanelKind::Small, w.host.get(), 300);
    w.host->addChild(p, 2000, 300);
    p->frame.open();
    // Half of the 0.3 s rise to the apex, so the button is tapped while the panel is still moving
    // and growing.
    w.harness.advance(0.15);
    ASSERT_TRUE(w.harness.tap(p->closeButton.get())) << w.harness.lastError();
    EXPECT_FALSE(p->menu->isEnabled());
    // The opening never comes back to put the panel at the centre.
    w.harness.advance(0.3);
    // This is 0.15 + 0.3 = 0.45 s after open(), when an opening left running would have put the
    // panel at 240. Being lower shows that the closing replaced it.
    EXPECT_LT(p->frame.panel()->position().y, 240);
    EXPECT_TRUE(w.host->calls.empty());
    // A close() while one is already running is refused with false and must not add a second
    // report.
    EXPECT_FALSE(p->frame.close(CloseReport::toScene(w.host.get(), 300)));
    w.harness.advance(0.15);
    ASSERT_EQ(w.host->calls.size(), 1u);
    EXPECT_EQ(w.host->calls[0], (Call{"action", 300, 0, 0, nullptr}));
    EXPECT_FLOAT_EQ(p->frame.panel()->position().y, -240);
    // The extra second leaves time for a late report from the refused close or the cut-off
    // opening; the count must stay at one.
    w.harness.advance(1.0);
    EXPECT_EQ(w.host->calls.size(), 1u);
}

TEST(PopupFrame, ChildPopupReportsCancelToItsParent) {
    World w;
    // The report keeps the address of this parent, so it has to outlive the closing.
    CountingParent parent;
    eng::RefPtr<FramedPopup> p = FramedPopup::create(PanelKind::Medium, w.host.get(), 0);
    w.host->addChild(p, 500, 2000);
    p->frame.open();
    w.harness.advance(0.5);
    // Calling close() directly bypasses the popup's own button, so its scene report is not used.
    // The callback for the start of the closing may be left out.
    EXPECT_TRUE(p->frame.close(CloseReport::toParent(&parent)));
    w.harness.advance(0.39);
    EXPECT_EQ(parent.cancels, 0);
    w.harness.advance(0.05);
    EXPECT_EQ(parent.cancels, 1);
    EXPECT_TRUE(p->frame.hasReported());
}

TEST(PopupFrame, InformationFormIsCompleteAtOnceAndReportsAtOnce) {
    World w;
    eng::RefPtr<eng::Layer> popup = eng::Layer::create();
    PopupFrame frame;
    // No open() follows: this form stands at its final place, scale and opacity as soon as it is
    // built.
    eng::Sprite* panel = frame.buildInfo(popup.get());
    w.host->addChild(popup, 2000, 10000);
    EXPECT_EQ(panel->frameName(), "formview3.png");
    EXPECT_EQ(panel->zOrder(), 5);
    EXPECT_FLOAT_EQ(panel->scale(), 1);
    EXPECT_FLOAT_EQ(panel->position().x, 400);
    EXPECT_FLOAT_EQ(panel->position().y, 240);
    EXPECT_EQ(panel->opacity(), 255);
    // The mask here is a child behind the panel, at -5 against 5, so it is looked up by picture
    // among the children.
    bool maskShown = false;
    for (const auto& c : popup->children())
        if (c->frameName() == "bgmask.png") maskShown = c->zOrder() == -5 && c->opacity() == 255;
    EXPECT_TRUE(maskShown);
    EXPECT_EQ(panel->numberOfRunningActions(), 0);
    EXPECT_TRUE(frame.close(CloseReport::toScene(w.host.get(), 10000)));
    // No time passes between close() and this check, so the report is made inside the call.
    ASSERT_EQ(w.host->calls.size(), 1u);
    EXPECT_EQ(w.host->calls[0], (Call{"action", 10000, 0, 0, nullptr}));
}

TEST(PopupFrame, MaskOnlyFormFadesInWithoutAPanel) {
    World w;
    eng::RefPtr<eng::Sprite> popup = eng::Sprite::create();
    PopupFrame frame;
    frame.buildMaskOnly(popup.get());
    w.host->addChild(popup, 2000, 600);
    // There is no panel in this form, so code that uses panel() must allow for null. The popup
    // itself carries the mask picture.
    EXPECT_EQ(frame.panel(), nullptr);
    EXPECT_EQ(popup->frameName(), "bgmask.png");
    EXPECT_EQ(popup->opacity(), 0);
    frame.open();
    w.harness.advance(0.36);
    EXPECT_EQ(popup->opacity(), 255);
    EXPECT_EQ(popup->numberOfRunningActions(), 0);
    // The fade runs only on opening; closing reports within the call, without waiting for a fade
    // out.
    frame.close(CloseReport::toScene(w.host.get(), 600));
    ASSERT_EQ(w.host->calls.size(), 1u);
    EXPECT_EQ(w.host->calls[0].a, 600);
}
