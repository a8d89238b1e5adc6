#include "items/ItemsFeature.h"

#include "shell/ActionCode.h"
#include "shell/GameControl.h"
#include "shell/PanelCode.h"
#include "shell/PopupTag.h"

void registerItems(GameControl& root) {
    RouteTable& r = root.routes();
    // The shop (tag 300, z 500) joins here.
    r.addClose(PopupTag::kShop);
    r.addAction(ActionCode::kShopRow, [](PopupHost& h, int row) { h.callPopup(PopupTag::kShop, row); });
    r.addAskedDialog(PopupTag::kShop);
    r.addPanel(PanelCode::kShop, [](PopupHost& h) { return h.openPopup(PopupTag::kShop); });
    // The forge (tag 2009, z 500) joins here; the panel opens it on tab 1, as
    // a follow-up of the panel (no click, the city is off already).
    r.addClose(PopupTag::kForge);
    r.addPanel(PanelCode::kForge, [](PopupHost& h) { return h.openPopup(PopupTag::kForge, PopupArgs{1}, false, false); });
    // The war bag (tag 2010, z 500) joins here.
    r.addClose(PopupTag::kWarBag);
    r.addPanel(PanelCode::kWarBag, [](PopupHost& h) { return h.openPopup(PopupTag::kWarBag); });
}
