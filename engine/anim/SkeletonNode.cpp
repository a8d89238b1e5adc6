/*
 * Advances clips on a set of tracks and draws the pose of the highest occupied one, a quad for
 * each visible part in part order. The step moves times on, rewinds or removes entries that reach
 * their end and calls the listener, which may change the tracks meanwhile. Entries point into data
 * held only weakly, so their clips may be followed only while a lock on it is held.
 */
#include "anim/SkeletonNode.h"

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/DrawList.h"

namespace eng {
namespace {

// Slack for rounding in summed steps: ten steps of 0.1 add up to just under 1, yet must end a clip
// of length 1.
constexpr double kEpsilon = 1e-6;

}  // namespace

RefPtr<SkeletonNode> SkeletonNode::create(const std::shared_ptr<const SkeletonData>& data) {
    return makeRef<SkeletonNode>(data);
}

bool SkeletonNode::init(const std::shared_ptr<const SkeletonData>& data) {
    if (!data) ENG_LOGE("skeleton node made without data; it shows nothing");
    data_ = data;
    if (Director* d = Director::current()) d->registerPlayer(this);
    return true;
}

bool SkeletonNode::setAnimation(int track, const std::string& clip, bool loop) {
    if (track < 0 || track >= kTracks) {
        ENG_LOGW("skeleton: track %d is not 0-4; clip %s ignored", track, clip.c_str());
        return false;
    }
    auto data = data_.lock();
    const SkeletonData::Clip* c = data ? data->clip(clip) : nullptr;
    if (!c) {
        ENG_LOGW("skeleton %s: no clip %s; track %d unchanged", data ? data->name().c_str() : "(none)", clip.c_str(),
                 track);
        return false;
    }
    Entry& e = tracks_[track];
    e.clip = c;
    e.name = clip;
    e.loop = loop;
    e.time = 0;
    Director* d = Director::current();
    // stepPlayer passes over the entry until the frame index is greater than this, so the first
    // frame drawn shows the clip's start.
    e.setInFrame = d ? d->frameIndex() : 0;
    // A new number even for the same clip, so stepPlayer notices when a listener restarts what it
    // was advancing.
    e.serial = nextSerial_++;
    return true;
}

void SkeletonNode::clearTracks() {
    for (int t = 0; t < kTracks; ++t) clearTrack(t);
}

void SkeletonNode::clearTrack(int track) {
    if (track < 0 || track >= kTracks) return;
    // The serial goes back to 0, which no set entry has, as numbering starts at 1.
    tracks_[track] = Entry();
}

std::string SkeletonNode::clipOn(int track) const {
    return track >= 0 && track < kTracks ? tracks_[track].name : std::string();
}

double SkeletonNode::timeOn(int track) const { return track >= 0 && track < kTracks ? tracks_[track].time : 0; }

bool SkeletonNode::loopsOn(int track) const { return track >= 0 && track < kTracks && tracks_[track].loop; }

int SkeletonNode::shownTrack() const {
    for (int t = kTracks - 1; t >= 0; --t)
        if (tracks_[t].clip) return t;
    return -1;
}

void SkeletonNode::stepPlayer(double dt) {
    // Held for the whole step, so the clips stay alive even if a listener lets go of the data.
    auto data = data_.lock();
    if (!data) {
        if (!expiredLogged_) ENG_LOGW("skeleton node: its data was disposed; it shows nothing");
        expiredLogged_ = true;
        // The clip pointers lead into freed data by now and must not be kept.
        clearTracks();
        return;
    }
    Director* d = Director::current();
    uint64_t frame = d ? d->frameIndex() : 0;
    for (int t = 0; t < kTracks; ++t) {
        Entry& e = tracks_[t];
        // This also passes over an entry that a listener has just put on a higher track during
        // this same step.
        if (!e.clip || e.setInFrame >= frame) continue;
        e.time += dt;
        double duration = e.clip->duration;
        uint64_t serial = e.serial;
        // One long step can pass several ends: a looping clip of length 1 at 0.9 with dt 2.2
        // reaches 3.1, reports three times and rests at 0.1. The track is read afresh each round
        // because the listener may have cleared or replaced the entry.
        while (tracks_[t].serial == serial && tracks_[t].clip && tracks_[t].time >= duration - kEpsilon) {
            std::string name = tracks_[t].name;
            if (tracks_[t].loop) {
                // Subtracting keeps the overshoot, so loops do not drift; the slack can leave a
                // tiny negative rest, which is raised to 0.
                tracks_[t].time -= duration;
                if (tracks_[t].time < 0) tracks_[t].time = 0;
            } else {
                tracks_[t] = Entry();  // removed before the listener hears of it
            }
            if (listener_) {
                CompletionListener listener = listener_;  // the listener may replace itself
                listener(t, name);
            }
            // A listener that took the node off the tree ends this step.
            if (!isRunning()) return;
        }
    }
}

std::vector<SkeletonData::Pose> SkeletonNode::currentPose() const {
    auto data = data_.lock();
    if (!data) return {};
    int shown = shownTrack();
    if (shown < 0) return data->setupPose();
    const Entry& e = tracks_[shown];
    return data->poseAt(*e.clip, static_cast<float>(e.time));
}

void SkeletonNode::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    auto data = data_.lock();
    if (!data) return;
    std::vector<SkeletonData::Pose> pose = currentPose();
    const auto& regions = data->regions();
    for (const SkeletonData::Pose& p : pose) {
        if (p.alpha <= 0 || p.region < 0 || static_cast<size_t>(p.region) >= regions.size()) continue;
        const SkeletonData::Region& r = regions[p.region];
        if (!r.frame) continue;
        // Skeleton rotations are counter-clockwise; the node's are clockwise.
        Affine m = world * Affine::translation(p.x, p.y) * Affine::rotation(-p.rotation) *
                   Affine::scale(p.scaleX, p.scaleY) *
                   Affine::translation(-r.anchor.x * r.size.width, -r.anchor.y * r.size.height);
        DrawQuad q;
        q.texture = r.frame->texture();
        q.source = r.frame->rect();
        // Corners start at the bottom left in region space. The anchor shift applies first: a 100
        // by 50 region anchored at 0.5, 0.5 has this corner at -50, -25 before scaling and
        // turning.
        q.corners[0] = m.apply({0, 0});
        q.corners[1] = m.apply({r.size.width, 0});
        q.corners[2] = m.apply({r.size.width, r.size.height});
        q.corners[3] = m.apply({0, r.size.height});
        q.tint = color();
        // Adding a half rounds to nearest: 255 at alpha 0.5 gives 128.
        q.opacity = static_cast<uint8_t>(opacity * p.alpha + 0.5f);
        list.addQuad(std::move(q));
    }
}

std::string SkeletonNode::describe() const {
    std::string s;
    for (int t = 0; t < kTracks; ++t)
        if (tracks_[t].clip) s += (s.empty() ? "" : " ") + std::string("track") + std::to_string(t) + "=" + tracks_[t].name;
    return s;
}

}  // namespace eng
