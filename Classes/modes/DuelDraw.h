#pragma once
// The rules of the duel ladder's opponent: drawing one into the open
// character's memory-only duel block (name, level, cups, five heroes with
// their levels and the stakes of a duel), kept for three minutes. A rival of
// the ranking whose name was drawn lends the opponent its level, cups and
// heroes; any other name gets a generated opponent around the character's
// level. The duel popup makes one for each draw; it keeps plain references
// to the model and the random stream, which outlive it.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Random.h"

class PlayerClass;
struct CharObject;
struct RankObject;

class DuelDraw {
public:
    // Seconds an opponent is kept before it is drawn anew.
    static constexpr uint32_t kKeepSeconds = 180;
    // The money the paid redraw costs.
    static constexpr int kRefreshPrice = 20;
    // The chance that a generated hero slot stays empty.
    static constexpr float kEmptySlotChance = 0.2f;
    // Fewest cups of a generated opponent, and the lowest level it is given.
    static constexpr int kLeastCups = 50, kLeastLevel = 3;

    // Draws on the model's rival names, hero catalog and ranking.
    DuelDraw(const PlayerClass& player, eng::Random& random);

    // Draws a new opponent into the character's duel block, kept until now + 180 s.
    void draw(CharObject& c, uint32_t now);

    // The cups-per-level factor k of a generated opponent of a level.
    static int cupFactor(int level);
    // The name the opponent of a duel block is shown with: its rival name,
    // or `fallback` when the rival-name list has no such entry.
    static std::string nameOf(const PlayerClass& player, const CharObject& c, const std::string& fallback);
    // The ranking rival named like the rival name at an index, or null.
    static const RankObject* rivalNamed(const PlayerClass& player, int nameIndex);

private:
    // One element of a pool drawn and removed; the pool must not be empty.
    int drawFrom(std::vector<int>& pool);
    // Level, cups and heroes of an opponent no ranking rival stands for.
    void generate(CharObject& c, int heroIds[5]);

    const PlayerClass& player_;
    eng::Random& random_;
};
