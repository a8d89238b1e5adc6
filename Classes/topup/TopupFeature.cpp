#include "topup/TopupFeature.h"

#include "shell/ActionCode.h"
#include "shell/GameControl.h"
#include "shell/PanelCode.h"
#include "shell/PopupTag.h"

void registerTopup(GameControl& root) {
    RouteTable& r = root.routes();
    // The store purchase (tag 2100, z 800) joins here.
    r.addLead(PopupTag::kStore, [](PopupHost& h, int v) { return v == 1 && h.openPopup(PopupTag::kCardTopUp); });
    r.addAction(ActionCode::kStoreRow, [](PopupHost& h, int package) { h.callPopup(PopupTag::kStore, package); });
    r.addPanel(PanelCode::kStore, [](PopupHost& h) { return h.openPopup(PopupTag::kStore); });
    // The card top-up (tag 2000, z 800) joins here.
    r.addClose(PopupTag::kCardTopUp);
    r.addAction(ActionCode::kCardTopUpRow, [](PopupHost& h, int v) { h.callPopup(PopupTag::kCardTopUp, v); });
    // The buy-silver popup (tag 1700, z 800) joins here.
    r.addClose(PopupTag::kBuySilver);
    r.addPanel(PanelCode::kBuySilver, [](PopupHost& h) { return h.openPopup(PopupTag::kBuySilver); });
}
