/*
 * Builds an item popup in one pass and then waits for a single answer. setItem looks up the
 * catalog entry, builds the panel with its heading and price, lets addAppItem choose the details
 * by item type, and adds the buttons chosen by buttonsFor. Buttons, stray touches and the back key
 * all end in answer, which locks the popup before calling the delegate. The delegate and the
 * player must be set before setItem, since texts, catalog entries and the first possible answer
 * come from them.
 */
#include "widgets/ItemView.h"

#include <algorithm>

#include "base/Log.h"
#include "scene/ClippingNode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ItemAction.h"
#include "shell/model/ItemObject.h"
#include "shell/rules/ItemBoxes.h"
#include "shell/model/ItemObjectOpen.h"
#include "shell/codes/ItemViewCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/SkillObject.h"
#include "widgets/InfoRows.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {
constexpr eng::Color3B kBlueText{0, 162, 255};

// Type 9 is outside this range, though setItem gives it stars and fitsForgeTab counts it as gear.
bool isEquipment(int type) { return type >= 1 && type <= 8; }
// Only ItemTypes 1 to 6 have a hero slot to be worn in.
bool isWearable(int type) { return type >= 1 && type <= 6; }

// Says which item types each forge tab accepts; a view code without a case accepts nothing.
bool fitsForgeTab(int viewCode, int type) {
    bool gear = type >= 1 && type <= 9;
    switch (viewCode) {
        case ItemViewCode::kForgeTabFirst: return gear || type == 15;
        case ItemViewCode::kForgeTabFirst + 1: return type == 16 || type == 18;
        case ItemViewCode::kForgeTabFirst + 2:
        case ItemViewCode::kForgeTabFirst + 3: return gear;
        case ItemViewCode::kForgeTabLast: return gear || type == 19;
        default: return false;
    }
}
}  // namespace

eng::RefPtr<ItemView> ItemView::create() { return eng::makeRef<ItemView>(); }

bool ItemView::init() { return eng::Layer::init(); }

ItemView::~ItemView() { ENG_LOGI("REMOVE ITEM VIEW INFO GAME"); }

ItemObjectOpen* ItemView::getItemOpenById(int id) const { return player_ ? player_->itemCatalog.find(id) : nullptr; }

SkillObject* ItemView::getSkillById(int id) const { return player_ ? player_->skillCatalog.find(id) : nullptr; }

ItemObject* ItemView::getItemByIdrd(int idrd) const {
    if (!player_) return nullptr;
    for (const auto& it : player_->store)
        if (it && it->idrd == idrd) return it.get();
    return nullptr;
}

// The order of the pushes is the order on screen, from the bottom up. A type 3 item with status 0
// and count 1, opened from kStoreBesideBag and not mergeable, gets sell, into the war bag and
// forge, which setItem places at y 40, 104 and 168. The two slot view codes return early with
// their single button.
std::vector<ItemButton> ItemView::buttonsFor(int viewCode, const ItemObject& item, const ItemObjectOpen& entry) {
    if (viewCode == ItemViewCode::kWarBagSlot) return {{194, ItemAction::kOutOfWarBag}};
    if (viewCode == ItemViewCode::kForgeSlot) return {{138, ItemAction::kOutOfForgeSlot}};
    std::vector<ItemButton> out;
    const int type = entry.type;
    // Selling needs a free unit: units lying in forge slots are not for sale.
    if (item.status == 0 && item.count > 0) out.push_back({136, ItemAction::kSell});
    if (type == 29) out.push_back({140, ItemAction::kUseHeroCard});
    // Type 29 is left out because it has just received its own button with the same caption but
    // another code.
    if (type >= 21 && type <= 34 && type != 29) out.push_back({140, ItemAction::kOpenBox});
    // Merging takes at least four free units and a level below the highest: level 2 of 5 with four
    // units qualifies, level 5 of 5 does not.
    if (entry.isghep && item.status == 0 && item.count > 3 && item.lv < entry.lvmax)
        out.push_back({141, ItemAction::kMerge});
    if (viewCode >= ItemViewCode::kForgeTabFirst && viewCode <= ItemViewCode::kForgeTabLast && item.count > 0 &&
        fitsForgeTab(viewCode, type))
        out.push_back({142, ItemAction::kIntoForgeSlot});
    if (viewCode == ItemViewCode::kStoreBesideBag) {
        out.push_back({193, ItemAction::kIntoWarBag});
        if (isEquipment(type) && item.status == 0) out.push_back({139, ItemAction::kForge});
        if (type == 18) out.push_back({144, ItemAction::kForgeRecipe});
    }
    if (viewCode == ItemViewCode::kHeroItemTab) {
        // Both captions report kWear, so the code alone doesn't tell the receiver which one was
        // shown; the item's hoid does.
        if (isWearable(type) && item.hoid == 0) out.push_back({137, ItemAction::kWear});
        if (isWearable(type) && item.hoid != 0) out.push_back({138, ItemAction::kWear});
        if (isEquipment(type) && item.status == 0) out.push_back({139, ItemAction::kForge});
        if (type == 18) out.push_back({144, ItemAction::kForgeRecipe});
    }
    return out;
}

void ItemView::setItem(ItemObject* item, bool showButtons, int viewCode) {
    // A popup is built once. The panel shows that it was built, and answered_ covers the case
    // where it closed without ever having a panel.
    if (frame_.panel() || answered_) {
        ENG_LOGW("item popup is already built");
        return;
    }
    // Borrowed, not owned: the buttons hand this pointer to the delegate when pressed, so the item
    // must stay alive as long as the popup can answer.
    item_ = item;
    ItemObjectOpen* entry = item ? getItemOpenById(item->id) : nullptr;
    if (!entry) {
        if (item) ENG_LOGW("item popup: no catalog entry %d", item->id);
        // Also reached when no player is set, since the lookup then gives null. The delegate is
        // called from inside setItem here, before the opener has its popup back, hence the
        // immediate return.
        answer(ItemAction::kClose, nullptr);
        return;
    }
    eng::Sprite* panel = frame_.buildInfo(this);
    panel->addChild(WidgetStyle::getSprite(5, WidgetStyle::line("itemicon%d_%d.png", item->id, item->lv), 70, 400),
                    100, 5);
    // Drawn at the same spot as the picture but with a higher z, so the star's frame lies on top
    // of it.
    panel->addChild(WidgetStyle::getSprite(5, WidgetStyle::line("mvitem%d.png", item->star), 70, 400), 150, 5);

    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabel(WidgetStyle::clip(entry->name), 130, 420, 1.0f);
    name->setColor(WidgetStyle::starColor(item->star));
    panel->addChild(name, 5, 1);

    if (entry->type >= 1 && entry->type <= 9) {
        for (int i = 0; i < 6; ++i) {
            // With star 4, the stars at x 140 to 230 are lit and those at 260 and 290 are dimmed.
            const char* star = i < item->star ? "mvstarsmall.png" : "mvstarsmall_dis.png";
            panel->addChild(WidgetStyle::getSprite(5, star, 140.0f + 30.0f * float(i), 380), 150, 5);
        }
    } else {
        // Reserved units are counted here, while the sell button looks at count alone: count 0
        // with 2 reserved shows 2 and offers no sale.
        std::string count = WidgetStyle::line("%s %d", WidgetStyle::clip(text(kCountText)).c_str(), item->count + item->reserved);
        panel->addChild(WidgetStyle::leftLabel(count, 130, 390), 5, 2);
    }

    eng::RefPtr<WidgetLabel> price =
        WidgetStyle::leftLabel(WidgetStyle::line("%s: %d", WidgetStyle::clip(text(kPriceText)).c_str(), entry->pricesell), 20,
                               30, 1.0f);
    price->setColor({0, 255, 0});
    // The label is at scale 1, so its content width is also its drawn width. A price 100 wide ends
    // at x 120 and the coin stands at 140.
    float priceWidth = price->contentSize().width;
    panel->addChild(price, 5, 2);
    eng::RefPtr<eng::Sprite> coin = WidgetStyle::getSprite(5, "mvgold.png", priceWidth + 40, 25);
    coin->setScale(0.6f);
    panel->addChild(coin, 5, 5);

    // Needs the panel built above, since the detail builders add their labels to it.
    addAppItem(item, entry);

    // Without buttons menu_ stays null, which answer checks for.
    if (showButtons) {
        std::vector<eng::RefPtr<eng::MenuItem>> items;
        float y = 40;
        for (const ItemButton& b : buttonsFor(viewCode, *item, *entry)) {
            // Copied so that the callback keeps its own code; b refers into a vector that is gone
            // after the loop.
            int code = b.code;
            items.push_back(WidgetStyle::textButton("btsmall.png", "", text(b.textId), 475, y,
                                                    [this, code](eng::MenuItem*) { answer(code, item_); }));
            WidgetStyle::fitCaption(items.back().get(), 104, 0.8f);
            // A button's drawn part is 62 high: 64 apart, they stand clear of each other.
            y += 64;
        }
        eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
        panel->addChild(menu, 5, kMenuTag);
        menu_ = menu.get();
    }
    // Comes last: until then onTouchesEnded and pressBack ignore input, so a half-built popup
    // can't be closed by them.
    setTouchEnabled(true);
}

std::string ItemView::text(int textId) const { return delegate_ ? std::string(delegate_->getText(textId)) : std::string(); }

// Hangs the text from its top left corner at y 360, so longer texts grow downwards. The width of
// 475 at scale 0.8 is 380 on screen, the same as the list. addRecipe and addBox read the height of
// description_, so this has to run before them.
void ItemView::addDescription(ItemObjectOpen* entry) {
    eng::RefPtr<WidgetLabel> des = WidgetLabel::create(entry->des, WidgetLabel::kButtonFont, 475);
    des->setScale(0.8f);
    des->setAnchorPoint({0, 1});
    des->setPosition(20, 360);
    frame_.panel()->addChild(des, 5, 2);
    description_ = des.get();
}

// The list is created for every type, because the branches below fill it, resize it or switch it
// off. Types whose details are drawn straight onto the panel disable it, as it gets no rows.
void ItemView::addAppItem(ItemObject* item, ItemObjectOpen* entry) {
    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 50, .width = 380, .height = 300, .cellWidth = 380, .cellHeight = 30, .tag = 3});

    const int type = entry->type;
    if (isEquipment(type)) {
        addEquipment(item, entry);
    } else if (type == 11) {
        list_->setEnable(false);
        addDescription(entry);
        addSkillBook(item);
    } else if (type == 18) {
        list_->setEnable(false);
        addDescription(entry);
        addRecipe(item);
    } else if (type == 19) {
        // Cuts the list's height from 300 to 240, leaving 60 for the description above the gem's
        // rows.
        list_->updateTable(380, 240, 380, 30);
        addDescription(entry);
        addGem(item);
    } else if (type >= 12 && type <= 17) {
        list_->setEnable(false);
        addDescription(entry);
    } else if (type >= 21 && type <= 34) {
        list_->setEnable(false);
        addDescription(entry);
        addBox(item, entry);
    }
    // Any other type keeps the empty list, which still takes the touches inside it.
}

void ItemView::addEquipment(ItemObject* item, ItemObjectOpen* entry) {
    ListApp* l = list_;
    // The second text is the name for the type: type 3 shows text 163.
    InfoRows::tipText(l, delegate_, 0, 12, 160 + entry->type);
    InfoRows::level(l, delegate_, 0, 16, item->star);
    InfoRows::upgrade(l, delegate_, 0, 122, item->up);
    const int stats[8] = {item->upc1, item->upc2, item->upc3, item->upc4, item->upc5, item->upc6, item->upc7, item->upc8};
    const int bonus[8] = {item->upcup1, item->upcup2, item->upcup3, item->upcup4,
                          item->upcup5, item->upcup6, item->upcup7, item->upcup8};
    // The sum decides whether the separator and heading appear at all, so an item without stats
    // has no empty section. With stats of 120, 0 and 30 and the rest 0, the heading is followed by
    // two rows, as infoBonus skips zeros.
    int statSum = 0;
    for (int v : stats) statSum += v;
    if (statSum > 0) {
        InfoRows::line(l);
        InfoRows::tip(l, delegate_, 0, 123);
        for (int k = 0; k < 8; ++k) InfoRows::infoBonus(l, delegate_, 1, 31 + k, stats[k], bonus[k]);
    }
    const int specials[6] = {item->upc9, item->upc10, item->upc11, item->upc12, item->upc13, item->upc14};
    // Starts from the carried skill's id, used only as a sign that there is one. An item with
    // upc15 = 7 and no other special still opens the section, and skill adds its row if the
    // catalog knows 7.
    int specialSum = item->upc15;
    for (int v : specials) specialSum += v;
    if (specialSum > 0) {
        InfoRows::line(l);
        InfoRows::tip(l, delegate_, 0, 124);
        // infoSpecial counts its lines from 1, the array from 0.
        for (int k = 0; k < 6; ++k) InfoRows::infoSpecial(l, delegate_, 2, k + 1, specials[k]);
        InfoRows::skill(l, player_, 2, item->upc15, item->upcvl15);
    }
    // Called after the last row, since the row builders only append to the list's vector.
    l->setPro(false);
}

// The upc fields change meaning with the item type: upc1 is a stat in addEquipment, the skill's id
// here, the id of the made item in addRecipe and part of a text id in addGem. An unknown skill
// leaves just the description on the panel.
void ItemView::addSkillBook(ItemObject* item) {
    SkillObject* skill = getSkillById(item->upc1);
    if (!skill) {
        ENG_LOGW("skill book %d: no skill %d in the catalog", item->id, item->upc1);
        return;
    }
    eng::Sprite* panel = frame_.panel();
    panel->addChild(WidgetStyle::getSprite(5, WidgetStyle::line("skillicon%d.png", skill->id), 70, 150), 100, 5);
    panel->addChild(WidgetStyle::getSprite(5, WidgetStyle::line("mvitemvong%d.png", skill->star), 70, 150), 150, 5);
    eng::RefPtr<eng::Sprite> badge =
        WidgetStyle::getSprite(15, WidgetStyle::line("mvskilltype%d.png", skill->type), 140, 135);
    badge->setScale(0.6f);
    panel->addChild(badge, 15, 15);
    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabel(WidgetStyle::clip(skill->name), 130, 175);
    name->setColor(WidgetStyle::starColor(skill->star));
    panel->addChild(name, 5, 1);
    eng::RefPtr<WidgetLabel> type = WidgetStyle::leftLabel(WidgetStyle::clip(text(151 + skill->type)), 160, 140);
    // Read only if skillTypeColor reports success; otherwise the label keeps the colour it was
    // made with.
    eng::Color3B colour;
    if (WidgetStyle::skillTypeColor(skill->type, colour)) type->setColor(colour);
    panel->addChild(type, 5, 2);
}

void ItemView::addRecipe(ItemObject* item) {
    eng::Sprite* panel = frame_.panel();
    // A description 60 high puts this line at y 270. The cast drops fractions, so the label stands
    // on a whole coordinate. The later heights step down from fixed starts by the height of a
    // label: with one 25 high they are 255, 215 and 165.
    float y1 = float(int(330 - description_->contentSize().height));
    eng::RefPtr<WidgetLabel> l1 =
        WidgetStyle::leftLabel(WidgetStyle::line("%s %d", WidgetStyle::clip(text(kMakesLevelText)).c_str(), item->upc2), 20, y1);
    l1->setColor(kBlueText);
    panel->addChild(l1, 5, 2);
    float y2 = float(int(280 - l1->contentSize().height));
    openItemType(1, item->upc1, item->upc2, 45, y2, panel);
    float y3 = float(int(240 - l1->contentSize().height));
    eng::RefPtr<WidgetLabel> l2 = WidgetStyle::leftLabel(WidgetStyle::clip(text(kPiecesText)), 20, y3);
    l2->setColor(kBlueText);
    panel->addChild(l2, 5, 2);
    float y4 = float(int(190 - l2->contentSize().height));
    float x = 45;
    // Each call returns the x for the next piece, and a level of 0 returns it unchanged, so unused
    // fields leave no gap: levels 2, 0 and 3 put two pieces at x 45 and 110.
    for (int level : {item->upc3, item->upc4, item->upc5, item->upc6, item->upc7, item->upc8})
        x = openItemType(16, 16, level, x, y4, panel);
}

void ItemView::addGem(ItemObject* item) {
    ListApp* l = list_;
    // A gem's level names the equipment kind it fits (1 to 8); another level
    // would pick an unrelated text, so the kind is then left out.
    if (item->lv >= 1 && item->lv <= 8) {
        InfoRows::tipText(l, delegate_, 0, 170, 160 + item->lv);
    } else {
        ENG_LOGW("gem %d: level %d names no equipment kind", item->id, item->lv);
        InfoRows::tip(l, delegate_, 0, 170);
    }
    InfoRows::line(l);
    InfoRows::tip(l, delegate_, 0, 169);
    // Uses the same stat texts as addEquipment: upc1 = 1 gives text 31, its first stat. An amount
    // of 0 adds no row.
    InfoRows::info(l, delegate_, 1, 30 + item->upc1, item->upc2);
    l->setPro(false);
    l->setEnable(false);
}

void ItemView::addBox(ItemObject* item, ItemObjectOpen* entry) {
    eng::Sprite* panel = frame_.panel();
    float y0 = float(int(340 - description_->contentSize().height));
    // A hero card shows one grade picture, chosen by the item's level, and needs no list of
    // contents, so it returns before the grid is set up.
    if (entry->type == 29) {
        eng::RefPtr<WidgetLabel> l = WidgetStyle::leftLabel(WidgetStyle::clip(text(kHeroGradeText)), 20, y0);
        l->setColor(kBlueText);
        float w = l->scaledWidth();
        panel->addChild(l, 5, 2);
        panel->addChild(WidgetStyle::getSprite(2, WidgetStyle::line("donghanh%d.png", item->lv), w + 60, y0 - 5), 5, 2);
        return;
    }
    eng::RefPtr<WidgetLabel> l = WidgetStyle::leftLabel(WidgetStyle::clip(text(kContainsText)), 20, y0);
    l->setColor(kBlueText);
    panel->addChild(l, 5, 2);

    ItemBoxes::Content content;
    // If the contents are unknown or no player is set, the heading stays without pictures.
    if (!ItemBoxes::content(entry->type, content) || !player_) return;
    // A long list of contents must not spill over the panel's edge: the grid
    // is drawn inside the panel's box.
    eng::RefPtr<eng::Node> stencil = eng::Node::create();
    stencil->setContentSize(panel->contentSize());
    eng::RefPtr<eng::ClippingNode> grid = eng::ClippingNode::create(stencil);
    panel->addChild(grid, 100);

    // With ownLevel a box of level 3 shows its contents at level 3 only. Otherwise 0 and 0 mark
    // the range as not yet known, to be taken from the catalog.
    int lo = content.ownLevel ? item->lv : 0, hi = lo;
    float x = 45, y = y0 + 5;
    int n = 0;
    for (const auto& e : player_->itemCatalog) {
        if (!e || e->type < content.typeLo || e->type > content.typeHi) continue;
        if (lo == 0 && hi == 0) {
            lo = e->lvmin;
            hi = e->lvmax;
        }
        for (int k = lo; k <= hi; ++k) {
            // Six pictures fill a row, at x 45 to 370 in steps of 65. The test also holds for n =
            // 0, so the first row already lies 65 below the start: with y0 = 300 the rows are at y
            // 240, 175 and so on.
            if (n % 6 == 0) {
                x = 45;
                y -= 65;
            }
            x = openItemType(e->type, e->id, k, x, y, grid.get());
            ++n;
        }
    }
}

// Draws one picture with its ring and returns the x for the next, 65 further right. An id or level
// of 0 draws nothing and gives x back, so callers can pass fields that may be unset.
float ItemView::openItemType(int, int id, int level, float x, float y, eng::Node* parent) {
    if (id == 0 || level == 0) return x;
    eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(5, WidgetStyle::line("itemicon%d_%d.png", id, level), x, y);
    icon->setScale(0.8f);
    parent->addChild(icon, 100, 5);
    eng::RefPtr<eng::Sprite> ring =
        WidgetStyle::getSprite(5, WidgetStyle::line("mvitem%d.png", std::min(level, 6)), x, y);
    ring->setScale(0.8f);
    parent->addChild(ring, 150, 5);
    return x + 65;
}

void ItemView::onTouchesEnded(const std::vector<eng::Touch>&) {
    // False before setItem has finished and after the answer, so a late touch has no effect.
    if (!isTouchEnabled()) return;
    answer(ItemAction::kClose, nullptr);
}

bool ItemView::pressBack() {
    if (!isTouchEnabled()) return false;
    // The receiver may drop the last reference during answer; this one keeps the popup alive until
    // the function has returned.
    eng::RefPtr<ItemView> keep(this);
    answer(ItemAction::kClose, nullptr);
    return true;
}

void ItemView::answer(int code, ItemObject* item) {
    if (answered_) return;
    // Set before the delegate is called, so that a second press or a call back into the popup from
    // the receiver stops at the test above. It is also set without a delegate, which leaves the
    // popup closed to further input.
    answered_ = true;
    setTouchEnabled(false);
    if (menu_) menu_->setEnabled(false);
    // The receiver removes this popup inside the call; nothing is touched after it.
    if (delegate_) delegate_->viewItem(code, item, false);
}
