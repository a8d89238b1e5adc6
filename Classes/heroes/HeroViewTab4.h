#pragma once
// The hero screen's bonds tab: the seven bond partners of the shown hero's
// catalog entry, each row telling whether the player owns that hero and
// whether it stands on the formation, with the stat its bond raises
// ("Attack +5%", green while the bond is live). A partner not owned offers
// a shortcut to the recruit popup (2019), one owned but not placed a
// shortcut to the formation (2020); a placed one shows the placed mark; an
// empty partner place shows only a lock. Two red hint lines explain the
// bond. Changes no model data, saves nothing. Held by the hero screen as
// its child 100 from one tab switch to the next.

#include "scene/Sprite.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
struct HeroObject;

class HeroViewTab4 : public eng::Sprite {
public:
    static constexpr int kHintTag = 25, kMarkTag = 10;
    static constexpr int kHintText1 = 189, kHintText2 = 190, kRecruitText = 17, kTeamText = 191;

    static eng::RefPtr<HeroViewTab4> create();
    bool init();
    const char* typeName() const override { return "HeroViewTab4"; }

    // Stores the city's delegate: texts and the rows' reports.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the hero screen (never asked).
    void setNaptheDelegate(NaptheDelegate* napthe) { napthe_ = napthe; }
    // Stores the model and builds the list and the hint lines.
    void setPlayer(PlayerClass* player);
    // Rebuilds the seven partner rows; a hero without a catalog entry changes nothing.
    void setHeroInfoView(HeroObject* hero);
    // Turns the list and its row buttons on or off.
    void setEnable(bool on);

    ListApp* list() const { return list_; }

private:
    void openHeroSkill(int k, int partnerId);

    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* napthe_ = nullptr;
    PlayerClass* player_ = nullptr;
    HeroObject* hero_ = nullptr;
    ListApp* list_ = nullptr;
};
