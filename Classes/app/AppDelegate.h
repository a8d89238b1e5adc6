#pragma once
// The application object: the one place where the program is wired
// together. On launch it makes (or takes) the director for the window,
// runs a root scene holding the root layer GameControl under its root tag,
// installs the platform bridge and connects the platform callbacks to the
// game thread, and pauses and resumes the music when the app leaves and
// comes back. Shutting down releases the root scene (the root layer writes
// the open character's files), clears the sprite frames and stops the
// sound. Owned by main (or a test) for the whole run; the services it is
// given must outlive it.

#include <memory>
#include <string>

#include "base/Geometry.h"
#include "runner/GameContext.h"
#include "runner/ProgramIdentity.h"
#include "scene/Director.h"
#include "shell/root/GameControl.h"
#include "shell/root/GameServices.h"

class PlatformDoor;

class AppDelegate {
public:
    static constexpr const char* kProgramName = "belqorin";
    static constexpr const char* kWindowTitle = "belqorin5";
    static constexpr const char* kSaveFolder = "belqorin";
    static constexpr const char* kLauncher = "./play";
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // An application on the services and the platform back end the one
    // platform door forwards to (the JNI bridge or the recording stand-in; null: none).
    AppDelegate(const GameServices& services, PlatformDoor* bridge);
    // Shuts down when that was not done yet.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Launch on a director of its own for a window of that size; the manual
    // clock (if any) follows frame time. False when the root layer could not be made.
    bool launch(eng::Size window, eng::ManualClock* clock = nullptr);
    // Launch on a director that already runs (the test harness); its running
    // scene gets the root layer, or a new scene is run when it has none.
    bool launch(eng::Director& director);

    // The director (null before launch).
    eng::Director* director() const { return director_; }
    // The root layer (null before launch and after shutdown).
    GameControl* gameControl() const { return root_.get(); }

    // The app went to the background: the frame loop stops and the music pauses.
    void applicationDidEnterBackground();
    // The app came back: the frame loop starts and the music resumes.
    void applicationWillEnterForeground();
    // Orderly end: the root layer goes (saving), then the frame cache and the sound.
    void shutdown();

    // The game's factory for the engine's runner: builds the root layer into
    // the runner's scene on the runner's services, with the desktop
    // stand-in of the platform part. The runner keeps the order of the end
    // (the scene goes with the director, then the sound); the factory's own
    // state, dropped with it, disconnects the platform callbacks.
    static eng::GameFactory gameFactory();
    // What the runner shows of the game: its name, window title, save folder and launcher.
    static eng::ProgramIdentity identity() { return {kProgramName, kWindowTitle, kSaveFolder, kLauncher}; }
    // The first asset the game cannot start without that the asset root
    // lacks, or "" when all are there; the factory refuses to build without it.
    static std::string missingAsset(const eng::FileSystem& files);
    // The first data table of the asset root that cannot be read, does not
    // parse, is not of the record form or holds no record the game can use,
    // or "" when every one is sound; *why receives what is wrong with it.
    // The factory refuses to build on it as on a missing asset.
    static std::string damagedTable(const eng::FileSystem& files, std::string* why);

private:
    GameServices services_;
    PlatformDoor* bridge_;
    std::unique_ptr<eng::Director> ownDirector_;
    eng::Director* director_ = nullptr;
    eng::RefPtr<GameControl> root_;
    bool shutDown_ = false;
};
