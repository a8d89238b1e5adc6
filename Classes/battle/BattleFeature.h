#pragma once
// The battle's part of the start-up registration: the root scenes of the
// battle transition and the battle (ModelNumber's kBattleTransition and
// kBattle). Called once by
// the application's wiring on the root layer; the factories live as long
// as the root layer.

class GameControl;

// Registers the battle transition and the battle scene.
void registerBattle(GameControl& root);
