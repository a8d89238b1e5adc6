/*
 * Flattens the shown scene into a list of drawn quads in paint order, then measures on that list
 * which node shows at a point, where the visible pixels of a node lie, and which texts and buttons
 * collide. The constructor fills the list in one walk and keeps plain node pointers, so a Screen
 * belongs to the moment it was made: build a new one after the scene changes. The two checks,
 * texts and buttons, look below one node, by default the front popup, and return a sentence for
 * each finding. Their tolerances are multiplied by the harness's scale, so they count in units of
 * the 800×480 screen.
 */
#include "support/ScreenChecks.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "harness/Harness.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "support/TextPlates.h"

namespace screencheck {

namespace {

// A pixel whose alpha is below this shows the picture underneath.
constexpr Uint8 kSeeThrough = 48;

// The panels that popups stand on, and the width of their rim: the gold
// rim and wood band around the field.
struct PanelFrame {
    // Sizes are in the frame's own pixels; buttons() scales them to the drawn box, so a panel
    // drawn at twice its width has a rim twice as wide at its sides.
    const char* frame;
    float width, height, rim;
};
const PanelFrame* panelFrame(const std::string& name) {
    static const PanelFrame kPanels[] = {
        {"formview.png", 700, 440, 16},
        {"formview2.png", 425, 250, 16},
        {"formview3.png", 550, 450, 16},
        {"formview4.png", 425, 450, 16},
    };
    for (const PanelFrame& p : kPanels)
        if (name == p.frame) return &p;
    // Null tells buttons() that this ancestor is no panel and that it should climb on.
    return nullptr;
}

// An empty rectangle adds nothing, rather than pulling the result towards the origin, so callers
// start from a default Rect and add boxes in a loop.
eng::Rect unite(const eng::Rect& a, const eng::Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The slack widens the outer box on all four sides: with 0.5, the inner one may stick out by half
// a pixel at any edge.
bool inside(const eng::Rect& inner, const eng::Rect& outer, float slack) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

// Divides the scale out, so messages read in screen units: a left edge at window x 200 with sx 2
// prints as 100.
std::string show(const eng::Rect& r, float sx, float sy) {
    std::ostringstream o;
    o << "(" << std::lround(r.minX() / sx) << ".." << std::lround(r.maxX() / sx) << ", " << std::lround(r.minY() / sy)
      << ".." << std::lround(r.maxY() / sy) << ")";
    return o.str();
}

// Where a window point falls in a quad, as fractions along its bottom and left edges.
bool quadFraction(const eng::DrawQuad& q, eng::Vec2 p, float* u, float* v) {
    // Solves p = o + u·e1 + v·e2 by cross products, so turned and skewed quads work too. With e1
    // (100, 0), e2 (0, 50) and p at (25, 10) from the corner, det is 5000, u is 0.25 and v is 0.2.
    const eng::Vec2 o = q.corners[0];
    const eng::Vec2 e1 = q.corners[1] - o, e2 = q.corners[3] - o, d = p - o;
    const float det = e1.x * e2.y - e1.y * e2.x;
    // A quad squeezed to a line or a point has no inside, and dividing by its determinant would
    // give nonsense.
    if (std::fabs(det) < 1e-6f) return false;
    *u = (d.x * e2.y - d.y * e2.x) / det;
    *v = (e1.x * d.y - e1.y * d.x) / det;
    return *u >= 0 && *u < 1 && *v >= 0 && *v < 1;
}

}  // namespace

// Effects that play over the screen: skeletons and armatures.
static bool animation(const eng::Node* node) {
    const std::string type = node->typeName();
    return type == "Armature" || type == "SkeletonNode";
}

// A node counts as within itself, which the checks rely on when a button's own picture is what
// shows; a null inner node is within nothing.
bool within(const eng::Node* inner, const eng::Node* outer) {
    for (const eng::Node* n = inner; n; n = n->parent())
        if (n == outer) return true;
    return false;
}

Screen::Screen(eng::Harness& harness, std::string assetRoot) : harness_(harness), assetRoot_(std::move(assetRoot)) {
    // The starting clip is far larger than the window, so nothing is cut until a node brings a
    // clip of its own. Without a scene the list stays empty.
    const float w = harness.sx() * 800, h = harness.sy() * 480;
    if (harness.scene()) walk(harness.scene(), eng::Rect(-1e6f, -1e6f, 2e6f + w, 2e6f + h));
}

Screen::~Screen() {
    for (auto& [path, surface] : sheets_)
        if (surface) SDL_FreeSurface(surface);
}

// Records children with a negative z order first, then the node, then the other children, so a
// later entry lies over an earlier one. The first loop stops at the first child that is not
// negative, so it needs the children sorted by z order. A hidden node or an empty clip leaves out
// the whole branch.
void Screen::walk(const eng::Node* node, eng::Rect clip) {
    if (!node->isVisible()) return;
    eng::Rect own;
    if (node->clipRect(own)) {
        // The clip is passed by value, so narrowing it here reaches this node and its descendants
        // but not its siblings.
        clip = clip.intersect(own);
        if (clip.empty()) return;
    }
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) walk(children[i].get(), clip);
    eng::DrawList list;
    node->drawSelf(list, node->nodeToWorld(), node->effectiveOpacity());
    for (const eng::DrawCommand& c : list.commands()) {
        // Fully transparent quads are left out: they can neither cover a button nor count as its
        // picture.
        if (c.kind == eng::DrawCommand::Kind::Quad && c.quad.opacity > 0) drawn_.push_back({node, c.quad, clip});
        if (c.kind == eng::DrawCommand::Kind::Text && c.text.opacity > 0 && !c.text.text.empty()) {
            // A text becomes a quad without a texture, which covers() and inkOfQuad() take as
            // solid over its whole box.
            eng::DrawQuad box;
            for (int k = 0; k < 4; ++k) box.corners[k] = c.text.corners[k];
            drawn_.push_back({node, box, clip});
        }
    }
    for (; i < children.size(); ++i) walk(children[i].get(), clip);
}

// Loads a sheet on first use and keeps it until the destructor frees it. The fixed pixel format
// puts alpha in the top byte, which is why both readers shift by 24.
SDL_Surface* Screen::sheet(const std::string& texture) const {
    auto it = sheets_.find(texture);
    if (it != sheets_.end()) return it->second;
    SDL_Surface* converted = nullptr;
    if (SDL_Surface* raw = IMG_Load((assetRoot_ + "/" + texture).c_str())) {
        converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
    }
    // A failed load is stored as null too, so it is not tried again.
    sheets_[texture] = converted;
    return converted;
}

// The point must lie in the clip and in the quad, and then on a pixel that is opaque enough. A
// quad without a texture, or with a sheet that cannot be loaded, counts as solid.
bool Screen::covers(const Drawn& d, eng::Vec2 p) const {
    if (!d.clip.contains(p)) return false;
    float u = 0, v = 0;
    if (!quadFraction(d.quad, p, &u, &v)) return false;
    if (d.quad.texture.empty()) return true;
    SDL_Surface* s = sheet(d.quad.texture);
    if (!s) return true;
    const int x = static_cast<int>(d.quad.source.minX() + u * d.quad.source.size.width);
    // Fractions run upward and image rows downward, hence 1 - v: for a source 40 high starting at
    // row 100, v = 0.25 reads row 130.
    const int y = static_cast<int>(d.quad.source.minY() + (1 - v) * d.quad.source.size.height);
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
    // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long, not
    // necessarily the sheet's width.
    const Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    return (px >> 24) >= kSeeThrough;
}

// Finds the box of the visible pixels as fractions of the quad, then carries its four corners
// through the quad's edges to the window and cuts the result by the clip. For a turned quad this
// is the upright box around the turned corners.
eng::Rect Screen::inkOfQuad(const Drawn& d) const {
    eng::Rect cover(0, 0, 1, 1);  // in fractions of the quad
    if (!d.quad.texture.empty()) {
        if (SDL_Surface* s = sheet(d.quad.texture)) {
            const eng::Rect& src = d.quad.source;
            // The pixel scan is cached by sheet and source rectangle; the fractions do not depend
            // on where the quad is drawn, so nodes showing the same frame share one scan.
            std::ostringstream key;
            key << d.quad.texture << ":" << src.minX() << "," << src.minY() << "," << src.size.width << ","
                << src.size.height;
            auto it = inkCache_.find(key.str());
            if (it == inkCache_.end()) {
                // The bounds start inside out, so a source without a visible pixel leaves x1 below
                // x0 and the fractions empty.
                int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
                const int sx0 = std::max(0, static_cast<int>(src.minX())), sy0 = std::max(0, static_cast<int>(src.minY()));
                const int sx1 = std::min(s->w, static_cast<int>(std::ceil(src.maxX())));
                const int sy1 = std::min(s->h, static_cast<int>(std::ceil(src.maxY())));
                const auto* pixels = static_cast<const Uint32*>(s->pixels);
                for (int y = sy0; y < sy1; ++y)
                    for (int x = sx0; x < sx1; ++x)
                        if ((pixels[y * (s->pitch / 4) + x] >> 24) >= kSeeThrough) {
                            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                        }
                eng::Rect frac;  // u from the left, v from the bottom
                // The bounds name the last visible pixel itself, hence the + 1. In a 100×50 source
                // at the sheet's origin with visible columns 10..89 and rows 5..44, this gives u
                // 0.1, v 0.1, width 0.8 and height 0.8.
                if (x1 >= x0 && src.size.width > 0 && src.size.height > 0)
                    frac = eng::Rect((x0 - src.minX()) / src.size.width, (src.maxY() - (y1 + 1)) / src.size.height,
                                     (x1 + 1 - x0) / src.size.width, (y1 + 1 - y0) / src.size.height);
                it = inkCache_.emplace(key.str(), frac).first;
            }
            cover = it->second;
        }
    }
    if (cover.empty()) return eng::Rect();
    const eng::Vec2 o = d.quad.corners[0];
    const eng::Vec2 e1 = d.quad.corners[1] - o, e2 = d.quad.corners[3] - o;
    eng::Rect box;
    for (float u : {cover.minX(), cover.maxX()})
        for (float v : {cover.minY(), cover.maxY()}) {
            const eng::Vec2 p = o + e1 * u + e2 * v;
            // The tiny size keeps unite() from dropping the corner as an empty rectangle.
            box = unite(box, eng::Rect(p.x, p.y, 0.001f, 0.001f));
        }
    return box.intersect(d.clip);
}

const eng::Node* Screen::shownAt(eng::Vec2 window) const {
    // Backward through the paint order, so the first hit is the topmost one.
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
        if (covers(*it, window)) return it->node;
    return nullptr;
}

// Takes the node's own quads and not those of its children; picturesOf() takes the whole branch.
eng::Rect Screen::inkOf(const eng::Node* node) const {
    eng::Rect box;
    for (const Drawn& d : drawn_)
        if (d.node == node) box = unite(box, inkOfQuad(d));
    return box;
}

eng::Rect Screen::picturesOf(const eng::Node* node) const {
    eng::Rect box;
    // Labels are left out because texts() measures captions against this box: a caption running
    // off its button would otherwise stretch the box and hide itself.
    for (const Drawn& d : drawn_)
        if (within(d.node, node) && !dynamic_cast<const eng::Label*>(d.node)) box = unite(box, inkOfQuad(d));
    return box;
}

// Tells whether the branch paints the point at all, even when something else lies over it;
// shownAt() tells who wins.
bool Screen::drawsAt(const eng::Node* node, eng::Vec2 window) const {
    for (const Drawn& d : drawn_)
        if (within(d.node, node) && covers(d, window)) return true;
    return false;
}

eng::Rect Screen::clipOf(const eng::Node* node) const {
    for (const Drawn& d : drawn_)
        if (d.node == node) return d.clip;
    return eng::Rect();
}

eng::Rect Screen::lineOf(const eng::Node* label) const {
    // Trims 15% of the height at the top and at the bottom, leaving the band where the letters
    // mostly stand: a box from 100 to 120 becomes 103 to 117.
    const eng::Rect box = label->worldBox();
    return eng::Rect(box.minX(), box.minY() + 0.15f * box.size.height, box.size.width, 0.7f * box.size.height);
}

eng::Rect Screen::lettersOf(const eng::Node* label) const {
    // A label with no visible ink of its own falls back to the band of its box.
    const eng::Rect ink = inkOf(label);
    return ink.empty() ? lineOf(label) : ink;
}

// A button can be enabled itself and still be dead because a menu somewhere above it is switched
// off, so the whole chain of parents is checked.
bool Screen::live(const eng::MenuItem* button) {
    if (!button->isRunning() || !button->isEnabled()) return false;
    for (const eng::Node* n = button->parent(); n; n = n->parent())
        if (dynamic_cast<const eng::Menu*>(n) && !n->isEnabled()) return false;
    return true;
}

std::string Screen::nameOf(const eng::Node* node) const {
    if (!node) return "nothing";
    const eng::NodeInfo info = harness_.info(node);
    std::string name = info.type + " tag " + std::to_string(info.tag);
    if (!info.frameName.empty()) name += " \"" + info.frameName + "\"";
    if (!info.text.empty()) name += " \"" + info.text + "\"";
    return name;
}

// Searches in child order, and a later or deeper find replaces an earlier one, so the last visible
// mask picture wins. With no mask on screen the whole scene is the answer.
eng::Node* Screen::front() const {
    std::function<eng::Node*(eng::Node*)> search = [&](eng::Node* n) -> eng::Node* {
        eng::Node* found = nullptr;
        for (const auto& c : n->children()) {
            const eng::NodeInfo info = harness_.info(c.get());
            if (!info.visible) continue;
            // A mask without children is just a backdrop, so its parent holds the popup; a mask
            // with children holds the popup itself.
            if (info.frameName == "bgmask.png" && info.opacity > 0) found = c->children().empty() ? n : c.get();
            if (eng::Node* deeper = search(c.get())) found = deeper;
        }
        return found;
    };
    eng::Node* top = harness_.scene() ? search(harness_.scene()) : nullptr;
    return top ? top : harness_.scene();
}

// Built from the drawn list, so a button that paints nothing itself is absent, and the order is
// the paint order.
std::vector<eng::MenuItem*> Screen::buttonsUnder(eng::Node* under) const {
    std::vector<eng::MenuItem*> out;
    for (const Drawn& d : drawn_) {
        auto* item = dynamic_cast<eng::MenuItem*>(const_cast<eng::Node*>(d.node));
        if (!item || !within(item, under)) continue;
        // A button made of several quads has them in a row in the list, so comparing with the last
        // entry is enough to name it once.
        if (out.empty() || out.back() != item) out.push_back(item);
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<const eng::Node*> Screen::labelsUnder(eng::Node* under) const {
    std::vector<const eng::Node*> labels;
    for (const Drawn& d : drawn_) {
        if (!within(d.node, under) || !dynamic_cast<const eng::Label*>(d.node)) continue;
        // Empty texts and texts of spaces alone have nothing to misplace.
        if (d.node->text().find_first_not_of(' ') == std::string::npos) continue;
        if (labels.empty() || labels.back() != d.node) labels.push_back(d.node);
    }
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    return labels;
}

// Three passes: texts against the plates they touch, captions against their own button's pictures,
// and texts against buttons they do not belong to. A null node means the front popup.
Faults Screen::texts(eng::Node* under) const {
    if (!under) under = front();
    Faults faults;
    const float sx = harness_.sx(), sy = harness_.sy();
    const std::vector<const eng::Node*> labels = labelsUnder(under);
    std::vector<const eng::Node*> plates;
    for (const Drawn& d : drawn_)
        if (within(d.node, under) && !dynamic_cast<const eng::Label*>(d.node) && textplates::plate(d.node->frameName()) &&
            (plates.empty() || plates.back() != d.node))
            plates.push_back(d.node);
    plates.erase(std::unique(plates.begin(), plates.end()), plates.end());
    const std::vector<eng::MenuItem*> buttons = buttonsUnder(under);

    for (const eng::Node* p : plates) {
        const textplates::Plate& plate = *textplates::plate(p->frameName());
        const eng::Rect box = p->worldBox();
        // Plate measures are in frame pixels; these factors stretch them to the size at which the
        // plate is drawn.
        const float fx = box.size.width / plate.width, fy = box.size.height / plate.height;
        // Frame pixels run downward from the box's top edge.
        auto area = [&](float l, float t, float r, float b) {
            // With a box from y 200 to 300 and a plate 100 high, rows 10 to 90 become y 210 to
            // 290.
            return eng::Rect(box.minX() + l * fx, box.maxY() - b * fy, (r - l) * fx, (b - t) * fy);
        };
        // The ink is cut by the plate's clip, so a part scrolled out of a list touches no text;
        // the room for text stays whole.
        const eng::Rect ink = area(plate.inkLeft, plate.inkTop, plate.inkRight, plate.inkBottom).intersect(clipOf(p));
        const eng::Rect room = area(plate.textLeft, plate.textTop, plate.textRight, plate.textBottom);
        for (const eng::Node* l : labels) {
            const eng::Rect letters = lineOf(l);
            const eng::Rect touch = letters.intersect(ink);
            // A contact thinner than half a unit either way is two neighbours meeting, not a text
            // standing on the plate.
            if (touch.size.width < 0.5f * sx || touch.size.height < 0.5f * sy) continue;
            if (!inside(letters, room, 0.5f * sx))
                faults.push_back("\"" + l->text() + "\" " + show(letters, sx, sy) + " stands half on " + plate.frame +
                                 " " + show(room, sx, sy));
        }
    }
    for (const eng::MenuItem* b : buttons) {
        if (textplates::plate(b->frameName())) continue;  // measured as a plate above
        const eng::Rect pictures = picturesOf(b);
        for (const eng::Node* l : labels) {
            if (!within(l, b)) continue;
            const eng::Rect letters = lettersOf(l);
            // A glyph may touch the edge of its ribbon, not run past it.
            if (!inside(letters, pictures, 1.5f * sx))
                faults.push_back("\"" + l->text() + "\" " + show(letters, sx, sy) + " runs off its button " + nameOf(b) +
                                 " " + show(pictures, sx, sy));
        }
    }
    // A text over or under a button that is not its own, and not a caption lying on it.
    for (const eng::MenuItem* b : buttons) {
        const eng::Rect ink = inkOf(b);
        if (ink.empty()) continue;
        for (const eng::Node* l : labels) {
            if (within(l, b)) continue;
            const eng::Rect letters = lettersOf(l);
            const eng::Rect touch = letters.intersect(ink);
            // Here the overlap must reach a full unit both ways before it counts.
            if (touch.size.width < 1.0f * sx || touch.size.height < 1.0f * sy) continue;
            if (inside(letters, ink, 0.5f * sx)) continue;
            faults.push_back("\"" + l->text() + "\" " + show(letters, sx, sy) + " runs under or over " + nameOf(b) +
                             " " + show(ink, sx, sy));
        }
    }
    return faults;
}

// Measures each drawn button four ways: whether something covers it, whether another button
// overlaps it, whether its list's clip cuts it, and whether it stands on its panel's field. The
// covering test is for live buttons; the others take disabled ones as well.
Faults Screen::buttons(eng::Node* under) const {
    if (!under) under = front();
    Faults faults;
    const float sx = harness_.sx(), sy = harness_.sy();
    const std::vector<eng::MenuItem*> buttons = buttonsUnder(under);
    std::vector<eng::Rect> inks;
    // Kept in step with the buttons: index i means the same button in both lists.
    for (const eng::MenuItem* b : buttons) inks.push_back(inkOf(b));

    for (size_t i = 0; i < buttons.size(); ++i) {
        const eng::MenuItem* b = buttons[i];
        const eng::Rect& ink = inks[i];
        if (ink.empty()) continue;
        // Its centre, where a tap lands, and the rest of its face: wherever
        // it draws, it shows (or its own pictures and captions do).
        if (live(b)) {
            const eng::Rect box = b->worldBox();
            // The centre of the whole box goes first and is told apart below by k == 0. The nine
            // points after it spread over the visible ink: across an ink 60 wide, they stand at
            // 10, 30 and 50.
            std::vector<eng::Vec2> points = {{box.minX() + box.size.width / 2, box.minY() + box.size.height / 2}};
            for (float fx : {1.0f / 6, 0.5f, 5.0f / 6})
                for (float fy : {1.0f / 6, 0.5f, 5.0f / 6})
                    points.push_back({ink.minX() + fx * ink.size.width, ink.minY() + fy * ink.size.height});
            for (size_t k = 0; k < points.size(); ++k) {
                // The centre is tested even where the button is transparent; the other points
                // count only where it paints something, so gaps in its shape are not taken as
                // covered.
                if (k > 0 && !drawsAt(b, points[k])) continue;
                const eng::Node* shown = shownAt(points[k]);
                // A picture or caption laid on the button, within it, is its
                // face; an animation over it (a glow, a ring) its highlight.
                if (!shown || within(shown, b) || inside(inkOf(shown), b->worldBox(), 0.5f * sx) ||
                    animation(shown))
                    continue;
                faults.push_back(nameOf(b) + " " + show(ink, sx, sy) + (k == 0 ? " is covered at its centre by " : " is partly covered by ") +
                                 nameOf(shown));
                // One covered point is enough, so a button gets at most one such sentence.
                break;
            }
        }
        // Another button on it.
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            // Starting at i + 1 names a pair once; a button nested in another is meant to lie on
            // it and is passed over.
            if (inks[j].empty() || within(buttons[j], b) || within(b, buttons[j])) continue;
            const eng::Rect both = ink.intersect(inks[j]);
            if (both.size.width > 1.0f * sx && both.size.height > 1.0f * sy)
                faults.push_back(nameOf(b) + " " + show(ink, sx, sy) + " and " + nameOf(buttons[j]) + " " +
                                 show(inks[j], sx, sy) + " overlap");
        }
        // The edge of the list it scrolls in.
        eng::Rect whole, clip;
        for (const Drawn& d : drawn_) {
            if (d.node != b) continue;
            // Measures the quad again with the clip opened wide, so the full extent can be held
            // against the real clip; the usual ink is already cut and would always fit.
            Drawn open = d;
            open.clip = eng::Rect(-1e6f, -1e6f, 2e6f, 2e6f);
            whole = unite(whole, inkOfQuad(open));
            clip = d.clip;
        }
        if (!whole.empty() && !inside(whole, clip, 0.5f * sx))
            faults.push_back(nameOf(b) + " " + show(whole, sx, sy) + " is cut by the edge of its list " +
                             show(clip, sx, sy));
        // The rim of the panel it stands on.
        for (const eng::Node* n = b->parent(); n && n != under->parent(); n = n->parent()) {
            const PanelFrame* panel = panelFrame(n->frameName());
            if (!panel) continue;
            const eng::Rect box = n->worldBox();
            const float fx = box.size.width / panel->width, fy = box.size.height / panel->height;
            // The rim comes off both sides: formview2.png drawn at its own 425×250 leaves a field
            // of 393×218.
            const eng::Rect field(box.minX() + panel->rim * fx, box.minY() + panel->rim * fy,
                                  box.size.width - 2 * panel->rim * fx, box.size.height - 2 * panel->rim * fy);
            // A button may rest on the rim (a close button on the corner, a
            // row of buttons on the bottom edge), not stand mostly off the field.
            const eng::Rect on = ink.intersect(field);
            const float area = ink.size.width * ink.size.height;
            // For a 40×40 button with 15 units of its width on the field, 600 is below half of
            // 1600 and it is reported; with 25 units, 1000 passes.
            if (area > 0 && on.size.width * on.size.height < 0.5f * area)
                faults.push_back(nameOf(b) + " " + show(ink, sx, sy) + " stands mostly off the field of " + panel->frame +
                                 " " + show(field, sx, sy));
            break;
        }
    }
    return faults;
}

}  // namespace screencheck
