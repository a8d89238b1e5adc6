#pragma once
// The model numbers: the id of each root scene and its tag under the root
// layer. They are what the scenes pass to GameplayDelegate::addModel and
// removeModel and what features register their root scenes under, so they
// keep these values. The battle transition's argument says which way it runs.

namespace ModelNumber {

inline constexpr int kLoading = 0;
inline constexpr int kTitle = 1;
inline constexpr int kCity = 2;
inline constexpr int kCharacterSlots = 10;
inline constexpr int kFormation = 11;
inline constexpr int kArena = 12;
inline constexpr int kBattleTransition = 30;
inline constexpr int kBattle = 31;

// Arguments of the battle transition (kBattleTransition).
inline constexpr int kWayOut = 0;  // back from a battle to the city or the arena
inline constexpr int kWayIn = 1;   // into the battle

}  // namespace ModelNumber
