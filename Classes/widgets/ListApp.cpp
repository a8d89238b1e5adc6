/*
 * Feeds a table view from a vector of rows that the owner fills, and passes row touches on as a
 * list tag and a row id. The owner calls setTable once, changes rows, then calls setPro, which
 * makes the table ask again through numberOfCells, cellSize and cellAtIndex. The rows vector keeps
 * each row alive while cells come and go, so a row can leave one cell and join another without
 * being rebuilt.
 */
#include "widgets/ListApp.h"

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/TableViewCell.h"
#include "shell/root/ActionDelegate.h"

eng::RefPtr<ListApp> ListApp::create() { return eng::makeRef<ListApp>(); }

bool ListApp::init() { return eng::Sprite::init(); }

ListApp::~ListApp() {
    // The table keeps plain pointers to the list; let it go first.
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
    rows.clear();
    ENG_LOGI("REMOVE LIST APP INFO");
}

void ListApp::setTable(const Table& t) {
    // These four values are taken even on a second call; only the table's view, place and
    // direction stay as first built.
    tag_ = t.tag;
    noTouch_ = !t.reportsTouch;
    cellW_ = t.cellWidth;
    cellH_ = t.cellHeight;
    if (table_) {
        ENG_LOGW("list %d: the table is already built", t.tag);
        return;
    }
    eng::Size window(800, 480);
    if (eng::Director* d = eng::Director::current()) window = d->windowSize();
    float sx = window.width / 800.0f, sy = window.height / 480.0f;
    // A zero or negative scale would break the division in the holder's scale below.
    if (sx <= 0 || sy <= 0) {
        ENG_LOGW("list %d: window size %gx%g, using the design size", t.tag, window.width, window.height);
        sx = sy = 1;
    }

    eng::RefPtr<eng::Node> holder = eng::Node::create();
    holder->setScale(1 / sx, 1 / sy);
    addChild(holder, kHolderZ, kHolderTag);

    float w = float(t.width), h = float(t.height);
    eng::RefPtr<eng::TableView> table = eng::TableView::create(this, {w, h});
    table->setScale(sx, sy);
    table->setAnchorPoint({0.5f, 0.5f});
    // Makes up for scaling about the centre. With w = 400, sx = 2 and x = 20 the position is 200 +
    // 40 = 240; the doubled table then starts at 240 - 200 = 40, which the holder halves back to
    // 20.
    table->setPosition((w * sx - w) / 2 + float(t.x) * sx, (h * sy - h) / 2 + float(t.y) * sy);
    table->setDirection(t.vertical ? eng::TableView::Direction::Vertical : eng::TableView::Direction::Horizontal);
    table->setDelegate(this);
    table->setBounceable(true);
    table->setCellTouchReporting(t.reportsTouch);
    table->setTouchEnabled(enabled_);
    holder->addChild(table, kHolderZ, 0);
    table_ = table.get();
}

void ListApp::updateTable(int viewW, int viewH, int cellW, int cellH) {
    // Before setTable this has no lasting effect, since setTable writes both cell figures itself.
    cellW_ = cellW;
    cellH_ = cellH;
    if (!table_) return;
    // The table scales about its centre: keep the visible bottom-left corner
    // where setTable put it while the centre moves with the new size.
    eng::Size old = table_->contentSize();
    float sx = table_->scaleX(), sy = table_->scaleY();
    eng::Vec2 p = table_->position();
    // Undoes the sum in setTable. From position 240, old width 400 and scale 2, left is 240 - 200
    // = 40; a new width of 300 then gives 40 + 150 = 190.
    float left = p.x - (old.width * sx - old.width) / 2, bottom = p.y - (old.height * sy - old.height) / 2;
    float w = float(viewW), h = float(viewH);
    table_->setViewSize({w, h});
    table_->setPosition(left + (w * sx - w) / 2, bottom + (h * sy - h) / 2);
}

void ListApp::setPro(bool selectFirst) {
    if (table_) table_->reloadData();
    // noTouch_ is not asked here, so a list that ignores touches can still report its first row.
    if (selectFirst && enabled_ && !rows.empty()) {
        touched_ = rows.front().get();
        if (delegate_) delegate_->actionDelegate(tag_, touched_->id);
    }
}

void ListApp::setEnable(bool on) {
    // Kept as well as passed on, so that a table built later starts in the same state. Only the
    // rows present now are switched.
    enabled_ = on;
    if (table_) table_->setTouchEnabled(on);
    for (auto& row : rows) row->setEnable(on);
}

void ListApp::clearRows() {
    for (auto& row : rows) {
        // A cell may still hold the row as its child, so emptying the vector alone would leave it
        // on screen.
        row->removeAllChildren(true);
        row->removeFromParent(true);
    }
    rows.clear();
    // A plain pointer, which must not outlive the rows it points into. The table itself is not
    // reloaded here; setPro does that.
    touched_ = nullptr;
}

int ListApp::numberOfCells(eng::TableView*) { return int(rows.size()); }

eng::Size ListApp::cellSize(eng::TableView*) { return {float(cellW_), float(cellH_)}; }

eng::RefPtr<eng::TableViewCell> ListApp::cellAtIndex(eng::TableView* table, int index) {
    eng::RefPtr<eng::TableViewCell> cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    // A recycled cell may still show another row. That row is only detached, as rows still owns it
    // and may show it again.
    cell->removeAllChildren(false);
    if (index >= 0 && size_t(index) < rows.size()) {
        AppObject* row = rows[size_t(index)].get();
        // Moved, not copied: the row leaves whichever cell showed it before.
        eng::RefPtr<eng::Node> hold(row);
        row->removeFromParent(false);
        cell->addChild(hold);
    }
    return cell;
}

void ListApp::cellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (!enabled_ || noTouch_ || !cell) return;
    int i = cell->index();
    // The cell's index dates from the last reload, and the owner may have shortened rows since
    // then.
    if (i < 0 || size_t(i) >= rows.size()) return;
    touched_ = rows[size_t(i)].get();
    if (delegate_) delegate_->actionDelegate(tag_, touched_->id);
}

const std::vector<eng::RefPtr<AppObject>>& ListApp::rowsOf(const ListApp* list) {
    // Static, so the reference handed out for a null list stays valid after the return.
    static const std::vector<eng::RefPtr<AppObject>> kNone;
    return list ? list->rows : kNone;
}
