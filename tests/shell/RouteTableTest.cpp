// The route table: one row per code in every family, the common row shapes
// (close, lead, a popup's own dialog) and the stand-ins tests put over rows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/RouteTable.h"

namespace {

#ifdef NDEBUG
// EXPECT_DEBUG_DEATH runs its statement in a child process in a debug build and in place when
// NDEBUG is set. What the second add returns and logs can therefore be checked here only in a
// release build.
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// A host that records what the rows ask of it.
class RecordingHost : public PopupHost {
public:
    RouteTable table;
    std::vector<std::string> calls;
    std::vector<int> opened;
    // popupNode() hands this out for any tag, so setting it to null plays a popup that is not on
    // screen.
    eng::RefPtr<eng::Node> shown = eng::Node::create();
    // The answer openPopup() gives; false plays a follow-up popup that could not be opened.
    bool followUpOpens = true;

    // There is no object to return by reference, so a row that reaches for the delegate or the
    // services ends the test run.
    ActionDelegate& popupDelegate() override { std::abort(); }
    PlayerClass* player() const override { return nullptr; }
    GameplayDelegate* delegate() const override { return nullptr; }
    const GameServices& services() const override { std::abort(); }
    const RouteTable& routes() const override { return table; }
    // Tag and first argument are joined into one entry, so opening 100 with PopupArgs{3} is
    // recorded as "open 100 3". The two flags are not recorded.
    bool openPopup(int tag, const PopupArgs& args, bool, bool) override {
        opened.push_back(tag);
        calls.push_back("open " + std::to_string(tag) + " " + std::to_string(args.a));
        return followUpOpens;
    }
    eng::Node* popupNode(int) const override { return shown.get(); }
    void removePopup(int tag) override { calls.push_back("remove " + std::to_string(tag)); }
    bool callPopup(int, int) override { return false; }
    // The popup goes first, then a nonzero value is offered to the follow-up. If that answers true
    // the host stays off, since the new popup now has the input; otherwise the host is turned on.
    // Value 0 never reaches the follow-up, and an empty function is tested before it is called.
    void closeStep(int tag, int value, const std::function<bool(PopupHost&)>& next) override {
        removePopup(tag);
        if (value != 0 && next && next(*this)) return;
        setEnable(true);
    }
    void setEnable(bool on) override { calls.push_back(on ? "on" : "off"); }
    bool startBattle(int, int) override { return false; }
    bool leaveFor(int) override { return false; }
};

// The word is copied into the row, but the list is held by reference and must still exist whenever
// the row runs.
RouteTable::ActionRow says(std::vector<std::string>& heard, std::string word) {
    return [&heard, word](PopupHost&, int) { heard.push_back(word); };
}

TEST(RouteTable, ASecondRowForATakenCodeIsRefusedAndTheFirstStands) {
    std::vector<std::string> heard;
    // One way of filling a family: add is called with "first" and then "second" for the same code,
    // and answer finds out which of the two rows the table kept.
    struct Case {
        const char* family;
        std::function<bool(RouteTable&, const char*)> add;
        // Which row answers now: "first" or "second".
        std::function<std::string(RouteTable&, RecordingHost&)> answer;
    };
    auto word = [&heard](const char* w) { return says(heard, w); };
    const Case cases[] = {
        {"popup",
         [](RouteTable& t, const char* w) {
             PopupRow row;
             // The z value marks the row, 500 for the first and 800 for the second, so it can be
             // recognised without being run.
             row.z = std::string(w) == "first" ? 500 : 800;
             return t.addPopup(2009, row);
         },
         [](RouteTable& t, RecordingHost&) { return std::string(t.popup(2009)->z == 500 ? "first" : "second"); }},
        {"action", [&](RouteTable& t, const char* w) { return t.addAction(301, word(w)); },
         [&](RouteTable& t, RecordingHost& h) {
             (*t.action(301))(h, 1);
             return heard.back();
         }},
        {"close row over an action", [&](RouteTable& t, const char* w) {
             // The second row is of another shape but goes for the same code, so a close row must
             // not push out a plain action either.
             return std::string(w) == "first" ? t.addAction(300, word(w)) : t.addClose(300);
         },
         [&](RouteTable& t, RecordingHost& h) {
             // A close row adds no word, so an empty list means the second row answered. Without
             // the clear, a "first" left by an earlier case would be taken for this row's answer.
             heard.clear();
             (*t.action(300))(h, 0);
             return heard.empty() ? std::string("second") : heard.back();
         }},
        {"dialog",
         [&](RouteTable& t, const char* w) {
             RouteTable::DialogRow row;
             row.confirm = [&heard, w](PopupHost&) { heard.push_back(w); };
             return t.addDialog(88886, row);
         },
         [&](RouteTable& t, RecordingHost& h) {
             t.dialog(88886)->confirm(h);
             return heard.back();
         }},
        {"panel code",
         [&](RouteTable& t, const char* w) {
             return t.addPanel(5, [&heard, w](PopupHost&) {
                 heard.push_back(w);
                 return true;
             });
         },
         [&](RouteTable& t, RecordingHost& h) {
             (*t.panel(5))(h);
             return heard.back();
         }},
        {"item action",
         [&](RouteTable& t, const char* w) {
             return t.addItemAction(1, [&heard, w](PopupHost&, ItemObject*) { heard.push_back(w); });
         },
         [&](RouteTable& t, RecordingHost& h) {
             (*t.itemAction(1))(h, nullptr);
             return heard.back();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.family);
        // A fresh table for each case keeps the rows of one family from taking part in the check
        // of another.
        RecordingHost host;
        ASSERT_TRUE(k.add(host.table, "first"));
        // Starts as true so that the release check passes only if the second add really returned
        // false. In a debug build the assignment happens in the child process and this copy stays
        // true.
        bool accepted = true;
        eng::LogCapture log;
        // A debug build stops at once; a release build logs and refuses.
        EXPECT_DEBUG_DEATH(accepted = k.add(host.table, "second"), "taken code");
        if (!kDebugBuild) {
            EXPECT_FALSE(accepted);
            EXPECT_TRUE(log.contains("already has a row; the second one is refused"));
        }
        // Holds in both builds: a refused row must leave the first one in place and working.
        EXPECT_EQ(k.answer(host.table, host), "first");
    }
}

TEST(RouteTable, AStandInReplacesTheRegisteredRow) {
    RecordingHost host;
    std::vector<std::string> heard;
    PopupRow real;
    real.z = 500;
    ASSERT_TRUE(host.table.addPopup(300, real));
    ASSERT_TRUE(host.table.addAction(301, says(heard, "real")));
    PopupRow standIn;
    standIn.z = 1000;
    host.table.replacePopup(300, standIn);
    host.table.replaceAction(301, says(heard, "stand-in"));
    EXPECT_EQ(host.table.popup(300)->z, 1000);
    (*host.table.action(301))(host, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"stand-in"});
    // Replacing keeps a single entry for the tag, and action code 301 is not listed among the
    // popups.
    EXPECT_EQ(host.table.popupTags(), std::vector<int>{300});
}

TEST(RouteTable, CloseAndLeadRowsRemoveThePopupAndTurnTheHostOnUnlessAFollowUpOpened) {
    // Each case gives the value passed to the row, what openPopup() answers, and the calls
    // expected in that exact order.
    struct Case {
        const char* name;
        bool lead;
        int value;
        bool followUpOpens;
        std::vector<std::string> calls;
    } cases[] = {
        {"close, 0", false, 0, true, {"remove 1800", "on"}},
        {"close, a value", false, 3, true, {"remove 1800", "on"}},
        {"lead, 0", true, 0, true, {"remove 1800", "on"}},
        {"lead, a value that opens", true, 3, true, {"remove 1800", "open 100 3"}},
        {"lead, a value that opens nothing", true, 3, false, {"remove 1800", "open 100 3", "on"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RecordingHost host;
        host.followUpOpens = k.followUpOpens;
        // The lead row passes its value on to the follow-up, so 3 arrives as the popup's first
        // argument. A close row has no follow-up and ends with "on" even for 3.
        if (k.lead)
            host.table.addLead(1800, [](PopupHost& h, int v) { return h.openPopup(100, PopupArgs{v}); });
        else
            host.table.addClose(1800);
        (*host.table.action(1800))(host, k.value);
        EXPECT_EQ(host.calls, k.calls);
    }
}

TEST(RouteTable, APopupsOwnDialogConfirmsOrTurnsOnThatPopup) {
    RecordingHost host;
    std::vector<std::string> heard;
    PopupRow row;
    // Comparing the node shows that the dialog hands the row the node the host has for that popup,
    // not some other one.
    row.confirm = [&](eng::Node* p) { heard.push_back(p == host.shown.get() ? "confirm" : "confirm elsewhere"); };
    row.enable = [&](eng::Node*, bool on) { heard.push_back(on ? "on" : "off"); };
    ASSERT_TRUE(host.table.addPopup(2008, row));
    // The dialog is given no functions of its own: its confirm runs the popup row's confirm, and
    // its cancel calls the row's enable with true, which gives "confirm" and then "on".
    ASSERT_TRUE(host.table.addAskedDialog(2008));
    host.table.dialog(2008)->confirm(host);
    host.table.dialog(2008)->cancel(host);
    EXPECT_EQ(heard, (std::vector<std::string>{"confirm", "on"}));
    // Without the popup shown, the answers do nothing.
    host.shown = nullptr;
    host.table.dialog(2008)->confirm(host);
    host.table.dialog(2008)->cancel(host);
    // Still the two words from before, so neither row function was called with a null node.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
