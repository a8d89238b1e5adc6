#pragma once
// Hero management's part of the start-up registration: the routes of the
// recruit popup and its draw result, the hero list, the hero screen (with
// its skill rows and bond buttons) and the secret manuals, with the panel
// codes that open them; their popups join here as they are built. Called
// once by the application's wiring on the root layer; what it registers
// lives as long as the root layer.

class GameControl;

// Registers hero management's popups and routes.
void registerHeroes(GameControl& root);
