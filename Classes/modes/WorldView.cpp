/*
 * Shows the campaign's worlds as a grid of star cells in a popup. setPlayer builds the popup once,
 * openlistmap groups the model's worlds into rows, and addShopItem makes a cell whose picture and
 * button follow from stateOf. The delegate has to be set before setPlayer, because the title and
 * the cells take it while they are being built.
 */
#include "modes/WorldView.h"

#include "base/Log.h"
#include "scene/Label.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"

eng::RefPtr<WorldView> WorldView::create() { return eng::makeRef<WorldView>(); }

bool WorldView::init() { return eng::Sprite::init(); }

// Integer division puts five progress steps in a world: 5 gives 4 / 5 + 1 = 1 and 6 gives 2.
// Progress 0 gives 1 as well, since -1 / 5 truncates to 0, so without a character world 1 is the
// current one.
int WorldView::currentWorld(int vuotaiid) { return (vuotaiid - 1) / 5 + 1; }

WorldView::State WorldView::stateOf(int worldId, int vuotaiid) {
    int c = currentWorld(vuotaiid);
    if (worldId > c) return State::Locked;
    return worldId == c ? State::Current : State::Passed;
}

void WorldView::setPlayer(PlayerClass* player) {
    // The list pointer doubles as the "already built" mark.
    if (list_) {
        ENG_LOGW("world list: already built");
        return;
    }
    player_ = player;
    frame_.build(this, PanelKind::Large);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(textOf(delegate_, kTitleText), &titleAt, 96.5f);
    eng::Vec2 closeAt{650, 391};
    closeMenu_ = frame_.addMenu({frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)},
                                kCloseMenuTag, 50);

    list_ = frame_.addList(delegate_, kListTag, {.width = 650, .height = 380, .cellWidth = 650, .cellHeight = 160});
    openlistmap();
    frame_.open();
}

void WorldView::openlistmap() {
    list_->clearRows();
    for (auto& cell : cells_) {
        cell->removeAllChildren(true);
        cell->removeFromParent(true);
    }
    cells_.clear();
    if (!player_) return;
    int index = 0;
    for (const auto& world : player_->worlds) {
        // A null entry does not advance index, so the grid gets no gaps and a new row starts at
        // index 0, 5, 10.
        if (!world) continue;
        if (index % kPerRow == 0) list_->rows.push_back(AppObject::create());
        addShopItem(list_->rows.back().get(), index, world->id);
        ++index;
    }
    list_->setPro(false);
}

void WorldView::addShopItem(AppObject* row, int index, int worldId) {
    int progress = player_->character ? player_->character->vuotaiid : 0;
    State state = stateOf(worldId, progress);
    int star = state == State::Locked ? 0 : state == State::Current ? 5 : 1;
    bool open = state != State::Locked;

    eng::RefPtr<AppObject> cell = AppObject::create();
    // Index 7 falls in column 7 % 5 = 2, so its x is 2 * 133 + 55 = 321.
    cell->setPro("star_" + std::to_string(star) + ".png", (index % kPerRow) * 133 + 55, 80);
    cell->setContentSize({120, 120});
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->buttonEnabled = open;
    cell->id = worldId;
    eng::RefPtr<eng::Label> label = eng::Label::create(std::to_string(worldId), "fnt_font_white_33.fnt");
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(60, 25);
    cell->addChild(label, 100);
    cell->setDelegate(delegate_, kReportCode);
    cell->addButton("btsmall.png", "btsmall_dis.png", kButtonText, 60, -15, open);
    cell->setButtonScale(0.8f);
    row->addChild(cell);
    cells_.push_back(cell);
}

void WorldView::setEnable(bool on) {
    if (closeMenu_) closeMenu_->setEnabled(on);
}

void WorldView::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kReportCode), [this] { setEnable(false); });
}
