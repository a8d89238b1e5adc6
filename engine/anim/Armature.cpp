/*
 * Plays one movement at a time by adding up step time and turning it into a frame index, which
 * drawSelf reads to emit a quad. Starting a movement only resets the state; the start event and
 * the first advance wait for a stepPlayer call in a later director frame. Handlers run in the
 * middle of a step and may call back in, so play and stop both raise serial_, and the step
 * compares it with its own copy to notice that its movement was replaced or stopped.
 */
#include "anim/Armature.h"

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/DrawList.h"

namespace eng {
namespace {

// Slack for rounding in summed steps, so a total a hair short of a boundary still counts as
// reaching it.
constexpr double kEpsilon = 1e-6;

}  // namespace

RefPtr<Armature> Armature::create(const std::string& name) { return makeRef<Armature>(name); }

RefPtr<Armature> Armature::createWithData(const std::shared_ptr<const ArmatureData>& data) {
    return makeRef<Armature>(data);
}

bool Armature::init(const std::string& name) {
    Director* d = Director::current();
    std::shared_ptr<const ArmatureData> data = d ? d->armatures().armature(name) : nullptr;
    if (!data) ENG_LOGE("armature %s: not in the armature store; an empty node is made", name.c_str());
    return init(data);
}

bool Armature::init(const std::shared_ptr<const ArmatureData>& data) {
    setAnchorPoint({0.5f, 0.5f});
    data_ = data;
    if (data_) setContentSize(data_->size());
    if (Director* d = Director::current()) d->registerPlayer(this);
    return true;
}

bool Armature::playWithIndex(int index, Loop loop) {
    if (!data_ || index < 0 || static_cast<size_t>(index) >= data_->movements().size()) {
        ENG_LOGW("armature %s: no movement %d to play", data_ ? data_->name().c_str() : "(empty)", index);
        return false;
    }
    const ArmatureData::Movement& m = data_->movements()[index];
    movement_ = index;
    // FromData takes the movement's own flag; otherwise only On loops.
    loops_ = loop == Loop::FromData ? m.loop : loop == Loop::On;
    elapsed_ = 0;
    frame_ = 0;
    playing_ = true;
    startPending_ = true;
    Director* d = Director::current();
    // Remembered so that stepPlayer skips the rest of this director frame, and the first picture
    // is not cut short.
    startedInFrame_ = d ? d->frameIndex() : 0;
    ++serial_;
    return true;
}

bool Armature::play(const std::string& movement, Loop loop) {
    int index = data_ ? data_->movementIndex(movement) : -1;
    if (index < 0) {
        ENG_LOGW("armature %s: no movement %s to play", data_ ? data_->name().c_str() : "(empty)", movement.c_str());
        return false;
    }
    return playWithIndex(index, loop);
}

// movement_, frame_ and elapsed_ are left alone, so the picture stays. A start event not yet sent
// is dropped.
void Armature::stop() {
    playing_ = false;
    startPending_ = false;
    ++serial_;
}

std::string Armature::currentMovement() const {
    return data_ && movement_ >= 0 ? data_->movements()[movement_].name : std::string();
}

void Armature::emit(MovementEventType type, const std::string& movement) {
    if (!handler_) return;
    MovementHandler handler = handler_;  // the handler may replace itself
    // Holds a reference until the handler returns, since the handler may release the last other
    // one.
    RefPtr<Armature> keep(this);
    handler(this, type, movement);
}

// Finds the last frame whose start time has been reached. With durations 0.1, 0.2 and 0.1, elapsed
// 0.15 passes 0.1 but not 0.3, giving frame 1. The last frame's duration is not needed here.
void Armature::updateFrame() {
    const ArmatureData::Movement& m = data_->movements()[movement_];
    double t = 0;
    int index = 0;
    for (size_t i = 0; i + 1 < m.frames.size(); ++i) {
        t += m.frames[i].duration;
        if (elapsed_ >= t - kEpsilon) index = static_cast<int>(i) + 1;
        else break;
    }
    frame_ = index;
}

void Armature::stepPlayer(double dt) {
    if (!playing_ || !data_ || movement_ < 0) return;
    Director* d = Director::current();
    if (d && startedInFrame_ >= d->frameIndex()) return;
    uint64_t serial = serial_;
    const std::string name = data_->movements()[movement_].name;
    if (startPending_) {
        startPending_ = false;
        emit(kStart, name);
        // A handler that stopped, replayed or removed the node ends this step before any time is
        // added.
        if (serial != serial_ || !isRunning()) return;
    }
    const double duration = data_->movements()[movement_].duration;
    elapsed_ += dt;
    // One long step can finish several rounds: with duration 0.5 and elapsed 1.2, two loop events
    // go out and 0.2 is carried over.
    while (playing_ && serial == serial_ && elapsed_ >= duration - kEpsilon) {
        if (loops_) {
            elapsed_ -= duration;
            // The slack can let a round end slightly early, which would leave a tiny negative
            // time.
            if (elapsed_ < 0) elapsed_ = 0;
            updateFrame();
            emit(kLoopComplete, name);
            if (!isRunning()) return;
        } else {
            elapsed_ = duration;
            frame_ = static_cast<int>(data_->movements()[movement_].frames.size()) - 1;
            // State is settled before the event, so a replay from the handler is not overwritten.
            playing_ = false;
            emit(kComplete, name);
            return;
        }
    }
    if (serial == serial_ && playing_) updateFrame();
}

void Armature::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    if (!data_ || movement_ < 0 || frame_ < 0) return;
    const ArmatureData::Frame& f = data_->movements()[movement_].frames[frame_];
    if (!f.picture) return;
    // The quad fills the content box whatever the picture's own size.
    Size s = contentSize();
    DrawQuad q;
    q.texture = f.picture->texture();
    q.source = f.picture->rect();
    q.corners[0] = world.apply({0, 0});
    q.corners[1] = world.apply({s.width, 0});
    q.corners[2] = world.apply({s.width, s.height});
    q.corners[3] = world.apply({0, s.height});
    q.tint = color();
    q.opacity = opacity;
    list.addQuad(std::move(q));
}

std::string Armature::frameName() const {
    if (!data_ || movement_ < 0 || frame_ < 0) return std::string();
    return data_->movements()[movement_].frames[frame_].name;
}

std::string Armature::describe() const {
    if (!data_) return "empty";
    std::string s = "armature=" + data_->name();
    if (movement_ >= 0) s += " movement=" + currentMovement() + (playing_ ? " playing" : " stopped");
    return s;
}

}  // namespace eng
