#pragma once
// A scrolling list of equal cells, vertical (cell 0 at the top; content
// shorter than the view sticks to the top) or horizontal (left to right).
// It ignores its anchor for position and its content size is the view
// size; it shows only the cells in view, clipped to its window rectangle.
// A touch that begins inside it (while touch-enabled) is claimed, even
// with no cells; the drag starts after 10 local units of movement, past
// the ends the content follows at half the distance, and after release it
// glides (×0.95 per 1/60 s, stopping under 1 unit per frame) and an
// overshoot returns to the bound in 0.2 s. All motion is frame-driven.
// Held like any node; data source and delegate are plain pointers.

#include <vector>

#include "scene/Node.h"
#include "scene/TableViewCell.h"
#include "scene/TableViewDataSource.h"
#include "scene/TableViewDelegate.h"
#include "scene/Touch.h"

namespace eng {

class TableView : public Node {
public:
    enum class Direction { Vertical, Horizontal };
    static constexpr float kDragThreshold = 10;
    static constexpr double kDeceleration = 0.95;
    static constexpr double kBounceTime = 0.2;

    // A table of the view size asking the data source for its cells.
    static RefPtr<TableView> create(TableViewDataSource* source, Size viewSize);
    // Initialises it.
    bool init(TableViewDataSource* source, Size viewSize);
    const char* typeName() const override { return "TableView"; }

    // Sets the direction (re-lays out).
    void setDirection(Direction d);
    // The direction.
    Direction direction() const { return direction_; }
    // Sets the data source.
    void setDataSource(TableViewDataSource* source) { source_ = source; }
    // Sets the delegate.
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    // Sets the view size (the content size) and re-lays out.
    void setViewSize(Size s);
    // Pools every cell, asks again and shows the start.
    void reloadData();
    // A pooled cell to refill, or null when the pool is empty.
    RefPtr<TableViewCell> dequeueCell();
    // The cell showing an index, if it is in view.
    TableViewCell* cellAt(int index) const;
    // The cells in view, by index.
    std::vector<TableViewCell*> visibleCells() const;
    // The node that holds the cells (moved by scrolling).
    Node* container() const { return container_.get(); }

    // The scroll offset (the container's position).
    Vec2 contentOffset() const;
    // Moves the content (kept within the bounds).
    void setContentOffset(Vec2 offset);
    // The least and greatest offsets along the scrolling axis.
    float minOffset() const;
    float maxOffset() const;

    // Whether touches are taken.
    bool isTouchEnabled() const { return touchEnabled_; }
    // Switches touches; off also stops any drag or glide, snapped into bounds.
    void setTouchEnabled(bool on);
    // Whether overshooting the ends is allowed (then bounced back).
    void setBounceable(bool on) { bounceable_ = on; }
    // Whether taps on cells are reported to the delegate.
    void setCellTouchReporting(bool on) { reportTaps_ = on; }
    // Whether a drag is in progress.
    bool isDragging() const { return dragging_; }
    // Whether the content is still moving by itself.
    bool isMoving() const { return gliding_ || bouncing_; }

    void setContentSize(Size s) override;
    bool isTouchReceiver() const override { return touchEnabled_; }
    bool touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void touchCancelled(const Touch& t) override;
    void touchAbandoned(const Touch& t) override { touchCancelled(t); }
    bool wouldClaim(Vec2 world, Node*& target) const override;
    bool clipRect(Rect& window) const override;
    void visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const override;
    void stepPlayer(double dt) override;
    bool isEnabled() const override { return touchEnabled_; }

private:
    float axis(Vec2 v) const { return direction_ == Direction::Vertical ? v.y : v.x; }
    float offset() const;
    void setOffset(float o);
    void layOutContainer();
    void updateCells();
    void poolAll();
    Vec2 cellPosition(int index) const;
    TableViewCell* cellUnder(Vec2 world) const;
    void endDrag();
    void startBounce();
    void noteMotionStart();
    float clamp(float o) const;

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::Vertical;
    RefPtr<Node> container_;
    std::vector<RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> pool_;
    int count_ = 0;
    Size cell_;
    bool touchEnabled_ = true;
    bool bounceable_ = true;
    bool reportTaps_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    bool gliding_ = false;
    bool bouncing_ = false;
    Vec2 startLocal_, lastLocal_;
    float velocity_ = 0;
    float bounceFrom_ = 0, bounceTo_ = 0;
    double bounceElapsed_ = 0;
    RefPtr<TableViewCell> touchedCell_;
    bool updating_ = false;
    uint64_t motionFrame_ = 0;  // the frame in which the glide or bounce started
};

}  // namespace eng
