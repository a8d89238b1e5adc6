/*
 * Makes a root node and sizes it from the current director's window, if there is one.
 */
#include "scene/Scene.h"

#include "scene/Director.h"

namespace eng {

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

bool Scene::init() {
    if (Director* d = Director::current()) setContentSize(d->windowSize());
    return true;
}

}  // namespace eng
