#pragma once
// One step of the game whose saves are written all or nothing (a battle
// result, a purchase, a move between the store and the war bag, a first
// start): every save asked for while it lives joins the step, and its end
// writes them together, so a kill at any moment leaves the step's files all
// as before or all as after. Made on the stack around the saves, either by
// a popup or battle part on its scene (the scene routes the step's two
// codes, SaveRequest::kStepBegin and kStepEnd, to the root layer) or by a
// scene on the root layer itself. Steps nest: only the outermost writes.
// A scene that does not route the codes simply saves file by file.

#include "shell/root/ActionDelegate.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/codes/SaveRequest.h"

class SaveStep {
public:
    // A step reported through the scene's action codes.
    explicit SaveStep(ActionDelegate* scene) : scene_(scene) {
        if (scene_) scene_->actionDelegate(SaveRequest::kStepBegin, 0);
    }
    // A step on the root layer.
    explicit SaveStep(GameplayDelegate* root) : root_(root) {
        if (root_) root_->beginSaveStep();
    }
    ~SaveStep() { end(); }
    SaveStep(const SaveStep&) = delete;
    SaveStep& operator=(const SaveStep&) = delete;

    // Ends the step now (once). On the root layer the answer says whether
    // its files were written (a failure has shown the toast); through a
    // scene it is always true.
    bool end() {
        bool ok = true;
        if (scene_) scene_->actionDelegate(SaveRequest::kStepEnd, 0);
        if (root_) ok = root_->endSaveStep();
        scene_ = nullptr;
        root_ = nullptr;
        return ok;
    }

private:
    ActionDelegate* scene_ = nullptr;
    GameplayDelegate* root_ = nullptr;
};
