#pragma once
// The items, forge and shop part of the start-up registration: the routes
// of the shop, the forge and the war bag, with the panel codes that open
// them; their popups and the item processor join here as they are built.
// Called once by the application's wiring on the root layer; what it
// registers lives as long as the root layer.

class GameControl;

// Registers the item popups and routes.
void registerItems(GameControl& root);
