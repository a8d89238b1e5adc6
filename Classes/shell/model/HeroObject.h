#pragma once
// One hero the open character owns (or one hero of a generated enemy team):
// a copy of a hero catalog entry named by `id`, told apart from its twins by
// the instance id `idrd`, with everything that changes as it is played.
// A plain record shared by the lists that hold it (the owned-hero list, the
// enemy team); it lives as long as one of them keeps it.

#include "shell/save/RecordTable.h"

struct HeroObject {
    int id = 0;
    int idrd = 0;
    int lv = 0;
    int exp = 0;
    int lc = 0;
    int status = 0;
    int star = 0;
    int upstar = 0;
    int upstarexp = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0;
    int upc8 = 0, upc9 = 0, upc10 = 0, upc11 = 0, upc12 = 0, upc13 = 0, upc14 = 0;
    int it1 = 0, it2 = 0, it3 = 0, it4 = 0, it5 = 0, it6 = 0;
    int skstatic1 = 0, skstatic2 = 0;
    int skdynamic1 = 0, skdynamic2 = 0, skdynamic3 = 0, skdynamic4 = 0;
    int skup1 = 0, skup2 = 0;
    int skupd1 = 0, skupd2 = 0, skupd3 = 0, skupd4 = 0;
    int skupexp1 = 0, skupexp2 = 0;
    int skupdexp1 = 0, skupdexp2 = 0, skupdexp3 = 0, skupdexp4 = 0;
    int skup1_equip = 0, skup2_equip = 0;
    int skupd1_equip = 0, skupd2_equip = 0, skupd3_equip = 0, skupd4_equip = 0;
    int tiemnang1 = 0, tiemnang2 = 0, tiemnang3 = 0, tiemnang4 = 0;
    int isown = 0;  // arena replays only: 1 on the player's side; never saved

    // Field-by-field equality.
    bool operator==(const HeroObject&) const = default;
};
