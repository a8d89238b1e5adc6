#pragma once
// The widget tests' world: a harness of a chosen window size whose asset
// root is tests/fixtures/widgets (sheet and font), and a host node that
// answers like the city: it opens the message and confirm dialog, the item
// and the skill popups under the city's tags, records every report, and
// removes the reporting popup inside the report, as the city does. One per
// test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "scene/Node.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/DialogDelegate.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "widgets/ItemView.h"
#include "widgets/OpenDialog.h"
#include "widgets/SkillView.h"
#include "widgets/WidgetLabel.h"

namespace widgettest {

// One report the host received.
struct Call {
    std::string what;  // "action", "button", "close", "skill", "item"
    int a = 0, b = 0, c = 0;
    const void* ptr = nullptr;
    bool operator==(const Call& o) const { return what == o.what && a == o.a && b == o.b && c == o.c && ptr == o.ptr; }
};

inline std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.what << "(" << c.a << "," << c.b << "," << c.c << "," << c.ptr << ")";
}

// The platform door of the host: the second banner and the banner's removal, counted.
class RecordingAds : public PlatformDoor {
public:
    void addAds2() override { ++shown; }
    void removeAds() override { ++removed; }
    void addBuy(int) override {}
    void openDialogShare(int, int, int, int) override {}
    void openDialogInvite() override {}
    void addInterstitialAd() override {}
    void showVideoAd() override {}
    void showInterstitialAd() override {}
    void starGame() override {}
    void postMessageToFB() override {}
    void postMessageToTT() override {}
    void exitGame() override {}
    void addAds() override {}
    int shown = 0;
    int removed = 0;
};

class WidgetHost : public eng::Node, public ActionDelegate, public DialogDelegate {
public:
    static constexpr int kDialogTag = 30000;
    static constexpr int kSkillTag = 20000;
    static constexpr int kItemTag = 10000;

    static eng::RefPtr<WidgetHost> create() { return eng::makeRef<WidgetHost>(); }
    bool init() { return true; }

    PlayerClass* player = nullptr;
    RecordingAds* ads = nullptr;
    std::map<int, std::string> texts;  // text table; other ids read "T<id>"
    std::vector<Call> calls;
    bool removeOnAnswer = true;

    // ---- ActionDelegate ----
    void actionDelegate(int code, int value) override { calls.push_back({"action", code, value, 0, nullptr}); }
    const char* getText(int id) override {
        auto it = texts.find(id);
        if (it == texts.end()) it = texts.emplace(id, "T" + std::to_string(id)).first;
        return it->second.c_str();
    }
    void openMessage(const char*) override {}
    int getExp(int) override { return 0; }
    eng::Node* getAnimationDelegate(int, int, float, float) override { return nullptr; }
    void viewDialog(int type, int value, const char* text, bool two) override {
        removeChildByTag(kDialogTag);
        eng::RefPtr<OpenDialog> d = OpenDialog::create();
        d->setDelegate(this);
        d->setDialogDelegate(this);
        d->setPlayer(player);
        d->setItem(type, value, text, two);
        addChild(d, 2000, kDialogTag);
    }
    HeroObject* newHero(HeroObjectOpen*) override { return nullptr; }
    ItemObject* newItem(ItemObjectOpen*, int, int, int, int) override { return nullptr; }
    bool checkCountItem(int, int, int) override { return false; }
    bool checkCountHero(int, int) override { return false; }
    PlatformDoor& platform() override { return ads ? static_cast<PlatformDoor&>(*ads) : PlatformDoor::none(); }
    void viewSkill(int code, SkillObject* skill, int level, int bonus, int maxLevel, bool show) override {
        removeChildByTag(kSkillTag);
        calls.push_back({"skill", code, level, bonus, skill});
        if (code != 10000) return;
        eng::RefPtr<SkillView> v = SkillView::create();
        v->setDelegate(this);
        v->setPlayer(player);
        v->setItem(code, skill, level, bonus, maxLevel, show);
        if (!v->hasAnswered()) addChild(v, 2000, kSkillTag);
    }
    void viewItem(int code, ItemObject* item, bool show) override {
        removeChildByTag(kItemTag);
        calls.push_back({"item", code, show ? 1 : 0, 0, item});
        bool opens = code == 9998 || code == 9999 || (code >= 10000 && code <= 10005) || code == 10011;
        if (!opens) return;
        eng::RefPtr<ItemView> v = ItemView::create();
        v->setDelegate(this);
        v->setPlayer(player);
        v->setItem(item, show, code);
        if (!v->hasAnswered()) addChild(v, 2000, kItemTag);
    }

    // ---- DialogDelegate ----
    void buttonDelegate(int type, int value, int unused) override {
        calls.push_back({"button", type, value, unused, nullptr});
        if (removeOnAnswer) removeChildByTag(kDialogTag);
    }
    void closeDelegate(int type, int a, int b) override {
        calls.push_back({"close", type, a, b, nullptr});
        if (removeOnAnswer) removeChildByTag(kDialogTag);
    }

    OpenDialog* dialog() const { return dynamic_cast<OpenDialog*>(getChildByTag(kDialogTag)); }
    SkillView* skillView() const { return dynamic_cast<SkillView*>(getChildByTag(kSkillTag)); }
    ItemView* itemView() const { return dynamic_cast<ItemView*>(getChildByTag(kItemTag)); }
};

// A harness on the widget fixtures with the host on its scene, scaled like the root layer.
struct World {
    explicit World(int width = 800, int height = 480) : harness(options(width, height)) {
        EXPECT_TRUE(harness.director().frameCache().addSheet("widgets.plist"));
        host = WidgetHost::create();
        host->player = &player;
        host->ads = &ads;
        host->setScale(harness.sx(), harness.sy());
        harness.scene()->addChild(host);
    }
    ~World() {
        // Popups still open tell the banner stand-in when they go: let them go first.
        host->removeFromParent();
        host.reset();
    }

    static eng::HarnessOptions options(int width, int height) {
        eng::HarnessOptions o;
        o.width = width;
        o.height = height;
        o.assetRoot = std::string(BELQ_SOURCE_DIR) + "/tests/fixtures/widgets";
        return o;
    }
    // A node's box in design units.
    eng::Rect box(const eng::Node* n) const { return harness.info(n).worldBox; }
    // Taps a design point.
    void tapAt(float x, float y) { harness.tapAt({x, y}); }

    eng::Harness harness;
    PlayerClass player;
    RecordingAds ads;
    eng::RefPtr<WidgetHost> host;
};

// Every label in a subtree, in tree order.
inline void collectLabels(const eng::Node* n, std::vector<const WidgetLabel*>& out) {
    if (auto* l = dynamic_cast<const WidgetLabel*>(n)) out.push_back(l);
    for (const auto& c : n->children()) collectLabels(c.get(), out);
}

// The texts of a node's labels, in tree order.
inline std::vector<std::string> labelTexts(const eng::Node* n) {
    std::vector<const WidgetLabel*> labels;
    collectLabels(n, labels);
    std::vector<std::string> out;
    for (auto* l : labels) out.push_back(l->string());
    return out;
}

// Every sprite under a node whose frame name starts with the prefix.
inline void collectFrames(const eng::Node* n, const std::string& prefix, std::vector<const eng::Node*>& out) {
    if (n->frameName().rfind(prefix, 0) == 0 && dynamic_cast<const eng::Sprite*>(n)) out.push_back(n);
    for (const auto& c : n->children()) collectFrames(c.get(), prefix, out);
}

}  // namespace widgettest
