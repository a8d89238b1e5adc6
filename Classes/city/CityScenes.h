#pragma once
// How the root layer builds the front end's scenes: the title (model 1)
// and the character slots (model 10). Called once by the application's
// wiring right after the root layer is made; the factories it leaves behind
// live as long as the root layer.

class GameControl;

// Teaches the root layer to build the title and the character-slot scene.
void registerCityScenes(GameControl& root);
