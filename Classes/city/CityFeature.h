#pragma once
// The front end's and the city's part of the start-up registration: the
// root scenes of the title, the character slots and the city (ModelNumber's
// kTitle, kCharacterSlots, kCity), and the city's own routes: the display refresh, the
// save requests, the rename, settings and feature-panel popups with the
// panel codes of the city's own openers, the gift code's reward, the
// stand-by rows without a sender, and the city's own dialogs. Called once
// by the application's wiring on the root layer; what it registers lives as
// long as the root layer.

class GameControl;

// Registers the front-end scenes and the city's own routes.
void registerCity(GameControl& root);
