/*
 * Keeps the music state and the two volumes as calls come in. Each changing call asks refused()
 * first, so after shutdown the values stay as they were and can still be read.
 */
#include "audio/NullAudioEngine.h"

#include "base/Log.h"

namespace eng {

// Answers true once shutdown() has set the flag, warning with the call's name; the caller then
// skips its change.
bool NullAudioEngine::refused(const char* call) const {
    if (!shutDown_) return false;
    ENG_LOGW("audio: %s after shutdown ignored", call);
    return true;
}

void NullAudioEngine::playMusic(const std::string& path, bool loop) {
    if (!refused("playMusic")) music_.play(path, loop);
}

void NullAudioEngine::stopMusic() {
    if (!refused("stopMusic")) music_.stop();
}

void NullAudioEngine::pauseMusic() {
    if (!refused("pauseMusic")) music_.pause();
}

void NullAudioEngine::resumeMusic() {
    if (!refused("resumeMusic")) music_.resume();
}

void NullAudioEngine::setMusicVolume(float volume) {
    if (!refused("setMusicVolume")) musicVolume_ = clampVolume(volume, musicVolume_);
}

void NullAudioEngine::setEffectsVolume(float volume) {
    if (!refused("setEffectsVolume")) effectsVolume_ = clampVolume(volume, effectsVolume_);
}

}  // namespace eng
