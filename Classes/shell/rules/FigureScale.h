#pragma once
// The scales skeletal figures are drawn at: a hero or monster standing on
// the battle field, and the boss, which the boss screen shows at its own
// size and its battle draws at that same size; and the scale a unit's
// acting pulse grows its figure to for a moment (a hero by a fifth, so it
// stays on its row and clear of the name plates; the boss, already large,
// by a quarter so it stays on the screen).

namespace FigureScale {

inline constexpr float kUnit = 0.3f, kUnitPulse = 0.36f;
inline constexpr float kBoss = 0.6f, kBossPulse = 0.75f;

}  // namespace FigureScale
