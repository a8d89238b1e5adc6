#include "heroes/HeroesFeature.h"

#include <algorithm>

#include "base/Log.h"
#include "heroes/BikipView.h"
#include "heroes/HeroDraw.h"
#include "heroes/HeroView.h"
#include "heroes/ListHero.h"
#include "heroes/OpenHero.h"
#include "heroes/OpenHeroReceive.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/DrawMode.h"
#include "shell/root/GameControl.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/rules/HeroGradePools.h"
#include "shell/codes/ItemAction.h"
#include "shell/model/ItemObject.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PanelCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/PopupOf.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStep.h"
#include "shell/codes/SkillAction.h"

namespace {

// "Nothing could be drawn; nothing was spent."; the hero list is full; a
// hero card of a grade without heroes.
constexpr int kNoDrawText = 421, kHeroesFullText = 198, kNoGradeText = 420;

// The hero screen (PopupTag::kHeroScreen): the city's item, skill and dialog answers come back to it.
PopupOf<HeroView> heroScreenRow() {
    PopupOf<HeroView> row;
    // Only an owned hero with a catalog entry can be shown.
    row.fill = [](HeroView& v, PopupHost&, const PopupArgs& a) { return v.setHeroInfoView(a.a); };
    row.call = [](HeroView& v, int slot) { v.setSkillSelect(slot); };
    row.confirm = [](HeroView& v) { v.xathaiOk(); };
    row.enable = [](HeroView& v, bool on) { v.setEnable(on); };
    row.itemCodes = {ItemAction::kWear, ItemAction::kSell, ItemAction::kMerge, ItemAction::kOpenBox};
    row.item = [](HeroView& v, int code, ItemObject* item) {
        switch (code) {
            case ItemAction::kWear: v.receiveItemEquip(item); break;
            case ItemAction::kSell: v.receiveItemSell(item, 1); break;
            case ItemAction::kMerge: v.receiveItemGhep(item); break;
            case ItemAction::kOpenBox: v.receiveItemIdentity(item); break;
            default: break;
        }
    };
    row.skill = [](HeroView& v, int code) {
        if (code == SkillAction::kUpgrade) v.setSkillOpenUp();
    };
    row.samples = [](const PlayerClass& m) {
        std::vector<PopupArgs> heroes;
        if (!m.heroes.empty()) heroes.push_back({m.heroes.front()->idrd});
        return heroes;
    };
    return row;
}

// The item popup's hero card: the draw result makes one hero of the card's
// grade in place of the hero screen, the forge and the war bag, and the
// card is used up. A card of a grade without heroes, or a draw that made
// nobody, stays in the store.
void useHeroCard(PopupHost& h, ItemObject* item) {
    PlayerClass* player = h.player();
    if (!item || !player) return;
    ActionDelegate& scene = h.popupDelegate();
    if (scene.checkCountHero(1, HeroDraw::kHeroRoom)) {
        scene.openMessage(scene.getText(kHeroesFullText));
        return;
    }
    if (!h.routes().popup(PopupTag::kDrawResult)) {
        ENG_LOGI("city: the draw result popup is not part of this build; the card stays");
        return;
    }
    const int grade = item->lv;
    if (!HeroGradePools::hasGrade(*player, grade)) {
        // A card of a grade the catalog lacks gives nothing, so it is not used up.
        ENG_LOGW("city: hero card %d names grade %d, which has no hero; the card stays", item->idrd, grade);
        scene.openMessage(scene.getText(kNoGradeText));
        return;
    }
    h.removePopup(PopupTag::kHeroScreen);
    h.removePopup(PopupTag::kForge);
    h.removePopup(PopupTag::kWarBag);
    PopupArgs args;
    args.a = grade;
    args.b = 1;
    // The maker makes the hero (openHeroByABC); nothing made, nothing used.
    if (!h.openPopup(PopupTag::kDrawResult, args, false, true)) {
        scene.openMessage(scene.getText(kNoDrawText));
        return;
    }
    // The card goes before anything is written, so no file holds both the card and its hero.
    item->count -= 1;
    if (item->count <= 0 && item->reserved <= 0) {
        auto& store = player->store;
        store.erase(std::remove_if(store.begin(), store.end(), [item](const auto& p) { return p.get() == item; }),
                    store.end());
    }
    if (GameplayDelegate* root = h.delegate()) {
        SaveStep step(root);
        root->saveHeroOpen();
        root->saveItemOpen();
    }
}

void recruit(RouteTable& r) {
    r.addPopup(PopupTag::kRecruit, PopupOf<OpenHero>{.samples = PopupRow::noArguments});
    // A draw was charged: the draw result makes, saves and shows its heroes.
    r.addLead(PopupTag::kRecruit, [](PopupHost& h, int drawMode) {
        if (h.openPopup(PopupTag::kDrawResult, PopupArgs{drawMode}, false, false)) return true;
        // No hero came of it, so nothing may stay paid.
        ENG_LOGW("recruit: draw %d made no hero; its charge is given back", drawMode);
        if (h.player() && h.player()->character) HeroDraw::refund(*h.player()->character, drawMode);
        h.popupDelegate().actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
        h.popupDelegate().openMessage(h.popupDelegate().getText(kNoDrawText));
        return false;
    });
    // The draw result: a recruit draw (a = DrawMode) or a hero card (a = grade, b = heroes).
    r.addPopup(PopupTag::kDrawResult,
               PopupOf<OpenHeroReceive>{.fill = [](OpenHeroReceive& p, PopupHost&,
                                                   const PopupArgs& a) {
                                            return (a.b > 0 ? p.openHeroByABC(a.a, a.b) : p.receiveOpenHero(a.a)) > 0;
                                        },
                                        // Ten heroes of a paid draw; one hero of a grade-6 card.
                                        .samples = [](const PlayerClass&) {
                                            return std::vector<PopupArgs>{{DrawMode::kMoneyTen}, {6, 1}};
                                        }});
    r.addLead(PopupTag::kDrawResult, [](PopupHost& h, int) { return h.openPopup(PopupTag::kRecruit); });
    r.addItemAction(ItemAction::kUseHeroCard, useHeroCard);
    r.addPanel(PanelCode::kRecruit,
               {.normal = "btoption6.png", .x = 100, .y = 350, .textId = 17, .labelX = 44.5f, .labelY = -12, .plateY = -15},
               [](PopupHost& h) { return h.openPopup(PopupTag::kRecruit); });
}

void heroList(RouteTable& r) {
    r.addPopup(PopupTag::kHeroList, PopupOf<ListHero>{.samples = PopupRow::noArguments});
    r.addPopup(PopupTag::kHeroScreen, heroScreenRow());
    r.addLead(PopupTag::kHeroList,
              [](PopupHost& h, int idrd) { return h.openPopup(PopupTag::kHeroScreen, PopupArgs{idrd}, false, true); });
    r.addLead(PopupTag::kHeroScreen, [](PopupHost& h, int v) {
        return v == PopupTag::kHeroScreenToList && h.openPopup(PopupTag::kHeroList);
    });
    r.addAskedDialog(PopupTag::kHeroScreen);
    r.addAction(ActionCode::kHeroSkillRow, [](PopupHost& h, int slot) { h.callPopup(PopupTag::kHeroScreen, slot); });
    r.addAction(ActionCode::kBondToRecruit, [](PopupHost& h, int) {
        h.removePopup(PopupTag::kHeroScreen);
        if (!h.openPopup(PopupTag::kRecruit)) h.setEnable(true);
    });
    r.addAction(ActionCode::kBondToFormation, [](PopupHost& h, int) {
        h.removePopup(PopupTag::kHeroScreen);
        // Without the formation scene the city would stay off with nothing open.
        if (!h.leaveFor(ModelNumber::kFormation)) h.setEnable(true);
    });
    r.addPanel(PanelCode::kHeroList,
               {.normal = "btoption3.png", .x = 700, .y = 350, .textId = 23, .labelX = 44.5f, .labelY = -10, .plateY = -13},
               [](PopupHost& h) { return h.openPopup(PopupTag::kHeroList); });
}

void manuals(RouteTable& r) {
    r.addPopup(PopupTag::kManuals, PopupOf<BikipView>{.samples = PopupRow::noArguments});
    r.addClose(PopupTag::kManuals);
    r.addPanel(PanelCode::kManuals,
               {.normal = "btoption2.png", .disabled = "btoption2_dis.png", .x = 550, .y = 350, .textId = 200,
                .labelX = 44.5f, .labelY = -10, .plateY = -13, .unlockLevel = 15},
               [](PopupHost& h) { return h.openPopup(PopupTag::kManuals); });
}

}  // namespace

void registerHeroes(GameControl& root) {
    RouteTable& r = root.routes();
    recruit(r);
    heroList(r);
    manuals(r);
}
