/*
 * Every engine call passes through record(), which stores it first and then answers whether the
 * engine may still change. The caller updates the music rules, volumes or preload sets only on
 * true. Calls after shutdown therefore appear in calls() and count() but leave that state alone.
 */
#include "audio/RecordingAudioEngine.h"

#include <cstdio>

#include "base/Log.h"

namespace eng {
namespace {

const char* opName(AudioOp op) {
    switch (op) {
        case AudioOp::PreloadMusic: return "preloadMusic";
        case AudioOp::PlayMusic: return "playMusic";
        case AudioOp::StopMusic: return "stopMusic";
        case AudioOp::PauseMusic: return "pauseMusic";
        case AudioOp::ResumeMusic: return "resumeMusic";
        case AudioOp::SetMusicVolume: return "setMusicVolume";
        case AudioOp::PreloadEffect: return "preloadEffect";
        case AudioOp::PlayEffect: return "playEffect";
        case AudioOp::SetEffectsVolume: return "setEffectsVolume";
        case AudioOp::Shutdown: return "shutdown";
    }
    // Reached only by a value outside the enumeration. The switch has no default case, so a
    // compiler can warn when a new AudioOp has no name here.
    return "?";
}

}  // namespace

// A looping track started at 2 s reads "2.000 playMusic a.ogg loop"; an effect at volume 0.5 reads
// "1.250 playEffect b.ogg 0.50".
std::string AudioCall::describe() const {
    char head[64];
    std::snprintf(head, sizeof head, "%.3f %s", time, opName(op));
    std::string out = head;
    // The path is appended to the string instead of being formatted into the fixed buffer, so a
    // long one is not cut.
    if (!path.empty()) out += " " + path;
    if (op == AudioOp::PlayMusic) out += loop ? " loop" : " once";
    if (op == AudioOp::SetMusicVolume || op == AudioOp::SetEffectsVolume || op == AudioOp::PlayEffect) {
        char v[32];
        std::snprintf(v, sizeof v, " %.2f", static_cast<double>(volume));
        out += v;
    }
    return out;
}

RecordingAudioEngine::RecordingAudioEngine(TimeSource now) : now_(std::move(now)) {}

bool RecordingAudioEngine::record(AudioOp op, const std::string& path, bool loop, float volume) {
    AudioCall call;
    // Calling an empty std::function would throw, hence the test.
    call.time = now_ ? now_() : 0.0;
    call.op = op;
    call.path = path;
    call.loop = loop;
    call.volume = volume;
    calls_.push_back(call);
    ENG_LOGD("audio: %s", call.describe().c_str());
    if (shutDown_) {
        ENG_LOGW("audio: %s after shutdown ignored", opName(op));
        return false;
    }
    return true;
}

// An empty path matches every call of the kind, so calls made with an empty path cannot be counted
// on their own.
int RecordingAudioEngine::count(AudioOp op, const std::string& path) const {
    int n = 0;
    for (const AudioCall& c : calls_)
        if (c.op == op && (path.empty() || c.path == path)) ++n;
    return n;
}

void RecordingAudioEngine::preloadMusic(const std::string& path) {
    if (record(AudioOp::PreloadMusic, path)) preloadedMusic_.insert(path);
}

void RecordingAudioEngine::playMusic(const std::string& path, bool loop) {
    if (record(AudioOp::PlayMusic, path, loop)) music_.play(path, loop);
}

void RecordingAudioEngine::stopMusic() {
    if (record(AudioOp::StopMusic)) music_.stop();
}

void RecordingAudioEngine::pauseMusic() {
    if (record(AudioOp::PauseMusic)) music_.pause();
}

void RecordingAudioEngine::resumeMusic() {
    if (record(AudioOp::ResumeMusic)) music_.resume();
}

void RecordingAudioEngine::setMusicVolume(float volume) {
    // The log keeps the value as it was asked for, while musicVolume_ keeps what clampVolume
    // returns, so the two can differ.
    if (record(AudioOp::SetMusicVolume, std::string(), false, volume))
        musicVolume_ = clampVolume(volume, musicVolume_);
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    if (record(AudioOp::PreloadEffect, path)) preloadedEffects_.insert(path);
}

void RecordingAudioEngine::playEffect(const std::string& path) {
    // The result is ignored because an effect changes no state here; the call record is its whole
    // outcome.
    record(AudioOp::PlayEffect, path, false, effectsVolume_);
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    if (record(AudioOp::SetEffectsVolume, std::string(), false, volume))
        effectsVolume_ = clampVolume(volume, effectsVolume_);
}

void RecordingAudioEngine::shutdown() {
    // The flag is still false while the first shutdown is recorded, so that one is accepted; a
    // second is recorded too, but logged as ignored.
    if (record(AudioOp::Shutdown)) shutDown_ = true;
}

}  // namespace eng
