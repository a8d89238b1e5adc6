/*
 * Records draw commands in call order beside a stack of the clips in force. Each successful push
 * or pop changes the stack and the command list together, which keeps emitted pairs matched. The
 * query functions return copies and leave the list unchanged.
 */
#include "scene/DrawList.h"

#include <algorithm>

#include "base/Log.h"

namespace eng {

Rect DrawQuad::bounds() const {
    // Seeded from a corner rather than from 0, so a quad far from the origin is not stretched to
    // include it.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void DrawList::addQuad(DrawQuad quad) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.quad = std::move(quad);
    commands_.push_back(std::move(c));
}

void DrawList::addText(DrawText text) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = std::move(text);
    commands_.push_back(std::move(c));
}

bool DrawList::pushClip(const Rect& window) {
    // The top alone is enough, as it was already cut by those below. With x from 0 to 100 in
    // force, pushing 50 to 150 stores 50 to 100.
    Rect r = clips_.empty() ? window : clips_.back().intersect(window);
    // After false the caller must not call popClip, or it would remove an outer clip.
    if (r.empty()) return false;
    clips_.push_back(r);
    DrawCommand c;
    c.kind = DrawCommand::Kind::PushClip;
    c.clip = r;
    commands_.push_back(std::move(c));
    return true;
}

void DrawList::popClip() {
    if (clips_.empty()) {
        ENG_LOGE("DrawList::popClip with no clip pushed");
        return;
    }
    clips_.pop_back();
    DrawCommand c;
    c.kind = DrawCommand::Kind::PopClip;
    commands_.push_back(std::move(c));
}

bool DrawList::clipping(Rect* current) const {
    if (clips_.empty()) return false;
    if (current) *current = clips_.back();
    return true;
}

std::vector<DrawQuad> DrawList::quads() const {
    std::vector<DrawQuad> out;
    for (const auto& c : commands_)
        if (c.kind == DrawCommand::Kind::Quad) out.push_back(c.quad);
    return out;
}

std::vector<DrawQuad> DrawList::quadsOf(const std::string& texture) const {
    std::vector<DrawQuad> out;
    for (const auto& c : commands_)
        if (c.kind == DrawCommand::Kind::Quad && c.quad.texture == texture) out.push_back(c.quad);
    return out;
}

std::vector<DrawText> DrawList::texts() const {
    std::vector<DrawText> out;
    for (const auto& c : commands_)
        if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}

}  // namespace eng
