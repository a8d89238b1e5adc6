#include "items/ItemsFeature.h"

#include "items/ShopView.h"
#include "shell/ActionCode.h"
#include "shell/GameControl.h"
#include "shell/PanelCode.h"
#include "shell/PopupTag.h"

void registerItems(GameControl& root) {
    RouteTable& r = root.routes();
    PopupRow shop;
    shop.z = 500;
    shop.make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<ShopView> p = ShopView::create();
        if (!p) return nullptr;
        p->setDelegate(&h.popupDelegate());
        p->setServices(&h.services());
        p->setPlayer(h.player());
        return p;
    };
    shop.call = [](eng::Node* p, int id) { static_cast<ShopView*>(p)->checkBuyItem(id); };
    shop.confirm = [](eng::Node* p) { static_cast<ShopView*>(p)->sendRefreshItem(); };
    shop.enable = [](eng::Node* p, bool on) { static_cast<ShopView*>(p)->setEnable(on); };
    r.addPopup(PopupTag::kShop, std::move(shop));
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
