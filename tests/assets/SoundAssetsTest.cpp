// The music and sound effects: every file the loading scene preloads is in
// the built asset tree, is the format its name says, decodes, and is short.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "assets/FontAnimTestFiles.h"

using namespace assettest;

namespace {

class SoundAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card in the test run: decode through SDL's silent driver
        // (kept when the environment already names one).
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        ASSERT_EQ(Mix_QuerySpec(&rate_, &format_, &channels_), 1);
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    // The seconds a decoded effect lasts at the mixer's format.
    double seconds(const Mix_Chunk* chunk) const {
        int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
        return static_cast<double>(chunk->alen) / bytesPerFrame / rate_;
    }
    int rate_ = 0, channels_ = 0;
    Uint16 format_ = 0;
};

}  // namespace

TEST_F(SoundAssets, EffectsAreShortOggVorbisThatDecode) {
    struct Case {
        const char* file;
        double maxSeconds;
    };
    const Case cases[] = {{"sound/click.ogg", 0.2}, {"sound/attack.ogg", 1.0}, {"sound/die.ogg", 1.5},
                          {"sound/visible.ogg", 1.0}, {"sound/end.ogg", 2.5}, {"sound/powerup.ogg", 1.5},
                          {"sound/sos.ogg", 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = builtAssets() + "/" + c.file;
        auto bytes = readFile(path);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->compare(0, 4, "OggS"), 0) << "not an Ogg stream";
        EXPECT_NE(bytes->find("\x01vorbis"), std::string::npos) << "not Vorbis audio";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_TRUE(chunk) << Mix_GetError();
        EXPECT_GT(seconds(chunk), 0.03);
        EXPECT_LE(seconds(chunk), c.maxSeconds);
        Mix_FreeChunk(chunk);
    }
}

TEST_F(SoundAssets, MusicIsASmallMp3LoopThatDecodes) {
    const std::string path = builtAssets() + "/sound/bg.mp3";
    auto bytes = readFile(path);
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 4u);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes->data());
    bool id3 = bytes->compare(0, 3, "ID3") == 0;
    bool frameSync = b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
    EXPECT_TRUE(id3 || frameSync) << "not an MPEG audio file";
    EXPECT_LT(bytes->size(), 400u * 1024) << "keep the music small";
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_TRUE(music) << Mix_GetError();
    Mix_FreeMusic(music);
    // Decoded as a whole, it is a loop of some length, not a blip.
    Mix_Chunk* whole = Mix_LoadWAV(path.c_str());
    ASSERT_TRUE(whole) << Mix_GetError();
    EXPECT_GT(seconds(whole), 10.0);
    Mix_FreeChunk(whole);
}
