#pragma once
// The hero screen's skills tab: the six skill slots of the shown hero, the
// two innate skills under one heading and the four learnable ones under
// another. A filled slot shows the skill's icon in the ring of its grade,
// its type badge and its name in its grade's colour, and either the
// support-skill note or its level (with the worn items' bonus levels) and
// an experience gauge; its level is green while below the hero's level,
// red at it. Every row's button reports (ActionCode::kHeroSkillRow, slot) to the city, which
// hands the slot to the hero screen: a filled slot opens the skill popup,
// an empty learnable slot the chooser of skill books. After the hero
// screen taught or trained a skill it patches one row (learnSkill,
// upLevel). Changes no model data, saves nothing. Held by the hero screen
// as its child 100 from one tab switch to the next.

#include "scene/Sprite.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
struct HeroObject;
struct SkillObject;

class HeroViewTab2 : public eng::Sprite {
public:
    static constexpr int kNameTag = 10, kLevelTag = 11, kGaugeTag = 12, kCaptionTag = 13;
    static constexpr int kRingTag = 14, kBadgeTag = 15;
    static constexpr int kInnateText = 129, kInnateNote = 149, kLearntText = 130, kLearntNote = 150;
    static constexpr int kViewText = 24, kLearnText = 148, kSupportText = 180;
    static constexpr int kSupportSkill = 2;

    static eng::RefPtr<HeroViewTab2> create();
    bool init();
    const char* typeName() const override { return "HeroViewTab2"; }

    // Stores the city's delegate: texts, the curve and the rows' reports.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the hero screen (the tab itself never asks it).
    void setNaptheDelegate(NaptheDelegate* napthe) { napthe_ = napthe; }
    // Stores the model and builds the list.
    void setPlayer(PlayerClass* player);
    // Rebuilds the two headings and the six slot rows; a hero without a catalog entry changes nothing.
    void setHeroInfoView(HeroObject* hero);
    // Turns the empty row of a slot into the skill's row at that level and bonus.
    void learnSkill(int slot, const SkillObject* skill, int level, int bonus);
    // Shows a slot's new level (without its bonus part) and experience; at the
    // hero's level the row's button goes off for good.
    void upLevel(int slot);
    // Turns the list and its flagged row buttons on or off.
    void setEnable(bool on);

    ListApp* list() const { return list_; }
    // The row of a slot (1..6), or null.
    AppObject* row(int slot) const;

private:
    void openTip(int first, int second);
    void openHeroSkill(int slot, int skillId, int level, int bonus, int exp);
    void showSkill(AppObject& row, const SkillObject& skill, int level, int bonus, int exp);
    int heroLevel() const;

    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* napthe_ = nullptr;
    PlayerClass* player_ = nullptr;
    HeroObject* hero_ = nullptr;
    ListApp* list_ = nullptr;
};
