#pragma once
// The action codes with which a popup or a battle part asks its scene to
// write one file of the save store (the value is 0), and the two that
// bracket one step of the game whose saves are written all or nothing
// (sent by SaveStep).

namespace SaveRequest {

inline constexpr int kCharacters = 20;  // the data file: every save slot's record
inline constexpr int kHeroes = 21;      // the open character's heroes
inline constexpr int kItems = 22;       // the open character's items
inline constexpr int kSettings = 23;    // the settings file
inline constexpr int kHouses = 24;      // the open character's houses
inline constexpr int kShopStock = 26;   // the shop's stock in the item catalogue copy
inline constexpr int kArena = 28;       // the open character's arena entrants
inline constexpr int kWarBag = 32;      // the open character's war bag
inline constexpr int kStepBegin = 40;   // the saves from here on are one step
inline constexpr int kStepEnd = 41;     // the step ends: its files are written

}  // namespace SaveRequest
