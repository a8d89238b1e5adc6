#pragma once
// A hero's six skill slots by number: 1 and 2 the innate skills
// (skstatic1/2), 3 to 6 the learnable ones (skdynamic1..4), each with its
// level, experience and the bonus levels its worn items give. A view of
// fields of a hero record; it lives as long as the hero.

#include "shell/model/HeroObject.h"

struct HeroSkillSlot {
    int* id = nullptr;
    int* level = nullptr;
    int* exp = nullptr;
    int* bonus = nullptr;
    explicit operator bool() const { return id != nullptr; }

    // Slot 1..6 of a hero; an empty view (all null) for any other number.
    static HeroSkillSlot of(HeroObject& h, int slot) {
        switch (slot) {
            case 1: return {&h.skstatic1, &h.skup1, &h.skupexp1, &h.skup1_equip};
            case 2: return {&h.skstatic2, &h.skup2, &h.skupexp2, &h.skup2_equip};
            case 3: return {&h.skdynamic1, &h.skupd1, &h.skupdexp1, &h.skupd1_equip};
            case 4: return {&h.skdynamic2, &h.skupd2, &h.skupdexp2, &h.skupd2_equip};
            case 5: return {&h.skdynamic3, &h.skupd3, &h.skupdexp3, &h.skupd3_equip};
            case 6: return {&h.skdynamic4, &h.skupd4, &h.skupdexp4, &h.skupd4_equip};
            default: return {};
        }
    }
};
