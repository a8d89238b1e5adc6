#pragma once
// The game modes' part of the start-up registration: the campaign's world
// list and stage list popups with the battle they start, and the routes of
// the duel ladder and its medal tiers, the ranking, the boss event, the
// houses and the quests (their popups join here as they are built), with
// the panel codes that open them. Called once by the application's wiring
// on the root layer; what it registers lives as long as the root layer.

class GameControl;

// Registers the game modes' popups and routes.
void registerModes(GameControl& root);
