#pragma once
// One place tile of a battle grid: the place number 1 to 9 read from the
// map, the tile kind (0 place, 1 object) and where it stands on the field.
// A plain value held by the field's place lists for the whole battle.

#include "base/Geometry.h"

struct MapObject {
    int place = 0;
    int kind = 0;
    eng::Vec2 position;
    int z = 0;
};
