#pragma once
// The top-up part of the start-up registration: the routes of the store
// purchase, the card top-up and the buy-silver popups, with the panel codes
// that open them; their popups join here as they are built. (The gift
// code's reward is the city's: it takes the city's button away.) Called
// once by the application's wiring on the root layer; what it registers
// lives as long as the root layer.

class GameControl;

// Registers the top-up popups and routes.
void registerTopup(GameControl& root);
