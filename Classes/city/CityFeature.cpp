#include "city/CityFeature.h"

#include "base/Log.h"
#include "city/OpenName.h"
#include "city/PanelView.h"
#include "city/SettingView.h"
#include "city/city.h"
#include "city/createchar.h"
#include "city/menu.h"
#include "city/team.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/DialogType.h"
#include "shell/root/GameControl.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PanelCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/PopupOf.h"
#include "shell/codes/PopupTag.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SavedFiles.h"
#include "widgets/WidgetStyle.h"

namespace {

// "Your new name is"; "Gift code accepted! ..."
constexpr int kNewNameText = 8, kGiftAcceptedText = 108;

// A row that needs the city itself (its display, its buttons, its way out);
// the city is the only host of these routes, any other host is left as it is.
RouteTable::ActionRow cityRow(std::function<void(city&, int)> run) {
    return [run](PopupHost& h, int v) {
        if (auto* c = dynamic_cast<city*>(&h)) run(*c, v);
    };
}

// The city's own confirmation: both answers turn the city on; confirm runs the flow.
RouteTable::DialogRow ownDialog(void (city::*flow)()) {
    RouteTable::DialogRow row;
    row.confirm = [flow](PopupHost& h) {
        h.setEnable(true);
        if (auto* c = dynamic_cast<city*>(&h)) (c->*flow)();
    };
    row.cancel = [](PopupHost& h) { h.setEnable(true); };
    return row;
}

void registerScenes(GameControl& root) {
    root.addScene(ModelNumber::kTitle, [](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<menu> scene = menu::create(r.services());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        return scene;
    });
    root.addScene(ModelNumber::kCharacterSlots, [](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<createchar> scene = createchar::create(r.services(), r.saveStore());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        return scene;
    });
    root.addScene(ModelNumber::kCity, [](GameControl& r, int argument) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<city> scene = city::create(r.services(), r.routes());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        // Without an open character there is no city to show.
        if (!scene->isBuilt()) return nullptr;
        scene->setOpenView(argument);
        return scene;
    });
    root.addScene(ModelNumber::kFormation, [](GameControl& r, int argument) -> eng::RefPtr<GameLayer> {
        // The formation is the open character's; without one there is nothing to place.
        if (!r.model().character) return nullptr;
        eng::RefPtr<team> scene = team::create();
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setTagNext(argument);
        scene->setPlayer(&r.model());
        return scene;
    });
}

void registerRoutes(RouteTable& r) {
    // ---- the feature panel and the panel codes of the city's own openers ----
    r.addPopup(PopupTag::kPanel,
               PopupOf<PanelView>{.wire = [](PanelView& p, PopupHost& h,
                                             const PopupArgs& a) { p.setButtons(h.routes().panelButtons(a.a)); },
                                  .samples = [](const PlayerClass&) {
                                      return std::vector<PopupArgs>{{PanelLayout::kTown}, {PanelLayout::kAdventure}};
                                  }});
    r.addLead(PopupTag::kPanel, [](PopupHost& h, int code) {
        const RouteTable::PanelRow* row = h.routes().panel(code);
        return row && (*row)(h);
    });
    r.addPanel(PanelCode::kMail, [](PopupHost&) {
        // The mail box is not part of the game: nothing opens, so the city stays on.
        ENG_LOGI("city: there is no mail box");
        return false;
    });
    r.addPanel(PanelCode::kFormation,
               {.normal = "btoption5.png", .x = 700, .y = 220, .textId = 191, .labelX = 44.5f, .labelY = -10, .plateY = -13},
               [](PopupHost& h) { return h.leaveFor(ModelNumber::kFormation); });
    r.addPanel(PanelCode::kArena,
               {.layout = PanelLayout::kAdventure, .normal = "btoption1_1.png", .x = 400, .y = 380, .textId = 242,
                .labelX = 65, .labelY = -5, .plateY = -8},
               [](PopupHost& h) { return h.leaveFor(ModelNumber::kArena); });

    // ---- the city's display and the save requests ----
    r.addAction(ActionCode::kDisplay, cityRow([](city& c, int part) { c.setModel(part); }));
    r.addAction(ActionCode::kHeroStands, cityRow([](city& c, int) { c.updateHero(); }));
    // Every kind of file that a popup may ask for by its save request.
    for (const SavedFile* file : SavedFiles::all()) {
        if (file->request == 0) continue;
        r.addAction(file->request, [file](PopupHost& h, int) {
            if (h.delegate()) h.delegate()->save(*file);
        });
    }
    r.addAction(SaveRequest::kStepBegin, [](PopupHost& h, int) {
        if (h.delegate()) h.delegate()->beginSaveStep();
    });
    r.addAction(SaveRequest::kStepEnd, [](PopupHost& h, int) {
        if (h.delegate()) h.delegate()->endSaveStep();
    });
    r.addAction(ActionCode::kQuestDone, [](PopupHost& h, int quest) {
        if (h.delegate()) h.delegate()->checkArchi(quest);
    });

    // ---- rename and settings ----
    r.addPopup(PopupTag::kRename, PopupOf<OpenName>{.z = 1000,
                                                    .confirm = [](OpenName& p) { p.sendChangeName(); },
                                                    .enable = [](OpenName& p, bool on) { p.setEnable(on); },
                                                    .samples = PopupRow::noArguments});
    r.addPopup(PopupTag::kSettings,
               PopupOf<SettingView>{.z = 800,
                                    .wire = [](SettingView& p, PopupHost& h,
                                               const PopupArgs&) { p.setAudio(&h.services().audio); },
                                    .samples = PopupRow::noArguments});
    r.addAction(PopupTag::kRename, cityRow([](city& c, int v) {
        c.closeStep(PopupTag::kRename, 0);
        if (v < 1 || !c.player() || !c.player()->character) return;
        c.setModel(DisplayPart::kName);
        if (c.delegate()) c.delegate()->saveData();
        // The name comes from the save file: it is only ever an argument.
        std::string text = WidgetStyle::line("%s %s", c.getText(kNewNameText), c.player()->character->name.c_str());
        c.viewDialog(DialogType::kMessage, 0, text.c_str(), false);
    }));
    r.addAskedDialog(PopupTag::kRename);
    r.addLead(PopupTag::kSettings, [](PopupHost& h, int v) {
        if (v == 1) return h.openPopup(PopupTag::kRename);
        if (v == 2) {
            if (auto* c = dynamic_cast<city*>(&h)) c->cityCloseCallback();
            return true;
        }
        return false;
    });

    // ---- the gift code's reward takes the city's gift-code button away ----
    r.addAction(PopupTag::kGiftCode, cityRow([](city& c, int v) {
        c.closeStep(PopupTag::kGiftCode, 0);
        if (v == 0) return;
        c.dropGiftcodeButton();
        c.viewDialog(DialogType::kMessage, 0, c.getText(kGiftAcceptedText), false);
    }));

    // ---- rows without a sender, kept for the codes' sake ----
    r.addClose(PopupTag::kChoice);
    r.addAction(ActionCode::kChoiceMade, [](PopupHost& h, int v) {
        h.closeStep(PopupTag::kChoice, v, [v](PopupHost& host) {
            return v == 1 ? host.openPopup(PopupTag::kRecruit) : v == 2 ? host.openPopup(PopupTag::kShop) : false;
        });
    });
    r.addClose(PopupTag::kSpare1600);
    r.addClose(PopupTag::kSpare2004);

    // ---- the city's dialogs ----
    r.addDialog(DialogType::kMessage, {});
    r.addDialog(DialogType::kShare, ownDialog(&city::shareFlow));
    r.addDialog(DialogType::kInvite, ownDialog(&city::inviteFlow));
    r.addDialog(DialogType::kVideo, ownDialog(&city::videoFlow));
}

}  // namespace

void registerCity(GameControl& root) {
    registerScenes(root);
    registerRoutes(root.routes());
}
