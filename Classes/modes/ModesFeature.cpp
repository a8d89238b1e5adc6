/*
 * Fills the root layer's route table with the popups, follow-up routes and panel buttons of six
 * game modes, and gives it the factory for the arena scene. registerModes adds the factory first,
 * then passes one RouteTable to a function per mode. The parts of a mode are tied together by tag:
 * its panel entry opens a popup, and a lead under that popup's tag, where there is one, opens the
 * next popup or starts a battle. The lambdas capture nothing and work on the host or popup handed
 * to them, so no state is kept here.
 */
#include "modes/ModesFeature.h"

#include "base/Log.h"
#include "modes/ArchiView.h"
#include "modes/AttackView.h"
#include "modes/BossView.h"
#include "modes/CupView.h"
#include "modes/HouseView.h"
#include "modes/OpenHouseGo.h"
#include "modes/RankView.h"
#include "modes/WorldView.h"
#include "modes/WorldViewGo.h"
#include "modes/board.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/BattleMode.h"
#include "shell/root/GameControl.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PanelCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/PopupOf.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStep.h"

namespace {

// Chains two popups into a battle: the world list leads with a world id, which becomes the stage
// list's argument, and the stage list leads with the stage that startBattle takes.
void campaign(RouteTable& r) {
    r.addPopup(PopupTag::kWorldList, PopupOf<WorldView>{.samples = PopupRow::noArguments});
    r.addLead(PopupTag::kWorldList,
              [](PopupHost& h, int world) { return h.openPopup(PopupTag::kStageList, PopupArgs{world}, false, false); });
    r.addPopup(PopupTag::kStageList,
               PopupOf<WorldViewGo>{.fill = [](WorldViewGo& p, PopupHost&, const PopupArgs& a) { return p.openWorld(a.a); },
                                    .samples = [](const PlayerClass& m) {
                                          // One argument set per world of the model, because a
                                          // stage list cannot be filled without a world id; a
                                          // model without worlds gives an empty list.
                                          std::vector<PopupArgs> worlds;
                                        for (const auto& world : m.worlds) worlds.push_back({world->id});
                                        return worlds;
                                    }});
    r.addLead(PopupTag::kStageList, [](PopupHost& h, int stage) { return h.startBattle(BattleMode::kCampaign, stage); });
    r.addPanel(PanelCode::kCampaign,
               {.layout = PanelLayout::kAdventure, .normal = "mvisland1.png", .x = 200, .y = 220, .textId = 29,
                .labelX = 34, .labelY = -15, .plateY = -18},
               [](PopupHost& h) { return h.openPopup(PopupTag::kWorldList); });
}

void duel(RouteTable& r) {
    // The confirm and enable hooks belong with the addAskedDialog call on the same tag: a popup
    // that asks a question needs a way to receive the answer and to have its buttons switched.
    r.addPopup(PopupTag::kDuel, PopupOf<AttackView>{.confirm = [](AttackView& p) { p.sendRefreshOk(); },
                                                    .enable = [](AttackView& p, bool on) { p.setEnable(on); },
                                                    .samples = PopupRow::noArguments});
    r.addLead(PopupTag::kDuel, [](PopupHost& h, int) { return h.startBattle(BattleMode::kDuel, 0); });
    r.addAskedDialog(PopupTag::kDuel);
    r.addPopup(PopupTag::kMedals, PopupOf<CupView>{.z = 800, .samples = PopupRow::noArguments});
    // The medals popup leads back to the duel popup, not into a battle, so its int argument is
    // ignored.
    r.addLead(PopupTag::kMedals, [](PopupHost& h, int) { return h.openPopup(PopupTag::kDuel); });
    // The panel entries with an unlockLevel also name a disabled picture; those of the campaign
    // and the quests have neither. A new entry with a level needs both.
    r.addPanel(PanelCode::kDuel,
               {.layout = PanelLayout::kAdventure, .normal = "mvisland2.png", .disabled = "mvisland2_dis.png", .x = 400,
                .y = 220, .textId = 228, .labelX = 34, .labelY = -15, .plateY = -18, .unlockLevel = 5},
               [](PopupHost& h) { return h.openPopup(PopupTag::kDuel); });
}

void boss(RouteTable& r) {
    r.addPopup(PopupTag::kBoss, PopupOf<BossView>{.samples = PopupRow::noArguments});
    // The number that the popup leads with goes to startBattle unchanged as the boss to fight,
    // whereas the duel passes a fixed 0.
    r.addLead(PopupTag::kBoss, [](PopupHost& h, int boss) { return h.startBattle(BattleMode::kBoss, boss); });
    r.addPanel(PanelCode::kBoss,
               {.layout = PanelLayout::kAdventure, .normal = "mvisland3.png", .disabled = "mvisland3_dis.png", .x = 600,
                .y = 220, .textId = 220, .labelX = 34, .labelY = -15, .plateY = -18, .unlockLevel = 10},
               [](PopupHost& h) { return h.openPopup(PopupTag::kBoss); });
}

void ranking(RouteTable& r) {
    r.addPopup(PopupTag::kRanking, PopupOf<RankView>{.samples = PopupRow::noArguments});
    // The ranking leads nowhere, so it registers a close route in place of a lead.
    r.addClose(PopupTag::kRanking);
    r.addPanel(PanelCode::kRanking,
               {.normal = "btoption11.png", .disabled = "btoption11_dis.png", .x = 400, .y = 220, .textId = 28,
                .labelX = 44.5f, .labelY = -12, .plateY = -15, .unlockLevel = 8},
               [](PopupHost& h) { return h.openPopup(PopupTag::kRanking); });
}

void houses(RouteTable& r) {
    r.addPopup(PopupTag::kHouseList, PopupOf<HouseView>{.z = 1000, .samples = PopupRow::noArguments});
    PopupOf<OpenHouseGo> upgrade;
    // Looks the house up before the popup is filled. The fill hook below uses h.player() without a
    // null test and relies on this check having passed.
    upgrade.accepts = [](PopupHost& h, const PopupArgs& a) {
        if (h.player() && h.player()->houses.find(a.a)) return true;
        ENG_LOGW("houses: the character has no house %d; no upgrade popup", a.a);
        return false;
    };
    upgrade.fill = [](OpenHouseGo& p, PopupHost& h, const PopupArgs& a) {
        // openHouse returns false when it is given no house or is called twice on one popup, and
        // that result is passed on to the host.
        return p.openHouse(h.player()->houses.find(a.a));
    };
    upgrade.confirm = [](OpenHouseGo& p) { p.updateFinishOk(); };
    upgrade.enable = [](OpenHouseGo& p, bool on) { p.setEnable(on); };
    upgrade.samples = [](const PlayerClass& m) {
        std::vector<PopupArgs> houses;
        // A sample carries a house id, the same value that accepts and fill look up in the model's
        // houses.
        for (const auto& house : m.houses) houses.push_back({house->id});
        return houses;
    };
    r.addPopup(PopupTag::kHouseUpgrade, upgrade);
    r.addLead(PopupTag::kHouseList, [](PopupHost& h, int house) {
        // The chosen house is stored in the model before the popup opens, and this happens even if
        // the upgrade popup then refuses the house.
        if (h.player()) h.player()->battleTarget = house;
        return h.openPopup(PopupTag::kHouseUpgrade, PopupArgs{house});
    });
    // OpenHouseGo reports two things under this one tag: its closing, and the house id when a
    // level is completed. House 3 finishing arrives as v = 3 and is ignored here, so the test on
    // kClosed must stay.
    r.addAction(PopupTag::kHouseUpgrade, [](PopupHost& h, int v) {
        // A finished upgrade keeps the popup open.
        if (v == PopupTag::kClosed) h.closeStep(PopupTag::kHouseUpgrade, v);
    });
    r.addAskedDialog(PopupTag::kHouseUpgrade);
    r.addPanel(PanelCode::kHouses,
               {.normal = "btoption10.png", .disabled = "btoption10_dis.png", .x = 250, .y = 220, .textId = 229,
                .labelX = 44.5f, .labelY = -12, .plateY = -15, .unlockLevel = 12},
               [](PopupHost& h) { return h.openPopup(PopupTag::kHouseList); });
}

void quests(RouteTable& r) {
    // The call hook is how the claim action further down reaches the open popup: the quest number
    // given to callPopup ends up in setUpdateArchi.
    r.addPopup(PopupTag::kQuests, PopupOf<ArchiView>{.call = [](ArchiView& p, int quest) { p.setUpdateArchi(quest); },
                                                     .samples = PopupRow::noArguments});
    r.addClose(PopupTag::kQuests);
    // The quest file is written after every claim, granted or refused.
    r.addAction(ActionCode::kQuestClaim, [](PopupHost& h, int quest) {
        // The rewards and the claimed quest reach the disk together.
        SaveStep step(h.delegate());
        // The claim runs first, so the save sees its result. When callPopup returns false, or
        // there is no delegate, saveArchiOpen is not called.
        if (h.callPopup(PopupTag::kQuests, quest) && h.delegate()) h.delegate()->saveArchiOpen();
    });
    r.addPanel(PanelCode::kQuests,
               {.normal = "btoption9.png", .x = 100, .y = 220, .textId = 27, .labelX = 44.5f, .labelY = -12, .plateY = -15},
               [](PopupHost& h) { return h.openPopup(PopupTag::kQuests); });
}

}  // namespace

void registerModes(GameControl& root) {
    // The delegate and the model must be set before isBuilt is asked, since the answer depends on
    // them. A null result means that no arena could be made.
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
