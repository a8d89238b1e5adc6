#pragma once
// The kinds of hero draw: the value of the recruit popup's report
// (PopupTag::kRecruit) and the argument of the draw result. The money draws
// give grades 3 to 6, the gold draws grades 1 to 4.

namespace DrawMode {

inline constexpr int kNone = 0;         // no draw: the recruit popup closed
inline constexpr int kMoneySingle = 1;  // paid, 1 to 5 heroes
inline constexpr int kGoldSingle = 2;   // paid, 1 to 5 heroes
inline constexpr int kMoneyTen = 3;
inline constexpr int kGoldTen = 4;
inline constexpr int kMoneyFree = 5;    // the daily free draw, one hero
inline constexpr int kGoldFree = 6;     // the hourly free draw, one hero

}  // namespace DrawMode
