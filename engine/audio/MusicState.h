#pragma once
// The music rules shared by every audio back end: which track is current,
// whether it loops, and whether it is playing, paused or stopped. Each back
// end owns one for its lifetime and asks it whether a call changes anything
// before it touches the device.

#include <string>

namespace eng {

class MusicState {
public:
    enum class Phase { Stopped, Playing, Paused };

    // A track starts from its beginning (whatever ran before).
    void play(const std::string& path, bool loop);
    // True when music was playing or paused; it is stopped afterwards.
    bool stop();
    // True when music was playing; it is paused afterwards.
    bool pause();
    // True when music was paused; it is playing afterwards.
    bool resume();

    // The present phase.
    Phase phase() const { return phase_; }
    // The last track started (kept after a stop).
    const std::string& track() const { return track_; }
    // Whether the last track started loops.
    bool loops() const { return loop_; }

private:
    Phase phase_ = Phase::Stopped;
    std::string track_;
    bool loop_ = false;
};

}  // namespace eng
