#pragma once
// The hero screen tests' helpers on the city's world (the program's own
// built assets, texts and catalogs): owned heroes made by the root layer's
// own rule, store stacks, a probe that stands in for the city under a tab
// (texts and the curve from the root layer, every report recorded), and a
// host that puts a tab on the running city as the hero screen would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/Label.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"
#include "support/CityWorld.h"
#include "widgets/AppObject.h"

namespace herotest {

// A report of a tab or a popup: (code, value).
struct Report {
    int code = 0, value = 0;
    bool operator==(const Report& o) const { return code == o.code && value == o.value; }
};
inline std::ostream& operator<<(std::ostream& os, const Report& r) { return os << "(" << r.code << ", " << r.value << ")"; }

// Stands in for the city and the hero screen under a tab.
class Probe : public ActionDelegate, public NaptheDelegate {
public:
    explicit Probe(GameControl& root) : root_(root) {}
    std::vector<Report> actions, naps;
    void actionDelegate(int code, int value) override { actions.push_back({code, value}); }
    const char* getText(int id) override { return root_.getText(id); }
    void openMessage(const char* text) override { root_.openMessage(text); }
    int getExp(int level) override { return root_.getExp(level); }
    eng::Node* getAnimationDelegate(int, int, float, float) override { return nullptr; }
    void viewDialog(int, int, const char*, bool) override {}
    HeroObject* newHero(HeroObjectOpen* e) override { return root_.newHero(e); }
    ItemObject* newItem(ItemObjectOpen* e, int l, int c, int i, int t) override { return root_.newItem(e, l, c, i, t); }
    bool checkCountItem(int type, int n, int cap) override { return root_.checkCountItem(type, n, cap); }
    bool checkCountHero(int n, int cap) override { return root_.checkCountHero(n, cap); }
    void viewSkill(int, SkillObject*, int, int, int, bool) override {}
    void viewItem(int, ItemObject*, bool) override {}
    void OkNap(int code, int value) override { naps.push_back({code, value}); }
    void OpenMess(const char*) override {}
    void CancelNap() override {}

private:
    GameControl& root_;
};

// An owned hero of a catalog id made by the root layer's rule (base stats,
// two innate skills at level 1), at a level and formation place.
inline HeroObject* ownHero(citytest::World& w, int catalogId, int lv = 1, int place = 0) {
    HeroObjectOpen* entry = w.model().heroCatalog.find(catalogId);
    EXPECT_NE(entry, nullptr) << "catalog hero " << catalogId;
    if (!entry) return nullptr;
    HeroObject* h = w.root().newHero(entry);
    EXPECT_NE(h, nullptr);
    if (!h) return nullptr;
    h->lv = lv;
    h->status = place;
    return h;
}

// A store stack of a catalog item at a level with a count (no toast).
inline ItemObject* stack(citytest::World& w, int catalogId, int lv, int count) {
    auto item = std::make_shared<ItemObject>();
    item->id = catalogId;
    item->idrd = 500000 + static_cast<int>(w.model().store.size()) * 1000 + catalogId;
    item->lv = lv;
    item->star = lv;
    item->count = count;
    item->upc1 = 50 * lv;
    w.model().store.push_back(item);
    return item.get();
}

// Puts a tab on the running city as the hero screen's child 100 would be: size 430 × 360 at (565, 240).
template <class Tab>
Tab* hostTab(citytest::World& w, city* c, Probe& probe, HeroObject* hero) {
    eng::RefPtr<Tab> tab = Tab::create();
    tab->setDelegate(&probe);
    tab->setNaptheDelegate(&probe);
    tab->setPlayer(&w.model());
    tab->setHeroInfoView(hero);
    tab->setContentSize({430, 360});
    tab->setAnchorPoint({0.5f, 0.5f});
    tab->setPosition(565, 240);
    c->addChild(tab, 3000, 9100);
    w.harness().advance(0.6);
    return tab.get();
}

// The first catalog skill of a type (0 passive, 1 attack, 2 support), or null.
inline const SkillObject* skillOfType(citytest::World& w, int type) {
    for (const auto& s : w.model().skillCatalog)
        if (s->type == type) return s.get();
    return nullptr;
}

// The texts of a row's labels, in child order.
inline std::vector<std::string> texts(const eng::Node* row) {
    std::vector<std::string> out;
    for (const auto& child : row->children())
        if (auto* l = dynamic_cast<const eng::Label*>(child.get())) out.push_back(l->getString());
    return out;
}

// The colour of a row's label with that text (black when there is none).
inline eng::Color3B colourOf(const eng::Node* row, const std::string& text) {
    for (const auto& child : row->children())
        if (auto* l = dynamic_cast<const eng::Label*>(child.get()); l && l->getString() == text) return l->color();
    return {0, 0, 0};
}

}  // namespace herotest
