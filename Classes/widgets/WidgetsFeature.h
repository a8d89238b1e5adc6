#pragma once
// The shared widgets' part of the start-up registration: how the root
// layer shows a received item (DialogItemGet) and a done quest
// (DialogSuccess) above the scenes. Called once by the application's wiring
// right after the root layer is made; what it leaves lives as long as the
// root layer.

class GameControl;

// Gives the root layer its item-received toast and quest-done banner.
void registerWidgets(GameControl& root);
