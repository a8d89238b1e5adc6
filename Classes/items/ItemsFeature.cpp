#include "items/ItemsFeature.h"

#include "items/BagView.h"
#include "items/ItemProcess.h"
#include "items/LorenView.h"
#include "items/ShopView.h"
#include "shell/ActionCode.h"
#include "shell/GameControl.h"
#include "shell/GameServices.h"
#include "shell/ItemAction.h"
#include "shell/PanelCode.h"
#include "shell/PlayerClass.h"
#include "shell/PopupTag.h"

namespace {

// The war bag (PopupTag::kWarBag): moves on ItemAction::kIntoWarBag and kOutOfWarBag, reloads its
// picker after a sale, merge or box, and writes what moved when it goes.
PopupRow warBagRow() {
    PopupRow row;
    row.z = BagView::kZ;
    row.make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<BagView> bag = BagView::create(h.services().random);
        if (!bag) return nullptr;
        bag->setDelegate(&h.popupDelegate());
        GameplayDelegate* root = h.delegate();
        bag->setLoader([root](PlayerClass&) {
            if (root) root->loadItemIn();
        });
        bag->setPlayer(h.player());
        return bag;
    };
    row.enable = [](eng::Node* popup, bool on) {
        if (auto* bag = dynamic_cast<BagView*>(popup)) bag->setEnable(on);
    };
    row.itemCodes = {ItemAction::kIntoWarBag, ItemAction::kOutOfWarBag, ItemAction::kSell, ItemAction::kMerge,
                     ItemAction::kOpenBox};
    row.item = [](eng::Node* popup, int code, ItemObject* item) {
        auto* bag = dynamic_cast<BagView*>(popup);
        if (!bag) return;
        if (code == ItemAction::kIntoWarBag || code == ItemAction::kOutOfWarBag)
            bag->updateItemIn(item, code);
        else
            bag->updateBag();
    };
    // Removed by the city (the forge or a hero card opened from its picker)
    // the war bag still writes both files, as its own close does.
    row.removing = [](eng::Node* popup) {
        if (auto* bag = dynamic_cast<BagView*>(popup)) bag->commitMoves();
    };
    row.samples = PopupRow::noArguments;
    return row;
}

// The forge (PopupTag::kForge): opened on a tab with an item or none; items go in and
// out on ItemAction::kIntoForgeSlot and kOutOfForgeSlot; its picker reloads after a sale, merge or box.
PopupRow forgeRow() {
    PopupRow row;
    row.z = LorenView::kZ;
    row.make = [](PopupHost& h, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<LorenView> forge = LorenView::create(h.services().random);
        if (!forge) return nullptr;
        forge->setDelegate(&h.popupDelegate());
        forge->setPlayer(h.player());
        forge->setItem(a.item, a.a >= LorenView::kUpgrade && a.a <= LorenView::kSocketGems ? a.a : LorenView::kUpgrade);
        return forge;
    };
    row.enable = [](eng::Node* popup, bool on) {
        if (auto* forge = dynamic_cast<LorenView*>(popup)) forge->setEnable(on);
    };
    row.itemCodes = {ItemAction::kIntoForgeSlot, ItemAction::kOutOfForgeSlot, ItemAction::kSell, ItemAction::kMerge,
                     ItemAction::kOpenBox};
    row.item = [](eng::Node* popup, int code, ItemObject* item) {
        auto* forge = dynamic_cast<LorenView*>(popup);
        if (!forge) return;
        switch (code) {
            case ItemAction::kIntoForgeSlot:
            case ItemAction::kOutOfForgeSlot: forge->updateItemStatus(item, code); break;
            case ItemAction::kSell: forge->receiveItemSell(item, 1); break;
            case ItemAction::kMerge: forge->receiveItemGhep(item); break;
            case ItemAction::kOpenBox: forge->receiveItemIdentity(item); break;
            default: break;
        }
    };
    // Each tab empty, and the upgrade tab with the first stored item.
    row.samples = [](const PlayerClass& m) {
        std::vector<PopupArgs> tabs;
        for (int tab = LorenView::kUpgrade; tab <= LorenView::kSocketGems; ++tab) tabs.push_back({tab});
        if (!m.store.empty()) tabs.push_back({LorenView::kUpgrade, 0, m.store.front().get()});
        return tabs;
    };
    return row;
}

}  // namespace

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
    shop.samples = PopupRow::noArguments;
    r.addPopup(PopupTag::kShop, std::move(shop));
    r.addClose(PopupTag::kShop);
    r.addAction(ActionCode::kShopRow, [](PopupHost& h, int row) { h.callPopup(PopupTag::kShop, row); });
    r.addAskedDialog(PopupTag::kShop);
    r.addPanel(PanelCode::kShop,
               {.normal = "btoption7.png", .x = 250, .y = 350, .textId = 25, .labelX = 44.5f, .labelY = -12, .plateY = -15},
               [](PopupHost& h) { return h.openPopup(PopupTag::kShop); });
    // The forge: the panel opens it on tab 1, as a follow-up of the panel (no
    // click, the city is off already); the item popup on tab 1 or 2 with the item.
    r.addPopup(PopupTag::kForge, forgeRow());
    r.addClose(PopupTag::kForge);
    r.addPanel(PanelCode::kForge,
               {.normal = "btoption8.png", .disabled = "btoption8_dis.png", .x = 400, .y = 350, .textId = 199,
                .labelX = 44.5f, .labelY = -12, .plateY = -15, .unlockLevel = 10},
               [](PopupHost& h) { return h.openPopup(PopupTag::kForge, PopupArgs{1}, false, false); });

    r.addPopup(PopupTag::kWarBag, warBagRow());
    r.addClose(PopupTag::kWarBag);
    r.addPanel(PanelCode::kWarBag,
               {.normal = "btoption4.png", .disabled = "btoption4_dis.png", .x = 550, .y = 220, .textId = 192,
                .labelX = 44.5f, .labelY = -10, .plateY = -13, .unlockLevel = 5},
               [](PopupHost& h) { return h.openPopup(PopupTag::kWarBag); });

    // Selling, merging and opening a box, each by a processor made for the one
    // call; the open forge, hero screen and war bag refresh themselves after it.
    for (int code : {ItemAction::kSell, ItemAction::kMerge, ItemAction::kOpenBox}) {
        r.addItemAction(code, [code](PopupHost& h, ItemObject* item) {
            ItemProcess process(h.services().random);
            process.setDelegate(&h.popupDelegate());
            process.setPlayer(h.player());
            if (code == ItemAction::kSell) process.receiveItemSell(item, 1);
            if (code == ItemAction::kMerge) process.receiveItemGhep(item);
            if (code == ItemAction::kOpenBox) process.receiveItemIdentity(item);
        });
    }
    // The item popup's forge buttons: the forge replaces the hero screen and
    // the war bag, on its upgrade tab with the item or on its craft tab with the recipe.
    for (int code : {ItemAction::kForge, ItemAction::kForgeRecipe}) {
        r.addItemAction(code, [code](PopupHost& h, ItemObject* item) {
            if (!h.routes().popup(PopupTag::kForge)) return;
            h.removePopup(PopupTag::kHeroScreen);
            h.removePopup(PopupTag::kWarBag);
            PopupArgs args;
            args.a = code == ItemAction::kForge ? LorenView::kUpgrade : LorenView::kCraft;
            args.item = item;
            h.openPopup(PopupTag::kForge, args, false, false);
        });
    }
}
