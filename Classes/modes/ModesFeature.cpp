#include "modes/ModesFeature.h"

#include "base/Log.h"
#include "modes/HouseView.h"
#include "modes/OpenHouseGo.h"
#include "modes/WorldView.h"
#include "modes/WorldViewGo.h"
#include "modes/board.h"
#include "shell/ActionCode.h"
#include "shell/BattleMode.h"
#include "shell/GameControl.h"
#include "shell/GameplayDelegate.h"
#include "shell/ModelNumber.h"
#include "shell/PanelCode.h"
#include "shell/PlayerClass.h"
#include "shell/PopupTag.h"

namespace {

void campaign(RouteTable& r) {
    r.addPopup(PopupTag::kWorldList, {500, [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                          eng::RefPtr<WorldView> p = WorldView::create();
                                          if (!p) return nullptr;
                                          p->setDelegate(&h.popupDelegate());
                                          p->setPlayer(h.player());
                                          return p;
                                      }});
    r.addLead(PopupTag::kWorldList,
              [](PopupHost& h, int world) { return h.openPopup(PopupTag::kStageList, PopupArgs{world}, false, false); });
    r.addPopup(PopupTag::kStageList, {500, [](PopupHost& h, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
                                          eng::RefPtr<WorldViewGo> p = WorldViewGo::create();
                                          if (!p) return nullptr;
                                          p->setDelegate(&h.popupDelegate());
                                          p->setPlayer(h.player());
                                          if (!p->openWorld(a.a)) return nullptr;
                                          return p;
                                      }});
    r.addLead(PopupTag::kStageList, [](PopupHost& h, int stage) { return h.startBattle(BattleMode::kCampaign, stage); });
    r.addPanel(PanelCode::kCampaign, [](PopupHost& h) { return h.openPopup(PopupTag::kWorldList); });
}

void duel(RouteTable& r) {
    // The duel ladder (tag 2006, z 500) and the medal tiers (2007, z 800) join here.
    r.addLead(PopupTag::kDuel, [](PopupHost& h, int) { return h.startBattle(BattleMode::kDuel, 0); });
    r.addAskedDialog(PopupTag::kDuel);
    r.addLead(PopupTag::kMedals, [](PopupHost& h, int) { return h.openPopup(PopupTag::kDuel); });
    r.addPanel(PanelCode::kDuel, [](PopupHost& h) { return h.openPopup(PopupTag::kDuel); });
}

void boss(RouteTable& r) {
    // The boss event (tag 2021, z 500) joins here.
    r.addLead(PopupTag::kBoss, [](PopupHost& h, int boss) { return h.startBattle(BattleMode::kBoss, boss); });
    r.addPanel(PanelCode::kBoss, [](PopupHost& h) { return h.openPopup(PopupTag::kBoss); });
}

void ranking(RouteTable& r) {
    // The ranking (tag 700, z 500) joins here.
    r.addClose(PopupTag::kRanking);
    r.addPanel(PanelCode::kRanking, [](PopupHost& h) { return h.openPopup(PopupTag::kRanking); });
}

void houses(RouteTable& r) {
    r.addPopup(PopupTag::kHouseList, {1000, [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                          eng::RefPtr<HouseView> p = HouseView::create();
                                          if (!p) return nullptr;
                                          p->setDelegate(&h.popupDelegate());
                                          p->setPlayer(h.player());
                                          return p;
                                      }});
    PopupRow upgrade;
    upgrade.z = 500;
    upgrade.make = [](PopupHost& h, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
        HouseObjectOpen* house = h.player() ? h.player()->houses.find(a.a) : nullptr;
        if (!house) {
            ENG_LOGW("houses: the character has no house %d; no upgrade popup", a.a);
            return nullptr;
        }
        eng::RefPtr<OpenHouseGo> p = OpenHouseGo::create();
        if (!p) return nullptr;
        p->setDelegate(&h.popupDelegate());
        p->setServices(&h.services());
        p->setPlayer(h.player());
        if (!p->openHouse(house)) return nullptr;
        return p;
    };
    upgrade.confirm = [](eng::Node* p) { static_cast<OpenHouseGo*>(p)->updateFinishOk(); };
    upgrade.enable = [](eng::Node* p, bool on) { static_cast<OpenHouseGo*>(p)->setEnable(on); };
    r.addPopup(PopupTag::kHouseUpgrade, std::move(upgrade));
    r.addLead(PopupTag::kHouseList, [](PopupHost& h, int house) {
        if (h.player()) h.player()->battleTarget = house;
        return h.openPopup(PopupTag::kHouseUpgrade, PopupArgs{house});
    });
    r.addAction(PopupTag::kHouseUpgrade, [](PopupHost& h, int v) {
        // A finished upgrade keeps the popup open.
        if (v == PopupTag::kClosed) h.closeStep(PopupTag::kHouseUpgrade, v);
    });
    r.addAskedDialog(PopupTag::kHouseUpgrade);
    r.addPanel(PanelCode::kHouses, [](PopupHost& h) { return h.openPopup(PopupTag::kHouseList); });
}

void quests(RouteTable& r) {
    // The quests (tag 600, z 500) join here.
    r.addClose(PopupTag::kQuests);
    r.addAction(ActionCode::kQuestClaim, [](PopupHost& h, int quest) {
        if (h.callPopup(PopupTag::kQuests, quest) && h.delegate()) h.delegate()->saveArchiOpen();
    });
    r.addPanel(PanelCode::kQuests, [](PopupHost& h) { return h.openPopup(PopupTag::kQuests); });
}

}  // namespace

void registerModes(GameControl& root) {
    root.addScene(ModelNumber::kArena, [](GameControl& g, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<board> scene = board::create(g.services());
        if (!scene) return nullptr;
        scene->setDelegate(&g);
        scene->setPlayer(&g.model());
        // Without an open character there is no league to show.
        if (!scene->isBuilt()) return nullptr;
        return scene;
    });
    RouteTable& r = root.routes();
    campaign(r);
    duel(r);
    boss(r);
    ranking(r);
    houses(r);
    quests(r);
}
