#pragma once
// The item view codes: the first argument of ActionDelegate::viewItem that
// opens the item information popup, saying where it was opened from, which
// decides its buttons.

namespace ItemViewCode {

inline constexpr int kWarBagSlot = 9998;
inline constexpr int kStoreBesideBag = 9999;  // the store picker beside the war bag
inline constexpr int kHeroItemTab = 10000;
inline constexpr int kForgeTabFirst = 10001;  // forge tabs 1..5: 10001..10005
inline constexpr int kForgeTabLast = 10005;
inline constexpr int kForgeSlot = 10011;

// Whether the code opens the item popup (rather than naming an item action).
constexpr bool isViewCode(int code) {
    return code == kWarBagSlot || code == kStoreBesideBag || (code >= kHeroItemTab && code <= kForgeTabLast) ||
           code == kForgeSlot;
}

}  // namespace ItemViewCode
