/*
 * Translates a draw list command by command, keeping the order so that clip pushes and pops still
 * enclose the same drawing. One route adds new commands to the end of a vector, the other
 * overwrites those a vector already holds. Both fill quads and texts through the same two copy
 * helpers, so a new field added there reaches both.
 */
#include "runner/RenderListAdapter.h"

namespace eng {

std::vector<RenderCommand> RenderListAdapter::convert(const DrawList& list) {
    std::vector<RenderCommand> out;
    append(list, out);
    return out;
}

namespace {

void copyQuad(const DrawQuad& from, TexturedQuad& q) {
    q.texture = from.texture;
    q.source = from.source;
    for (int i = 0; i < 4; ++i) q.corners[i] = from.corners[i];
    q.tint = from.tint;
    q.opacity = from.opacity;
}

// The target may still hold an earlier frame's run, so a field left out here would keep its old
// value after a refill.
void copyText(const DrawText& from, TextRun& t) {
    t.fontFile = from.fontFile;
    t.pointSize = from.pointSize;
    t.color = from.color;
    t.opacity = from.opacity;
    t.text = from.text;
    for (int i = 0; i < 4; ++i) t.corners[i] = from.corners[i];
    t.box = from.box;
}

}  // namespace

void RenderListAdapter::refill(const DrawList& list, std::vector<RenderCommand>& out) {
    const std::vector<DrawCommand>& commands = list.commands();
    // Drops only the surplus: clearing the whole vector would destroy the strings whose storage is
    // to be reused. With 5 commands held and 3 needed, the last 2 go; with 3 held and 5 needed, 2
    // are added in the loop.
    if (out.size() > commands.size()) out.resize(commands.size());
    out.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        if (i == out.size()) out.emplace_back();
        const DrawCommand& c = commands[i];
        RenderCommand& r = out[i];
        switch (c.kind) {
            case DrawCommand::Kind::Quad:
                // The slot may have held another kind last frame, so the kind is set along with
                // its members.
                r.kind = RenderKind::Quad;
                copyQuad(c.quad, r.quad);
                break;
            case DrawCommand::Kind::Text:
                r.kind = RenderKind::Text;
                copyText(c.text, r.text);
                break;
            case DrawCommand::Kind::PushClip:
                r.kind = RenderKind::PushClip;
                r.clip = c.clip;
                break;
            case DrawCommand::Kind::PopClip:
                r.kind = RenderKind::PopClip;
                break;
        }
    }
}

void RenderListAdapter::append(const DrawList& list, std::vector<RenderCommand>& out) {
    // Counts what out already holds, since those commands stay in front of the new ones.
    out.reserve(out.size() + list.commands().size());
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::Quad: {
                TexturedQuad q;
                copyQuad(c.quad, q);
                out.push_back(RenderCommand::makeQuad(std::move(q)));
                break;
            }
            case DrawCommand::Kind::Text: {
                TextRun t;
                copyText(c.text, t);
                out.push_back(RenderCommand::makeText(std::move(t)));
                break;
            }
            case DrawCommand::Kind::PushClip:
                out.push_back(RenderCommand::pushClip(c.clip));
                break;
            case DrawCommand::Kind::PopClip:
                out.push_back(RenderCommand::popClip());
                break;
        }
    }
}

}  // namespace eng
