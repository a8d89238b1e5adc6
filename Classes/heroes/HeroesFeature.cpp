#include "heroes/HeroesFeature.h"

#include <algorithm>

#include "base/Log.h"
#include "heroes/BikipView.h"
#include "heroes/HeroDraw.h"
#include "heroes/HeroView.h"
#include "heroes/ListHero.h"
#include "heroes/OpenHero.h"
#include "heroes/OpenHeroReceive.h"
#include "shell/ActionCode.h"
#include "shell/ActionDelegate.h"
#include "shell/DrawMode.h"
#include "shell/GameControl.h"
#include "shell/GameplayDelegate.h"
#include "shell/HeroGradePools.h"
#include "shell/ItemAction.h"
#include "shell/ItemObject.h"
#include "shell/ModelNumber.h"
#include "shell/PanelCode.h"
#include "shell/PlayerClass.h"
#include "shell/PopupTag.h"
#include "shell/SaveStep.h"
#include "shell/SkillAction.h"

namespace {

// "Nothing could be drawn; nothing was spent."; the hero list is full; a
// hero card of a grade without heroes.
constexpr int kNoDrawText = 421, kHeroesFullText = 198, kNoGradeText = 420;

HeroView* heroView(eng::Node* popup) { return dynamic_cast<HeroView*>(popup); }

// The hero screen (PopupTag::kHeroScreen): the city's item, skill and dialog answers come back to it.
PopupRow heroScreenRow() {
    PopupRow row;
    row.z = 500;
    row.make = [](PopupHost& h, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<HeroView> view = HeroView::create();
        if (!view) return nullptr;
        view->setDelegate(&h.popupDelegate());
        view->setPlayer(h.player());
        // Only an owned hero with a catalog entry can be shown.
        if (!view->setHeroInfoView(a.a)) return nullptr;
        return view;
    };
    row.call = [](eng::Node* popup, int slot) {
        if (HeroView* v = heroView(popup)) v->setSkillSelect(slot);
    };
    row.confirm = [](eng::Node* popup) {
        if (HeroView* v = heroView(popup)) v->xathaiOk();
    };
    row.enable = [](eng::Node* popup, bool on) {
        if (HeroView* v = heroView(popup)) v->setEnable(on);
    };
    row.itemCodes = {ItemAction::kWear, ItemAction::kSell, ItemAction::kMerge, ItemAction::kOpenBox};
    row.item = [](eng::Node* popup, int code, ItemObject* item) {
        HeroView* v = heroView(popup);
        if (!v) return;
        switch (code) {
            case ItemAction::kWear: v->receiveItemEquip(item); break;
            case ItemAction::kSell: v->receiveItemSell(item, 1); break;
            case ItemAction::kMerge: v->receiveItemGhep(item); break;
            case ItemAction::kOpenBox: v->receiveItemIdentity(item); break;
            default: break;
        }
    };
    row.skill = [](eng::Node* popup, int code) {
        HeroView* v = heroView(popup);
        if (v && code == SkillAction::kUpgrade) v->setSkillOpenUp();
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
    r.addPopup(PopupTag::kRecruit, {.z = 500, .make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                        eng::RefPtr<OpenHero> p = OpenHero::create();
                                        if (!p) return nullptr;
                                        p->setDelegate(&h.popupDelegate());
                                        p->setServices(&h.services());
                                        p->setPlayer(h.player());
                                        return p;
                                    },
                                    .samples = PopupRow::noArguments});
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
    r.addPopup(PopupTag::kDrawResult, {.z = 500, .make = [](PopupHost& h, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
                                           eng::RefPtr<OpenHeroReceive> p = OpenHeroReceive::create();
                                           if (!p) return nullptr;
                                           p->setDelegate(&h.popupDelegate());
                                           p->setServices(&h.services());
                                           p->setPlayer(h.player());
                                           const int made = a.b > 0 ? p->openHeroByABC(a.a, a.b) : p->receiveOpenHero(a.a);
                                           return made > 0 ? p : nullptr;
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
    PopupRow heroList;
    heroList.make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<ListHero> list = ListHero::create();
        if (!list) return nullptr;
        list->setDelegate(&h.popupDelegate());
        list->setPlayer(h.player());
        return list;
    };
    heroList.samples = PopupRow::noArguments;
    r.addPopup(PopupTag::kHeroList, heroList);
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
    r.addPopup(PopupTag::kManuals, {.z = 500, .make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                        eng::RefPtr<BikipView> p = BikipView::create();
                                        if (!p) return nullptr;
                                        p->setDelegate(&h.popupDelegate());
                                        p->setServices(&h.services());
                                        p->setPlayer(h.player());
                                        return p;
                                    },
                                    .samples = PopupRow::noArguments});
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
