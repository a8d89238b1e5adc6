/*
 * Gives the root layer a factory for the loading scene, then runs each feature's registration. The
 * factory captures nothing and takes its services, save store and model from the root layer passed
 * to it.
 */
#include "app/GameFeatures.h"

#include "app/loading.h"
#include "battle/BattleFeature.h"
#include "city/CityFeature.h"
#include "heroes/HeroesFeature.h"
#include "items/ItemsFeature.h"
#include "modes/ModesFeature.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ModelNumber.h"
#include "topup/TopupFeature.h"
#include "widgets/WidgetsFeature.h"

void registerGameFeatures(GameControl& root) {
    root.addScene(ModelNumber::kLoading, [](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<loading> scene = loading::create(r.services(), r.saveStore());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        // Comes after setDelegate because setPlayer does more than store the model: it runs the
        // first loading step at once.
        scene->setPlayer(&r.model());
        return scene;
    });
    registerWidgets(root);
    registerBattle(root);
    registerCity(root);
    registerModes(root);
    registerHeroes(root);
    registerItems(root);
    registerTopup(root);
}
