#pragma once
// The outside services the game runs on, handed from the application (or a
// test) to the root layer and on to the scenes that need them: files, the
// one random stream, the wall clock and the sound. The application owns
// every one of them for the whole run; this holds references only.

#include "audio/AudioEngine.h"
#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Random.h"

struct GameServices {
    eng::FileSystem& files;
    eng::Random& random;
    eng::Clock& clock;
    eng::AudioEngine& audio;
};
