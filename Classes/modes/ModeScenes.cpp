#include "modes/ModeScenes.h"

#include "modes/board.h"
#include "shell/GameControl.h"

void registerModeScenes(GameControl& root) {
    root.setSceneFactory(board::kModel, [](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        eng::RefPtr<board> scene = board::create(r.services());
        if (!scene) return nullptr;
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        // Without an open character there is no league to show.
        if (!scene->isBuilt()) return nullptr;
        return scene;
    });
}
