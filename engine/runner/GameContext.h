#pragma once
// What a runner hands the game when it builds it: the director with its
// running scene (into which the game adds its root layer), the files, the
// random stream, the clock, the audio and HTTP back ends, the window size
// and the launch options. The game factory is the one call a runner makes
// into the game; it returns false when the game cannot be built. Plain
// references owned by the runner, valid for the whole run.

#include <functional>
#include <string>

#include "audio/AudioEngine.h"
#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Geometry.h"
#include "base/Random.h"
#include "net/HttpClient.h"
#include "runner/LaunchOptions.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace eng {

struct GameContext {
    Director& director;
    // The running scene (never replaced); the game adds its root here.
    Scene& scene;
    FileSystem& files;
    Random& random;
    Clock& clock;
    AudioEngine& audio;
    HttpClient& http;
    // The game's size in pixels.
    Size windowSize;
    const LaunchOptions& options;
    // Where a factory that refuses to build says why, for the one line the
    // runner prints before it exits with a failure (null: not asked).
    std::string* refusal = nullptr;
};

// Builds the game into the context's running scene; false when it cannot
// (with the reason in the context's refusal when it can tell).
using GameFactory = std::function<bool(const GameContext&)>;

}  // namespace eng
