#pragma once
// The item screens' small world: a harness on the widget fixtures (fixed
// 10×20 glyphs, so a text's width is its length × 10), a model with a small
// item catalog and an open character (slot 1) whose war-bag file lives in
// the harness's writable directory, the shell's own item factory on the
// harness's random stream, and a host node that answers like the city: it
// opens the item popup for view codes, carries out the item actions 1, 3
// and 5 with an ItemProcess and 11 and 12 on the war bag, writes the war
// bag and the item file on 32 and 22, removes a popup that reports its tag
// with 0, and records every report. One per test.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "items/BagView.h"
#include "items/ItemProcess.h"
#include "items/LorenView.h"
#include "items/ListItemByType.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/rules/OwnedFactory.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "widgets/ItemView.h"
#include "widgets/WidgetLabel.h"
#include "shell/save/ItemFile.h"
#include "shell/save/WarBagFile.h"

namespace itemstest {

// One report the host received.
struct Report {
    std::string what;  // "action", "item", "message", "ok", "cancel"
    int a = 0, b = 0;
    const void* ptr = nullptr;
    std::string text;
};

class ItemsHost : public eng::Node, public ActionDelegate, public NaptheDelegate {
public:
    static constexpr int kItemTag = 10000;

    static eng::RefPtr<ItemsHost> create() { return eng::makeRef<ItemsHost>(); }
    bool init() { return true; }

    PlayerClass* player = nullptr;
    OwnedFactory* factory = nullptr;
    SaveStore* saves = nullptr;
    eng::Random* random = nullptr;
    std::vector<Report> reports;
    // The chooser's answers are taken by the test; the host only removes the chooser.
    int chooserTag = ChildTag::kItemChooser;

    // Records a report.
    void note(const std::string& what, int a = 0, int b = 0, const void* ptr = nullptr, const std::string& text = {}) {
        reports.push_back(Report{what, a, b, ptr, text});
    }
    // Reports of one kind, in order.
    std::vector<Report> of(const std::string& what) const {
        std::vector<Report> out;
        for (const auto& r : reports)
            if (r.what == what) out.push_back(r);
        return out;
    }
    // Action codes reported, in order.
    std::vector<int> actionCodes() const {
        std::vector<int> out;
        for (const auto& r : of("action")) out.push_back(r.a);
        return out;
    }
    ItemView* itemView() const { return dynamic_cast<ItemView*>(getChildByTag(kItemTag)); }
    BagView* bag() const { return dynamic_cast<BagView*>(getChildByTag(BagView::kTag)); }
    LorenView* forge() const { return dynamic_cast<LorenView*>(getChildByTag(LorenView::kTag)); }

    // ---- ActionDelegate ----
    void actionDelegate(int code, int value) override {
        note("action", code, value);
        if (code == 32 && saves) saves->save(WarBagFile::kFile, *player);
        if (code == 22 && saves) saves->save(ItemFile::kFile, *player);
        // A popup that closed reports its own tag with 0; a value is a choice.
        if ((code == BagView::kTag || code == ListItemByType::kTag || code == LorenView::kTag) && value == 0)
            removeChildByTag(code);
    }
    const char* getText(int id) override {
        texts_.push_back("T" + std::to_string(id));
        return texts_.back().c_str();
    }
    void openMessage(const char* text) override { note("message", 0, 0, nullptr, text); }
    int getExp(int n) override { return 30 * n * (n + 1) + 200; }
    eng::Node* getAnimationDelegate(int, int, float, float) override { return nullptr; }
    void viewDialog(int, int, const char*, bool) override {}
    HeroObject* newHero(HeroObjectOpen*) override { return nullptr; }
    ItemObject* newItem(ItemObjectOpen* entry, int level, int count, int index, int total) override {
        ItemObject* made = entry && factory ? factory->newItem(*entry, level, count) : nullptr;
        // One toast per item given, numbered index of total.
        if (made) note("toast", index, total, made);
        return made;
    }
    bool checkCountItem(int type, int needed, int capacity) override {
        return !factory || factory->checkCountItem(type, needed, capacity);
    }
    bool checkCountHero(int, int) override { return false; }
    void viewSkill(int, SkillObject*, int, int, int, bool) override {}
    void viewItem(int code, ItemObject* item, bool flag) override {
        eng::RefPtr<ItemsHost> keep(this);
        removeChildByTag(kItemTag);
        note("item", code, flag ? 1 : 0, item);
        bool viewCode = code == 9998 || code == 9999 || (code >= 10000 && code <= 10005) || code == 10011;
        if (viewCode) {
            eng::RefPtr<ItemView> v = ItemView::create();
            v->setDelegate(this);
            v->setPlayer(player);
            v->setItem(item, flag, code);
            if (!v->hasAnswered()) addChild(v, 2000, kItemTag);
            return;
        }
        if (code == 11 || code == 12) {
            if (BagView* b = bag()) b->updateItemIn(item, code);
            return;
        }
        if (code == 9 || code == 10) {
            if (LorenView* f = forge()) f->updateItemStatus(item, code);
            return;
        }
        if (code == 1 || code == 3 || code == 5) {
            ItemProcess process(*random);
            process.setDelegate(this);
            process.setPlayer(player);
            if (code == 1) process.receiveItemSell(item, 1);
            if (code == 3) process.receiveItemGhep(item);
            if (code == 5) process.receiveItemIdentity(item);
            if (LorenView* f = forge()) f->receiveItemSell(item, 1);
            if (BagView* b = bag()) b->updateBag();
        }
    }

    // ---- NaptheDelegate (the chooser's asker) ----
    void OkNap(int code, int value) override {
        note("ok", code, value);
        removeChildByTag(chooserTag);
    }
    void OpenMess(const char* text) override { note("message", 0, 0, nullptr, text); }
    void CancelNap() override {
        note("cancel");
        removeChildByTag(chooserTag);
    }

private:
    // Texts handed out stay valid for the host's life.
    std::deque<std::string> texts_;
};

// Catalog entries the tests use: id, ItemType, level range, selling price, merge flag.
struct Entry {
    int id, type, lvmin, lvmax, pricesell = 10;
    bool isghep = false;
};

class World {
public:
    explicit World(int width = 800, int height = 480) : harness_(options(width, height)) {
        EXPECT_TRUE(harness_.director().frameCache().addSheet("widgets.plist"));
        store_ = std::make_unique<SaveStore>(harness_.files());
        factory_ = std::make_unique<OwnedFactory>(player_, harness_.random());
        auto slot = std::make_shared<CharObject>();
        slot->id = 1;
        slot->iscreate = true;
        player_.slots.push_back(slot);
        player_.beginCharacter(slot);
        player_.slotOpen = true;
        host_ = ItemsHost::create();
        host_->player = &player_;
        host_->factory = factory_.get();
        host_->saves = store_.get();
        host_->random = &harness_.random();
        host_->setScale(harness_.sx(), harness_.sy());
        harness_.scene()->addChild(host_);
    }
    ~World() {
        host_->removeFromParent();
        host_.reset();
    }

    eng::Harness& harness() { return harness_; }
    PlayerClass& model() { return player_; }
    ItemsHost& host() const { return *host_; }
    SaveStore& saves() { return *store_; }
    eng::Random& random() { return harness_.random(); }

    // Adds catalog entries.
    void catalog(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) {
            auto open = std::make_shared<ItemObjectOpen>();
            open->id = e.id;
            open->type = e.type;
            open->name = "Item" + std::to_string(e.id);
            open->des = "About " + std::to_string(e.id);
            open->lvmin = e.lvmin;
            open->lvmax = e.lvmax;
            open->pricesell = e.pricesell;
            open->isghep = e.isghep;
            player_.itemCatalog.insert(e.id, open);
        }
    }
    // Appends a stack to a list (the store unless given) and returns it.
    ItemObject* stack(int id, int count, int lv = 1, int idrd = 0, PlayerClass::List<ItemObject>* list = nullptr) {
        auto it = std::make_shared<ItemObject>();
        it->id = id;
        it->count = count;
        it->lv = lv;
        it->star = lv < 6 ? lv : 6;
        it->idrd = idrd ? idrd : nextIdrd_++;
        (list ? *list : player_.store).push_back(it);
        return it.get();
    }
    // Adds house 4 at that level.
    void house4(int lv, const std::string& des = "Carries items into battle") {
        auto h = std::make_shared<HouseObjectOpen>();
        h->id = 4;
        h->lv = lv;
        h->des = des;
        player_.houses.insert(4, h);
    }
    // Opens the forge on the host as the city does, with an item or none.
    LorenView* openForge(ItemObject* item, int tab) {
        eng::RefPtr<LorenView> forge = LorenView::create(harness_.random());
        forge->setDelegate(host_.get());
        forge->setPlayer(&player_);
        forge->setItem(item, tab);
        host_->addChild(forge, LorenView::kZ, LorenView::kTag);
        return forge.get();
    }
    // Opens the war bag on the host as the city does.
    BagView* openBag() {
        eng::RefPtr<BagView> bag = BagView::create(harness_.random());
        bag->setDelegate(host_.get());
        bag->setLoader([this](PlayerClass& p) { store_->read(WarBagFile::kFile, p); });
        bag->setPlayer(&player_);
        host_->addChild(bag, BagView::kZ, BagView::kTag);
        return bag.get();
    }
    // The text of the labels under a node, in tree order.
    static std::vector<std::string> labels(const eng::Node* n) {
        std::vector<std::string> out;
        collect(n, out);
        return out;
    }

    static eng::HarnessOptions options(int width, int height) {
        eng::HarnessOptions o;
        o.width = width;
        o.height = height;
        o.assetRoot = std::string(BELQ_SOURCE_DIR) + "/tests/fixtures/widgets";
        return o;
    }

private:
    static void collect(const eng::Node* n, std::vector<std::string>& out) {
        if (auto* l = dynamic_cast<const WidgetLabel*>(n)) out.push_back(l->string());
        for (const auto& c : n->children()) collect(c.get(), out);
    }

    eng::Harness harness_;
    PlayerClass player_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<OwnedFactory> factory_;
    eng::RefPtr<ItemsHost> host_;
    int nextIdrd_ = 501;
};

}  // namespace itemstest
