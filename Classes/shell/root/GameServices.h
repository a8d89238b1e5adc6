#pragma once
// The outside services the game runs on, handed from the application (or a
// test) to the root layer and on to the scenes that need them: files, the
// one random stream, the wall clock, the sound, the HTTP client (none in
// runs that send nothing) and the card gateway's address given for this run
// (empty: the setting's), whether saves are written off the game
// thread, and the door to the app's platform part (never null: a run
// without a platform part has PlatformDoor::none()). The application owns
// every one of them for the whole run; this holds references only.

#include "audio/AudioEngine.h"
#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Random.h"
#include "shell/root/PlatformDoor.h"

#include <string>

namespace eng {
class HttpClient;
}

struct GameServices {
    eng::FileSystem& files;
    eng::Random& random;
    eng::Clock& clock;
    eng::AudioEngine& audio;
    eng::HttpClient* http = nullptr;
    std::string gatewayUrl = {};
    // Saves written by the store's writer thread (the program), or at once
    // before each save returns (tests that read the files straight after).
    bool backgroundSaves = false;
    // The platform part: purchases, share and invite, advertisements, leaving the app.
    PlatformDoor* platform = &PlatformDoor::none();
};
