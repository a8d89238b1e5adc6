#pragma once
// How the root layer builds the scenes of the front end and the city: the
// title (model 1), the character slots (model 10) and the city (model 2).
// Called once by the application's wiring right after the root layer is
// made; the factories it leaves behind live as long as the root layer.

class GameControl;

// Teaches the root layer to build the title, the character-slot scene and the city.
void registerCityScenes(GameControl& root);
