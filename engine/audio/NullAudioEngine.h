#pragma once
// Silence: the audio back end used when no device can be opened (and by
// headless runs that want no sound). It keeps the volumes and the music
// state so the game reads back what it set, and plays nothing. Owned by the
// application like any AudioEngine.

#include "audio/AudioEngine.h"
#include "audio/MusicState.h"

namespace eng {

class NullAudioEngine final : public AudioEngine {
public:
    // The AudioEngine calls, keeping state and making no sound.
    const char* backendName() const override { return "null"; }
    void preloadMusic(const std::string& path) override {}
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& path) override {}
    void playEffect(const std::string& path) override {}
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void shutdown() override { shutDown_ = true; }

    // The music rules' present state.
    const MusicState& music() const { return music_; }

private:
    bool refused(const char* call) const;

    MusicState music_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool shutDown_ = false;
};

}  // namespace eng
