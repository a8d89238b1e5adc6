/*
 * Turns texts and numbers into finished list rows: a builder asks row for an empty row already in
 * the list, then hangs coloured labels on it through put. The labels are placed from left to right
 * by measuring the one before, or from the right edge inwards. Builders that may have nothing to
 * show decide that before calling row, since a row once made stays in the list.
 */
#include "widgets/InfoRows.h"

#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/ListApp.h"
#include "widgets/WidgetStyle.h"

namespace {
// The returned pointer is borrowed: the row, as parent, keeps the label once the RefPtr parameter
// is gone. Callers use it to measure the label and place the next one.
WidgetLabel* put(AppObject* row, eng::RefPtr<WidgetLabel> label, eng::Color3B colour) {
    label->setColor(colour);
    row->addChild(label, InfoRows::kLabelZ, InfoRows::kLabelTag);
    return label.get();
}
}  // namespace

// Without a delegate the label is still built, with an empty text, so the row keeps its place and
// number.
std::string InfoRows::text(ActionDelegate* d, int textId) { return d ? WidgetStyle::clip(d->getText(textId)) : ""; }

AppObject* InfoRows::row(ListApp* list, int rowId) {
    eng::RefPtr<AppObject> r = AppObject::create();
    r->setPro("mvlistinfo.png", 0, 0);
    r->id = rowId;
    // The row joins the list before it has labels, so the order of the builder calls is the order
    // of the rows.
    list->rows.push_back(r);
    return r.get();
}

AppObject* InfoRows::tip(ListApp* list, ActionDelegate* d, int rowId, int textId) {
    AppObject* r = row(list, rowId);
    put(r, WidgetStyle::leftLabel(text(d, textId), 20, kLabelY), kHeading);
    return r;
}

AppObject* InfoRows::tipText(ListApp* list, ActionDelegate* d, int rowId, int textA, int textB) {
    AppObject* r = row(list, rowId);
    WidgetLabel* a = put(r, WidgetStyle::leftLabel(text(d, textA), 20, kLabelY), kHeading);
    // 35 is the left start of 20 plus a gap of 15: a heading 100 wide ends at 120 and the second
    // text starts at 135.
    put(r, WidgetStyle::leftLabel(text(d, textB), a->scaledWidth() + 35, kLabelY), kGreen);
    return r;
}

AppObject* InfoRows::tipNumber(ListApp* list, ActionDelegate* d, int rowId, int textId, int number) {
    AppObject* r = row(list, rowId);
    WidgetLabel* a = put(r, WidgetStyle::leftLabel(text(d, textId), 20, kLabelY), kHeading);
    put(r, WidgetStyle::leftLabel(WidgetStyle::line("%d", number), a->scaledWidth() + 35, kLabelY), kGreen);
    r->value2 = number;
    return r;
}

AppObject* InfoRows::tipLevel(ListApp* list, ActionDelegate* d, int rowId, int textId, int number, int bonus) {
    AppObject* r = row(list, rowId);
    WidgetLabel* a = put(r, WidgetStyle::leftLabel(text(d, textId), 20, kLabelY), kHeading);
    float x = a->scaledWidth() + 35;
    WidgetLabel* n = put(r, WidgetStyle::leftLabel(WidgetStyle::line("%d", number), x, kLabelY), kMagenta);
    // With a heading 100 wide and a number 30 wide, the number starts at 135 and ends at 165, and
    // the bonus starts at 175. A bonus of 0 or less adds no label.
    if (bonus > 0)
        put(r, WidgetStyle::leftLabel(WidgetStyle::line("+%d", bonus), x + n->scaledWidth() + 10, kLabelY), kGreen);
    r->value2 = number;
    return r;
}

AppObject* InfoRows::info(ListApp* list, ActionDelegate* d, int rowId, int textId, int value) {
    // Returns before row is called, so a zero leaves no blank line and callers can pass a whole
    // set of stats unchecked. They must expect null; a negative value does get a row.
    if (value == 0) return nullptr;
    AppObject* r = row(list, rowId);
    put(r, WidgetStyle::leftLabel(text(d, textId), 40, kLabelY), kWhite);
    put(r, WidgetStyle::rightLabel(WidgetStyle::line("%d", value), 345, kLabelY), kWhite);
    r->value2 = value;
    return r;
}

AppObject* InfoRows::infoBonus(ListApp* list, ActionDelegate* d, int rowId, int textId, int value, int bonus) {
    if (value == 0) return nullptr;
    AppObject* r = row(list, rowId);
    put(r, WidgetStyle::leftLabel(text(d, textId), 40, kLabelY), kWhite);
    float valueEnd = 345;
    if (bonus > 0) {
        // The bonus is built first because its width decides where the value ends: 30 wide, it
        // covers 315 to 345, and the value ends at 310, 5 before it.
        WidgetLabel* b = put(r, WidgetStyle::rightLabel(WidgetStyle::line("+%d", bonus), 345, kLabelY), kGreen);
        valueEnd = 340 - b->scaledWidth();
    }
    put(r, WidgetStyle::rightLabel(WidgetStyle::line("%d", value), valueEnd, kLabelY), kWhite);
    // Keeps the value without the bonus.
    r->value2 = value;
    return r;
}

AppObject* InfoRows::infoSpecial(ListApp* list, ActionDelegate* d, int rowId, int k, int value) {
    if (value == 0) return nullptr;
    AppObject* r = row(list, rowId);
    put(r, WidgetStyle::leftLabel(text(d, 124 + k), 40, kLabelY), kSpecial);
    // The percent sign goes in as a character argument. For value 5, k = 2 gives text 126 and
    // "5%", while k = 5 gives text 129 and "+5".
    std::string shown = k >= 1 && k <= 4 ? WidgetStyle::line("%d%c", value, '%') : WidgetStyle::line("+%d", value);
    put(r, WidgetStyle::rightLabel(shown, 345, kLabelY), kSpecial);
    r->value2 = value;
    return r;
}

AppObject* InfoRows::level(ListApp* list, ActionDelegate* d, int rowId, int textId, int value) {
    AppObject* r = row(list, rowId);
    // The temporary string behind c_str() lives until the end of this statement, long enough for
    // the formatting.
    put(r, WidgetStyle::leftLabel(WidgetStyle::line("%s %d", text(d, textId).c_str(), value), 20, kLabelY), kWhite);
    r->value2 = value;
    return r;
}

AppObject* InfoRows::upgrade(ListApp* list, ActionDelegate* d, int rowId, int textId, int value) {
    AppObject* r = row(list, rowId);
    put(r, WidgetStyle::leftLabel(text(d, textId), 20, kLabelY), kWhite);
    put(r, WidgetStyle::rightLabel(WidgetStyle::line("+%d", value), 365, kLabelY), kWhite);
    r->value2 = value;
    return r;
}

AppObject* InfoRows::skill(ListApp* list, PlayerClass* player, int rowId, int skillId, int levels) {
    // Every test comes before row, so a skill that can't be found leaves no empty line behind.
    if (skillId == 0 || !player) return nullptr;
    SkillObject* s = player->skillCatalog.find(skillId);
    if (!s) return nullptr;
    AppObject* r = row(list, rowId);
    eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(5, WidgetStyle::line("skillicon%d.png", s->id), 50, 16);
    icon->setScale(0.4f);
    r->addChild(icon, 10, 5);
    eng::RefPtr<eng::Sprite> ring = WidgetStyle::getSprite(5, WidgetStyle::line("mvitemvong%d.png", s->star), 50, 16);
    ring->setScale(0.4f);
    // The ring's z of 15 puts it over the picture at 10; both share the same centre and scale.
    r->addChild(ring, 15, 5);
    put(r, WidgetStyle::leftLabel(WidgetStyle::clip(s->name), 70, kLabelY), kGreen);
    put(r, WidgetStyle::rightLabel(WidgetStyle::line("+%d", levels), 345, kLabelY), kGreen);
    r->value2 = levels;
    return r;
}

AppObject* InfoRows::line(ListApp* list) {
    AppObject* r = row(list, 0);
    eng::RefPtr<eng::Sprite> mark = WidgetStyle::getSprite(kLineTag, "mvline.png", 190, 15);
    r->addChild(mark, 100, 5);
    // A borrowed pointer: the mark belongs to the row as its child and is valid as long as it
    // stays there.
    r->extra = mark.get();
    return r;
}
