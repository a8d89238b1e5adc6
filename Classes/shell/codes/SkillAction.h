#pragma once
// The skill action codes: the first argument of ActionDelegate::viewSkill,
// which opens the skill information popup or answers one of its buttons.

namespace SkillAction {

inline constexpr int kClose = 0;
inline constexpr int kUpgrade = 1;  // the popup's upgrade button, for the hero screen
inline constexpr int kOpen = 10000;

}  // namespace SkillAction
