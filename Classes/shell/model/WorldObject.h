#pragma once
// One campaign world of the open character (stages 5·id − 4 to 5·id): its
// five reward items with their levels, the second being the rare one that
// the luck value governs, and where the world list shows it. A plain record
// held by the world list of the PlayerClass from one character start to the
// next; the world file is never written after it was copied.


struct WorldObject {
    // The stored "__y" is measured from the top; the screen y is this minus it.
    static constexpr float kYFlip = 415.0f;

    int id = 0;
    int star = 0;
    int score = 0;
    int lv = 0;
    int it1 = 0, it2 = 0, it3 = 0, it4 = 0, it5 = 0;
    int itlv1 = 0, itlv2 = 0, itlv3 = 0, itlv4 = 0, itlv5 = 0;
    float x = 0;  // "__x" as stored
    float y = 0;  // 415 − "__y"

    // Field-by-field equality.
    bool operator==(const WorldObject&) const = default;
};
