#pragma once
// The feature panel's codes: the value of the panel's report (PopupTag::kPanel),
// each naming the feature whose opener the city runs; and the panel's two
// layouts (the panel popup's argument).

namespace PanelCode {

inline constexpr int kClose = 0;
inline constexpr int kRecruit = 1;
inline constexpr int kForge = 2;
inline constexpr int kHeroList = 3;
inline constexpr int kWarBag = 4;
inline constexpr int kShop = 5;
inline constexpr int kQuests = 6;
inline constexpr int kMail = 7;  // there is no mail box: never sent, opens nothing
inline constexpr int kCampaign = 8;
inline constexpr int kRanking = 9;
inline constexpr int kStore = 10;
inline constexpr int kBuySilver = 11;
inline constexpr int kBoss = 12;
inline constexpr int kDuel = 13;
inline constexpr int kHouses = 14;
inline constexpr int kManuals = 15;
inline constexpr int kFormation = 16;
inline constexpr int kArena = 17;

}  // namespace PanelCode

namespace PanelLayout {

inline constexpr int kTown = 0;       // the ten town features (any value but kAdventure)
inline constexpr int kAdventure = 1;  // the four kinds of battle

}  // namespace PanelLayout
