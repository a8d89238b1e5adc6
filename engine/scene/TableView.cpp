/*
 * Scrolls a list of equal cells by moving one container node and keeping cells attached only for
 * the rows inside the window. An offset change goes through setOffset, which moves the container,
 * lets updateCells trade cells between used_ and pool_, then tells the delegate. Touches drive the
 * drag, and its release may start a glide or bounce that stepPlayer advances. Count and cell size
 * are read only in reloadData, so bounds and positions stay as of its last run.
 */
#include "scene/TableView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Action.h"
#include "scene/Director.h"
#include "scene/DrawList.h"

namespace eng {
namespace {

// A hidden ancestor hides the table while its own flag still says visible, so touch checks must
// walk the whole chain.
bool shownInTree(const Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

RefPtr<TableView> TableView::create(TableViewDataSource* source, Size viewSize) {
    return makeRef<TableView>(source, viewSize);
}

bool TableView::init(TableViewDataSource* source, Size viewSize) {
    setIgnoreAnchorForPosition(true);
    source_ = source;
    container_ = Node::create();
    addChild(container_, 0);
    Director* d = Director::current();
    if (!d) {
        ENG_LOGE("TableView::create: no director");
        return false;
    }
    d->registerPlayer(this);
    // Comes last because the override runs reloadData, which needs the container and asks the data
    // source for cells before init returns.
    setContentSize(viewSize);
    return true;
}

void TableView::setDirection(Direction d) {
    direction_ = d;
    reloadData();
}

void TableView::setViewSize(Size s) { setContentSize(s); }

void TableView::setContentSize(Size s) {
    Node::setContentSize(s);
    // The container is null until init makes it, so an earlier size only reaches the base class.
    if (container_) reloadData();
}

// With 10 cells of 50 in a view of 200 this is 200 - 500 = -300. Vertically that shows cell 0 at
// the top; horizontally it shows the last cells. Content shorter than the view has equal bounds
// and cannot scroll.
float TableView::minOffset() const {
    float view = direction_ == Direction::Vertical ? contentSize().height : contentSize().width;
    float cell = direction_ == Direction::Vertical ? cell_.height : cell_.width;
    float content = count_ * cell;
    if (content >= view) return view - content;
    return maxOffset();
}

// Three vertical cells of 50 in a view of 200 give 50, which lifts cell 0 from 100 to 150 so that
// it ends at the top edge.
float TableView::maxOffset() const {
    float view = direction_ == Direction::Vertical ? contentSize().height : contentSize().width;
    float cell = direction_ == Direction::Vertical ? cell_.height : cell_.width;
    float content = count_ * cell;
    if (content >= view) return 0;
    // Shorter content sticks to the top (vertical) or the left (horizontal).
    return direction_ == Direction::Vertical ? view - content : 0;
}

// std::clamp needs its low bound not above its high one; this holds because the least offset is at
// most 0 for long content and equals the greatest for short content.
float TableView::clamp(float o) const { return std::clamp(o, minOffset(), maxOffset()); }

float TableView::offset() const { return axis(container_->position()); }

Vec2 TableView::contentOffset() const { return container_->position(); }

void TableView::setContentOffset(Vec2 o) { setOffset(clamp(axis(o))); }

// Does not clamp: drags and bounces pass values beyond the ends, and other callers clamp first.
// Cells are refreshed before the delegate hears of the move, and the local reference keeps the
// table alive if the delegate lets go of it.
void TableView::setOffset(float o) {
    if (direction_ == Direction::Vertical) container_->setPosition(0, o);
    else container_->setPosition(o, 0);
    updateCells();
    if (delegate_) {
        RefPtr<TableView> keep(this);
        delegate_->scrolled(this);
    }
}

// The y axis points up, so index 0 gets the highest place: of 4 cells of height 50, index 0 is at
// 150 and index 3 at 0.
Vec2 TableView::cellPosition(int index) const {
    if (direction_ == Direction::Vertical) return {0, (count_ - 1 - index) * cell_.height};
    return {index * cell_.width, 0};
}

void TableView::layOutContainer() {
    if (direction_ == Direction::Vertical) container_->setContentSize({cell_.width, count_ * cell_.height});
    else container_->setContentSize({count_ * cell_.width, cell_.height});
}

TableViewCell* TableView::cellAt(int index) const {
    for (const auto& c : used_)
        if (c->index() == index) return c.get();
    return nullptr;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> out;
    for (const auto& c : used_) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](TableViewCell* a, TableViewCell* b) { return a->index() < b->index(); });
    return out;
}

void TableView::poolAll() {
    std::vector<RefPtr<TableViewCell>> old;
    old.swap(used_);
    for (auto& c : old) {
        // A cell that has since been moved under another node stays there.
        if (c->parent() == container_.get()) c->removeFromParent(false);
        c->setIndex(-1);
        pool_.push_back(c);
    }
}

void TableView::updateCells() {
    // Callbacks made during a pass can move the content again; a nested pass would change used_
    // while the outer one walks it.
    if (updating_ || !container_) return;
    updating_ = true;
    RefPtr<TableView> keep(this);
    const bool vertical = direction_ == Direction::Vertical;
    const float len = vertical ? cell_.height : cell_.width;
    const float view = vertical ? contentSize().height : contentSize().width;
    // The window in container coordinates: offset -300 with a view of 200 covers 300 to 500, so of
    // 10 cells of 50 the indexes 0 to 3 show.
    const float lo = -offset(), hi = lo + view;
    // Strict comparisons leave out a cell that only touches an edge, and a cell length of zero
    // shows nothing.
    auto inView = [&](int i) {
        if (i < 0 || i >= count_ || len <= 0) return false;
        float p = axis(cellPosition(i));
        return p < hi && p + len > lo;
    };
    // Cells that left the view are pooled before new ones are requested, so the data source can
    // dequeue them in this same pass.
    for (size_t k = 0; k < used_.size();) {
        if (inView(used_[k]->index())) {
            ++k;
            continue;
        }
        RefPtr<TableViewCell> c = used_[k];
        used_.erase(used_.begin() + static_cast<long>(k));
        if (c->parent() == container_.get()) c->removeFromParent(false);  // the row keeps its actions
        c->setIndex(-1);
        pool_.push_back(c);
    }
    for (int i = 0; i < count_ && source_; ++i) {
        if (!inView(i) || cellAt(i)) continue;
        RefPtr<TableViewCell> c = source_->cellAtIndex(this, i);
        if (!c) continue;
        // The data source may return a pooled cell it kept a pointer to without dequeuing it; left
        // in the pool, it could be handed out again while shown.
        pool_.erase(std::remove(pool_.begin(), pool_.end(), c), pool_.end());
        if (c->parent() && c->parent() != container_.get()) {
            ENG_LOGE("TableView: the cell for index %d already has another parent; skipped", i);
            continue;
        }
        // One node cannot stand in two places, so the index that got the cell first keeps it.
        if (std::find(used_.begin(), used_.end(), c) != used_.end()) {
            ENG_LOGE("TableView: the cell for index %d is already shown for index %d; skipped", i, c->index());
            continue;
        }
        c->setIndex(i);
        c->setPosition(cellPosition(i));
        if (!c->parent()) container_->addChild(c);
        used_.push_back(c);
    }
    updating_ = false;
}

void TableView::reloadData() {
    if (!container_) return;
    // Reloading here would empty used_ while updateCells is still filling it.
    if (updating_) {
        ENG_LOGE("TableView::reloadData from inside the data source; ignored");
        return;
    }
    RefPtr<TableView> keep(this);
    // touching_ is left alone, so a finger still down can start a new drag, measured from its
    // original start point.
    gliding_ = bouncing_ = dragging_ = false;
    // Done before pooling, while the cell still carries its index for the delegate.
    if (touchedCell_ && delegate_) delegate_->cellUnhighlighted(this, touchedCell_.get());
    touchedCell_.reset();
    poolAll();
    count_ = source_ ? std::max(0, source_->numberOfCells(this)) : 0;
    cell_ = source_ && count_ > 0 ? source_->cellSize(this) : Size();
    if (cell_.width < 0 || cell_.height < 0) {
        ENG_LOGE("TableView: negative cell size refused");
        cell_ = Size();
        count_ = 0;
    }
    layOutContainer();
    // Both cases bring cell 0 into view: the top is the least offset vertically, the left edge is
    // 0 horizontally.
    setOffset(direction_ == Direction::Vertical ? minOffset() : maxOffset());
}

RefPtr<TableViewCell> TableView::dequeueCell() {
    if (pool_.empty()) return RefPtr<TableViewCell>();
    RefPtr<TableViewCell> c = pool_.back();
    pool_.pop_back();
    return c;
}

// The row is counted from the bottom when vertical: with 4 cells of 50, y = 160 is row 3, so index
// 0. The box test also rejects empty content, which keeps a zero cell size out of the division.
// The result is null when the index has no cell in view.
TableViewCell* TableView::cellUnder(Vec2 world) const {
    Vec2 local = container_->convertToNodeSpace(world);
    Size box = container_->contentSize();
    if (local.x < 0 || local.y < 0 || local.x >= box.width || local.y >= box.height) return nullptr;
    int i = direction_ == Direction::Vertical ? count_ - 1 - static_cast<int>(std::floor(local.y / cell_.height))
                                              : static_cast<int>(std::floor(local.x / cell_.width));
    return cellAt(i);
}

void TableView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (on) return;
    RefPtr<TableView> keep(this);
    // With touching_ cleared, further moves of a finger still down are ignored.
    touching_ = dragging_ = gliding_ = bouncing_ = false;
    if (touchedCell_ && delegate_) delegate_->cellUnhighlighted(this, touchedCell_.get());
    touchedCell_.reset();
    setOffset(clamp(offset()));
}

bool TableView::touchBegan(const Touch& t) {
    // One finger at a time: a second one falls through.
    if (touching_ || !touchEnabled_ || !isRunning() || !shownInTree(this) || !hitTest(t.location)) return false;
    RefPtr<TableView> keep(this);
    touching_ = true;
    dragging_ = gliding_ = bouncing_ = false;
    // Measured in the table's space, since the container itself moves during the drag and would
    // distort the distances.
    startLocal_ = lastLocal_ = convertToNodeSpace(t.location);
    touchedCell_ = cellUnder(t.location);
    if (touchedCell_ && delegate_) delegate_->cellHighlighted(this, touchedCell_.get());
    return true;
}

void TableView::touchMoved(const Touch& t) {
    if (!touching_) return;
    RefPtr<TableView> keep(this);
    Vec2 local = convertToNodeSpace(t.location);
    if (!dragging_) {
        Vec2 d = local - startLocal_;
        // Both axes count, so a sideways slip also ends a tap; a move of (6, 8) is exactly 10 and
        // still no drag.
        if (std::hypot(d.x, d.y) <= kDragThreshold) return;
        // The drag starts here: the content follows the finger from this point on.
        dragging_ = true;
        lastLocal_ = local;
        velocity_ = 0;
        if (touchedCell_ && delegate_) delegate_->cellUnhighlighted(this, touchedCell_.get());
        touchedCell_.reset();
        return;
    }
    float d = axis(local - lastLocal_);
    lastLocal_ = local;
    float o = offset(), lo = minOffset(), hi = maxOffset();
    float n = o + d;
    if (!bounceable_) {
        // With the greatest offset at 0, a move of 30 from -10 would reach 20 and is shown at 10.
        n = clamp(n);
    } else if (o >= lo && o <= hi) {
        // The part past an end moves at half the finger's distance.
        if (n > hi) n = hi + (n - hi) * 0.5f;
        if (n < lo) n = lo + (n - lo) * 0.5f;
    } else {
        // Already past an end, the whole move is halved, also on the way back.
        n = o + d * 0.5f;
    }
    // The shift of the latest move alone; stepPlayer takes it as units per 1/60 s.
    velocity_ = n - o;
    setOffset(n);
}

void TableView::touchEnded(const Touch& t) {
    RefPtr<TableView> keep(this);
    touching_ = false;
    if (dragging_) {
        dragging_ = false;
        endDrag();
        return;
    }
    // Emptied before the callbacks, so a reload made by the delegate does not unhighlight the cell
    // a second time.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    if (cell && delegate_) {
        delegate_->cellUnhighlighted(this, cell.get());
        // Checked after the unhighlight call, which may have scrolled the table or taken it off
        // the scene.
        if (reportTaps_ && cellUnder(t.location) == cell.get() && isRunning()) delegate_->cellTouched(this, cell.get());
    }
    // The touch may have stopped a bounce halfway, which has to be resumed.
    if (offset() != clamp(offset())) startBounce();
}

// A cancelled drag never glides; it only returns to the bounds if it is outside them.
void TableView::touchCancelled(const Touch& t) {
    RefPtr<TableView> keep(this);
    touching_ = dragging_ = false;
    if (touchedCell_ && delegate_) delegate_->cellUnhighlighted(this, touchedCell_.get());
    touchedCell_.reset();
    if (offset() != clamp(offset())) startBounce();
}

void TableView::endDrag() {
    // Released past an end: straight back to it; otherwise glide on.
    if (offset() != clamp(offset())) startBounce();
    else if (std::fabs(velocity_) >= 1) {
        gliding_ = true;
        noteMotionStart();
    }
}

// Keeps stepPlayer from spending on the new motion a frame time that began before the release.
void TableView::noteMotionStart() {
    Director* d = Director::current();
    motionFrame_ = d ? d->frameIndex() : 0;
}

void TableView::startBounce() {
    bounceFrom_ = offset();
    bounceTo_ = clamp(bounceFrom_);
    if (bounceFrom_ == bounceTo_) return;
    bouncing_ = true;
    bounceElapsed_ = 0;
    noteMotionStart();
}

void TableView::stepPlayer(double dt) {
    if (touching_) return;
    // Motion started in this frame counts from the next one.
    Director* d = Director::current();
    if (d && d->frameIndex() <= motionFrame_) return;
    if (gliding_) {
        // A step of 1/30 s counts as 2 frames: velocity 10 moves 20 and falls to 9.025.
        double frames = dt * 60.0;
        float o = offset();
        float n = o + static_cast<float>(velocity_ * frames);
        velocity_ = static_cast<float>(velocity_ * std::pow(kDeceleration, frames));
        if (n < minOffset() || n > maxOffset()) {
            gliding_ = false;
            // The overshoot is applied first because startBounce takes its start from the current
            // offset.
            setOffset(bounceable_ ? n : clamp(n));
            if (bounceable_) startBounce();
            return;
        }
        // Cleared before setOffset so that the delegate already sees the table at rest.
        if (std::fabs(velocity_) < 1) gliding_ = false;
        setOffset(n);
        return;
    }
    if (bouncing_) {
        bounceElapsed_ += dt;
        // The tolerance ends the bounce when summed steps fall just short of the time; setting the
        // exact bound makes later comparisons with clamp equal.
        if (bounceElapsed_ >= kBounceTime - Action::kEpsilon) {
            bouncing_ = false;
            setOffset(bounceTo_);
        } else {
            setOffset(bounceFrom_ + static_cast<float>((bounceTo_ - bounceFrom_) * (bounceElapsed_ / kBounceTime)));
        }
    }
}

// Repeats the conditions of touchBegan without changing state, so the two must be altered
// together. The target is the table itself where no cell lies.
bool TableView::wouldClaim(Vec2 world, Node*& target) const {
    if (touching_ || !touchEnabled_ || !isRunning() || !shownInTree(this) || !hitTest(world)) return false;
    Node* cell = cellUnder(world);
    target = cell ? cell : const_cast<TableView*>(this);
    return true;
}

bool TableView::clipRect(Rect& window) const {
    window = worldBox();
    return true;
}

void TableView::visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const {
    if (!isVisible()) return;
    Affine world = parentWorld * nodeToParent();
    Rect clip = world.applyRect(Rect(0, 0, contentSize().width, contentSize().height));
    // A refused clip returns here, since popClip must only follow a successful push.
    if (clip.empty() || !list.pushClip(clip)) return;
    // Adding 127 rounds to the nearest value, and 255 times 255 stays 255.
    uint8_t own = static_cast<uint8_t>((opacity() * inherited + 127) / 255);
    visitChildrenAndSelf(list, world, own, cascadesOpacity() ? own : inherited);
    list.popClip();
}

}  // namespace eng
