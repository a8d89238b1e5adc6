#include "app/AppDelegate.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "app/GameFeatures.h"
#include "base/Log.h"
#include "scene/EditBox.h"
#include "shell/save/SaveFile.h"
#include "app/loading.h"
#include "topup/DesktopJavaVm.h"
#include "topup/InterfaceJNI.h"
#include "topup/JniPlatformBridge.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

// Makes the root layer on the services with every feature registered, and
// hangs it under the running scene; null (logged) when it could not be made.
eng::RefPtr<GameControl> addRoot(eng::Node& scene, const GameServices& services) {
    eng::RefPtr<GameControl> root = GameControl::create(services, registerGameFeatures);
    if (!root) {
        ENG_LOGE("app: the root layer could not be made");
        return root;
    }
    scene.addChild(root, 0, InterfaceJNI::kRootTag);
    return root;
}

// What the runner's factory keeps for the run: the platform bridge,
// connected while the factory lives. A game in the window talks to our
// desktop Java part through a Java VM of its own when one starts; scripted
// and headless runs, and a machine without a VM, use the recording stand-in.
struct RunnerWiring {
    RecordingPlatformBridge recording;
    std::unique_ptr<JniPlatformBridge> jni;
    PlatformDoor* choose(const eng::LaunchOptions& options, std::function<void()> exit) {
        if (!options.headless && options.script == eng::LaunchOptions::Script::None) {
            if (!jni)
                if (JavaVM* vm = DesktopJavaVm::start(BELQ_JVM_LIBRARY, BELQ_JAVA_CLASSES))
                    jni = std::make_unique<JniPlatformBridge>(vm);
            if (jni) {
                jni->setExitHandler(std::move(exit));
                return jni.get();
            }
        }
        recording.setExitHandler(std::move(exit));
        return &recording;
    }
    ~RunnerWiring() {
        InterfaceJNI::connectGame(nullptr);
        InterfaceJNI::install(nullptr);
    }
};

}  // namespace

eng::GameFactory AppDelegate::gameFactory() {
    auto wiring = std::make_shared<RunnerWiring>();
    return [wiring](const eng::GameContext& context) {
        // A table that is there but of no use stops the start as a missing one does.
        std::string fault;
        const std::string missing = missingAsset(context.files);
        if (!missing.empty()) {
            fault = "has no " + missing;
        } else {
            std::string why;
            const std::string damaged = damagedTable(context.files, &why);
            if (!damaged.empty()) fault = "has a damaged " + damaged + ": " + why;
        }
        if (!fault.empty()) {
            if (!context.refusal) ENG_LOGE("app: the asset folder %s", fault.c_str());
            else
                *context.refusal = "the asset folder '" + context.files.assetRoot() + "' " + fault +
                                   " (give the built one with --assets DIR)";
            return false;
        }
        eng::EditBox::setFontFile("arial", "fonts/arial.ttf");
        // On the desktop, the platform's leave request closes the window as
        // the player would: the loop ends and the run shuts down in order,
        // the root layer saving the open character on its way out.
        eng::Director* director = &context.director;
        InterfaceJNI::install(wiring->choose(context.options, [director] { director->requestQuit(); }));
        InterfaceJNI::connectGame(&context.director);
        if (!addRoot(context.scene, GameServices{context.files, context.random, context.clock, context.audio, &context.http,
                                                     context.options.gatewayUrl, true, &InterfaceJNI::door()})) {
            InterfaceJNI::connectGame(nullptr);
            return false;
        }
        return true;
    };
}

std::string AppDelegate::missingAsset(const eng::FileSystem& files) {
    for (const std::string& name : loading::requiredAssets())
        if (!files.exists(files.assetPath(name))) return name;
    return std::string();
}

std::string AppDelegate::damagedTable(const eng::FileSystem& files, std::string* why) {
    for (const loading::RequiredTable& table : loading::requiredTables()) {
        std::string fault;
        pugi::xml_document doc;
        std::optional<eng::FileBuffer> bytes = SaveFile::readForParse(files, files.assetPath(table.name));
        if (!bytes) {
            fault = "it cannot be read";
        } else if (SaveFile::parse(std::move(*bytes), doc, &fault)) {
            const bool anyRecord = table.lowestId == 0 && table.highestId == 0;
            bool records = false, usable = false;
            for (pugi::xml_node a : doc.child("at").children("a")) {
                records = true;
                const long long id = a.attribute("id").as_llong(0);
                if (anyRecord || (id >= table.lowestId && id <= table.highestId)) {
                    usable = true;
                    break;
                }
            }
            if (!records)
                fault = "it holds no record";
            else if (!usable)
                fault = "none of its records has an id from " + std::to_string(table.lowestId) +
                        (table.highestId == std::numeric_limits<int>::max() ? std::string(" up")
                                                                             : " to " + std::to_string(table.highestId));
        }
        if (fault.empty()) continue;
        if (why) *why = fault;
        return table.name;
    }
    return std::string();
}

AppDelegate::AppDelegate(const GameServices& services, PlatformDoor* bridge) : services_(services), bridge_(bridge) {
    // The game reaches the bridge through its services, by the one platform door.
    services_.platform = &InterfaceJNI::door();
}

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
    if (!director.runningScene()) director.runWithScene(eng::Scene::create());
    root_ = addRoot(*director.runningScene(), services_);
    return bool(root_);
}

void AppDelegate::applicationDidEnterBackground() {
    if (director_) director_->enterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    if (director_) director_->enterForeground();
}

void AppDelegate::shutdown() {
    if (shutDown_ || !director_) return;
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
