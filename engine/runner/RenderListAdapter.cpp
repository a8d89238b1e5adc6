#include "runner/RenderListAdapter.h"

namespace eng {

std::vector<RenderCommand> RenderListAdapter::convert(const DrawList& list) {
    std::vector<RenderCommand> out;
    append(list, out);
    return out;
}

void RenderListAdapter::append(const DrawList& list, std::vector<RenderCommand>& out) {
    out.reserve(out.size() + list.commands().size());
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::Quad: {
                TexturedQuad q;
                q.texture = c.quad.texture;
                q.source = c.quad.source;
                for (int i = 0; i < 4; ++i) q.corners[i] = c.quad.corners[i];
                q.tint = c.quad.tint;
                q.opacity = c.quad.opacity;
                out.push_back(RenderCommand::makeQuad(std::move(q)));
                break;
            }
            case DrawCommand::Kind::Text: {
                TextRun t;
                t.fontFile = c.text.fontFile;
                t.pointSize = c.text.pointSize;
                t.color = c.text.color;
                t.opacity = c.text.opacity;
                t.text = c.text.text;
                for (int i = 0; i < 4; ++i) t.corners[i] = c.text.corners[i];
                t.box = c.text.box;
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
