#pragma once
// The battle's command bar: the turn countdown and prompt, the normal
// attack, the automatic switch and six skill buttons of the acting unit.
// It gives an own unit's turn to the player while the automatic setting is
// off, and otherwise fires the automatic choice at once: every ready support
// skill before the first ready attack skill, then that skill, else the
// normal attack. Choices go to the battle scene as BattleAction::kAttack
// (the slot), BattleAction::kSupport (the skill id) and
// SaveRequest::kSettings (the setting switched). Created by the
// battle scene, owned by it and deleted with it; its nodes live in the scene.

#include <functional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "widgets/ControlObject.h"

class ActionDelegate;
class PlayerClass;
struct HeroObject;
struct MonterObject;
struct SkillObject;

class ControlSkillPlay {
public:
    static constexpr int kSkillMenuTag = 111, kSkillMenuZ = 100;
    static constexpr int kMainMenuTag = 112, kMainMenuZ = 500;
    static constexpr int kGlowTag = 49, kTypeTag = 55, kLabelTag = 10;
    static constexpr int kSlots = 6;
    static constexpr int kTurnText = 188;

    // A bar reading the wall clock for skill readiness.
    explicit ControlSkillPlay(const eng::Clock& clock);

    // Stores the battle scene (not owned).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model (not owned).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Builds the labels, the two menus and the six skill buttons into the scene.
    void addSkillIni(eng::Node* scene);
    // A new unit acts: shows its skills, then gives the turn to the player or fires the automatic choice.
    void setHero(MonterObject* unit);
    // Redraws one skill button by readiness (ready time ≤ now).
    void viewHeroSkill(int slot, int skillId, int level, long readyTime, long now);
    // One tick of the player's turn with the countdown already lowered; 0 fires the normal attack.
    void updateSesond(int countdown);
    // Fires the normal attack: (10, 0).
    void menuSkillNormalCallback(eng::MenuItem* item);
    // Fires the button's skill: (10, slot) for an attack skill, (11, id) for a support skill.
    void menuSkillCallback(eng::MenuItem* item);
    // Toggles the automatic setting and reports (23, 0).
    void menuSkillAutoCallback(eng::MenuItem* item);
    // Plays the acting pulse on the unit's skeleton slot (when the scene has one for it).
    void setHeroAtk(MonterObject* unit);
    // Turns both menus under the scene on or off.
    void setEnable(eng::Node* scene, bool on);

    // The hero that a unit stands for: an owned hero by instance id, else the
    // first enemy-team hero on its place; null when none.
    HeroObject* heroOf(const MonterObject& unit) const;
    // Whether the player is choosing now.
    bool playersTurn() const { return playersTurn_; }
    // The skill button of slot 0..5.
    ControlObject* button(int slot) const { return buttons_[slot].get(); }
    // The normal-attack item.
    eng::MenuItem* normalItem() const { return normal_.get(); }
    // The automatic item.
    eng::MenuItem* autoItem() const { return auto_.get(); }
    // The countdown label and the turn label.
    eng::Label* countdownLabel() const { return countdown_.get(); }
    eng::Label* turnLabel() const { return turn_.get(); }

    // Finds the skeleton slot of a unit for the acting pulse; set by the scene.
    using SkeletonLookup = std::function<eng::Node*(const MonterObject&)>;
    void setSkeletonLookup(SkeletonLookup lookup) { skeletons_ = std::move(lookup); }

private:
    const SkillObject* skillOf(const ControlObject& b) const;
    void lockAll();
    void setTypeFrame(int slot, const std::string& frame);
    void pulse(eng::Node* node);
    void addGlow(eng::Node* node, float scale, float x, float y, int z);

    const eng::Clock& clock_;
    bool playersTurn_ = false;
    MonterObject* unit_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    eng::RefPtr<eng::Label> countdown_;
    eng::RefPtr<eng::Label> turn_;
    std::vector<eng::RefPtr<ControlObject>> buttons_;
    std::vector<eng::Sprite*> overlays_;
    std::vector<eng::Label*> labels_;
    std::vector<eng::Sprite*> types_;
    eng::RefPtr<eng::MenuItem> normal_;
    eng::RefPtr<eng::MenuItem> auto_;
    SkeletonLookup skeletons_;
};
