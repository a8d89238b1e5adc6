#include "heroes/HeroesFeature.h"

#include "shell/ActionCode.h"
#include "shell/ActionDelegate.h"
#include "shell/GameControl.h"
#include "shell/ModelNumber.h"
#include "shell/PanelCode.h"
#include "shell/PopupTag.h"

namespace {

void recruit(RouteTable& r) {
    // The recruit popup (tag 500, z 500) and the draw result (501, z 500) join here.
    r.addLead(PopupTag::kRecruit, [](PopupHost& h, int drawMode) {
        h.popupDelegate().actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
        return h.openPopup(PopupTag::kDrawResult, PopupArgs{drawMode}, false, false);
    });
    r.addLead(PopupTag::kDrawResult, [](PopupHost& h, int) { return h.openPopup(PopupTag::kRecruit); });
    r.addPanel(PanelCode::kRecruit, [](PopupHost& h) { return h.openPopup(PopupTag::kRecruit); });
}

void heroList(RouteTable& r) {
    // The hero list (tag 200, z 500) and the hero screen (2008, z 500) join here.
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
        h.leaveFor(ModelNumber::kFormation);
    });
    r.addPanel(PanelCode::kHeroList, [](PopupHost& h) { return h.openPopup(PopupTag::kHeroList); });
}

void manuals(RouteTable& r) {
    // The manuals (tag 2011, z 500) join here.
    r.addClose(PopupTag::kManuals);
    r.addPanel(PanelCode::kManuals, [](PopupHost& h) { return h.openPopup(PopupTag::kManuals); });
}

}  // namespace

void registerHeroes(GameControl& root) {
    RouteTable& r = root.routes();
    recruit(r);
    heroList(r);
    manuals(r);
}
