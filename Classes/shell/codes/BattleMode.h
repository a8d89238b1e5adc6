#pragma once
// The battle modes: written into PlayerClass::battleMode before a battle,
// with the battle target beside it (the stage id, 0, the boss id, the
// player's entrant or the watched entrant), and read by the transition, the
// battle and the result popup.

namespace BattleMode {

inline constexpr int kCampaign = 1;     // target: the stage id
inline constexpr int kDuel = 2;         // target: 0
inline constexpr int kBoss = 4;         // target: the boss id
inline constexpr int kArenaAttack = 11; // target: the player's entrant
inline constexpr int kArenaReplay = 12; // target: the watched entrant

}  // namespace BattleMode
