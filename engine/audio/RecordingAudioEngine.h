#pragma once
// The audio back end of tests and scripted runs: it makes no sound, records
// every call with its arguments and the frame time it came at, and keeps the
// music and volume state so a test can ask "is music playing, which track,
// at what volume". The time comes from a function the owner supplies (the
// director's frame time, or a test's own counter). Owned by the test or the
// headless runner for the whole run.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/MusicState.h"

namespace eng {

enum class AudioOp {
    PreloadMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
    PreloadEffect,
    PlayEffect,
    SetEffectsVolume,
    Shutdown,
};

// One recorded call. volume is the value set for the two volume calls and
// the effects volume in force for PlayEffect; loop is PlayMusic's flag.
struct AudioCall {
    double time = 0;
    AudioOp op = AudioOp::Shutdown;
    std::string path;
    bool loop = false;
    float volume = 0;

    // The call as one line, e.g. "1.250 playEffect sound/click.ogg".
    std::string describe() const;
};

class RecordingAudioEngine final : public AudioEngine {
public:
    using TimeSource = std::function<double()>;

    // A recorder stamping calls with the time source (0 when it is empty).
    explicit RecordingAudioEngine(TimeSource now = {});

    // Replaces the time source (the director installs its frame time).
    void setTimeSource(TimeSource now) { now_ = std::move(now); }

    // The AudioEngine calls, each recorded, then applied to the state.
    const char* backendName() const override { return "recording"; }
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void shutdown() override;

    // Every call so far, oldest first (calls after shutdown included).
    const std::vector<AudioCall>& calls() const { return calls_; }
    // How many calls of a kind were made, optionally only those for a path.
    int count(AudioOp op, const std::string& path = std::string()) const;
    // Forgets the recorded calls; the state stays.
    void clearCalls() { calls_.clear(); }

    // Whether music is playing (started, not paused, not stopped).
    bool musicPlaying() const { return music_.phase() == MusicState::Phase::Playing; }
    // Whether music is paused.
    bool musicPaused() const { return music_.phase() == MusicState::Phase::Paused; }
    // Whether music is playing at a volume above 0.
    bool musicAudible() const { return musicPlaying() && musicVolume_ > 0; }
    // The music rules' present state (track, loop flag, phase).
    const MusicState& music() const { return music_; }
    // Paths preloaded so far.
    const std::set<std::string>& preloadedMusic() const { return preloadedMusic_; }
    const std::set<std::string>& preloadedEffects() const { return preloadedEffects_; }
    // Whether shutdown has been called.
    bool isShutDown() const { return shutDown_; }

private:
    // Records the call; false (with a log line) when the engine is shut down.
    bool record(AudioOp op, const std::string& path = std::string(), bool loop = false, float volume = 0);

    TimeSource now_;
    std::vector<AudioCall> calls_;
    MusicState music_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::set<std::string> preloadedMusic_;
    std::set<std::string> preloadedEffects_;
    bool shutDown_ = false;
};

}  // namespace eng
