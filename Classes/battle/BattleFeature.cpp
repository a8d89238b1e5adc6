/*
 * Gives the root layer two factories, each building its scene on the root layer's services, with
 * the root layer as delegate and its model as player. A scene that cannot be made is passed on as
 * null.
 */
#include "battle/BattleFeature.h"

#include "battle/playgame.h"
#include "battle/playload.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ModelNumber.h"

void registerBattle(GameControl& root) {
    root.addScene(ModelNumber::kBattleTransition, [](GameControl& r, int argument) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<playload> scene = playload::create(r.services());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        // Only the transition uses the argument; the battle's factory ignores its own.
        scene->setType(argument);
        return scene;
    });
    root.addScene(ModelNumber::kBattle, [](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<playgame> scene = playgame::create(r.services());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        return scene;
    });
}
