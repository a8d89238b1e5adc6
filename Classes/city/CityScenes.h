#pragma once
// How the root layer builds the city (model 2): the one registration the
// application wiring calls once after making the root layer.

class GameControl;

// Teaches the root layer to build the city scene for model number 2.
void registerCityScenes(GameControl& root);
