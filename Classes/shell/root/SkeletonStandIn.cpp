/*
 * Draws a flat box in place of a skeletal figure and keeps a small table of what plays on each
 * track. Callers set animations and report their ends; nothing here advances time, so a track
 * changes only through those calls.
 */
#include "shell/root/SkeletonStandIn.h"

#include "scene/DrawList.h"

eng::RefPtr<SkeletonStandIn> SkeletonStandIn::create(const std::string& skeleton) {
    return eng::makeRef<SkeletonStandIn>(skeleton);
}

bool SkeletonStandIn::init(const std::string& skeleton) {
    if (!eng::Sprite::init()) return false;
    skeleton_ = skeleton;
    // About the footprint of a unit, so it shows and can be tapped.
    setContentSize({60, 80});
    // The anchor is the middle of the bottom edge, so the node's position is where the figure's
    // feet stand.
    setAnchorPoint({0.5f, 0.0f});
    return true;
}

void SkeletonStandIn::setAnimation(int track, const std::string& name, bool loop) { tracks_[track] = {name, loop}; }

std::string SkeletonStandIn::animation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? std::string() : it->second.name;
}

bool SkeletonStandIn::loops(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.loop;
}

void SkeletonStandIn::completeTrack(int track) {
    auto it = tracks_.find(track);
    // An idle track has nothing to end, so completing track 2 while it is empty leaves track 0 as
    // it is.
    if (it == tracks_.end()) return;
    // A one-shot animation frees its track; a looping one stays.
    if (!it->second.loop) tracks_.erase(it);
    if (track == 2) setAnimation(0, "stand_", true);
}

std::string SkeletonStandIn::describe() const {
    std::string out = "skeleton=\"" + skeleton_ + "\"";
    for (const auto& [track, t] : tracks_) out += " track" + std::to_string(track) + "=" + t.name;
    return out;
}

void SkeletonStandIn::drawSelf(eng::DrawList& list, const eng::Affine& world, uint8_t opacity) const {
    // A flat box: grey for a known skeleton, magenta for a missing one.
    eng::Size s = contentSize();
    eng::DrawQuad q;
    q.tint = skeleton_.empty() ? eng::Color3B(255, 0, 255) : eng::Color3B(160, 160, 160);
    q.opacity = opacity;
    q.corners[0] = world.apply({0, 0});
    q.corners[1] = world.apply({s.width, 0});
    q.corners[2] = world.apply({s.width, s.height});
    q.corners[3] = world.apply({0, s.height});
    list.addQuad(std::move(q));
}
