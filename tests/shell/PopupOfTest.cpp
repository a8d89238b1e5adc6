// A popup row written for its popup's class: the one maker's order of
// wiring, the rows that make nothing, and calls that reach only a popup of
// the row's class.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/NullAudioEngine.h"
#include "harness/Harness.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/PopupOf.h"
#include "support/QuietDelegate.h"

namespace {

// Turns PopupOf specs into PopupRow values and uses them on small fake popups. The popup classes
// push a word into g_heard from their setters, so the order in which make() wires a popup can be
// compared as a list of strings. BareHost supplies the delegate, services and model that make()
// hands on. The list is shared by the whole file and must be cleared before a make() whose words
// are to be checked.
std::vector<std::string> g_heard;

// A host with a delegate, services and a model, and nothing to open.
class BareHost : public PopupHost {
public:
    // services_ is built from harness_ and audio_. Members are initialised in the order of their
    // declaration, so those two have to stay declared above services_.
    BareHost() : services_{harness_.files(), harness_.random(), harness_.clock(), audio_} {}
    ActionDelegate& popupDelegate() override { return delegate_; }
    PlayerClass* player() const override { return &model_; }
    GameplayDelegate* delegate() const override { return nullptr; }
    const GameServices& services() const override { return services_; }
    const RouteTable& routes() const override { return table_; }
    bool openPopup(int, const PopupArgs&, bool, bool) override { return false; }
    eng::Node* popupNode(int) const override { return nullptr; }
    void removePopup(int) override {}
    bool callPopup(int, int) override { return false; }
    void closeStep(int, int, const std::function<bool(PopupHost&)>&) override {}
    void setEnable(bool) override {}
    bool startBattle(int, int) override { return false; }
    bool leaveFor(int) override { return false; }

    testsupport::QuietDelegate delegate_;
    // Mutable because player() is const but gives out a pointer through which the model can be
    // changed.
    mutable PlayerClass model_;

private:
    eng::Harness harness_;
    eng::NullAudioEngine audio_;
    GameServices services_;
    RouteTable table_;
};

// A popup that records how it was wired.
class Plain : public eng::Node {
public:
    // This create() takes nothing, while the one of Drawing takes the random stream, and Plain has
    // no setServices. The same maker has to cope with both shapes, which is why the plain case
    // expects just the delegate and the player.
    static eng::RefPtr<Plain> create() { return eng::makeRef<Plain>(); }
    void setDelegate(ActionDelegate* d) { g_heard.push_back(d ? "delegate" : "no delegate"); }
    void setPlayer(PlayerClass* p) { g_heard.push_back(p ? "player" : "no player"); }
    int shown = 0;
};

// A popup that also takes the services and draws from the random stream.
class Drawing : public eng::Node {
public:
    static eng::RefPtr<Drawing> create(eng::Random& r) {
        g_heard.push_back("created with the random stream");
        auto p = eng::makeRef<Drawing>();
        p->random = &r;
        return p;
    }
    void setDelegate(ActionDelegate*) { g_heard.push_back("delegate"); }
    void setServices(const GameServices* s) { g_heard.push_back(s ? "services" : "no services"); }
    void setPlayer(PlayerClass*) { g_heard.push_back("player"); }
    // Keeps the address of the stream, so a test can tell the host's own stream from a copy.
    eng::Random* random = nullptr;
};

TEST(PopupOf, TheMakerWiresDelegateServicesRowWiringModelThenFills) {
    BareHost host;
    struct Case {
        const char* name;
        PopupRow row;
        std::vector<std::string> heard;
        bool made;
    };
    // The second case shows the full order: wire runs before the model is set, fill after it. So a
    // wire callback cannot count on the player being there, but a fill callback can.
    const Case cases[] = {
        {"plain", PopupOf<Plain>{}, {"delegate", "player"}, true},
        {"services and random",
         PopupOf<Drawing>{.wire = [](Drawing&, PopupHost&, const PopupArgs& a) {
                              g_heard.push_back("wire " + std::to_string(a.a));
                          },
                          .fill = [](Drawing&, PopupHost&, const PopupArgs& a) {
                              g_heard.push_back("fill " + std::to_string(a.a));
                              return true;
                          }},
         {"created with the random stream", "delegate", "services", "wire 7", "player", "fill 7"},
         true},
        {"refused before anything is made",
         PopupOf<Plain>{.accepts = [](PopupHost&, const PopupArgs& a) { return a.a == 1; }},
         {},
         false},
        {"a fill that fails makes nothing",
         PopupOf<Plain>{.fill = [](Plain&, PopupHost&, const PopupArgs&) { return false; }},
         {"delegate", "player"},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_heard.clear();
        // The 7 arrives as a.a in the callbacks, which gives "wire 7" and "fill 7". It also makes
        // the third case refuse, because its accepts wants 1; the empty list there shows that no
        // setter was reached.
        eng::RefPtr<eng::Node> made = k.row.make(host, PopupArgs{7});
        // The result is checked apart from the words because a failing fill leaves the same words
        // as the plain case. By then the popup was created and wired, and the null result alone
        // shows that it was dropped.
        EXPECT_EQ(made != nullptr, k.made);
        EXPECT_EQ(g_heard, k.heard);
    }
    g_heard.clear();
    // A spec with neither wire nor fill still makes a popup, even from default arguments.
    eng::RefPtr<eng::Node> drawing = PopupRow(PopupOf<Drawing>{}).make(host, {});
    ASSERT_NE(dynamic_cast<Drawing*>(drawing.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Drawing*>(drawing.get())->random, &host.services().random);
}

TEST(PopupOf, ACallReachesOnlyAPopupOfTheRowsClassAndAnUnsetCallStaysUnset) {
    PopupOf<Plain> spec;
    spec.z = 800;
    spec.call = [](Plain& p, int v) { p.shown = v; };
    // Stores the negative code, so the result of item (-3) cannot be mistaken for that of call
    // (12).
    spec.item = [](Plain& p, int code, ItemObject*) { p.shown = -code; };
    spec.itemCodes = {3, 4};
    const PopupRow row = spec;
    EXPECT_EQ(row.z, 800);
    EXPECT_EQ(row.itemCodes, (std::vector<int>{3, 4}));
    // Callbacks left out of the spec must convert to empty ones, not to wrappers that do nothing,
    // so that code holding a row can test whether it has them.
    EXPECT_FALSE(row.confirm);
    EXPECT_FALSE(row.enable);
    EXPECT_FALSE(row.skill);
    EXPECT_FALSE(row.samples);

    eng::RefPtr<Plain> plain = Plain::create();
    row.call(plain.get(), 12);
    EXPECT_EQ(plain->shown, 12);
    row.item(plain.get(), 3, nullptr);
    EXPECT_EQ(plain->shown, -3);
    // Another class under the tag (a stand-in) or none at all: nothing happens.
    eng::RefPtr<eng::Node> other = eng::Node::create();
    // Both calls must end before the lambda, which takes a Plain& that neither a foreign node nor
    // null could provide. The -3 from the item call therefore stays.
    row.call(other.get(), 99);
    row.call(nullptr, 99);
    EXPECT_EQ(plain->shown, -3);
}

}  // namespace
