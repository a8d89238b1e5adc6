/*
 * Counts the hero members equal to 0, from 0 to 5.
 */
#include "shell/model/RankObject.h"

int RankObject::emptyHeroSlots() const {
    return (hero1 == 0) + (hero2 == 0) + (hero3 == 0) + (hero4 == 0) + (hero5 == 0);
}
