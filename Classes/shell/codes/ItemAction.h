#pragma once
// The item action codes: what the item information popup's buttons answer
// through ActionDelegate::viewItem, which the city carries out on the forge,
// the war bag, the hero screen or the item processor.

namespace ItemAction {

inline constexpr int kClose = 0;
inline constexpr int kSell = 1;             // sell one unit
inline constexpr int kWear = 2;             // wear or take off
inline constexpr int kMerge = 3;            // merge four into one
inline constexpr int kForge = 4;            // open the forge with the item, tab 1
inline constexpr int kOpenBox = 5;
inline constexpr int kForgeRecipe = 6;      // open the forge with the recipe, tab 2
inline constexpr int kIntoForgeSlot = 9;
inline constexpr int kOutOfForgeSlot = 10;
inline constexpr int kIntoWarBag = 11;
inline constexpr int kOutOfWarBag = 12;
inline constexpr int kUseHeroCard = 15;

}  // namespace ItemAction

