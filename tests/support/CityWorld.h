#pragma once
// The city tests' world: the program's own built assets, the harness with
// its manual clock and seeded random stream, a recording sound engine, a
// platform bridge that records every call (and can look at the save files
// at the moment of a call), and the application launched and loaded. A
// test opens a character it describes and gets the city built on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "audio/RecordingAudioEngine.h"
#include "city/city.h"
#include "harness/Harness.h"
#include "scene/Label.h"
#include "shell/root/GameControl.h"
#include "shell/root/PlatformDoor.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStore.h"
#include "support/BuiltAssets.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/WarBagFile.h"

namespace citytest {

// One platform call with its arguments.
struct BridgeCall {
    std::string method;
    std::vector<int> args;
};

// Records the calls by the platform method's name; a hook may run inside any of them.
class ProbeBridge : public PlatformDoor {
public:
    std::vector<BridgeCall> calls;
    std::function<void(const std::string&)> onCall;
    int count(const std::string& m) const {
        int n = 0;
        for (const auto& c : calls) n += c.method == m;
        return n;
    }
    void addBuy(int p) override { rec("addBuy", {p}); }
    void openDialogShare(int a, int b, int c, int d) override { rec("openDialogShare", {a, b, c, d}); }
    void openDialogInvite() override { rec("openDialogInvite"); }
    void addInterstitialAd() override { rec("addInterstitialAd"); }
    void showVideoAd() override { rec("showVideoAd"); }
    void showInterstitialAd() override { rec("showInterstitialAd"); }
    void starGame() override { rec("starGame"); }
    void postMessageToFB() override { rec("postMessageToFB"); }
    void postMessageToTT() override { rec("postMessageToFB"); }
    void exitGame() override { rec("addExit"); }
    void addAds() override { rec("addAds"); }
    void addAds2() override { rec("addAds2"); }
    void removeAds() override { rec("removeAds"); }

private:
    void rec(const char* m, std::vector<int> a = {}) {
        calls.push_back({m, std::move(a)});
        if (onCall) onCall(m);
    }
};

// What a test's character holds before the city is built.
struct Character {
    int lv = 1, exp = 0, money = 0, gold = 0, cups = 0, power = 0, vuotaiid = 1;
    std::string name = "Lan";
    uint32_t timevideo = 0, timeshare = 0, timeinvite = 0;
    bool giftcode = false, shareFirst = true, inviteFirst = true;
    // Owned heroes in owned order: catalog id and formation place (0: not placed).
    std::vector<std::pair<int, int>> heroes;
};

// The string of a label child (by tag) of a node, or "<none>".
inline std::string labelText(eng::Node* parent, int tag) {
    auto* l = parent ? dynamic_cast<eng::Label*>(parent->getChildByTag(tag)) : nullptr;
    return l ? l->getString() : "<none>";
}

using testsupport::assetsBuilt;
using testsupport::builtAssets;

class World {
public:
    // A world whose game sends over that HTTP client (none: nothing is sent)
    // to that gateway address (empty: the setting's) and keeps its files on
    // that file system (none: the harness's, on disk). It launches the game
    // and runs the loading scene; without built assets nothing is launched
    // (the test skips itself with NEED_ASSETS).
    explicit World(eng::HttpClient* http = nullptr, std::string gateway = "", eng::FileSystem* files = nullptr)
        : harness_(options()), files_(files ? files : &harness_.files()) {
        audio_.setTimeSource([this] { return harness_.director().elapsedTime(); });
        if (!assetsBuilt()) return;
        app_ = std::make_unique<AppDelegate>(
            GameServices{*files_, harness_.random(), harness_.clock(), audio_, http, std::move(gateway)}, &bridge_);
        EXPECT_TRUE(app_->launch(harness_.director()));
        harness_.advance(5.0);
    }
    ~World() { app_.reset(); }

    GameControl& root() { return *app_->gameControl(); }
    PlayerClass& model() { return root().model(); }
    eng::Harness& harness() { return harness_; }
    ProbeBridge& bridge() { return bridge_; }
    eng::RecordingAudioEngine& audio() { return audio_; }
    // The text of the root layer's toast now shown, or "".
    std::string toast() {
        eng::Node* panel = root().getChildByTag(GameControl::kToastTag);
        auto* label = panel ? dynamic_cast<eng::Label*>(panel->getChildByTag(GameControl::kToastTag)) : nullptr;
        return label ? label->getString() : "";
    }
    // The wall clock in whole seconds.
    uint32_t now() { return static_cast<uint32_t>(harness_.clock().now()); }

    // Opens slot 1 as the given character and switches to the city; the city or null.
    city* open(const Character& c) {
        PlayerClass& m = model();
        std::shared_ptr<CharObject> slot = m.slots.at(0);
        slot->iscreate = true;
        slot->name = c.name;
        slot->lv = c.lv;
        slot->exp = c.exp;
        slot->money = c.money;
        slot->gold = c.gold;
        slot->thecup = c.cups;
        slot->lc = c.power;
        slot->vuotaiid = c.vuotaiid;
        slot->timevideo = c.timevideo;
        slot->timeshare = c.timeshare;
        slot->timeinvite = c.timeinvite;
        slot->isgiftcode = c.giftcode;
        slot->issharefirst = c.shareFirst;
        slot->isinvitefirst = c.inviteFirst;
        m.beginCharacter(slot);
        root().saveStore().readKinds(ReadAt::PlayedStart, m);
        root().saveStore().readKinds(ReadAt::CharacterStart, m);
        m.heroes.clear();
        int idrd = 100;
        for (auto [id, place] : c.heroes) {
            auto h = std::make_shared<HeroObject>();
            h->id = id;
            h->idrd = ++idrd;
            h->lv = id + 10;
            h->status = place;
            m.heroes.push_back(h);
        }
        m.slotOpen = true;
        // Straight from the title to the city, the way starting a slot ends.
        root().addModel(ModelNumber::kCity, 0);
        root().removeModel(ModelNumber::kTitle, true, true);
        return scene();
    }
    // The city now shown, or null.
    city* scene() { return dynamic_cast<city*>(root().getChildByTag(ModelNumber::kCity)); }
    // A fresh read of the save files as a new start would see them (slot 1 opened).
    std::unique_ptr<PlayerClass> reread() {
        auto p = std::make_unique<PlayerClass>();
        SaveStore store(*files_);
        store.read(SlotsFile::kFile, *p);
        p->beginCharacter(p->slots.at(0));
        store.readKinds(ReadAt::PlayedStart, *p);
        store.read(WarBagFile::kFile, *p);
        return p;
    }
    // Whether a save file of the writable directory exists.
    bool saved(const std::string& name) { return files_->exists(files_->writablePathFor(name)); }
    // The file system the game keeps its files on.
    eng::FileSystem& files() { return *files_; }
    // Clicks played so far.
    int clicks() const { return audio_.count(eng::AudioOp::PlayEffect, city::kClick); }

private:
    static eng::HarnessOptions options() {
        eng::HarnessOptions o;
        o.assetRoot = builtAssets();
        return o;
    }
    eng::Harness harness_;
    eng::FileSystem* files_;
    eng::RecordingAudioEngine audio_;
    ProbeBridge bridge_;
    std::unique_ptr<AppDelegate> app_;
};

// A stand-in popup for a feature whose popup is built elsewhere: a plain
// node that remembers what its maker was given.
struct FakePopups {
    std::vector<std::pair<int, PopupArgs>> made;
    // Adds a popup row to the city's router for the tag (z as given).
    void add(city& c, int tag, int z = 500) {
        PopupRow row;
        row.z = z;
        row.make = [this, tag](PopupHost&, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
            made.emplace_back(tag, a);
            return eng::Node::create();
        };
        c.routes().replacePopup(tag, row);
    }
};

// A test on the world with a new character's city open (level 1, no
// heroes): the set-up most city and popup tests share.
class CityTest : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_ASSETS();
        c = w.open(Character{});
        ASSERT_NE(c, nullptr);
    }

    World w;
    city* c = nullptr;
};

}  // namespace citytest
