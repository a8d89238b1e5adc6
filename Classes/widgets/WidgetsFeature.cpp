/*
 * Gives the root layer two makers, each building a popup, filling it in and returning it as a
 * plain node for the caller to show.
 */
#include "widgets/WidgetsFeature.h"

#include "shell/root/GameControl.h"
#include "widgets/DialogItemGet.h"
#include "widgets/DialogSuccess.h"

void registerWidgets(GameControl& root) {
    root.setItemToastMaker([](const ItemObject& item, int count, int index, int total, float sx, float sy) {
        eng::RefPtr<DialogItemGet> toast = DialogItemGet::create();
        toast->setDialog(item, count, index, total, sx, sy);
        return eng::RefPtr<eng::Node>(toast);
    });
    root.setQuestBannerMaker([](GameControl& r, const ArchiObjectOpen& quest) {
        eng::RefPtr<DialogSuccess> banner = DialogSuccess::create();
        // Delegate and model both come from the root passed in, so the maker captures nothing.
        banner->setDelegate(&r);
        banner->setPlayer(&r.model());
        banner->setDialog(quest);
        return eng::RefPtr<eng::Node>(banner);
    });
}
