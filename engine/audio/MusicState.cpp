/*
 * Keeps the music's phase, track and loop flag. Stop, pause and resume return true only when they
 * change the phase, so a repeated call does nothing.
 */
#include "audio/MusicState.h"

namespace eng {

void MusicState::play(const std::string& path, bool loop) {
    track_ = path;
    loop_ = loop;
    phase_ = Phase::Playing;
}

bool MusicState::stop() {
    if (phase_ == Phase::Stopped) return false;
    phase_ = Phase::Stopped;
    return true;
}

bool MusicState::pause() {
    if (phase_ != Phase::Playing) return false;
    phase_ = Phase::Paused;
    return true;
}

bool MusicState::resume() {
    if (phase_ != Phase::Paused) return false;
    phase_ = Phase::Playing;
    return true;
}

}  // namespace eng
