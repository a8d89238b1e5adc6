#pragma once
// The loader of the text table and the three catalogs. The texts always
// come from the asset table in the current language (and, for the few texts
// the game recognises in either language, the other one), one entry per
// record so that text ids follow the file; the hero, item and skill catalogs come
// from copies in the writable directory, made once from the asset tables
// (the item copy with its prices rewritten). Made by its caller for one
// load and deleted afterwards; it holds only the name of the file at hand.

#include <string>

#include <pugixml.hpp>

#include "base/FileSystem.h"

class GameplayDelegate;
class PlayerClass;

class LoadClass {
public:
    // The asset table names, also the copies' names after the backslash.
    static constexpr const char* kTextTable = "belqorin5text.xml";
    // About how many texts the table holds: room made at once, so the
    // lists do not grow step by step (they grow past it if need be).
    static constexpr size_t kTextsExpected = 1024;
    static constexpr const char* kHeroTable = "belqorin5hero.xml";
    static constexpr const char* kItemTable = "belqorin5item.xml";
    static constexpr const char* kSkillTable = "belqorin5skill.xml";

    // A loader reading through the given file system.
    explicit LoadClass(eng::FileSystem& fs);

    // Replaces the text table and the three catalogs of the player with
    // freshly read ones, making any missing catalog copy on the way; each
    // catalog keeps its parsed copy and makes its records at its first use
    // (the texts point into the table the model keeps). The delegate is
    // not used.
    void setPlayer(GameplayDelegate* delegate, PlayerClass* player);

    // Rewrites every record's "pricem", "ismoney" and "pricesell" as the
    // item copy holds them (only attributes the record already has change).
    static void rewritePrices(pugi::xml_document& doc);

private:
    // Loads the copy of a catalog table into doc, making it from the asset
    // table when missing; false when neither could be read.
    bool openCatalog(const char* table, bool rewrite, pugi::xml_document& doc);
    void loadTexts(PlayerClass& player);

    eng::FileSystem& fs_;
    std::string fileName_;
};
