// The SDL_mixer back end on SDL's dummy driver: OGG and MP3 music and OGG
// effects made by sox and lame load and play, the music rules reach the
// mixer, missing files are logged, and a device that cannot be opened falls
// back to the dummy driver and then to silence.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/SdlAudioEngine.h"
#include "base/FileSystem.h"
#include "base/Log.h"

namespace fs = std::filesystem;

namespace {

// Plays real sound files through SdlAudioEngine and asks SDL_mixer itself, through its Mix_
// queries, whether each call arrived. The sounds are made once for the suite in a temporary folder
// that all tests share through the static members; if a tool fails, SetUp fails each test before
// its body runs. create answers with the SDL back end or, when no device can be had, with the null
// one, so tests check backendName before trusting the mixer's answers. One engine at a time can
// hold the mixer, so it must be given up before another can open it.
class SdlAudioEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/belq_audio_XXXXXX";
        root_ = mkdtemp(tmpl);
        fs::create_directories(root_ + "/sound");
        const std::string s = root_ + "/sound/";
        // The order matters: lame reads the tone.wav that the command before it makes.
        const std::string commands[] = {
            "sox -n -r 22050 -c 1 '" + s + "tone.ogg' synth 0.2 sine 440",
            "sox -n -r 22050 -c 1 '" + s + "click.ogg' synth 0.05 sine 880",
            "sox -n -r 22050 -c 1 '" + s + "tone.wav' synth 0.2 sine 440",
            "lame --quiet '" + s + "tone.wav' '" + s + "tone.mp3'",
        };
        // The && stops at the first failure: later commands are skipped and made_ stays false.
        for (const std::string& c : commands) made_ = made_ && std::system(c.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    void SetUp() override { ASSERT_TRUE(made_) << "sox and lame make the test sounds"; }

    // Built anew for each test, after the suite's setup has filled root_; a static member would be
    // built while root_ could still be empty.
    eng::FileSystem files_{root_, root_ + "/save"};
    static std::string root_;
    static bool made_;
};

std::string SdlAudioEngineTest::root_;
// Starts true because the setup only ever combines it with &&; from false no command would run.
bool SdlAudioEngineTest::made_ = true;

TEST_F(SdlAudioEngineTest, PlaysOggAndMp3MusicAndKeepsTheRulesInTheMixer) {
    auto audio = eng::SdlAudioEngine::create(files_);
    ASSERT_STREQ(audio->backendName(), "sdl");

    audio->setMusicVolume(0.5f);
    audio->preloadMusic("sound/tone.mp3");
    audio->playMusic("sound/tone.mp3", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_MP3);
    // -1 asks for the volume without changing it. The mixer's scale ends at 128, so 0.5 gives 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "the volume set before play applies";

    audio->pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio->resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // Mix_PlayingMusic answers 1 for paused music too, so only together with the paused check
    // above does it show that the track goes on.
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    audio->stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio->resumeMusic();
    // A pause after the stop must not be remembered, or the resume after it would have something
    // to bring back.
    audio->pauseMusic();
    audio->resumeMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "nothing brings back stopped music but play";

    // Asks for a pause while nothing plays; the track started next must not come up paused.
    audio->pauseMusic();
    audio->playMusic("sound/tone.ogg", false);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_OGG);
    audio->setMusicVolume(0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "volume 0 does not stop the music";
    audio->shutdown();
}

TEST_F(SdlAudioEngineTest, PlaysEffectsAndTheirVolumeReachesPlayingOnes) {
    auto audio = eng::SdlAudioEngine::create(files_);
    ASSERT_STREQ(audio->backendName(), "sdl");
    audio->setEffectsVolume(0.5f);
    audio->preloadEffect("sound/click.ogg");
    audio->playEffect("sound/click.ogg");
    // Not preloaded, unlike the click: playEffect has to load the file itself.
    audio->playEffect("sound/tone.ogg");
    EXPECT_EQ(Mix_Playing(-1), 2);
    // The first effect sits on channel 0, and -1 again only asks: 0.5 of 128 is 64.
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    audio->setEffectsVolume(0.25f);
    EXPECT_EQ(Mix_Volume(0, -1), 32) << "an effect already playing follows the volume";
    audio->playEffect("sound/click.ogg");
    // The third effect lands on channel 2 while 0 and 1 are busy and starts at the new volume,
    // 0.25 of 128.
    EXPECT_EQ(Mix_Volume(2, -1), 32);
}

TEST_F(SdlAudioEngineTest, MissingFilesAreLoggedAndPlayNothing) {
    auto audio = eng::SdlAudioEngine::create(files_);
    ASSERT_STREQ(audio->backendName(), "sdl");
    // A good track plays first, so the silence checked below comes from the failed play and not
    // from an idle mixer.
    audio->playMusic("sound/tone.ogg", true);
    eng::LogCapture log;
    audio->playMusic("sound/none.mp3", true);
    audio->playEffect("sound/none.ogg");
    // A missing file is reported already at preload, before anything tries to play it.
    audio->preloadEffect("sound/also-none.ogg");
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the old track was replaced by one that cannot sound";
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(log.contains("music sound/none.mp3"));
    EXPECT_TRUE(log.contains("effect sound/none.ogg"));
    EXPECT_TRUE(log.contains("effect sound/also-none.ogg"));
}

TEST_F(SdlAudioEngineTest, ShutdownClosesTheDeviceAndRefusesLaterCalls) {
    auto audio = eng::SdlAudioEngine::create(files_);
    ASSERT_STREQ(audio->backendName(), "sdl");
    // The first engine still holds the mixer, so create must turn this one away without disturbing
    // it.
    auto second = eng::SdlAudioEngine::create(files_);
    EXPECT_STREQ(second->backendName(), "null") << "one mixer per process";

    audio->playMusic("sound/tone.ogg", true);
    audio->shutdown();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how often the device is open; 0 means the shutdown closed it fully.
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "device closed";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    eng::LogCapture log;
    audio->playMusic("sound/tone.ogg", true);
    EXPECT_TRUE(log.contains("playMusic after shutdown"));
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    // The first engine object still exists here, so it is shutdown, not destruction, that frees
    // the mixer for the next one.
    auto again = eng::SdlAudioEngine::create(files_);
    EXPECT_STREQ(again->backendName(), "sdl") << "the device can be opened again";
}

TEST_F(SdlAudioEngineTest, BogusDriverFallsBackToDummy) {
    eng::SdlAudioOptions options;
    options.driver = "belq-no-such-driver";
    eng::LogCapture log;
    auto audio = eng::SdlAudioEngine::create(files_, options);
    ASSERT_STREQ(audio->backendName(), "sdl");
    // driver() belongs to the SDL back end alone. The cast is valid only because the ASSERT above
    // has ruled out the null engine.
    EXPECT_EQ(static_cast<eng::SdlAudioEngine*>(audio.get())->driver(), "dummy");
    EXPECT_TRUE(log.contains("belq-no-such-driver"));
    EXPECT_TRUE(log.contains("retrying on driver \"dummy\""));
    audio->playMusic("sound/tone.ogg", true);
    // The fallback must give a working device, not just a name.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SdlAudioEngineTest, NoWorkingDriverGivesSilence) {
    eng::SdlAudioOptions options;
    options.driver = "belq-no-such-driver";
    // Both names are unknown, so the retry fails like the first attempt and only the null engine
    // remains.
    options.fallbackDriver = "belq-nor-this-one";
    eng::LogCapture log;
    auto audio = eng::SdlAudioEngine::create(files_, options);
    ASSERT_STREQ(audio->backendName(), "null");
    EXPECT_TRUE(log.contains("no audio device"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a failed attempt leaves SDL audio closed";
    audio->playMusic("sound/tone.ogg", true);
    audio->setMusicVolume(0.7f);
    // The silent engine still keeps its state, so callers need not know that there is no device.
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.7f);

    // A later open on a working driver is not spoilt by the failures.
    auto working = eng::SdlAudioEngine::create(files_);
    // The null engine from above is still alive but holds no mixer, so it does not stand in the
    // way.
    EXPECT_STREQ(working->backendName(), "sdl");
}

}  // namespace
