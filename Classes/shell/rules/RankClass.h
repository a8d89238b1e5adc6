#pragma once
// The ranking of thirty simulated rivals. At every character start it loads
// the shared ranking file (or thirty blank rows on a first run), turns each
// blank row into a new rival drawn from the rival-name list and the hero
// catalog, gives every rival whose update time has passed one aging step,
// fills the model's ranking list with the rows in file order and writes the
// file back when anything changed. The character-slot scene makes one for
// the single setPlayer call and drops it right after; it owns only its two
// draw pools and keeps plain references to the store, random stream and
// clock, which outlive it.

#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "base/Clock.h"
#include "base/Random.h"

class PlayerClass;
class SaveStore;

class RankClass {
public:
    // Seconds from one aging step of a rival to its next.
    static constexpr uint32_t kAgingInterval = 3600;
    // A stored name shorter than this many bytes marks a blank row.
    static constexpr size_t kMinNameBytes = 4;

    // A ranking on the save store, drawing from random and reading the wall clock.
    RankClass(SaveStore& store, eng::Random& random, eng::Clock& clock);

    // Loads, fills and ages the ranking file, appends its rows to the model's
    // ranking list and saves the file when anything changed.
    void setPlayer(PlayerClass* player);

    // Refills the name pool with every index of the rival-name list.
    void addNameId();
    // Draws and removes one index from the name pool; -1 when it is empty.
    int getNameId();
    // Refills the hero pool with every hero catalog id, in catalog order.
    void addHeroId();
    // A hero id for one rival slot: 0 (empty) with chance 0.1, else one
    // drawn and removed from the hero pool (0 when the pool is empty).
    int getHeroId();

    // The indexes of the rival-name list still free in this run.
    const std::vector<int>& namePool() const { return namePool_; }
    // The hero catalog ids still free for the rival being built.
    const std::vector<int>& heroPool() const { return heroPool_; }

    // Cups for a rival of level lv, from one fresh draw; never below 100.
    int rollCups(int lv);
    // The d below which an aging step raises a rival's level, by the level
    // of the character being started.
    static int levelUpThreshold(int characterLevel);

private:
    // Draws one element of the pool and removes it; the pool must not be empty.
    int drawFrom(std::vector<int>& pool);
    // Turns a blank row into a new rival; false when no name could be drawn.
    bool newRival(pugi::xml_node row);
    // One aging step of a row, due again an hour after now.
    void age(pugi::xml_node row, uint32_t now, int characterLevel);
    // Draws the row's five hero slots anew.
    void drawHeroes(pugi::xml_node row);

    SaveStore& store_;
    eng::Random& random_;
    eng::Clock& clock_;
    PlayerClass* player_ = nullptr;
    std::vector<int> namePool_;
    std::vector<int> heroPool_;
    bool namesRepeat_ = false;  // the name pool was refilled during this run
};
