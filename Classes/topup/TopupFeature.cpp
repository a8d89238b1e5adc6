/*
 * Fills the root layer's route table with the four top-up popups and the codes that reach them.
 * The lambdas capture nothing and get the popup or its host as an argument when a route is used,
 * so registration itself opens no popup. The gift code popup gets its codes from the settings when
 * it is wired, through the host's services.
 */
#include "topup/TopupFeature.h"

#include "shell/codes/ActionCode.h"
#include "shell/root/GameControl.h"
#include "shell/codes/PanelCode.h"
#include "shell/root/PopupOf.h"
#include "shell/codes/PopupTag.h"
#include "topup/OpenCave.h"
#include "topup/OpenGiftcode.h"
#include "topup/OpenGold.h"
#include "topup/OpenGoldPurchace.h"
#include "topup/TopupSettings.h"

void registerTopup(GameControl& root) {
    RouteTable& r = root.routes();
    r.addPopup(PopupTag::kStore,
               PopupOf<OpenGoldPurchace>{.z = 800,
                                         .call = [](OpenGoldPurchace& p, int package) { p.setOpenGoldPurchace(package); },
                                         .recharge = [](OpenGoldPurchace& p, int value) { p.updateRechage(value); },
                                         .samples = PopupRow::noArguments});
    // The store's card button leads to the card top-up.
    r.addLead(PopupTag::kStore, [](PopupHost& h, int v) {
        // Value 1 comes from the card button. For any other value, such as the 0 reported on
        // closing, the comparison fails first and openPopup is not called.
        return v == OpenGoldPurchace::kCardValue && h.openPopup(PopupTag::kCardTopUp, {}, false, false);
    });
    // Brings a buy press back to the popup that sent it: callPopup leads to the store's call entry
    // above, which starts the purchase.
    r.addAction(ActionCode::kStoreRow, [](PopupHost& h, int package) { h.callPopup(PopupTag::kStore, package); });
    r.addPanel(PanelCode::kStore, [](PopupHost& h) { return h.openPopup(PopupTag::kStore); });

    r.addPopup(PopupTag::kCardTopUp, PopupOf<OpenGold>{.z = 800,
                                                       .call = [](OpenGold& p, int index) { p.setOpenGold(index); },
                                                       .samples = PopupRow::noArguments});
    r.addClose(PopupTag::kCardTopUp);
    // The same round trip for the card top-up: the reported row value returns to the popup as the
    // index for setOpenGold.
    r.addAction(ActionCode::kCardTopUpRow, [](PopupHost& h, int v) { h.callPopup(PopupTag::kCardTopUp, v); });

    // The gift code's report is the city's: it takes the city's button away.
    r.addPopup(PopupTag::kGiftCode,
               PopupOf<OpenGiftcode>{.wire = [](OpenGiftcode& p, PopupHost& h,
                                                const PopupArgs&) { p.setCodes(TopupSettings::load(h.services().files).giftCodes); },
                                     .samples = PopupRow::noArguments});

    r.addPopup(PopupTag::kBuySilver, PopupOf<OpenCave>{.z = 800, .samples = PopupRow::noArguments});
    r.addClose(PopupTag::kBuySilver);
    r.addPanel(PanelCode::kBuySilver, [](PopupHost& h) { return h.openPopup(PopupTag::kBuySilver); });
}
