#pragma once
// The one place that names every feature of the game: the registration the
// root layer is created with. It registers the loading scene (ModelNumber::kLoading) and
// calls each feature folder's own registration (widgets, battle, city,
// modes, heroes, items, top-up), which add the feature's root scenes and
// route rows. A new feature folder adds its registration call here.

class GameControl;

// Registers the loading scene and every feature on the root layer.
void registerGameFeatures(GameControl& root);
