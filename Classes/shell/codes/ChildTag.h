#pragma once
// The tags of the popups that live under another popup or under a root
// scene other than the city (the title, the character slots, the battle,
// the arena, the root layer). They are node tags of their parent only, so
// they take numbers of their own, clear of the city's popup tags
// (PopupTag.h); a tag that is also reported as an action code keeps the
// number its receiver routes by.

namespace ChildTag {

// Under the title scene: the language popup.
inline constexpr int kTitlePopup = 4001;
// Under the character-slot scene: the element chart.
inline constexpr int kSlotsPopup = 4002;
// Under the hero screen and the manuals: the item chooser.
inline constexpr int kItemChooser = 4003;
// Under the hero screen: the content of the open tab (the store picker on the items tab).
inline constexpr int kHeroTab = 4004;
// Under the war bag, the forge and the hero screen's items tab: the store picker.
inline constexpr int kStorePicker = 4005;
// Under the shop: the purchase popup of one row.
inline constexpr int kShopPurchase = 4006;
// Under the card top-up: the card entry of one value.
inline constexpr int kCardEntry = 4007;
// Under the boss popup: its damage ranking.
inline constexpr int kBossRanking = 4008;
// Under the battle: the result popup and the pause popup.
inline constexpr int kBattleResult = 4009;
inline constexpr int kBattlePause = 4010;
// Under the root layer: the quest-done banner.
inline constexpr int kQuestBanner = 4011;
// Under the arena: the rounds popup of an entrant; its close reports this
// code to the arena, which removes it.
inline constexpr int kArenaRounds = 100;
// Under its owner: the item list by type; it reports this code with the
// chosen stack's instance id, and with 0 when it has closed.
inline constexpr int kItemList = 3000;

}  // namespace ChildTag
