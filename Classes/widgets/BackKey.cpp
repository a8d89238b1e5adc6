#include "widgets/BackKey.h"

#include "scene/Node.h"

namespace {

// The last visible target in draw order: children behind, the node, children in front.
BackTarget* frontTarget(eng::Node* node) {
    if (!node->isVisible()) return nullptr;
    BackTarget* found = nullptr;
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        if (BackTarget* t = frontTarget(children[i].get())) found = t;
    if (auto* own = dynamic_cast<BackTarget*>(node)) found = own;
    for (; i < children.size(); ++i)
        if (BackTarget* t = frontTarget(children[i].get())) found = t;
    return found;
}

}  // namespace

namespace BackKey {

bool closeFront(eng::Node* scene) {
    BackTarget* target = scene ? frontTarget(scene) : nullptr;
    if (!target) return false;
    target->pressBack();
    return true;
}

}  // namespace BackKey
