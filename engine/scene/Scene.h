#pragma once
// The root of the running tree: the window's size, anchor (0,0) at the
// window's origin. The director runs one scene for the whole program and
// holds it; it is never replaced.

#include "scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    // A scene of the window's size.
    static RefPtr<Scene> create();
    // Initialises the scene.
    bool init();
    const char* typeName() const override { return "Scene"; }
};

}  // namespace eng
