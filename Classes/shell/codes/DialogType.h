#pragma once
// The dialog types of the message and confirm dialog: the first argument of
// ActionDelegate::viewDialog, echoed back through DialogDelegate. A popup
// that asks for a confirmation passes its own tag (PopupTag.h); these are
// the others.

namespace DialogType {

inline constexpr int kMessage = 0;  // a plain message: its answers do nothing
inline constexpr int kShare = 88886;
inline constexpr int kInvite = 88887;
inline constexpr int kVideo = 88888;

}  // namespace DialogType
