#include "items/ItemsFeature.h"

#include "items/BagView.h"
#include "items/ItemProcess.h"
#include "items/LorenView.h"
#include "items/ShopView.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/GameControl.h"
#include "shell/root/GameServices.h"
#include "shell/codes/ItemAction.h"
#include "shell/codes/PanelCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/PopupOf.h"
#include "shell/codes/PopupTag.h"

namespace {

// The war bag (PopupTag::kWarBag): moves on ItemAction::kIntoWarBag and kOutOfWarBag, reloads its
// picker after a sale, merge or box, and writes what moved when it goes.
PopupOf<BagView> warBagRow() {
    PopupOf<BagView> row;
    row.z = BagView::kZ;
    row.wire = [](BagView& bag, PopupHost& h, const PopupArgs&) {
        GameplayDelegate* root = h.delegate();
        bag.setLoader([root](PlayerClass&) {
            if (root) root->loadItemIn();
        });
    };
    row.enable = [](BagView& bag, bool on) { bag.setEnable(on); };
    row.itemCodes = {ItemAction::kIntoWarBag, ItemAction::kOutOfWarBag, ItemAction::kSell, ItemAction::kMerge,
                     ItemAction::kOpenBox};
    row.item = [](BagView& bag, int code, ItemObject* item) {
        if (code == ItemAction::kIntoWarBag || code == ItemAction::kOutOfWarBag)
            bag.updateItemIn(item, code);
        else
            bag.updateBag();
    };
    // Removed by the city (the forge or a hero card opened from its picker)
    // the war bag still writes both files, as its own close does.
    row.removing = [](BagView& bag) { bag.commitMoves(); };
    row.samples = PopupRow::noArguments;
    return row;
}

// The forge (PopupTag::kForge): opened on a tab with an item or none; items go in and
// out on ItemAction::kIntoForgeSlot and kOutOfForgeSlot; its picker reloads after a sale, merge or box.
PopupOf<LorenView> forgeRow() {
    PopupOf<LorenView> row;
    row.z = LorenView::kZ;
    row.fill = [](LorenView& forge, PopupHost&, const PopupArgs& a) {
        forge.setItem(a.item, a.a >= LorenView::kUpgrade && a.a <= LorenView::kSocketGems ? a.a : LorenView::kUpgrade);
        return true;
    };
    row.enable = [](LorenView& forge, bool on) { forge.setEnable(on); };
    row.itemCodes = {ItemAction::kIntoForgeSlot, ItemAction::kOutOfForgeSlot, ItemAction::kSell, ItemAction::kMerge,
                     ItemAction::kOpenBox};
    row.item = [](LorenView& forge, int code, ItemObject* item) {
        switch (code) {
            case ItemAction::kIntoForgeSlot:
            case ItemAction::kOutOfForgeSlot: forge.updateItemStatus(item, code); break;
            case ItemAction::kSell: forge.receiveItemSell(item, 1); break;
            case ItemAction::kMerge: forge.receiveItemGhep(item); break;
            case ItemAction::kOpenBox: forge.receiveItemIdentity(item); break;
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
    r.addPopup(PopupTag::kShop, PopupOf<ShopView>{.call = [](ShopView& p, int id) { p.checkBuyItem(id); },
                                                  .confirm = [](ShopView& p) { p.sendRefreshItem(); },
                                                  .enable = [](ShopView& p, bool on) { p.setEnable(on); },
                                                  .samples = PopupRow::noArguments});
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
