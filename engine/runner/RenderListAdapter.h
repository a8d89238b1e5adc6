#pragma once
// Turns the scene graph's draw list into the back end's draw commands, one
// for one and in the same order: quads keep their texture, source rectangle,
// corners, tint and opacity; text runs keep their font, size, colour, text
// and box; clip pushes and pops keep their rectangles. The
// window and the screenshots both draw through it, so they show the same
// picture; the window refills one list frame after frame. Stateless; used
// by the runners each time they draw.

#include <vector>

#include "backend/RenderCommand.h"
#include "scene/DrawList.h"

namespace eng {

class RenderListAdapter {
public:
    // The back end's commands for a draw list.
    static std::vector<RenderCommand> convert(const DrawList& list);
    // Appends the back end's commands for a draw list to out (reusing its storage).
    static void append(const DrawList& list, std::vector<RenderCommand>& out);
    // Makes out the back end's commands for a draw list, writing over the
    // commands it holds, so the texts and paths of one frame reuse the
    // storage of the last (the members a command's kind does not use keep
    // stale values).
    static void refill(const DrawList& list, std::vector<RenderCommand>& out);
};

}  // namespace eng
