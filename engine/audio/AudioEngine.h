#pragma once
// The sound the game hears: one music track and any number of one-shot
// effects, named by asset-relative paths. This is the interface the game and
// the director talk to; the back ends are SdlAudioEngine (real output),
// NullAudioEngine (silence) and RecordingAudioEngine (tests and scripted
// runs). The application owns exactly one for the whole run and shuts it
// down after the root scene is released.
//
// Rules every back end keeps: play starts the track from its beginning at
// the present music volume; stop keeps the loaded data; resume only resumes
// what pause paused (after a stop it stays silent, and pause while stopped
// does nothing); volumes are 0..1, set independently of playing; the effects
// volume applies to later effects and to those already playing. Effects play
// once, with pitch 1, pan 0 and gain 1.

#include <string>

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // A short name of the back end ("sdl", "null", "recording").
    virtual const char* backendName() const = 0;

    // Loads a music track ahead of its first play.
    virtual void preloadMusic(const std::string& path) = 0;
    // Starts a track from its beginning, looping or once, replacing any other.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // Stops the music; its data stays loaded.
    virtual void stopMusic() = 0;
    // Pauses playing music; does nothing when stopped or already paused.
    virtual void pauseMusic() = 0;
    // Resumes music that pause paused; does nothing otherwise.
    virtual void resumeMusic() = 0;
    // Sets the music volume (0..1), whether or not music is playing.
    virtual void setMusicVolume(float volume) = 0;
    // The music volume (0..1).
    virtual float musicVolume() const = 0;

    // Loads an effect ahead of its first play.
    virtual void preloadEffect(const std::string& path) = 0;
    // Plays an effect once.
    virtual void playEffect(const std::string& path) = 0;
    // Sets the effects volume (0..1) for later effects and those playing.
    virtual void setEffectsVolume(float volume) = 0;
    // The effects volume (0..1).
    virtual float effectsVolume() const = 0;

    // Stops everything and releases the device and the loaded data; later
    // calls are refused with a log line.
    virtual void shutdown() = 0;

    // A volume brought into 0..1; a value that is not a number gives the
    // fallback (with a log line).
    static float clampVolume(float volume, float fallback);
};

}  // namespace eng
