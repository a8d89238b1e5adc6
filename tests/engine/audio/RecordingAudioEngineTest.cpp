// The music and volume rules every audio back end keeps, checked on the
// recording and the null back ends, and the recorder's call log.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/NullAudioEngine.h"
#include "audio/RecordingAudioEngine.h"
#include "base/Log.h"

namespace {

using Phase = eng::MusicState::Phase;

// Plays a table of call sequences on the recording and the null back end and compares the phase,
// track and volume each ends with. checkRules makes a new engine for every row, so a row starts
// from the defaults: stopped, no track, volume 1. The other tests look at the recorder, which adds
// each call to its log with the time given by a function passed in at construction. Log and music
// state are separate: clearing the log keeps the state, and after shutdown the log still grows
// while the state stands still.
struct RuleCase {
    const char* name;
    std::function<void(eng::AudioEngine&)> calls;
    Phase phase;
    std::string track;
    float musicVolume;
};

const RuleCase kRules[] = {
    {"play starts at the volume set before it",
     [](eng::AudioEngine& a) {
         // No music exists yet, so the engine has to remember the volume and apply it when play
         // comes.
         a.setMusicVolume(0.7f);
         a.playMusic("sound/bg.mp3", true);
     },
     Phase::Playing, "sound/bg.mp3", 0.7f},
    {"volume changes while playing without stopping",
     [](eng::AudioEngine& a) {
         a.playMusic("sound/bg.mp3", true);
         // Volume 0 is not a stop: the phase stays Playing, so a later volume change is enough to
         // hear the track again.
         a.setMusicVolume(0);
     },
     Phase::Playing, "sound/bg.mp3", 0},
    {"pause then resume",
     [](eng::AudioEngine& a) {
         a.playMusic("sound/bg.mp3", true);
         a.pauseMusic();
         // Pauses do not add up: after two of them a single resume must bring the music back.
         a.pauseMusic();
         a.resumeMusic();
     },
     Phase::Playing, "sound/bg.mp3", 1},
    {"paused stays paused until resumed",
     [](eng::AudioEngine& a) {
         a.playMusic("sound/bg.mp3", true);
         a.pauseMusic();
     },
     Phase::Paused, "sound/bg.mp3", 1},
    {"resume after stop stays silent",
     [](eng::AudioEngine& a) {
         a.playMusic("sound/bg.mp3", true);
         a.stopMusic();
         // Resume only undoes a pause. The track name survives the stop, but that must not be
         // taken as a reason to start it again.
         a.resumeMusic();
     },
     Phase::Stopped, "sound/bg.mp3", 1},
    {"stop while paused, then resume, stays silent",
     [](eng::AudioEngine& a) {
         a.playMusic("sound/bg.mp3", true);
         a.pauseMusic();
         // Stop must also clear the pause, or the resume after it would find a paused track and
         // start it.
         a.stopMusic();
         a.resumeMusic();
     },
     Phase::Stopped, "sound/bg.mp3", 1},
    {"background and foreground with the music never started",
     [](eng::AudioEngine& a) {
         a.setMusicVolume(0);
         // With no track there is nothing to pause, so the resume that follows has nothing to
         // start and the track stays empty.
         a.pauseMusic();
         a.resumeMusic();
     },
     Phase::Stopped, "", 0},
    {"play while paused starts the new track",
     [](eng::AudioEngine& a) {
         a.playMusic("sound/a.ogg", true);
         a.pauseMusic();
         // Play replaces the paused track and lifts the pause with it; no resume is needed.
         a.playMusic("sound/b.ogg", false);
     },
     Phase::Playing, "sound/b.ogg", 1},
    {"volumes are clamped into 0..1",
     [](eng::AudioEngine& a) {
         a.setMusicVolume(-0.5f);
         // Counts as 1, as -0.5 before it counts as 0; the last call decides the expected volume.
         a.setMusicVolume(1.5f);
     },
     Phase::Stopped, "", 1},
    {"a volume that is not a number is ignored",
     [](eng::AudioEngine& a) {
         // Set first, so that an ignored call (0.3 stays) can be told from one that falls back to
         // the default 1 or to 0.
         a.setMusicVolume(0.3f);
         // NaN is neither below 0 nor above 1, so comparing with the bounds does not catch it and
         // it needs a check of its own.
         a.setMusicVolume(std::nanf(""));
     },
     Phase::Stopped, "", 0.3f},
};

// Engine must be default-constructible and derive from eng::AudioEngine. The checks are EXPECTs,
// so one broken rule does not hide the rows after it, and the message names back end and row.
template <typename Engine>
void checkRules() {
    for (const RuleCase& c : kRules) {
        Engine audio;
        eng::LogCapture log;  // the NaN case logs; keep the run quiet
        c.calls(audio);
        EXPECT_EQ(audio.music().phase(), c.phase) << audio.backendName() << ": " << c.name;
        EXPECT_EQ(audio.music().track(), c.track) << audio.backendName() << ": " << c.name;
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.musicVolume) << audio.backendName() << ": " << c.name;
    }
}

TEST(AudioRules, RecordingBackendKeepsTheMusicRules) { checkRules<eng::RecordingAudioEngine>(); }

TEST(AudioRules, NullBackendKeepsTheMusicRules) { checkRules<eng::NullAudioEngine>(); }

TEST(RecordingAudioEngine, RecordsEveryCallWithItsArgumentsAndFrameTime) {
    double frameTime = 0;
    // The function holds frameTime by reference and the recorder asks it at each call, so changing
    // the variable moves the time of later entries only.
    eng::RecordingAudioEngine audio([&] { return frameTime; });
    audio.preloadMusic("sound/bg.mp3");
    audio.preloadEffect("sound/click.ogg");
    frameTime = 1.5;
    audio.setEffectsVolume(0.7f);
    audio.playEffect("sound/click.ogg");
    frameTime = 2.25;
    audio.playMusic("sound/bg.mp3", true);
    audio.setEffectsVolume(0);
    audio.playEffect("sound/click.ogg");
    audio.playEffect("sound/attack.ogg");

    const auto& calls = audio.calls();
    // Volume changes are logged too: two preloads, volume and effect at 1.5, then music, volume
    // and two effects at 2.25. The indexes below rely on this order, hence the ASSERT.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].op, eng::AudioOp::PreloadMusic);
    EXPECT_EQ(calls[0].path, "sound/bg.mp3");
    EXPECT_EQ(calls[0].time, 0);
    EXPECT_EQ(calls[3].op, eng::AudioOp::PlayEffect);
    EXPECT_EQ(calls[3].time, 1.5);
    EXPECT_FLOAT_EQ(calls[3].volume, 0.7f) << "an effect records the volume it sounds at";
    EXPECT_EQ(calls[4].describe(), "2.250 playMusic sound/bg.mp3 loop");
    // The volume was set to 0 just before, yet the effect is logged: the log holds what was asked
    // for, audible or not.
    EXPECT_EQ(calls[6].describe(), "2.250 playEffect sound/click.ogg 0.00");

    EXPECT_EQ(audio.count(eng::AudioOp::PlayEffect), 3);
    EXPECT_EQ(audio.count(eng::AudioOp::PlayEffect, "sound/click.ogg"), 2);
    // The path is on record, but only for effects; operation and path must both match.
    EXPECT_EQ(audio.count(eng::AudioOp::PlayMusic, "sound/click.ogg"), 0);
    EXPECT_TRUE(audio.preloadedMusic().count("sound/bg.mp3"));
    EXPECT_TRUE(audio.preloadedEffects().count("sound/click.ogg"));
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_TRUE(audio.music().loops());

    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_TRUE(audio.musicPlaying()) << "forgetting the log keeps the state";
}

TEST(RecordingAudioEngine, SoundSettingOffMeansNoAudibleMusic) {
    eng::RecordingAudioEngine audio;
    audio.setMusicVolume(0);
    audio.setEffectsVolume(0.7f);
    EXPECT_FALSE(audio.musicPlaying());
    // Audible needs both a playing track and a volume above 0; here both are lacking.
    EXPECT_FALSE(audio.musicAudible());
    EXPECT_EQ(audio.musicVolume(), 0);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.7f);

    audio.playMusic("sound/bg.mp3", true);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_FALSE(audio.musicAudible()) << "playing at volume 0 is still silent";
    audio.setMusicVolume(0.7f);
    // Raising the volume is enough, with no second playMusic, because the track kept playing in
    // silence.
    EXPECT_TRUE(audio.musicAudible());
}

TEST(RecordingAudioEngine, CallsAfterShutdownAreRecordedButRefused) {
    eng::RecordingAudioEngine audio;
    audio.playMusic("sound/bg.mp3", true);
    audio.setMusicVolume(0.5f);
    audio.shutdown();
    EXPECT_TRUE(audio.isShutDown());

    // Opened after the shutdown, so it holds only the messages of the refused calls.
    eng::LogCapture log;
    audio.stopMusic();
    audio.setMusicVolume(0.9f);
    audio.playEffect("sound/click.ogg");
    // The refused stopMusic left the phase at Playing, just as the refused 0.9 leaves the volume
    // at 0.5 below.
    EXPECT_TRUE(audio.musicPlaying()) << "state is frozen at shutdown";
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    EXPECT_EQ(audio.count(eng::AudioOp::PlayEffect), 1) << "the late call is still on record";
    EXPECT_TRUE(log.contains("stopMusic after shutdown"));
    EXPECT_TRUE(log.contains("playEffect after shutdown"));
}

}  // namespace
