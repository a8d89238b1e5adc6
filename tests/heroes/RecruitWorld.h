#pragma once
// The recruiting and manuals tests' world: the city world (the program's
// own built assets, the manual clock, the seeded random stream) with a
// character opened at chosen currencies and owned heroes, and small readers
// of what the player sees: the toast, the message dialog's text, a popup
// by its tag, a label's text and colour.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "heroes/HeroesWorld.h"
#include "scene/Label.h"
#include "shell/root/GameControl.h"
#include "support/CityWorld.h"
#include "widgets/OpenDialog.h"

namespace recruittest {

using citytest::Character;
using citytest::World;

class RecruitWorld : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_ASSETS();
        w = std::make_unique<World>();
    }

    // Opens slot 1 with money, gold and `owned` heroes made by the game's own rule.
    city* open(int money, int gold, int owned = 1, int lv = 20) {
        Character ch;
        ch.money = money;
        ch.gold = gold;
        ch.lv = lv;
        c = w->open(ch);
        if (!c) return nullptr;
        for (int i = 0; i < owned; ++i) herotest::ownHero(*w, 1 + i % 5);
        return c;
    }
    CharObject& character() { return *w->model().character; }
    PlayerClass& model() { return w->model(); }
    eng::Harness& h() { return w->harness(); }
    // A text of the table in the character's language.
    std::string text(int id) { return w->root().getText(id); }
    // The toast now shown, or "".
    std::string toast() { return w->toast(); }
    // Whether the city shows its message dialog with that text.
    bool dialogShows(const std::string& t) { return shows(c->getChildByTag(city::kDialogTag), t); }
    static bool shows(const eng::Node* node, const std::string& t) {
        if (!node) return false;
        if (auto* l = dynamic_cast<const eng::Label*>(node); l && l->getString() == t) return true;
        for (const auto& child : node->children())
            if (shows(child.get(), t)) return true;
        return false;
    }
    template <class T>
    T* popup(int tag) {
        return dynamic_cast<T*>(c->getChildByTag(tag));
    }

    std::unique_ptr<World> w;
    city* c = nullptr;
};

}  // namespace recruittest
