/*
 * Drives the loop by stepping its members in a fixed sequence. Frames and injected events run
 * under a DestroyQueue scope, so a node released by a callback outlives that callback. Queued
 * input waits in queuedInput_ for the next frame, while injected input goes straight to the
 * dispatcher. The flags stopped_, shutDown_ and inFrame_ decide whether a frame may run, and
 * shutDown_ is never reset.
 */
#include "scene/Director.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Log.h"
#include "scene/DestroyQueue.h"
#include "text/FontCache.h"

namespace eng {
namespace {

Director* gCurrent = nullptr;

}  // namespace

Director::Director(Size window, const FileSystem* files, ManualClock* clock)
    : window_(window), clock_(clock), frames_(files), armatures_(files) {
    if (gCurrent) ENG_LOGW("a second director replaces the current one");
#ifdef NDEBUG
    missingMarks_ = false;
#else
    missingMarks_ = true;
#endif
    if (files) fonts_ = std::make_unique<FontCache>(*files);
    gCurrent = this;
}

Director::~Director() {
    // Shutdown and the clearing below run while gCurrent is still set, so exit and cleanup code
    // can still find a director through current().
    shutdown();
    actions_.clear();
    scheduler_.clear();
    players_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Director* Director::current() { return gCurrent; }

bool Director::runWithScene(const RefPtr<Scene>& scene) {
    if (!scene) {
        ENG_LOGE("runWithScene: no scene");
        return false;
    }
    // The shutDown_ test matters because shutdown empties scene_, which alone would let a new
    // scene in.
    if (scene_ || shutDown_) {
        ENG_LOGE("runWithScene: a scene already runs; it is never replaced");
        return false;
    }
    scene_ = scene;
    DestroyQueue::Scope scope;
    scene_->onEnter();
    return true;
}

void Director::frame(double dt) {
    if (inFrame_) {
        ENG_LOGE("Director::frame called from inside a frame; ignored");
        return;
    }
    if (stopped_ || shutDown_) return;
    if (dt < 0) dt = 0;
    DestroyQueue::Scope scope;
    inFrame_ = true;
    // Raised before any step runs, so a node that enters during this frame can be told apart from
    // one that was already there.
    ++frameIndex_;
    elapsed_ += dt;
    if (clock_) clock_->advance(dt);

    tasks_.drain();                               // (1)
    std::vector<QueuedInput> events;              // (2)
    // Swapping first means events queued by a handler land in the emptied member and wait for the
    // next frame, without disturbing this loop.
    events.swap(queuedInput_);
    for (const QueuedInput& e : events) {
        if (e.isText) input_.textInput(e.text);
        else if (e.isKey) input_.key(scene_.get(), e.key, e.pressed, e.repeat);
        else input_.touch(scene_.get(), e.phase, e.id, e.location);
    }
    actions_.step(dt, frameIndex_);               // (3)
    scheduler_.step(dt, frameIndex_);             // (4)
    stepPlayers(dt);                              // (5)
    // The scope is still open, so whatever the destructors release joins the queue and is handled
    // by the drain's own loop.
    DestroyQueue::drain();                        // (6)
    if (drawHandler_) drawHandler_(buildDrawList());  // (7)
    inFrame_ = false;
}

void Director::registerPlayer(Node* node) {
    if (std::find(players_.begin(), players_.end(), node) == players_.end()) players_.push_back(node);
}

void Director::unregisterPlayer(Node* node) {
    players_.erase(std::remove(players_.begin(), players_.end(), node), players_.end());
}

void Director::stepPlayers(double dt) {
    // A step may register or unregister players, so the loop walks a copy. The lookup below must
    // come before any use of the pointer, since a node destroyed meanwhile has unregistered itself
    // and its copy dangles.
    std::vector<Node*> snapshot = players_;
    for (Node* p : snapshot) {
        if (std::find(players_.begin(), players_.end(), p) == players_.end()) continue;
        // A node that entered in frame 7 is first stepped in frame 8.
        if (!p->isRunning() || frameIndex_ <= p->enteredFrame()) continue;
        RefPtr<Node> keep(p);
        p->stepPlayer(dt);
    }
}

void Director::stopLoop() { stopped_ = true; }

void Director::startLoop() {
    if (stopped_) resetFrameClock_ = true;
    stopped_ = false;
}

void Director::enterBackground() {
    stopLoop();
    if (onBackground_) onBackground_();
}

void Director::enterForeground() {
    startLoop();
    if (onForeground_) onForeground_();
}

void Director::setLifecycleHooks(std::function<void()> background, std::function<void()> foreground) {
    onBackground_ = std::move(background);
    onForeground_ = std::move(foreground);
}

// A long stall is cut short: 3 s measured yields 0.25. The reset flag starts out true, so the
// first call also returns 1/60 whatever was measured.
double Director::realtimeDelta(double measured) {
    if (resetFrameClock_) {
        resetFrameClock_ = false;
        return kFrameInterval;
    }
    if (measured < 0) return 0;
    return std::min(measured, kMaxRealtimeDelta);
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 window) {
    QueuedInput e;
    e.phase = phase;
    e.id = id;
    e.location = window;
    queuedInput_.push_back(e);
}

void Director::queueKey(Key k, bool pressed, bool repeat) {
    QueuedInput e;
    e.isKey = true;
    e.key = k;
    e.pressed = pressed;
    e.repeat = repeat;
    queuedInput_.push_back(e);
}

void Director::queueText(const std::string& utf8) {
    QueuedInput e;
    e.isText = true;
    e.text = utf8;
    queuedInput_.push_back(e);
}

bool Director::injectText(const std::string& utf8) {
    DestroyQueue::Scope scope;
    return input_.textInput(utf8);
}

void Director::injectTouch(TouchPhase phase, int id, Vec2 window) {
    // Nothing is drained here; objects released by the handlers stay queued until a later drain.
    DestroyQueue::Scope scope;
    input_.touch(scene_.get(), phase, id, window);
}

void Director::injectKey(Key k, bool pressed, bool repeat) {
    DestroyQueue::Scope scope;
    input_.key(scene_.get(), k, pressed, repeat);
}

DrawList Director::buildDrawList() const {
    DrawList list;
    if (scene_) scene_->visit(list, Affine::identity(), 255);
    return list;
}

void Director::shutdown() {
    if (shutDown_) return;
    {
        DestroyQueue::Scope scope;
        tasks_.shutdown();
        input_.clear();
        if (scene_) {
            // Moved out first, so runningScene() is already null while the scene exits and cleans
            // up. The local reference ends inside the scope, which defers the deletion to the
            // drain below.
            RefPtr<Scene> scene = std::move(scene_);
            if (scene->isRunning()) scene->onExit();
            scene->cleanup();
        }
        shutDown_ = true;
    }
    DestroyQueue::drain();
    frames_.clear();
    armatures_.clear();
}

}  // namespace eng
