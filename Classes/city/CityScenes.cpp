/*
 * Leaves three factories on the root layer, one for each model number, which run when that scene
 * is wanted. Each makes its scene, then wires the root layer in as delegate and its model as
 * player; null reports that there is no scene.
 */
#include "city/CityScenes.h"

#include "city/city.h"
#include "city/createchar.h"
#include "city/menu.h"
#include "shell/GameControl.h"

void registerCityScenes(GameControl& root) {
    root.setSceneFactory(menu::kModel, [](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<menu> scene = menu::create(r.services());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        return scene;
    });
    root.setSceneFactory(createchar::kModel, [](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<createchar> scene = createchar::create(r.services(), r.saveStore());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        return scene;
    });
    root.setSceneFactory(city::kModel, [](GameControl& r, int argument) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<city> scene = city::create(r.services());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        // Without an open character there is no city to show.
        if (!scene->isBuilt()) return nullptr;
        // Reached only by a built city; the other two factories ignore this argument.
        scene->setOpenView(argument);
        return scene;
    });
}
