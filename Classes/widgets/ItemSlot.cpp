/*
 * Builds a slot once and then switches it between filled and empty by swapping pictures and text,
 * so its child nodes are reused. make leaves it empty and disabled, show fills and enables it, and
 * clear reverses that. The id and value cells are zeroed by clear but not set by show, so the
 * owner fills them in.
 */
#include "widgets/ItemSlot.h"

#include "shell/model/ItemObject.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<ControlObject> ItemSlot::make(int index, const std::string& normal, const std::string& selected,
                                          const std::string& disabled, float x, float y, float countRight,
                                          eng::MenuItem::Callback callback) {
    eng::RefPtr<ControlObject> slot = ControlObject::create();
    slot->setPro(index, normal, selected, nullptr, std::move(callback), x, y);
    if (!disabled.empty()) slot->setDisabledImage(eng::Sprite::create(disabled));
    // The frame decides nothing about the size: a slot is always 60×60.
    slot->setContentSize({kSize, kSize});
    slot->setAnchorPoint({0.5f, 0.5f});
    slot->kind = index;
    eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(eng::Node::kNoTag, kEmptyIcon, 30, 30);
    slot->addChild(icon, -5);
    // The slot owns the icon and the count as children; these pointers only give show and clear
    // quick access.
    slot->icon = icon.get();
    eng::RefPtr<WidgetLabel> count = WidgetStyle::rightLabel("", countRight, 20);
    slot->addChild(count, 0, kCountTag);
    slot->label = count.get();
    slot->setEnabled(false);
    return slot;
}

namespace {
// Shows the frame, or the fallback when the sheets have no such frame, so a
// slot never keeps the picture of the stack it showed before.
void showFrame(eng::Node* node, const std::string& frame, const std::string& fallback) {
    // A null node or one that is no sprite fails the cast and is left alone.
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (sprite && !sprite->setSpriteFrame(frame)) sprite->setSpriteFrame(fallback);
}
}  // namespace

void ItemSlot::show(ControlObject& slot, const ItemObject& item, bool countOne) {
    showFrame(slot.normalImage(), WidgetStyle::line("mvitem%d.png", item.star), kEmptyFrame);
    showFrame(slot.icon, WidgetStyle::line("itemicon%d_%d.png", item.id, item.lv), kEmptyIcon);
    // Without countOne, counts of 0 and 1 show no number.
    if (slot.label) slot.label->setString(item.count > 1 || countOne ? std::to_string(item.count) : std::string());
    slot.filled = true;
    slot.setEnabled(true);
}

void ItemSlot::clear(ControlObject& slot, const std::string& frame) {
    slot.setNormal(frame);
    slot.setIcon(kEmptyIcon);
    if (slot.label) slot.label->setString("");
    slot.id = 0;
    slot.value = 0;
    slot.filled = false;
    slot.setEnabled(false);
}
