#pragma once
// The item-received toast: the item's star frame with its icon and "+count",
// standing in a row with the other toasts of one reward near the top of the
// screen, then shrinking into the upper-left corner and removing itself.
// One per received item; the root layer holds it (z 5000, no tag) so a
// scene switch does not cut it short. Lives 1.35 + 0.15·(index − 1) s.

#include <string>

#include "base/Geometry.h"
#include "scene/Sprite.h"

struct ItemObject;

class DialogItemGet : public eng::Sprite {
public:
    static constexpr const char* kCountFont = "fnt_font_white_33.fnt";
    static constexpr float kRowY = 350;
    static constexpr float kSpacing = 64;
    static constexpr eng::Vec2 kFlyTo{30, 450};
    static constexpr double kFlySeconds = 0.35;

    // An empty toast; setDialog builds it.
    static eng::RefPtr<DialogItemGet> create();
    const char* typeName() const override { return "DialogItemGet"; }

    // Builds the toast for the item with the units received, as toast index
    // (from 1) of total, and starts it. scaleX and scaleY are the root
    // layer's factors: the toast is placed so its design point shows where a
    // scene's would, whatever the window size.
    void setDialog(const ItemObject& item, int count, int index, int total, float scaleX, float scaleY);

    // The design x of toast index (from 1) of total in its row.
    static float rowX(int index, int total);
    // The time a toast stays before it flies off.
    static double waitSeconds(int index) { return 1.0 + 0.15 * (index - 1); }
};
