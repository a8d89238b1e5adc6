/*
 * Turns an XML node into a record: the table reads the integer attributes, then the position is
 * read by hand because y needs converting.
 */
#include "shell/WorldObject.h"

const RecordTable<WorldObject>& WorldObject::readFields() {
    using T = RecordTable<WorldObject>;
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

WorldObject WorldObject::fromXml(const pugi::xml_node& node) {
    WorldObject w;
    readFields().read(node, w);
    w.x = node.attribute("__x").as_float(0);
    // Flips the vertical axis: a larger __y gives a smaller y, and a missing one gives kYFlip.
    w.y = kYFlip - node.attribute("__y").as_float(0);
    return w;
}
