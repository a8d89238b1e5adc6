#pragma once
// Small node types for the scene tests: a node that draws one flat quad
// named after it, and a helper that lists the names in a draw list.

#include <cstdio>
#include <string>
#include <vector>

#include "scene/DrawList.h"
#include "scene/Node.h"

namespace enginetest {

class Marker : public eng::Node {
public:
    static eng::RefPtr<Marker> create(std::string name, eng::Size size = eng::Size(10, 10)) {
        eng::RefPtr<Marker> m(new Marker());
        m->name_ = std::move(name);
        m->setContentSize(size);
        return m;
    }
    const char* typeName() const override { return "Marker"; }
    void drawSelf(eng::DrawList& list, const eng::Affine& world, uint8_t opacity) const override {
        eng::DrawQuad q;
        q.texture = name_;
        eng::Size s = contentSize();
        q.corners[0] = world.apply({0, 0});
        q.corners[1] = world.apply({s.width, 0});
        q.corners[2] = world.apply({s.width, s.height});
        q.corners[3] = world.apply({0, s.height});
        q.tint = color();
        q.opacity = opacity;
        list.addQuad(q);
    }

private:
    std::string name_;
};

inline std::vector<std::string> drawnNames(const eng::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& q : list.quads()) out.push_back(q.texture);
    return out;
}

}  // namespace enginetest

namespace enginetest {

struct SheetFrame {
    std::string name;
    float x, y, w, h;
};

// The text of a sprite sheet in the engine's property-list form.
inline std::string sheetText(const std::string& texture, const std::vector<SheetFrame>& frames) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& f : frames) {
        char rect[128];
        std::snprintf(rect, sizeof rect, "{{%g,%g},{%g,%g}}", f.x, f.y, f.w, f.h);
        s += "    <key>" + f.name + "</key>\n    <dict>\n      <key>frame</key><string>" + rect + "</string>\n    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>" + texture +
         "</string>\n    <key>size</key><string>{1024,512}</string>\n  </dict>\n</dict>\n</plist>\n";
    return s;
}

}  // namespace enginetest
