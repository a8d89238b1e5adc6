/*
 * Describes the four top-up popups to the city's router as rows of a layer order, a make function
 * and, where needed, call and recharge functions. Each make function creates the popup, hands it
 * the city and whatever services or codes it uses, and calls setPlayer last, since that call
 * builds from what was set before.
 */
#include "topup/TopupRoutes.h"

#include "city/CityRouter.h"
#include "city/city.h"
#include "shell/GameControl.h"
#include "topup/OpenCave.h"
#include "topup/OpenGiftcode.h"
#include "topup/OpenGold.h"
#include "topup/OpenGoldPurchace.h"
#include "topup/TopupSettings.h"

namespace {

const GameServices* servicesOf(city& c) {
    // The cast gives null when the city's delegate is absent or is not a GameControl, so callers
    // must expect null services.
    auto* root = dynamic_cast<GameControl*>(c.delegate());
    return root ? &root->services() : nullptr;
}

}  // namespace

void addTopupPopups(CityRouter& r) {
    CityPopup store;
    store.z = 800;
    store.make = [](city& c, const PopupArgs&) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<OpenGoldPurchace> p = OpenGoldPurchace::create();
        if (!p) return nullptr;
        p->setDelegate(&c);
        p->setPlayer(c.player());
        return p;
    };
    // The cast is unchecked, so this function may only be given the node that this row's make
    // function created.
    store.call = [](eng::Node* p, int package) { static_cast<OpenGoldPurchace*>(p)->setOpenGoldPurchace(package); };
    store.recharge = [](eng::Node* p, int value) { static_cast<OpenGoldPurchace*>(p)->updateRechage(value); };
    r.addPopup(CityRouter::kStore, store);

    CityPopup card;
    card.z = 800;
    card.make = [](city& c, const PopupArgs&) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<OpenGold> p = OpenGold::create();
        if (!p) return nullptr;
        p->setDelegate(&c);
        p->setServices(servicesOf(c));
        p->setPlayer(c.player());
        return p;
    };
    card.call = [](eng::Node* p, int index) { static_cast<OpenGold*>(p)->setOpenGold(index); };
    r.addPopup(CityRouter::kCardTopUp, card);

    CityPopup gift;
    // Lower than the 800 of the other three rows.
    gift.z = 500;
    gift.make = [](city& c, const PopupArgs&) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<OpenGiftcode> p = OpenGiftcode::create();
        if (!p) return nullptr;
        p->setDelegate(&c);
        // Without services there is no file system to read from, so setCodes is skipped and the
        // popup still opens.
        if (const GameServices* s = servicesOf(c)) p->setCodes(TopupSettings::load(s->files).giftCodes);
        p->setPlayer(c.player());
        return p;
    };
    r.addPopup(CityRouter::kGiftCode, gift);

    CityPopup silver;
    silver.z = 800;
    silver.make = [](city& c, const PopupArgs&) -> eng::RefPtr<eng::Node> {
        eng::RefPtr<OpenCave> p = OpenCave::create();
        if (!p) return nullptr;
        p->setDelegate(&c);
        p->setServices(servicesOf(c));
        p->setPlayer(c.player());
        return p;
    };
    r.addPopup(CityRouter::kBuySilver, silver);
}
