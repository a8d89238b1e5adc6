/*
 * Starts and stops the game around a director that is either passed in or built here. Launching
 * sets the lifecycle hooks and connects the platform bridge before the root layer is made and
 * attached. Shutting down takes this apart once, from a direct call or from the destructor.
 */
#include "shell/AppDelegate.h"

#include "base/Log.h"
#include "city/CityScenes.h"
#include "topup/InterfaceJNI.h"

AppDelegate::AppDelegate(const GameServices& services, PlatformBridge* bridge) : services_(services), bridge_(bridge) {}

AppDelegate::~AppDelegate() {
    if (director_ && !shutDown_) shutdown();
}

bool AppDelegate::launch(eng::Size window, eng::ManualClock* clock) {
    ownDirector_ = std::make_unique<eng::Director>(window, &services_.files, clock);
    return launch(*ownDirector_);
}

bool AppDelegate::launch(eng::Director& director) {
    director_ = &director;
    director.setLifecycleHooks([this] { services_.audio.pauseMusic(); }, [this] { services_.audio.resumeMusic(); });
    InterfaceJNI::install(bridge_);
    InterfaceJNI::connectGame(&director);
    // The root layer is added to the running scene below, so an empty scene is started if there is
    // none.
    if (!director.runningScene()) director.runWithScene(eng::Scene::create());
    root_ = GameControl::create(services_);
    if (!root_) {
        ENG_LOGE("app: the root layer could not be made");
        return false;
    }
    registerCityScenes(*root_);
    director.runningScene()->addChild(root_, 0, InterfaceJNI::kRootTag);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    if (director_) director_->enterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    if (director_) director_->enterForeground();
}

void AppDelegate::shutdown() {
    if (shutDown_ || !director_) return;
    // Set before the teardown starts, so a later call, such as the destructor's, does nothing.
    shutDown_ = true;
    InterfaceJNI::connectGame(nullptr);
    // Tasks still queued run first, while the root layer is there.
    director_->taskQueue().shutdown();
    if (eng::Scene* scene = director_->runningScene()) scene->removeChild(root_.get(), true);
    root_ = nullptr;
    director_->frameCache().clear();
    InterfaceJNI::install(nullptr);
    services_.audio.shutdown();
}
