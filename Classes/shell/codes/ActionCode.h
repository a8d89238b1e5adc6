#pragma once
// The city's action codes that are not a popup's tag (those are in
// PopupTag.h, the save requests in SaveRequest.h): what rows and buttons
// inside the city's popups report with ActionDelegate::actionDelegate.

namespace ActionCode {

// Refresh one part of the city's display; the value is a DisplayPart.
inline constexpr int kDisplay = 1;
// Redraw the hero stands.
inline constexpr int kHeroStands = 201;
// A shop row (the row's id).
inline constexpr int kShopRow = 301;
// The recruit-or-shop choice: 1 recruit, 2 shop.
inline constexpr int kChoiceMade = 401;
// A quest row's claim button (the quest id).
inline constexpr int kQuestClaim = 601;
// A card top-up row (its value).
inline constexpr int kCardTopUpRow = 2001;
// A skill row of the hero screen (the skill slot 1..6).
inline constexpr int kHeroSkillRow = 2018;
// A bond partner the player does not own: off to the recruit popup.
inline constexpr int kBondToRecruit = 2019;
// An owned bond partner that is not placed: off to the formation.
inline constexpr int kBondToFormation = 2020;
// A package row of the store purchase popup (the package id 1..7).
inline constexpr int kStoreRow = 2101;
// A quest was done (the quest id).
inline constexpr int kQuestDone = 50000;

}  // namespace ActionCode

// The parts of the city's display that ActionCode::kDisplay refreshes.
namespace DisplayPart {

inline constexpr int kPurse = 1;  // money and gold
inline constexpr int kLevel = 2;
inline constexpr int kName = 3;
inline constexpr int kVipGifts = 4;  // sent by the top-up popups; changes nothing
inline constexpr int kPower = 5;     // combat power

}  // namespace DisplayPart
