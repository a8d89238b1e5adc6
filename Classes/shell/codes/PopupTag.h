#pragma once
// The tags of the city's popups. A popup is the city's child under its tag,
// reports its own close as (tag, 0) and a choice as (tag, value), and asks
// for its confirm dialogs with its tag as the dialog type; so each tag is
// also an action code and a dialog type. One tag, one popup: the route
// table refuses a second row for a taken tag.

namespace PopupTag {

inline constexpr int kRename = 100;
inline constexpr int kHeroList = 200;
inline constexpr int kShop = 300;
inline constexpr int kChoice = 400;  // recruit-or-shop choice: no popup is built for it
inline constexpr int kRecruit = 500;
inline constexpr int kDrawResult = 501;
inline constexpr int kQuests = 600;
inline constexpr int kRanking = 700;
inline constexpr int kWorldList = 1000;
inline constexpr int kStageList = 1001;
inline constexpr int kSpare1600 = 1600;  // a close-only row: no popup is built for it
inline constexpr int kBuySilver = 1700;
inline constexpr int kSettings = 1800;
inline constexpr int kCardTopUp = 2000;
inline constexpr int kGiftCode = 2002;
inline constexpr int kHouseUpgrade = 2003;
inline constexpr int kSpare2004 = 2004;  // a close-only row: no popup is built for it
inline constexpr int kPanel = 2005;
inline constexpr int kDuel = 2006;
inline constexpr int kMedals = 2007;
inline constexpr int kHeroScreen = 2008;
inline constexpr int kForge = 2009;
inline constexpr int kWarBag = 2010;
inline constexpr int kManuals = 2011;
inline constexpr int kHouseList = 2014;
inline constexpr int kBoss = 2021;
inline constexpr int kStore = 2100;

// Values of a popup's report that are not a row's id.
inline constexpr int kClosed = 0;
inline constexpr int kHeroScreenToList = -100;  // the hero screen's list button

}  // namespace PopupTag
