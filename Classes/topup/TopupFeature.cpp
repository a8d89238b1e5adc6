#include "topup/TopupFeature.h"

#include "shell/ActionCode.h"
#include "shell/GameControl.h"
#include "shell/PanelCode.h"
#include "shell/PopupTag.h"
#include "topup/OpenCave.h"
#include "topup/OpenGiftcode.h"
#include "topup/OpenGold.h"
#include "topup/OpenGoldPurchace.h"
#include "topup/TopupSettings.h"

void registerTopup(GameControl& root) {
    RouteTable& r = root.routes();
    r.addPopup(PopupTag::kStore, {.z = 800,
                                  .make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                      eng::RefPtr<OpenGoldPurchace> p = OpenGoldPurchace::create();
                                      if (!p) return nullptr;
                                      p->setDelegate(&h.popupDelegate());
                                      p->setPlayer(h.player());
                                      return p;
                                  },
                                  .call = [](eng::Node* p, int package) {
                                      static_cast<OpenGoldPurchace*>(p)->setOpenGoldPurchace(package);
                                  },
                                  .recharge = [](eng::Node* p, int value) { static_cast<OpenGoldPurchace*>(p)->updateRechage(value); },
                                  .samples = PopupRow::noArguments});
    // The store's card button leads to the card top-up.
    r.addLead(PopupTag::kStore, [](PopupHost& h, int v) {
        return v == OpenGoldPurchace::kCardValue && h.openPopup(PopupTag::kCardTopUp, {}, false, false);
    });
    r.addAction(ActionCode::kStoreRow, [](PopupHost& h, int package) { h.callPopup(PopupTag::kStore, package); });
    r.addPanel(PanelCode::kStore, [](PopupHost& h) { return h.openPopup(PopupTag::kStore); });

    r.addPopup(PopupTag::kCardTopUp, {.z = 800,
                                      .make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                          eng::RefPtr<OpenGold> p = OpenGold::create();
                                          if (!p) return nullptr;
                                          p->setDelegate(&h.popupDelegate());
                                          p->setServices(&h.services());
                                          p->setPlayer(h.player());
                                          return p;
                                      },
                                      .call = [](eng::Node* p, int index) { static_cast<OpenGold*>(p)->setOpenGold(index); },
                                      .samples = PopupRow::noArguments});
    r.addClose(PopupTag::kCardTopUp);
    r.addAction(ActionCode::kCardTopUpRow, [](PopupHost& h, int v) { h.callPopup(PopupTag::kCardTopUp, v); });

    // The gift code's report is the city's: it takes the city's button away.
    r.addPopup(PopupTag::kGiftCode, {.z = 500, .make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                         eng::RefPtr<OpenGiftcode> p = OpenGiftcode::create();
                                         if (!p) return nullptr;
                                         p->setDelegate(&h.popupDelegate());
                                         p->setCodes(TopupSettings::load(h.services().files).giftCodes);
                                         p->setPlayer(h.player());
                                         return p;
                                     },
                                     .samples = PopupRow::noArguments});

    r.addPopup(PopupTag::kBuySilver, {.z = 800, .make = [](PopupHost& h, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                          eng::RefPtr<OpenCave> p = OpenCave::create();
                                          if (!p) return nullptr;
                                          p->setDelegate(&h.popupDelegate());
                                          p->setServices(&h.services());
                                          p->setPlayer(h.player());
                                          return p;
                                      },
                                      .samples = PopupRow::noArguments});
    r.addClose(PopupTag::kBuySilver);
    r.addPanel(PanelCode::kBuySilver, [](PopupHost& h) { return h.openPopup(PopupTag::kBuySilver); });
}
