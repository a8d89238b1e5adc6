#pragma once
// Real sound through SDL_mixer: music streamed from OGG or MP3 files and
// effects decoded into memory, all named by asset-relative paths resolved
// through the FileSystem. create() opens the device; when that fails it
// quits SDL audio, retries on the "dummy" driver, and when that fails too it
// returns a NullAudioEngine instead, so the game always has an engine. Only
// one can be open at a time (SDL has one mixer). Owned by the application;
// shutdown() (or the destructor) closes the device; the FileSystem must
// outlive it.

#include <memory>
#include <string>
#include <unordered_map>

#include "audio/AudioEngine.h"
#include "audio/MusicState.h"
#include "base/FileSystem.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

struct SdlAudioOptions {
    // The SDL audio driver to try first; empty lets SDL choose (it honours
    // SDL_AUDIODRIVER).
    std::string driver;
    // The driver tried when the first one fails.
    std::string fallbackDriver = "dummy";
    int frequency = 44100;
    int outputChannels = 2;
    int chunkSize = 1024;
    // How many effects can sound at once.
    int mixChannels = 16;
};

class SdlAudioEngine final : public AudioEngine {
public:
    // Opens the device by the rules above; a NullAudioEngine when no driver
    // works or another SdlAudioEngine is open (with a log line).
    static std::unique_ptr<AudioEngine> create(const FileSystem& files, const SdlAudioOptions& options = {});
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // The AudioEngine calls, played through SDL_mixer.
    const char* backendName() const override { return "sdl"; }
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

    // The SDL audio driver in use (e.g. "pulseaudio", "dummy").
    const std::string& driver() const { return driver_; }
    // The music rules' present state.
    const MusicState& music() const { return music_; }

private:
    SdlAudioEngine(const FileSystem& files, std::string driver);
    bool refused(const char* call) const;
    _Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadEffect(const std::string& path);

    const FileSystem& files_;
    std::string driver_;
    MusicState music_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool open_ = true;
    std::unordered_map<std::string, _Mix_Music*> musicData_;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
};

}  // namespace eng
