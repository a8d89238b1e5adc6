#include "shell/WorldObject.h"

const RecordTable<WorldObject>& WorldObject::readFields() {
    using T = RecordTable<WorldObject>;
#define I(n) T::integer(#n, &WorldObject::n)
    static const T table{
        I(id), I(star), I(score), I(lv), I(it1), I(it2), I(it3), I(it4), I(it5),
        I(itlv1), I(itlv2), I(itlv3), I(itlv4), I(itlv5),
    };
#undef I
    return table;
}

WorldObject WorldObject::fromXml(const pugi::xml_node& node) {
    WorldObject w;
    readFields().read(node, w);
    w.x = node.attribute("__x").as_float(0);
    w.y = kYFlip - node.attribute("__y").as_float(0);
    return w;
}
