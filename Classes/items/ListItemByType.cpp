/*
 * Lists the stacks of one item type from the player's store in a popup that is built in two steps.
 * setPlayer raises the frame with its close button, then setItemType scans the store once and adds
 * a row for each match. The delegate has to be set before that scan, because the list, the
 * captions and the rows' reports take it at that moment. Rows keep the stack's instance id and no
 * pointer to it; getItemByIdrd turns such an id back into a stack.
 */
#include "items/ListItemByType.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/ItemLists.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<ListItemByType> ListItemByType::create() { return eng::makeRef<ListItemByType>(); }

bool ListItemByType::init() { return eng::Sprite::init(); }

void ListItemByType::setPlayer(PlayerClass* player) {
    if (frame_.panel()) {
        ENG_LOGW("item list: already built");
        return;
    }
    player_ = player;
    frame_.build(this, PanelKind::Medium);
    eng::Vec2 closeAt{400, 435};
    menu_ = frame_.addMenu({frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)},
                           kMenuTag, 5);
    frame_.open();
}

void ListItemByType::setItemType(int itemType) {
    eng::Sprite* panel = frame_.panel();
    // The created list doubles as the mark that the type has been chosen, so a second call is
    // refused even when the first found nothing.
    if (!panel || list_) {
        ENG_LOGW("item list: setItemType needs setPlayer first, and only once");
        return;
    }
    list_ = frame_.addList(delegate_, kListTag, {.width = 380, .height = 408, .cellWidth = 380, .cellHeight = 103});
    int index = 0;
    if (player_) {
        for (const auto& item : player_->store) {
            if (!item) continue;
            // A stack's type stands only in its catalog entry, so a stack without an entry can't
            // be matched and is left out.
            ItemObjectOpen* entry = getItemOpenById(item->id);
            if (!entry || entry->type != itemType) continue;
            addShopItem(index++, item.get(), entry);
        }
    }
    list_->setPro(false);
    if (index == 0) {
        eng::RefPtr<WidgetLabel> empty =
            WidgetLabel::create(WidgetStyle::clip(textOf(delegate_, kEmptyText)));
        empty->setScale(0.8f);
        empty->setColor({255, 0, 0});
        empty->setPosition(207, 230);
        panel->addChild(empty, 0, kEmptyTag);
    }
}

void ListItemByType::addShopItem(int, ItemObject* item, ItemObjectOpen* entry) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo_big.png", 0, 0);
    // The instance id, not the catalog id: two stacks of the same item would otherwise report the
    // same choice.
    row->id = item->idrd;
    // Picture names join item id and level: item 12 at level 3 loads itemicon12_3.png.
    eng::RefPtr<eng::Sprite> icon =
        WidgetStyle::getSprite(eng::Node::kNoTag, WidgetStyle::line("itemicon%d_%d.png", item->id, item->lv), 30, 50);
    row->addChild(icon, 5);
    row->extra = icon.get();
    row->addChild(WidgetStyle::getSprite(eng::Node::kNoTag, WidgetStyle::line("mvitem%d.png", item->star), 30, 50),
                  10);
    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabel(WidgetStyle::clip(entry->name), 80, 70);
    name->setColor(WidgetStyle::starColor(item->star));
    row->addChild(name, 5);
    const char* caption = textOf(delegate_, kCountText);
    row->addChild(WidgetStyle::leftLabel(WidgetStyle::line("%s: %d", caption, item->count), 80, 40), 5);
    row->setDelegate(delegate_, kReportCode);
    row->buttonEnabled = true;
    row->addButton("btsmall.png", "btsmall_dis.png", kChooseText, 330, 50, true);
    row->setButtonScale(0.8f);
    list_->rows.push_back(row);
}

void ListItemByType::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kReportCode), [this] { setEnable(false); });
}

void ListItemByType::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

ItemObject* ListItemByType::getItemByIdrd(int idrd) const {
    return player_ ? ItemLists::byIdrd(player_->store, idrd) : nullptr;
}

ItemObjectOpen* ListItemByType::getItemOpenById(int id) const {
    return player_ ? player_->itemCatalog.find(id) : nullptr;
}
