#pragma once
// The action codes the battle scene routes for its own parts (the command
// bar, the pause popup and the result popup); the saves they ask for use the
// codes of shell/codes/SaveRequest.h.

namespace BattleAction {

inline constexpr int kAttack = 10;    // the acting hero attacks with the value's skill slot (0: the plain attack)
inline constexpr int kSupport = 11;   // the acting hero casts the support skill with the value's id
inline constexpr int kQuest = 2000;   // the value's quest was done
inline constexpr int kPause = 3000;   // the pause popup's answer (a PauseAnswer)
inline constexpr int kLeave = -99;    // the result popup was closed: leave through the transition

}  // namespace BattleAction

// The pause popup's answers (the value of BattleAction::kPause).
namespace PauseAnswer {

inline constexpr int kResume = 1;
inline constexpr int kGiveUp = 2;

}  // namespace PauseAnswer
