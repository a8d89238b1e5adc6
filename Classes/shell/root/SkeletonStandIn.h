#pragma once
// What a scene shows for a skeletal animation the caches do not hold (an
// id outside the lists, or files that did not load): a small visible box
// that names its skeleton (empty for none) and keeps the animation asked
// for on each track, following the real node's rule that the end of track
// 2 puts "stand_" on track 0 (completeTrack(2)), so callers that drive it
// see the same states. Held by its scene.

#include <map>
#include <string>

#include "scene/Sprite.h"

class SkeletonStandIn : public eng::Sprite {
public:
    // A stand-in for the named skeleton ("" when none was found).
    static eng::RefPtr<SkeletonStandIn> create(const std::string& skeleton);
    // Initialises it.
    bool init(const std::string& skeleton);
    const char* typeName() const override { return "Skeleton"; }

    // The skeleton shown, e.g. "spine/monter/3173000"; empty for a placeholder.
    const std::string& skeleton() const { return skeleton_; }
    // Plays an animation on a track, once or looping.
    void setAnimation(int track, const std::string& name, bool loop);
    // The animation on a track, or "" when the track is idle.
    std::string animation(int track) const;
    // Whether the track's animation loops.
    bool loops(int track) const;
    // The animation of a track has come to its end.
    void completeTrack(int track);

    std::string describe() const override;
    void drawSelf(eng::DrawList& list, const eng::Affine& world, uint8_t opacity) const override;

private:
    struct Track {
        std::string name;
        bool loop = false;
    };
    std::string skeleton_;
    std::map<int, Track> tracks_;
};
