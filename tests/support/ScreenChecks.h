#pragma once
// What a player sees of a screen, measured on the tree a harness runs:
// the pictures in draw order with their pixels' cover (read from the built
// sheets), so that a test can ask which node shows at a point, where a
// picture's drawn part lies and where a label's letters are. On top of it
// the checks every screen must pass:
// - texts: a text that touches a plate's drawn part lies within its text
//   area (support/TextPlates.h); a text on a button lies within the
//   button's pictures; no text runs under a button it is not on;
// - buttons: the centre of every enabled button, and the rest of its face,
//   shows that button, not a picture drawn over it; no two buttons
//   overlap; a button in a clipped list is not cut by the list's edge; a
//   button on a panel does not stand mostly off the panel's field.
// One per look at a screen (it keeps the decoded sheets it read); faults
// come back as lines for the test's failure message.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "scene/DrawList.h"
#include "scene/Node.h"

namespace eng {
class Harness;
class MenuItem;
}  // namespace eng

namespace screencheck {

using Faults = std::vector<std::string>;

class Screen {
public:
    // Reads the harness's running scene as it would be drawn now.
    Screen(eng::Harness& harness, std::string assetRoot);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The front part of the screen: the last popup mask shown (or the
    // notice that holds a bare mask), or the whole scene.
    eng::Node* front() const;

    // The node whose picture shows at a window point (a pixel drawn by it
    // covers the point), front-most first; null where nothing is drawn.
    const eng::Node* shownAt(eng::Vec2 window) const;
    // The window box of the drawn pixels of a node's own picture (its
    // quads, within their clips); empty when it draws nothing that shows.
    eng::Rect inkOf(const eng::Node* node) const;
    // The window box of a label's letters: the drawn part of its glyphs.
    eng::Rect lettersOf(const eng::Node* label) const;
    // The middle of a label's line box, where its letters stand.
    eng::Rect lineOf(const eng::Node* label) const;
    // The window box of the pictures of a node and of the nodes under it (not their texts).
    eng::Rect picturesOf(const eng::Node* node) const;
    // Whether a node's picture, or a picture under it, covers a window point.
    bool drawsAt(const eng::Node* node, eng::Vec2 window) const;
    // The clip a node is drawn within (the whole window when none).
    eng::Rect clipOf(const eng::Node* node) const;

    // The text checks under a node (the front part when null).
    Faults texts(eng::Node* under = nullptr) const;
    // The button checks under a node (the front part when null).
    Faults buttons(eng::Node* under = nullptr) const;

    // The labels with a text under a node, in draw order.
    std::vector<const eng::Node*> labelsUnder(eng::Node* under) const;
    // The visible buttons under a node, in draw order.
    std::vector<eng::MenuItem*> buttonsUnder(eng::Node* under) const;
    // Whether a button answers a tap: it, and each of its holders, is enabled.
    static bool live(const eng::MenuItem* button);
    // A node's name for messages: its kind, tag, frame or text.
    std::string nameOf(const eng::Node* node) const;

private:
    struct Drawn {
        const eng::Node* node;
        eng::DrawQuad quad;
        eng::Rect clip;  // window pixels; the whole window when none
    };
    void walk(const eng::Node* node, eng::Rect clip);
    bool covers(const Drawn& d, eng::Vec2 window) const;
    SDL_Surface* sheet(const std::string& texture) const;
    eng::Rect inkOfQuad(const Drawn& d) const;

    eng::Harness& harness_;
    std::string assetRoot_;
    std::vector<Drawn> drawn_;
    mutable std::map<std::string, SDL_Surface*> sheets_;
    mutable std::map<std::string, eng::Rect> inkCache_;
};

// Whether a node is the other or hangs under it.
bool within(const eng::Node* inner, const eng::Node* outer);

}  // namespace screencheck
