#pragma once
// How the root layer builds the root scene of the game modes: the arena
// (model 12). Called once by the application's wiring right after the root
// layer is made; the factory it leaves behind lives as long as the root layer.

class GameControl;

// Teaches the root layer to build the arena.
void registerModeScenes(GameControl& root);
