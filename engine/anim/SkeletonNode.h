#pragma once
// A node that plays a skeletal animation. Five tracks (0-4) each hold at
// most one entry: a clip, a loop flag and the time played so far. The
// highest track with an entry decides the pose; the time of the tracks
// under it runs on unseen. A non-looping entry that reaches its end is
// removed from its track first and then reported to the completion
// listener (track, clip name); a looping one is reported at every loop end.
// The listener may set clips on any track, this one included, or remove
// the node. With no entry the setup pose shows. Entries advance in the
// players' step of the frame while the node runs, from the frame after they
// were set; they rest while it is off the tree, and the game's timer calls
// do not touch them. The node looks at shared data it does not own; once
// the data is disposed it shows nothing. Origin at the skeleton's feet,
// size 0. Held like any node.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/SkeletonData.h"
#include "scene/Node.h"

namespace eng {

class SkeletonNode : public Node {
public:
    static constexpr int kTracks = 5;
    using CompletionListener = std::function<void(int track, const std::string& clip)>;

    // A node showing the data's setup pose (null data: an empty node, logged).
    static RefPtr<SkeletonNode> create(const std::shared_ptr<const SkeletonData>& data);
    // Initialises it.
    bool init(const std::shared_ptr<const SkeletonData>& data);
    const char* typeName() const override { return "SkeletonNode"; }

    // Plays a clip on a track from its start; false (logged, the track
    // unchanged) for an unknown clip or a track outside 0-4.
    bool setAnimation(int track, const std::string& clip, bool loop);
    // Empties every track: the setup pose shows.
    void clearTracks();
    // Empties one track.
    void clearTrack(int track);
    // Sets the listener told of completions and loop ends.
    void setCompletionListener(CompletionListener listener) { listener_ = std::move(listener); }

    // The clip on a track ("" when empty).
    std::string clipOn(int track) const;
    // The time played on a track (0 when empty).
    double timeOn(int track) const;
    // Whether a track's entry loops.
    bool loopsOn(int track) const;
    // The track whose clip shows, or -1 when the setup pose shows.
    int shownTrack() const;
    // The pose drawn now, one per part (empty once the data is gone).
    std::vector<SkeletonData::Pose> currentPose() const;
    // The data, or null once it was disposed.
    std::shared_ptr<const SkeletonData> data() const { return data_.lock(); }

    void stepPlayer(double dt) override;
    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;
    std::string describe() const override;

private:
    struct Entry {
        const SkeletonData::Clip* clip = nullptr;
        std::string name;
        bool loop = false;
        double time = 0;
        uint64_t setInFrame = 0;
        uint64_t serial = 0;  // tells a replaced entry from its successor
    };
    std::weak_ptr<const SkeletonData> data_;
    std::array<Entry, kTracks> tracks_;
    CompletionListener listener_;
    uint64_t nextSerial_ = 1;
    bool expiredLogged_ = false;
};

}  // namespace eng
