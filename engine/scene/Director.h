#pragma once
// The frame loop and everything it drives: the one running scene, the
// action manager, the timers, the input dispatcher, the game-thread task
// queue, the sprite-frame cache and the engine-internal players. frame(dt)
// runs, in this order: (1) tasks, (2) queued input, (3) actions, (4)
// timers, (5) players, (6) destruction of released nodes, (7) drawing when
// a draw handler is set. Whatever a frame or an injected event starts
// counts time from the next frame. While the loop is stopped no frame runs.
// Owned by the application or the test harness for the whole run; the
// most recently created director is current() for the nodes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/ArmatureStore.h"
#include "base/Geometry.h"
#include "scene/ActionManager.h"
#include "scene/DrawList.h"
#include "scene/InputDispatcher.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TaskQueue.h"

namespace eng {

class FileSystem;
class FontCache;
class ManualClock;

class Director {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;
    static constexpr double kMaxRealtimeDelta = 0.25;

    // A director for a window of the given size in pixels; the file system
    // serves sprite sheets, the manual clock (if any) follows frame time.
    explicit Director(Size window, const FileSystem* files = nullptr, ManualClock* clock = nullptr);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The director the nodes talk to (null when none exists).
    static Director* current();

    // The window size in pixels.
    Size windowSize() const { return window_; }
    // Runs the scene; refused when one already runs (it is never replaced).
    bool runWithScene(const RefPtr<Scene>& scene);
    // The running scene, or null.
    Scene* runningScene() const { return scene_.get(); }

    // Runs one frame of dt seconds (nothing while stopped or after shutdown).
    void frame(double dt);
    // Number of frames run so far.
    uint64_t frameIndex() const { return frameIndex_; }
    // Total frame time so far.
    double elapsedTime() const { return elapsed_; }

    // The action runs.
    ActionManager& actionManager() { return actions_; }
    // The game timers.
    Scheduler& scheduler() { return scheduler_; }
    // The game-thread task queue.
    TaskQueue& taskQueue() { return tasks_; }
    // The sprite frames.
    SpriteFrameCache& frameCache() { return frames_; }
    // The input dispatcher.
    InputDispatcher& input() { return input_; }
    // The bitmap fonts labels are made from (null without a file system).
    FontCache* fontCache() { return fonts_.get(); }
    // The armature animations loaded so far.
    ArmatureStore& armatures() { return armatures_; }

    // Registers a node whose player is stepped in step (5) while it runs.
    void registerPlayer(Node* node);
    // Unregisters it (its destructor does).
    void unregisterPlayer(Node* node);

    // Stops the frame loop.
    void stopLoop();
    // Asks the program's run loop to end after this frame, as closing the window does.
    void requestQuit() { quitRequested_ = true; }
    // Whether an end of the run was asked for.
    bool quitRequested() const { return quitRequested_; }
    // Starts it again; the next real-time delta is one nominal frame.
    void startLoop();
    // Whether the loop is stopped.
    bool loopStopped() const { return stopped_; }
    // The app went to the background: stops the loop, runs the hook.
    void enterBackground();
    // The app came back: starts the loop, runs the hook.
    void enterForeground();
    // Sets what the app does on background/foreground (pause/resume music).
    void setLifecycleHooks(std::function<void()> background, std::function<void()> foreground);
    // The dt the real-time loop should use for a measured interval.
    double realtimeDelta(double measured);

    // Queues an input event for step (2) of the next frame (back ends).
    void queueTouch(TouchPhase phase, int id, Vec2 window);
    // Queues a key event for step (2) of the next frame (back ends).
    void queueKey(Key k, bool pressed, bool repeat = false);
    // Queues typed UTF-8 for the focused edit box in step (2) (back ends).
    void queueText(const std::string& utf8);
    // Delivers typed UTF-8 to the focused edit box now; false when none is focused.
    bool injectText(const std::string& utf8);
    // Dispatches a touch now, between frames (the harness).
    void injectTouch(TouchPhase phase, int id, Vec2 window);
    // Dispatches a key now, between frames (the harness).
    void injectKey(Key k, bool pressed, bool repeat = false);

    // Draws the running tree into a new list.
    DrawList buildDrawList() const;
    // Sets what step (7) hands each frame's draw list to (none: no drawing).
    void setDrawHandler(std::function<void(const DrawList&)> handler) { drawHandler_ = std::move(handler); }
    // Whether missing sprite frames draw a small magenta mark.
    bool missingFrameMarks() const { return missingMarks_; }
    // Switches the missing-frame marks (default on in debug builds).
    void setMissingFrameMarks(bool on) { missingMarks_ = on; }

    // Orderly end: runs the remaining tasks once, refuses further posts,
    // releases the scene (with cleanup) and clears the frame cache and the
    // armature store.
    void shutdown();
    // Whether shutdown ran.
    bool isShutDown() const { return shutDown_; }

private:
    bool quitRequested_ = false;
    struct QueuedInput {
        bool isKey = false;
        bool isText = false;
        std::string text;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        Key key = Key::Other;
        bool pressed = false;
        bool repeat = false;
    };
    void stepPlayers(double dt);

    Size window_;
    ManualClock* clock_;
    RefPtr<Scene> scene_;
    ActionManager actions_;
    Scheduler scheduler_;
    TaskQueue tasks_;
    SpriteFrameCache frames_;
    std::unique_ptr<FontCache> fonts_;
    ArmatureStore armatures_;
    InputDispatcher input_;
    std::vector<Node*> players_;
    std::vector<QueuedInput> queuedInput_;
    std::function<void()> onBackground_, onForeground_;
    std::function<void(const DrawList&)> drawHandler_;
    uint64_t frameIndex_ = 0;
    double elapsed_ = 0;
    bool stopped_ = false;
    bool resetFrameClock_ = true;
    bool inFrame_ = false;
    bool shutDown_ = false;
    bool missingMarks_;
};

}  // namespace eng
