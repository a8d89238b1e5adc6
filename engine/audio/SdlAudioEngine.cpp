/*
 * Opens SDL audio and the mixer, then plays through them until shutdown() undoes it all. create()
 * is the way in: it tries the drivers, sets the process-wide gDeviceOpen flag and hands out the
 * engine. Play and preload calls share two caches, keyed by path, whose loaded data lives until
 * shutdown. Music calls pass through music_, which decides whether stop, pause and resume need to
 * reach the mixer. After shutdown the playback, preload and volume calls are refused with a
 * warning.
 */
#include "audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "audio/NullAudioEngine.h"
#include "base/Log.h"

namespace eng {
namespace {

// SDL_mixer has one device and one music stream per process.
bool gDeviceOpen = false;

// Scales 0 to 1 onto the mixer's 0 to 128 with rounding: 0.5 gives 64, and 0.3 gives 38.4, so 38.
int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// Initialises SDL audio on a driver (empty: SDL's own choice) and opens the
// mixer. On failure SDL audio is quit again and false returned.
bool openOn(const std::string& driver, const SdlAudioOptions& options) {
    // Override priority makes this choice win over the SDL_AUDIODRIVER environment variable.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The driver is chosen by now; later initialisations choose afresh.
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        ENG_LOGW("audio: SDL audio on driver \"%s\" failed: %s", driver.empty() ? "(default)" : driver.c_str(),
                 SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.outputChannels, options.chunkSize) != 0) {
        ENG_LOGW("audio: opening the device on driver \"%s\" failed: %s", SDL_GetCurrentAudioDriver(),
                 Mix_GetError());
        // SDL picks its driver when the subsystem starts, so it must be shut down here for a retry
        // to get a different one. It also balances the successful initialisation above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<AudioEngine> SdlAudioEngine::create(const FileSystem& files, const SdlAudioOptions& options) {
    // A second engine would share the one music stream and close the device under the first, so
    // the caller gets silence instead.
    if (gDeviceOpen) {
        ENG_LOGE("audio: the SDL device is already open; using silence");
        return std::make_unique<NullAudioEngine>();
    }
    bool opened = openOn(options.driver, options);
    // An empty fallbackDriver turns the retry off.
    if (!opened && !options.fallbackDriver.empty()) {
        ENG_LOGW("audio: retrying on driver \"%s\"", options.fallbackDriver.c_str());
        opened = openOn(options.fallbackDriver, options);
    }
    if (!opened) {
        ENG_LOGE("audio: no audio device could be opened; the game runs without sound");
        return std::make_unique<NullAudioEngine>();
    }
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    const int formats = Mix_Init(wanted);
    // Mix_Init returns the decoders that are ready. If only OGG is, the warning names mp3 and the
    // engine still opens; a file that needs the absent decoder then fails when it is loaded.
    if ((formats & wanted) != wanted) {
        ENG_LOGW("audio: decoders missing (%s%s): %s", (formats & MIX_INIT_OGG) ? "" : "ogg ",
                 (formats & MIX_INIT_MP3) ? "" : "mp3", Mix_GetError());
    }
    // Zero would free all the mixer's channels and a negative count would only query them, so both
    // become 16.
    Mix_AllocateChannels(options.mixChannels > 0 ? options.mixChannels : 16);
    gDeviceOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    ENG_LOGI("audio: SDL_mixer open on driver \"%s\"", driver ? driver : "?");
    // The constructor is private, which std::make_unique cannot reach, so new is used directly.
    return std::unique_ptr<AudioEngine>(new SdlAudioEngine(files, driver ? driver : ""));
}

// Sends the starting volumes to the mixer so that it agrees with the fields; channel -1 means all
// channels.
SdlAudioEngine::SdlAudioEngine(const FileSystem& files, std::string driver)
    : files_(files), driver_(std::move(driver)) {
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_Volume(-1, mixVolume(effectsVolume_));
}

// shutdown() returns at once when the device is already closed, so calling it before destruction
// is fine.
SdlAudioEngine::~SdlAudioEngine() { shutdown(); }

bool SdlAudioEngine::refused(const char* call) const {
    if (open_) return false;
    ENG_LOGW("audio: %s after shutdown ignored", call);
    return true;
}

// Returns the cached track or loads it on first use. The cache keeps ownership: callers must not
// free the pointer, and it is invalid after shutdown().
_Mix_Music* SdlAudioEngine::loadMusic(const std::string& path) {
    auto it = musicData_.find(path);
    if (it != musicData_.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(files_.assetPath(path).c_str());
    if (!music) {
        ENG_LOGE("audio: music %s could not be loaded: %s", path.c_str(), Mix_GetError());
        return nullptr;  // not remembered: the file may appear later
    }
    musicData_.emplace(path, music);
    return music;
}

// Works like loadMusic(), but decodes the whole file on first use, so an effect that was not
// preloaded pays for that when it is first played. A failed load is not cached and is tried again
// on the next call.
Mix_Chunk* SdlAudioEngine::loadEffect(const std::string& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(files_.assetPath(path).c_str());
    if (!chunk) {
        ENG_LOGE("audio: effect %s could not be loaded: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    effects_.emplace(path, chunk);
    return chunk;
}

void SdlAudioEngine::preloadMusic(const std::string& path) {
    if (!refused("preloadMusic")) loadMusic(path);
}

void SdlAudioEngine::playMusic(const std::string& path, bool loop) {
    if (refused("playMusic")) return;
    Mix_Music* music = loadMusic(path);
    if (!music) {
        // Whatever played before was replaced by a track that cannot sound.
        Mix_HaltMusic();
        music_.stop();
        return;
    }
    // For music the count is the number of plays: -1 repeats forever and 1 plays once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        ENG_LOGE("audio: music %s could not be played: %s", path.c_str(), Mix_GetError());
        // With the phase stopped, a later pause or resume does not reach the mixer.
        music_.stop();
        return;
    }
    // A track started while another was paused must not start paused.
    Mix_ResumeMusic();
    Mix_VolumeMusic(mixVolume(musicVolume_));
    music_.play(path, loop);
}

void SdlAudioEngine::stopMusic() {
    // The order of the tests matters: music_.stop() changes the phase as well as reporting it, so
    // it must not run when the call is refused. The mixer is halted only if music was playing or
    // paused. Pause and resume follow the same pattern.
    if (!refused("stopMusic") && music_.stop()) Mix_HaltMusic();
}

void SdlAudioEngine::pauseMusic() {
    if (!refused("pauseMusic") && music_.pause()) Mix_PauseMusic();
}

void SdlAudioEngine::resumeMusic() {
    if (!refused("resumeMusic") && music_.resume()) Mix_ResumeMusic();
}

void SdlAudioEngine::setMusicVolume(float volume) {
    if (refused("setMusicVolume")) return;
    musicVolume_ = clampVolume(volume, musicVolume_);
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    if (!refused("preloadEffect")) loadEffect(path);
}

void SdlAudioEngine::playEffect(const std::string& path) {
    if (refused("playEffect")) return;
    Mix_Chunk* chunk = loadEffect(path);
    if (!chunk) return;
    // Channel -1 takes the first free one. Here the last argument counts repeats, so 0 plays the
    // effect once, unlike the count for music.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // With 16 channels busy a 17th effect finds no room and is dropped; nothing already sounding
    // is cut off for it.
    if (channel < 0) {
        ENG_LOGD("audio: effect %s dropped: %s", path.c_str(), Mix_GetError());
        return;
    }
    // The channel number is known only once the effect has started, so its volume is set
    // afterwards.
    Mix_Volume(channel, mixVolume(effectsVolume_));
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    if (refused("setEffectsVolume")) return;
    effectsVolume_ = clampVolume(volume, effectsVolume_);
    // Every channel, so effects already sounding follow too.
    Mix_Volume(-1, mixVolume(effectsVolume_));
}

void SdlAudioEngine::shutdown() {
    if (!open_) return;
    open_ = false;
    // Playback stops before the data is freed, since the mixer reads from it while playing. The
    // data must in turn be freed while the mixer is still open, and SDL audio is quit last, in the
    // reverse order of opening.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, music] : musicData_) Mix_FreeMusic(music);
    musicData_.clear();
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Lets create() open the device again.
    gDeviceOpen = false;
    ENG_LOGI("audio: SDL_mixer closed");
}

}  // namespace eng
