#pragma once
// A scene stand-in for popups and widgets built alone in a test: every
// report and request is dropped, texts are empty, the experience curve is
// flat, nothing is made and no room check fails. A test derives from it and
// overrides only what it watches (the reports, the texts, the curve).

#include "shell/root/ActionDelegate.h"

namespace testsupport {

class QuietDelegate : public ActionDelegate {
public:
    void actionDelegate(int, int) override {}
    const char* getText(int) override { return ""; }
    void openMessage(const char*) override {}
    int getExp(int) override { return 0; }
    eng::Node* getAnimationDelegate(int, int, float, float) override { return nullptr; }
    void viewDialog(int, int, const char*, bool) override {}
    HeroObject* newHero(HeroObjectOpen*) override { return nullptr; }
    ItemObject* newItem(ItemObjectOpen*, int, int, int, int) override { return nullptr; }
    bool checkCountItem(int, int, int) override { return false; }
    bool checkCountHero(int, int) override { return false; }
    void viewSkill(int, SkillObject*, int, int, int, bool) override {}
    void viewItem(int, ItemObject*, bool) override {}
};

}  // namespace testsupport
