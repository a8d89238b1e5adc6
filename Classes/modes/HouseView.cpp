/*
 * Shows the player's houses as rows built in a single pass. init prepares the frame, and setPlayer
 * adds title, buttons and list, calls openWorld to turn each house into a row, and then starts the
 * opening. Texts and the rows' reports go through the delegate, so it has to be set before
 * setPlayer.
 */
#include "modes/HouseView.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<HouseView> HouseView::create() { return eng::makeRef<HouseView>(); }

bool HouseView::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Medium);
    return true;
}

const std::vector<eng::RefPtr<AppObject>>& HouseView::rows() const {
    return ListApp::rowsOf(list_);
}

void HouseView::setPlayer(PlayerClass* player) {
    // The list exists only after a full build, so it serves as the built mark; a second build
    // would stack another title, menu and list on the frame.
    if (list_) {
        ENG_LOGW("house list: already built");
        return;
    }
    player_ = player;
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 96.5f);

    // One handler serves both buttons, so they close the popup in the same way.
    auto close = [this](eng::MenuItem* s) { menuCloseCallback(s); };
    eng::RefPtr<eng::MenuItem> cancel =
        WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kCancelText), 212.5f, 40, close);
    eng::Vec2 closeAt{366, 392};
    eng::RefPtr<eng::MenuItem> closeButton = frame_.makeCloseButton(close, &closeAt);
    cancel_ = cancel.get();
    close_ = closeButton.get();
    menu_ = frame_.addMenu({cancel, closeButton}, kMenuTag, 30);

    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 70, .width = 380, .height = 300, .cellWidth = 380, .cellHeight = 75});
    openWorld();
    frame_.open();
}

void HouseView::openWorld() {
    // Emptied first, so that a fill starts from no rows and cannot list a house twice.
    list_->clearRows();
    if (player_)
        for (const auto& house : player_->houses) addShopItem(*house);
    list_->setPro(false);
}

void HouseView::addShopItem(const HouseObjectOpen& house) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistmid.png", 0, 0);
    // The house id also picks the picture: id 3 loads mvhouse3.png.
    row->id = house.id;
    row->addChild(WidgetStyle::getSprite(0, "mvhouse" + std::to_string(house.id) + ".png", 35, 35), 15);
    row->addChild(WidgetStyle::leftLabel(house.name, 80, 56), 100, kNameTag);
    const char* level = textOf(delegate_, kLevelText);
    row->addChild(WidgetStyle::leftLabel(WidgetStyle::line("%s %d", level, house.lv), 80, 26), 100, kLevelTag);
    row->buttonEnabled = true;
    // The row gets the delegate and this popup's tag itself, so its button does not pass through a
    // callback of this class.
    row->setDelegate(delegate_, kTag);
    row->addButton("btsmall.png", "btsmall_dis.png", kViewText, 320, 35, true);
    row->setButtonScale(0.8f);
    list_->rows.push_back(row);
}

void HouseView::setEnable(bool on) {
    // Either pointer is still null when this runs before setPlayer.
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

void HouseView::menuCloseCallback(eng::MenuItem*) {
    // The frame is handed both the report and the step that switches off the buttons and the list.
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
