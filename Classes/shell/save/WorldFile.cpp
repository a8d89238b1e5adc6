/*
 * Reads the open character's copy of the campaign template into the player's world list. The field
 * table covers the integer attributes, while the map position is converted separately because its
 * y axis is flipped. With no request code and no writer in its row, the copy cannot be reached by
 * a save request.
 */
#include "shell/save/WorldFile.h"

#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"

const SavedFile WorldFile::kFile = {
    "world", true, "belqorin5world.xml", 0, false, ReadAt::CharacterStart, &WorldFile::read, nullptr,
};

const RecordTable<WorldObject>& WorldFile::fields() {
    using T = RecordTable<WorldObject>;
// The member's name is also the attribute's name, so renaming a member changes what is read from
// the file.
#define I(n) T::integer(#n, &WorldObject::n)
#define C(n) T::integer(#n, &WorldObject::n, sat::kScore)
#define L(n) T::integer(#n, &WorldObject::n, sat::kLevel)
    static const T table{
        I(id), L(star), C(score), L(lv), I(it1), I(it2), I(it3), I(it4), I(it5),
        L(itlv1), L(itlv2), L(itlv3), L(itlv4), L(itlv5),
    };
#undef I
#undef C
#undef L
    return table;
}

namespace {

// A coordinate as pugixml's as_float reads it; the whole numbers the map
// is drawn with are read without the library's strtod.
float coordinate(const pugi::xml_attribute& a) {
    // "-120" gives n = 120 after three digits and returns -120. "12.5" stops at the point and goes
    // to as_float, as does a number of eight digits; seven digits still fit a float exactly. A
    // missing attribute has an empty value and gives 0.
    const char* v = a.value();
    const bool negative = *v == '-';
    if (negative) ++v;
    int n = 0, digits = 0;
    for (; *v >= '0' && *v <= '9' && digits < 7; ++v, ++digits) n = n * 10 + (*v - '0');
    if (*v != 0 || digits == 0) return a.as_float(0);
    const float f = static_cast<float>(n);
    return negative ? -f : f;
}

}  // namespace

WorldObject WorldFile::fromXml(const pugi::xml_node& node) {
    WorldObject w;
    fields().read(node, w);
    w.x = coordinate(node.attribute("__x"));
    w.y = WorldObject::kYFlip - coordinate(node.attribute("__y"));
    return w;
}

bool WorldFile::read(SaveStore& store, PlayerClass& player) {
    const CharObject* c = store.openSlot(player, "world file");
    if (!c) return false;
    const size_t damagedBefore = store.keptAside().size();
    const std::string path = store.pathOf(kFile, c->id);
    store.forget(path);
    pugi::xml_document* doc = store.openCopy(path, kFile.templateName);
    if (!doc) return false;
    // Worlds are appended and the list is not emptied here, so it has to be empty beforehand or
    // the worlds would appear twice.
    for (pugi::xml_node a = doc->child("at").child("a"); a; a = a.next_sibling("a"))
        player.worlds.push_back(std::make_shared<WorldObject>(fromXml(a)));
    // Never written: nothing of it needs to stay in memory.
    store.forget(path);
    return store.keptAside().size() == damagedBefore;
}
