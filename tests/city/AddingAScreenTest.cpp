// The recipe for a new screen of the city (STYLE.md, "Adding a screen"),
// followed for a small mail box: its class, its tag, its registration (the
// popup row through the one maker, its close report, its panel button) and
// its test, with nothing else edited. The city opens it from its panel
// button, the registry walk finds it, and its close report removes it and
// turns the city on again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "city/PanelView.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/PanelCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/PopupOf.h"
#include "shell/codes/PopupTag.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"
#include "support/PopupWalk.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

namespace {

using citytest::Character;
using citytest::World;

// 2. Its tag and panel code: free numbers (a real screen takes them in
// shell/codes/PopupTag.h and shell/codes/PanelCode.h).
constexpr int kMailBoxTag = 2990;
constexpr int kMailBoxPanelCode = 30;

// 1. The popup: a PopupFrame popup with create(), setDelegate and setPlayer;
// one letter row per owned hero; it reports its close as (kMailBoxTag, 0)
// and never removes itself.
class MailBox : public eng::Sprite {
public:
    static constexpr int kListTag = 13, kMenuTag = 222;
    static constexpr int kTitleText = 27;

    static eng::RefPtr<MailBox> create() { return eng::makeRef<MailBox>(); }
    bool init() { return eng::Sprite::init(); }
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    void setPlayer(PlayerClass* player) {
        frame_.build(this, PanelKind::Small);
        frame_.addTitle(textOf(delegate_, kTitleText));
        menu_ = frame_.addMenu({frame_.makeCloseButton([this](eng::MenuItem*) {
                                   frame_.close(CloseReport::toScene(delegate_, kMailBoxTag),
                                                [this] { menu_->setEnabled(false); });
                               })},
                               kMenuTag, 50);
        list_ = frame_.addList(delegate_, kListTag, {.width = 380, .height = 150, .cellWidth = 380, .cellHeight = 30});
        if (player) {
            for (const auto& hero : player->heroes) {
                eng::RefPtr<AppObject> row = AppObject::create();
                row->id = hero->idrd;
                row->addChild(eng::Label::create("letter " + std::to_string(hero->idrd), "fnt_font_white_33.fnt"));
                list_->rows.push_back(row);
            }
        }
        list_->setPro(false);
        frame_.open();
    }
    ListApp* list() const { return list_; }
    eng::Menu* menu() const { return menu_; }

private:
    PopupFrame frame_;
    ActionDelegate* delegate_ = nullptr;
    eng::Menu* menu_ = nullptr;
    ListApp* list_ = nullptr;
};

// 3. Its registration, as its folder's <Folder>Feature.cpp would add it.
void registerMailBox(RouteTable& r) {
    r.addPopup(kMailBoxTag, PopupOf<MailBox>{.samples = PopupRow::noArguments});
    r.addClose(kMailBoxTag);
    r.addPanel(kMailBoxPanelCode,
               {.normal = "btoption9.png", .x = 400, .y = 90, .textId = MailBox::kTitleText, .labelX = 44.5f,
                .labelY = -12, .plateY = -15},
               [](PopupHost& h) { return h.openPopup(kMailBoxTag); });
}

// 6. Its test: opened from the city's panel, walked by the registry, closed.
TEST(AddingAScreen, AMailBoxRegisteredByItsFeatureOpensFromThePanelIsWalkedAndClosesBackToTheCity) {
    NEED_ASSETS();
    World w;
    RouteTable& routes = w.root().routes();
    ASSERT_EQ(routes.popup(kMailBoxTag), nullptr) << "the example's tag must be free";
    ASSERT_EQ(routes.panel(kMailBoxPanelCode), nullptr) << "the example's panel code must be free";
    registerMailBox(routes);
    Character ch;
    ch.heroes = {{1, 5}, {2, 0}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);

    // The registry walk finds the new row with its one plain opening.
    const popupwalk::Walk walk = popupwalk::walk(c->routes(), w.model());
    EXPECT_EQ(std::count_if(walk.visits.begin(), walk.visits.end(),
                            [](const popupwalk::Visit& v) { return v.tag == kMailBoxTag; }),
              1);
    EXPECT_EQ(walk.missing, std::vector<int>{});

    // The town panel shows its button; a tap opens it with the city off.
    c->menuMenuCallback();
    auto* panel = dynamic_cast<PanelView*>(c->getChildByTag(PanelView::kReportCode));
    ASSERT_NE(panel, nullptr);
    eng::MenuItem* button = panel->button(kMailBoxPanelCode);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(w.harness().tap(button)) << w.harness().lastError();
    w.harness().advance(0.5);
    auto* box = dynamic_cast<MailBox*>(c->getChildByTag(kMailBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->zOrder(), 500);
    EXPECT_FALSE(c->isEnable());
    EXPECT_EQ(box->list()->rows.size(), 2u) << "one letter per owned hero";

    // Its close button reports after the closing; the city removes it and turns on.
    ASSERT_TRUE(w.harness().tap(box->menu()->children().front().get())) << w.harness().lastError();
    w.harness().advance(0.5);
    EXPECT_EQ(c->getChildByTag(kMailBoxTag), nullptr);
    EXPECT_TRUE(c->isEnable());
    EXPECT_EQ(w.scene(), c);
}

}  // namespace
