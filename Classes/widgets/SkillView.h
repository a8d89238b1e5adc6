#pragma once
// The skill information popup: one skill of a hero with its picture in the
// ring of its star, its type badge, its name in its star colour, its type
// text, its description, its values at the current and the next level (or
// its cooldown for a support skill) and, when the opener allows it and the
// skill can still grow, an upgrade button. The button answers
// viewSkill(1, skill, …), any other touch viewSkill(0, …); each popup
// answers once. It shows at once (no animation) and never closes itself:
// the city holds it under city::kSkillTag and removes it on its next viewSkill.

#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "widgets/BackKey.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct SkillObject;

class SkillView : public eng::Layer, public BackTarget {
public:
    static constexpr int kListTag = 5;
    static constexpr int kMenuTag = 22;
    static constexpr int kUpgradeText = 179;

    // An empty popup.
    static eng::RefPtr<SkillView> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "SkillView"; }

    // Stores the delegate (texts and answers).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model (the skill catalog).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Builds the popup for the skill at level with bonus levels; the upgrade
    // button shows when showButton, the skill is not a support skill and level < maxLevel.
    // No skill: answers close at once and builds nothing.
    void setItem(int code, SkillObject* skill, int level, int bonus, int maxLevel, bool showButton);
    // The skill catalog entry with the id, or null.
    SkillObject* getSkillById(int id) const;
    // The value of a stat worth `base` after n levels: base + n·(7·base/100).
    static int valueAt(int base, int levels);

    // Whether the popup has answered (then the opener need not add it).
    bool hasAnswered() const { return answered_; }
    // The panel, or null before setItem.
    eng::Sprite* panel() const { return frame_.panel(); }
    // The detail list, or null before setItem.
    ListApp* detailList() const { return list_; }

    // A touch no button or list took has ended: answers viewSkill(0, …) once.
    void onTouchesEnded(const std::vector<eng::Touch>& touches) override;
    // The back key: answers as a tap anywhere would.
    bool pressBack() override;

protected:
    ~SkillView() override;

private:
    void addAppItem(SkillObject* skill, int level, int bonus, int maxLevel);
    void menuType1Callback(eng::MenuItem* sender);
    void answer(int code, SkillObject* skill);

    PopupFrame frame_;
    SkillObject* skill_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    bool answered_ = false;
};
